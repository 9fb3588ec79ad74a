#!/usr/bin/python3
"""The Linux program on the road to the service: over HTTPS by default, a certificate the system
does not trust as a notice of its own, and the system's proxy (https_proxy) when it is the only
road. Runs in a network namespace where the stand-in answers for both API host names over HTTP
and HTTPS, with a test CA trusted there (tools/standin-ns; needs root).

Usage: tests/gui/https_test.py build/linux/quorvane [unittest options]
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xsession  # noqa: E402
from xsession import Program, ProgramTests, wait_until  # noqa: E402

STANDIN_LOG = None
PATH = "/api/trans/vip/translate"


def log_size():
    return os.path.getsize(STANDIN_LOG)


def log_since(size):
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        log.seek(size)
        return log.read()


class HttpsTests(ProgramTests, unittest.TestCase):
    window_manager = True

    def start(self, service_url=None, extra_env=None):
        """A run of the program whose account file names this service URL."""
        self.program.close()
        self.program = Program(self.display, ProgramTests.program_path, extra_env)
        self.addCleanup(self.program.close)
        if service_url:
            folder = os.path.join(self.program.runtime_dir.name, "config", "quorvane")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "quorvane.ini"), "w") as ini:
                ini.write(f"[account]\nappid = 20240001\nkey = Second_Key_2\n[service]\nurl = {service_url}\n")
        return self.program.controls()

    def translate(self, typed):
        """Types, clicks 翻译 and waits until the output box changes or a notice is up."""
        input_box, output_box, button = self.program.controls()
        self.display.run("xdotool", "type", "--delay", "20", typed)
        self.program.click(button)
        wait_until(lambda: self.program.text(output_box) or self.program.notice(), timeout=10)
        return input_box, output_box

    def test_the_default_goes_over_tls_and_nothing_in_the_clear(self):
        logged = log_size()
        _, output_box = self.translate("hello")
        self.assertEqual(self.program.text(output_box), "hello\n你好")
        sent = log_since(logged)
        self.assertIn(" tls\nGET /api/trans/vip/translate?", sent)
        self.assertIn("\nHost: fanyi-api.baidu.com\n", sent)
        self.assertEqual(sent.count("\n--- ") + sent.startswith("--- "), 1, sent)

    def test_an_untrusted_certificate_gives_its_notice_and_keeps_the_input(self):
        self.start(f"https://fanyi-api.baidu.com:8443{PATH}")
        logged = log_size()
        input_box, output_box = self.translate("hello")
        notice = wait_until(self.program.notice, timeout=10)
        self.assertTrue(notice, "no notice")
        caption, texts, _ = notice
        self.assertEqual(caption, "翻译失败")
        self.assertTrue(texts and "证书" in texts[0] and "换一个网络" in texts[0], texts)
        self.display.key_to("翻译失败", "Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        self.assertEqual((self.program.text(input_box), self.program.text(output_box)), ("hello", ""))
        self.assertNotIn("query: ", log_since(logged))  # the text never went

    def test_the_systems_proxy_is_the_road_when_it_is_the_only_one(self):
        # Nothing listens on 4443; the proxy tunnels there all the same.
        self.start(f"https://fanyi-api.baidu.com:4443{PATH}", {"https_proxy": "http://127.0.0.1:3128"})
        logged = log_size()
        _, output_box = self.translate("hello")
        self.assertEqual(self.program.text(output_box), "hello\n你好")
        self.assertIn(" proxy\nCONNECT fanyi-api.baidu.com:4443 ", log_since(logged))


if __name__ == "__main__":
    STANDIN_LOG = xsession.in_standin_namespace()
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
