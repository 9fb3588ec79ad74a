#!/usr/bin/python3
"""Long texts and a busy account end to end: the real Linux program under openbox on Xvfb, against
the stand-in service in rate mode (one request a second, 54003 to any closer), which answers for
api.fanyi.baidu.com inside a network namespace of its own (needs root). The free-tier test
(free_tier_test.py) uses its helpers too.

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

PIECE_LIMIT_CHARACTERS = 1000  # service/pieces.h
PIECE_LIMIT_UTF8 = 2500


class Logged:
    """One request in the stand-in's log: q as UTF-8 bytes, the code it was refused with or None, and
    the length of its longest line (the request line or a header line)."""

    def __init__(self, q, longest_line):
        self.q, self.refused, self.longest_line = q, None, longest_line


def logged(path):
    """Each request the stand-in has seen so far, in order."""
    entries, longest = [], 0
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            if line.startswith("--- "):
                longest = 0
            elif line.startswith("query: "):
                raw = dict(p.partition("=")[::2] for p in line[len("query: "):].split("&"))
                entries.append(Logged(urllib.parse.unquote_to_bytes(raw.get("q", "")), longest))
            elif line.startswith("refused: ") and entries:
                entries[-1].refused = line[len("refused: "):]
            else:
                longest = max(longest, len(line))
    return entries


def within_the_limits(test, sent):
    """No q over either limit of a piece."""
    test.assertTrue(all(len(e.q) <= PIECE_LIMIT_UTF8 for e in sent), [len(e.q) for e in sent])
    test.assertTrue(all(len(e.q.decode("utf-8")) <= PIECE_LIMIT_CHARACTERS for e in sent),
                    [len(e.q.decode("utf-8")) for e in sent])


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
            line = word * (3 + i % 37) + ("." if i % 3 == 1 else "。")  # a sentence a line: the lines stay lines
        lines.append(line)
        translated.append(line)
    return "\n".join(lines), "\n".join(translated)


class Watching:
    """Test-case mix-in: the program's controls, the requests since the test began, the button watched
    through one translation. The script sets `standin_log`."""

    standin_log = None

    def setUp(self):
        super().setUp()
        self.input, self.output, self.button = self.program.controls()
        self.asked = len(logged(self.standin_log))

    def sent(self):
        return logged(self.standin_log)[self.asked:]

    def caption(self):
        self.button.clear_cache()  # the name as it is now, not as last announced
        return self.button.get_name()

    def paste_into_input(self, text):
        self.program.click(self.input)
        self.program.paste(text)
        self.assertTrue(wait_until(lambda: len(self.program.text(self.input)) == len(text), timeout=10), "not pasted")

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

    def translate_whole(self, text, translation, what):
        """Pastes the text into the input box and translates it: it comes back whole, after the source,
        and the input box is emptied. The button's captions meanwhile; they and the time go to stderr."""
        self.paste_into_input(text)
        started = time.monotonic()
        captions = self.click_and_watch(timeout=120)
        print(f"\n{what}: {time.monotonic() - started:.1f} s, captions {captions}", file=sys.stderr)
        self.assertEqual(self.program.text(self.output), text + "\n" + translation)
        self.assertEqual(self.program.text(self.input), "")
        return captions

    def expect_notice_naming(self, code, timeout):
        """Clicks 翻译 and waits for the failure notice, which names the service's error code (its
        wording is the notice tests' matter)."""
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=timeout)
        text = notice[1][0] if notice and notice[1] else ""
        self.assertTrue(notice and notice[0] == "翻译失败" and code in text, notice)

    def expect_failure_handled(self, typed):
        """After the notice is dismissed: the input is kept and the button is on again."""
        self.display.key_to("翻译失败", "Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        self.assertEqual(self.program.text(self.input), typed)
        self.assertEqual(self.caption(), "翻译")
        self.assertTrue(self.program.enabled(self.button))


class LongTextTests(Watching, ProgramTests, unittest.TestCase):
    window_manager = True

    def test_fifty_kilobytes_come_back_whole_in_order_with_the_progress_shown(self):
        text, translation = fifty_kilobytes()
        self.assertGreater(len(text.encode("gb18030")), 48000)
        captions = self.translate_whole(text, translation, "50 KB in rate mode")
        sent = self.sent()
        within_the_limits(self, sent)
        # Paced at the free tier's one request a second: the stand-in, which refuses any request
        # within 1 s of the one before, refuses none after the first (which a request of the test
        # before may have come too close to).
        refused = [e.refused for e in sent[1:] if e.refused]
        self.assertEqual(refused, [])
        self.assertIn(f"2/{len(sent) - (1 if sent[0].refused else 0)}", captions)
        self.assertEqual(captions[-1], "翻译")

    def test_two_quick_translations_both_succeed(self):
        for word, translated in (("hello", "你好"), ("world", "世界")):
            self.display.run("xdotool", "type", "--delay", "20", word)
            captions = self.click_and_watch(timeout=30)
            self.assertEqual(self.program.text(self.output), f"{word}\n{translated}")
            self.assertEqual(captions[-1], "翻译")
        sent = self.sent()
        self.assertEqual([e.q for e in sent][-2:], [b"world", b"world"])
        self.assertEqual(sent[-2].refused, "54003")
        self.assertIsNone(sent[-1].refused)

    def test_a_limit_that_never_ends_gives_the_notice_after_three_retries(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:error=54003 hello")
        self.expect_notice_naming("54003", timeout=30)
        self.assertEqual(len(self.sent()), 4)
        self.expect_failure_handled("fault:error=54003 hello")

    def test_esc_during_a_long_translation_ends_the_program(self):
        self.paste_into_input(fifty_kilobytes()[0])
        self.program.click(self.button)
        # A piece answered: the program is in its pause before the next, a second at the free tier.
        self.assertTrue(wait_until(lambda: len(self.sent()) >= 2, timeout=30), "never went on")
        took = self.program.end_with_escape(timeout=10)
        self.assertIsNotNone(took, "still running")
        print(f"\nEsc between pieces: ended after {took:.2f} s", file=sys.stderr)
        self.assertEqual(self.program.process.returncode, 0)


if __name__ == "__main__":
    Watching.standin_log = xsession.in_standin_namespace("--rate")
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
