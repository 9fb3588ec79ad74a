#!/usr/bin/python3
"""Long texts and a busy account end to end: the real Linux program under openbox on Xvfb, against
the stand-in service in rate mode (one request a second, 54003 to any closer; a q over 6000 bytes
refused), which answers for api.fanyi.baidu.com inside a network namespace of its own (needs root).

Usage: tests/gui/long_text_test.py build/linux/quorvane [unittest options]
"""
import os
import sys
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xsession  # noqa: E402
from xsession import ProgramTests, wait_until  # noqa: E402

STANDIN_LOG = None
PIECE_LIMIT = 6000


def logged():
    """Each request the stand-in has seen so far: (q as UTF-8 bytes, the code it was refused with or None)."""
    entries = []
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        for line in log:
            if line.startswith("query: "):
                raw = dict(p.partition("=")[::2] for p in line[len("query: "):].strip().split("&"))
                entries.append([urllib.parse.unquote_to_bytes(raw.get("q", "")), None])
            elif line.startswith("refused: ") and entries:
                entries[-1][1] = line[len("refused: "):].strip()
    return entries


def fifty_kilobytes():
    """300 lines of English and Chinese, short and long, one far longer than a piece, and what the
    stand-in makes of them: words it does not know come back as they are."""
    lines, translated = [], []
    for i in range(300):
        if i % 3 == 0:
            lines.append("hello" if i % 2 else "你好")
            translated.append("你好" if i % 2 else "Hello")
            continue
        if i == 150:
            line = "".join(f"第{k}句。" for k in range(1500))
        else:
            word = f"line{i}-lorem" if i % 3 == 1 else f"第{i}行文字"
            line = word * (3 + i % 37)
        lines.append(line)
        translated.append(line)
    return "\n".join(lines), "\n".join(translated)


class LongTextTests(ProgramTests, unittest.TestCase):
    window_manager = True

    def setUp(self):
        super().setUp()
        self.input, self.output, self.button = self.program.controls()
        self.asked = len(logged())

    def caption(self):
        self.button.clear_cache()  # the name as it is now, not as last announced
        return self.button.get_name()

    def click_and_watch(self, timeout):
        """Clicks 翻译 and notes every caption the button shows until it is on again."""
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: not self.program.enabled(self.button)), "button still on")
        captions = []
        end = time.monotonic() + timeout
        while not self.program.enabled(self.button) and time.monotonic() < end:
            if not captions or captions[-1] != self.caption():
                captions.append(self.caption())
            time.sleep(0.05)
        captions.append(self.caption())
        return captions

    def test_fifty_kilobytes_come_back_whole_in_order_with_the_progress_shown(self):
        text, translation = fifty_kilobytes()
        self.assertGreater(len(text.encode("gb18030")), 48000)
        self.program.click(self.input)
        self.program.paste(text)
        self.assertTrue(wait_until(lambda: len(self.program.text(self.input)) == len(text), timeout=10), "not pasted")
        started = time.monotonic()
        captions = self.click_and_watch(timeout=120)
        print(f"\n50 KB in rate mode: {time.monotonic() - started:.1f} s, captions {captions}", file=sys.stderr)
        self.assertEqual(self.program.text(self.output), text + "\n" + translation)
        self.assertEqual(self.program.text(self.input), "")
        sent = logged()[self.asked:]
        self.assertTrue(all(len(q) <= PIECE_LIMIT for q, _ in sent), [len(q) for q, _ in sent])
        # The second piece meets the limit at once; the stand-in would refuse any later one sent
        # within 1 s of the one before.
        self.assertEqual([refused for _, refused in sent if refused], ["54003"])
        pieces = len(sent) - 1
        self.assertIn(f"2/{pieces}", captions)
        self.assertIn("等待", captions)
        self.assertEqual(captions[-1], "翻译")

    def test_two_quick_translations_both_succeed(self):
        for word, translated in (("hello", "你好"), ("world", "世界")):
            self.display.run("xdotool", "type", "--delay", "20", word)
            captions = self.click_and_watch(timeout=30)
            self.assertEqual(self.program.text(self.output), f"{word}\n{translated}")
            self.assertEqual(captions[-1], "翻译")
        sent = logged()[self.asked:]
        self.assertEqual([q for q, _ in sent][-2:], [b"world", b"world"])
        self.assertEqual(sent[-2][1], "54003")
        self.assertIsNone(sent[-1][1])

    def test_a_limit_that_never_ends_gives_the_notice_after_three_retries(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:error=54003 hello")
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=30)
        self.assertTrue(notice, "no notice")
        self.assertEqual(notice[1][:1], ["翻译失败：错误 54003 Invalid Access Limit（访问频率受限，请稍后再试）"])
        self.assertEqual(len(logged()[self.asked:]), 4)
        self.display.key("Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        self.assertEqual(self.program.text(self.input), "fault:error=54003 hello")
        self.assertEqual(self.caption(), "翻译")
        self.assertTrue(self.program.enabled(self.button))

    def test_esc_during_a_long_translation_ends_the_program(self):
        text, _ = fifty_kilobytes()
        self.program.click(self.input)
        self.program.paste(text)
        self.assertTrue(wait_until(lambda: len(self.program.text(self.input)) == len(text), timeout=10), "not pasted")
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: self.caption() == "等待", timeout=30), "never waited")
        took = self.program.end_with_escape(timeout=10)
        self.assertIsNotNone(took, "still running")
        print(f"\nEsc during a wait: ended after {took:.2f} s", file=sys.stderr)
        self.assertEqual(self.program.process.returncode, 0)


if __name__ == "__main__":
    STANDIN_LOG = xsession.in_standin_namespace("--rate")
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
