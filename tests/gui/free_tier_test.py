#!/usr/bin/python3
"""A free-tier account end to end: the real Linux program under openbox on Xvfb, against the
stand-in service as that tier (a q over 1000 characters refused, one request a second, 54005 to a q
over 1000 bytes of UTF-8 within 3 s of the previous one, 414 to a line over 8 KB), which answers for
api.fanyi.baidu.com inside a network namespace of its own (needs root).

Usage: tests/gui/free_tier_test.py build/linux/quorvane [unittest options]
"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import long_text_test as long_text  # noqa: E402
import xsession  # noqa: E402
from xsession import ProgramTests  # noqa: E402


def twelve_kilobytes():
    """160 lines, English and Chinese in turn, none of which the stand-in knows (so they come back as
    they are): each at least 70 bytes of code page 936, as in tests/long_document.h."""
    lines = []
    for i in range(160):
        line = f"Line {i}:" if i % 2 == 0 else f"第{i}行"
        while len(line.encode("gb18030")) < 70:
            line += " lorem ipsum" if i % 2 == 0 else "中文文字"
        lines.append(line)
    return "\n".join(lines)


class FreeTierTests(long_text.Watching, ProgramTests, unittest.TestCase):
    window_manager = True

    def test_twelve_kilobytes_come_back_whole_in_order_within_the_limits(self):
        text = twelve_kilobytes()
        self.assertGreater(len(text.encode("gb18030")), 11500)
        captions = self.translate_whole(text, text, "12 KB on the free tier")
        self.assertEqual(captions[-1], "翻译")
        sent = self.sent()
        long_text.within_the_limits(self, sent)
        self.assertLessEqual(max(e.longest_line for e in sent), 8192)
        refusals = [e.refused for e in sent if e.refused]
        self.assertTrue(set(refusals) <= {"54003", "54005"}, refusals)
        # Back to back, the second piece meets the limit; from then on the pieces keep 3 s apart, and
        # the stand-in would refuse any that came sooner.
        self.assertEqual(refusals.count("54005"), 1, refusals)

    def test_long_queries_too_close_that_never_end_give_the_notice_after_four_requests(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:error=54005 hello")
        self.expect_notice_naming("54005", timeout=40)  # tried again after 3, 6 and 12 s
        # Four answered 54005; one refused for the rate before them (a test just ended) has its own count.
        self.assertEqual(len([e for e in self.sent() if e.refused != "54003"]), 4)
        self.expect_failure_handled("fault:error=54005 hello")


if __name__ == "__main__":
    long_text.Watching.standin_log = xsession.in_standin_namespace("--tier", "standard")
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
