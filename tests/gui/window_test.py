#!/usr/bin/python3
"""The real Linux program under Xvfb, bare and under openbox: start-up place and size, the
layout after resizes, and the keyboard.

Usage: tests/gui/window_test.py build/linux/quorvane [unittest options]
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import SCREEN, Program, ProgramTests, expected_layout, wait_until  # noqa: E402

class WindowTests(ProgramTests):

    def assert_laid_out_for(self, width, height):
        outer = lambda: self.display.outer_rect(self.program.window)[2:]  # noqa: E731
        self.assertEqual(wait_until(lambda: outer() == (width, height)) and outer(), (width, height))
        expected = expected_layout(width, height)
        self.assertEqual(wait_until(lambda: self.program.layout() == expected) and self.program.layout(), expected)

    def assert_focus(self, where, message=None):
        wait_until(lambda: self.program.focused() == where)
        self.assertEqual(self.program.focused(), where, message)

    def test_opens_centred_at_its_design_size_and_laid_out(self):
        self.assert_laid_out_for(592, 446)
        self.assertEqual(self.display.outer_rect(self.program.window)[:2],
                         ((SCREEN[0] - 592) // 2, (SCREEN[1] - 446) // 2))

    def test_window_carries_its_icon_at_several_sizes(self):
        words = [int(w) for w in self.display.run("xprop", "-notype", "-id", str(self.program.window),
                                                   "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
                 .partition("=")[2].replace(",", " ").split()]
        sizes, at = [], 0
        while at + 2 <= len(words):  # width, height, then that many ARGB pixels
            width, height = words[at], words[at + 1]
            sizes.append((width, height))
            # The drawing's corner is clear and its middle is opaque.
            pixels = words[at + 2:at + 2 + width * height]
            self.assertEqual(pixels[0] >> 24, 0)
            self.assertEqual(pixels[(height // 2) * width + width // 2] >> 24, 0xFF)
            at += 2 + width * height
        self.assertEqual(sorted(sizes), [(16, 16), (32, 32), (48, 48), (64, 64)])

    def test_layout_follows_resizes(self):
        for width, height in ((700, 500), (100, 40), (592, 446)):
            with self.subTest(size=(width, height)):
                self.display.resize_outer(self.program.window, width, height)
                self.assert_laid_out_for(width, height)

    def test_tab_moves_between_input_box_and_button_only(self):
        self.assert_focus("input")
        for key, where in (("Tab", "button"), ("Tab", "input"), ("shift+Tab", "button"), ("shift+Tab", "input")):
            self.display.key(key)
            self.assert_focus(where, key)

    def test_focus_comes_back_to_the_control_that_had_it(self):
        other = Program(self.display, ProgramTests.program_path)
        self.addCleanup(other.close)
        self.display.run("xdotool", "windowfocus", "--sync", str(self.program.window))
        self.assert_focus("input")
        self.display.key("Tab")
        self.assert_focus("button")
        self.display.run("xdotool", "windowfocus", "--sync", str(other.window))
        self.assert_focus(None, "still focused")
        self.display.run("xdotool", "windowfocus", "--sync", str(self.program.window))
        self.assert_focus("button")

    def test_enter_breaks_the_line_in_the_input_box_and_never_presses_the_button(self):
        input_box, output_box, _ = self.program.controls()
        self.display.key("a", "b", "Return", "c")
        self.assertEqual(wait_until(lambda: self.program.text(input_box) == "ab\nc") and self.program.text(input_box),
                         "ab\nc")
        self.display.key("ctrl+a", "Delete", "Tab", "Return", "KP_Enter", "F1")
        # With the input box empty, a press would raise the notice.
        self.assertIsNone(wait_until(lambda: self.display.window_named("友情提醒"), timeout=1.0))
        self.assertEqual(self.program.focused(), "button")
        self.assertEqual(self.program.text(output_box), "")

    def test_empty_input_raises_the_notice_which_closes_itself(self):
        input_box, output_box, button = self.program.controls()
        self.program.click(button)
        notice = wait_until(lambda: self.display.window_named("友情提醒", self.program.process.pid))
        self.assertTrue(notice, "no notice")
        shown = time.monotonic()
        self.assertEqual(self.program.notice(), ("友情提醒", ["请输入翻译内容！！！"], ["确定"]))
        owner = self.display.run("xprop", "-id", str(notice), "WM_TRANSIENT_FOR").split()[-1]
        self.assertEqual(int(owner, 16), self.program.window)
        # Modal: a click on the main window reaches no control.
        self.program.click(input_box)
        self.assertFalse(wait_until(lambda: self.program.focused() == "input", timeout=1))
        wait_until(lambda: time.monotonic() - shown > 3.5, timeout=4)
        self.assertIsNotNone(self.program.notice(), "gone well before 5 s")
        self.assertTrue(wait_until(lambda: self.program.notice() is None, timeout=3.5), "still up 7 s after")
        self.assertEqual((self.program.text(input_box), self.program.text(output_box)), ("", ""))
        self.assertIsNone(self.program.process.poll())

    def test_notice_closes_at_once_on_ok(self):
        _, _, button = self.program.controls()
        self.program.click(button)
        self.assertTrue(wait_until(lambda: self.program.notice()), "no notice")
        self.display.key("Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None, timeout=1.5))

    def test_escape_ends_the_program(self):
        input_box, _, _ = self.program.controls()
        self.display.key("h", "i")
        wait_until(lambda: self.program.text(input_box) == "hi")
        self.display.key("Escape")
        self.assertEqual(wait_until(lambda: self.program.process.poll() is not None), True)


class BareX(WindowTests, unittest.TestCase):
    window_manager = False


class UnderOpenbox(WindowTests, unittest.TestCase):
    window_manager = True


class ScaledWindowTests(ProgramTests):
    """At 150 %: the X server at 144 DPI and Qt told to scale by 1.5. Every number of the design is
    one and a half times as large in device pixels. Qt places widgets in whole device-independent
    pixels, so a place or size in device pixels may be off by one of those (1.5 device pixels), and
    a window manager's one-pixel borders leave the outer size up to 2 device pixels off."""

    scale = 1.5

    def assert_close(self, actual, expected, tolerance, what):
        for a, e in zip(actual, expected):
            self.assertLessEqual(abs(a - e), tolerance, f"{what}: {actual}, expected {expected}")

    def assert_laid_out_for(self, width, height):
        outer = lambda: self.display.outer_rect(self.program.window)[2:]  # noqa: E731
        wait_until(lambda: outer() == (width, height), timeout=2)
        self.assert_close(outer(), (width, height), 0 if not self.window_manager else 2, "outer size")
        # The formulas on the outer size the window really has.
        expected = expected_layout(*outer(), scale=self.scale)
        for rect, want, name in zip(self.program.layout(), expected, ("input", "output", "button")):
            self.assert_close(rect, want, 1.5, name)

    def test_opens_centred_at_one_and_a_half_times_its_design_size(self):
        self.assert_laid_out_for(888, 669)
        self.assert_close(self.display.outer_rect(self.program.window)[:2],
                          ((SCREEN[0] - 888) // 2, (SCREEN[1] - 669) // 2), 2, "place")

    def test_layout_follows_resizes(self):
        for width, height in ((700, 500), (100, 40), (888, 669)):
            with self.subTest(size=(width, height)):
                self.display.resize_outer(self.program.window, width, height)
                self.assert_laid_out_for(width, height)


class BareXAt150Percent(ScaledWindowTests, unittest.TestCase):
    window_manager = False


class UnderOpenboxAt150Percent(ScaledWindowTests, unittest.TestCase):
    window_manager = True


if __name__ == "__main__":
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
