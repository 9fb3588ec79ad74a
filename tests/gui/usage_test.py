#!/usr/bin/python3
"""The month's count on the real window: the question before a text that would take the month past
the free allowance, and the line the 54004 notice adds. The real Linux program under openbox on
Xvfb, against the stand-in service inside a network namespace of its own (needs root); the count is
set beforehand in the file beside the (absent) account file, as a month of use would leave it.

Usage: tests/gui/usage_test.py build/linux/quorvane [unittest options]
"""
import datetime
import os
import re
import sys
import tempfile
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xsession  # noqa: E402
from xsession import DisplayTests, Program, children, wait_until  # noqa: E402
from gi.repository import Atspi  # noqa: E402

STANDIN_LOG = None
PROGRAM = None
APP_ID = "52718364950127384"  # the built-in account, which the stand-in accepts
TITLE = "即将超出免费额度"


def requests_sent():
    """The q of each request the stand-in has seen so far."""
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        queries = [line[len("query: "):].strip() for line in log if line.startswith("query: ")]
    return [urllib.parse.parse_qs(q).get("q", [""])[0] for q in queries]


def service_month():
    """This month where the service counts it: China Standard Time."""
    now = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8)))
    return now.year, now.month


class UsageTests(DisplayTests, unittest.TestCase):

    window_manager = True

    def setUp(self):
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        self.usage_file = os.path.join(config.name, "quorvane", "quorvane-usage.ini")
        os.makedirs(os.path.dirname(self.usage_file))
        self.program = Program(self.display, PROGRAM, {"XDG_CONFIG_HOME": config.name})
        self.addCleanup(self.program.close)
        self.input, self.output, self.button = self.program.controls()
        self.asked = len(requests_sent())

    def set_count(self, characters):
        year, month = service_month()
        with open(self.usage_file, "w") as f:
            f.write(f"[{year:04d}-{month:02d}]\n{APP_ID} = {characters}\n")

    def count(self):
        year, month = service_month()
        with open(self.usage_file) as f:
            found = re.search(rf"\[{year:04d}-{month:02d}\][^\[]*^{APP_ID} = (\d+)", f.read(), re.M)
        return int(found.group(1)) if found else 0

    def question(self):
        return next((w for w in self.program._top_levels()
                     if w.get_role() == Atspi.Role.DIALOG and w.get_name() == TITLE), None)

    def click_translate(self, typed=None):
        if typed:
            self.display.run("xdotool", "type", "--delay", "20", typed)
        self.program.click(self.button)

    def press(self, dialog, caption):
        button = next(b for c in children(dialog) for b in [c, *children(c)]
                      if b.get_role() == Atspi.Role.PUSH_BUTTON and b.get_name() == caption)
        self.program.click(button)

    def test_asked_before_the_allowance_is_passed_and_not_again_this_month(self):
        self.set_count(49_998)
        self.click_translate("hello")
        question = wait_until(self.question, timeout=10)
        self.assertTrue(question, "no question before the allowance is passed")
        words = " ".join(c.get_name() for c in children(question) if c.get_role() == Atspi.Role.LABEL)
        _, month = service_month()
        self.assertIn(f"这段文字约 5 字符。本月（{month} 月）已通过本程序发送约 49,998 字符，"
                      "发送这段文字后将超出标准版每月 5\u00a0万字符的免费额度。", words)
        self.assertIn("仍要翻译吗？选“翻译”后，本月不再提醒。", words)
        self.assertNotIn("错误码", words)
        check = [c.get_name() for c in children(question) if c.get_role() == Atspi.Role.CHECK_BOX]
        self.assertEqual(check, ["本月不再提醒"])
        self.assertEqual(requests_sent()[self.asked:], [], "sent before the answer")

        # 取消: nothing sent, the input kept.
        self.press(question, "取消")
        self.assertTrue(wait_until(lambda: self.question() is None), "the question stayed")
        self.assertEqual(self.program.text(self.input), "hello")
        self.assertTrue(self.program.enabled(self.button))
        self.assertEqual(requests_sent()[self.asked:], [])

        # Asked again; 翻译 sends, and the month's count grows by what was sent.
        self.click_translate()
        question = wait_until(self.question, timeout=10)
        self.assertTrue(question, "not asked again after 取消")
        self.press(question, "翻译")
        self.assertTrue(wait_until(lambda: self.program.text(self.output) == "hello\n你好", timeout=10))
        self.assertEqual(requests_sent()[self.asked:], ["hello"])
        self.assertTrue(wait_until(lambda: self.count() == 50_003), self.count())

        # Past the line, no more questions; the service refusing for want of balance says where the
        # month stands (the stand-in's fault answers are not counted).
        self.click_translate("fault:error=54004 hello")
        notice = wait_until(lambda: (self.program.notice() or ("",))[0] == "翻译失败" and self.program.notice(), 10)
        self.assertTrue(notice, f"no notice; question {self.question()}")
        said = " ".join(notice[1])
        self.assertIn("54004", said)
        self.assertIn(f"本月（{month} 月）已通过本程序发送约 50,003 字符，约占标准版每月免费额度（5\u00a0万字符）的 100%", said)
        self.display.key("Return")

    def test_the_reminder_turned_off_holds_for_the_month(self):
        self.set_count(49_999)
        self.click_translate("hello")
        question = wait_until(self.question, timeout=10)
        self.assertTrue(question, "no question")
        self.program.click(next(c for c in children(question) if c.get_role() == Atspi.Role.CHECK_BOX))
        self.press(question, "取消")
        self.assertTrue(wait_until(lambda: self.question() is None), "the question stayed")
        self.assertEqual(requests_sent()[self.asked:], [])
        with open(self.usage_file) as f:
            self.assertIn(f"{APP_ID} = {service_month()[0]:04d}-{service_month()[1]:02d}", f.read())

        self.click_translate()
        self.assertTrue(wait_until(lambda: self.program.text(self.output) == "hello\n你好", timeout=10),
                        f"not translated; question {self.question()}")
        self.assertIsNone(self.question())
        self.assertEqual(requests_sent()[self.asked:], ["hello"])


if __name__ == "__main__":
    STANDIN_LOG = xsession.in_standin_namespace()
    xsession.in_dbus_session()
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
