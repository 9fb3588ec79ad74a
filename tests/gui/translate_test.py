#!/usr/bin/python3
"""The Translate button end to end, as a person uses it: the real Linux program under openbox on
Xvfb, talking to the stand-in service, which answers for api.fanyi.baidu.com inside a network
namespace of its own (made by tools/standin-ns; needs root).

Usage: tests/gui/translate_test.py build/linux/quorvane [unittest options]
"""
import os
import re
import sys
import tempfile
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xsession  # noqa: E402
from xsession import ProgramTests, wait_until  # noqa: E402
from gi.repository import Atspi  # noqa: E402

STANDIN_LOG = None


def requests_sent():
    """The texts the stand-in has been asked to translate so far."""
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        queries = [line[len("query: "):].strip() for line in log if line.startswith("query: ")]
    return [urllib.parse.parse_qs(q).get("q", [""])[0] for q in queries]


def targets_sent():
    """The target language of each request the stand-in has had so far."""
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        queries = [line[len("query: "):].strip() for line in log if line.startswith("query: ")]
    return [urllib.parse.parse_qs(q).get("to", [""])[0] for q in queries]


def sources_sent():
    """The source language of each request the stand-in has had so far."""
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        queries = [line[len("query: "):].strip() for line in log if line.startswith("query: ")]
    return [urllib.parse.parse_qs(q).get("from", [""])[0] for q in queries]


def menu_items(menu):
    items = (menu.get_child_at_index(i) for i in range(menu.get_child_count()))
    return [c for c in items if c and c.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.MENU,
                                                      Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM)]


def access_keys(menu):
    """The access keys of a menu's items, as Qt names them: 粘贴(P) has P."""
    found = (re.search(r"\(([A-Z])\)", item.get_name()) for item in menu_items(menu))
    return [m[1] for m in found if m]


def describe(accessible, depth=0):
    """An accessible and its children, for a failure's message."""
    children = [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())] if depth < 3 else []
    return "%s %r [%s]" % (accessible.get_role_name(), accessible.get_name(),
                           ", ".join(describe(c, depth + 1) for c in children if c))


class TranslateTests(ProgramTests, unittest.TestCase):
    window_manager = True

    def setUp(self):
        super().setUp()
        self.input, self.output, self.button = self.program.controls()

    def boxes(self):
        return self.program.text(self.input), self.program.text(self.output)

    def restart_with_own_settings(self):
        """Starts the program anew with a settings folder of this test's own, the same across
        restarts; returns where its quorvane.ini goes."""
        if not hasattr(self, "config"):
            self.config = tempfile.TemporaryDirectory()
            self.addCleanup(self.config.cleanup)
        self.program.close()
        self.program = xsession.Program(self.display, ProgramTests.program_path, {"XDG_CONFIG_HOME": self.config.name})
        self.addCleanup(self.program.close)
        self.input, self.output, self.button = self.program.controls()
        return os.path.join(self.config.name, "quorvane", "quorvane.ini")

    def input_menu_item(self, caption):
        """The input box's menu item of that caption, its menu shown."""
        menu = self.program.context_menu(self.input)
        self.assertTrue(menu, "no menu")
        items = [i for i in menu_items(menu) if i.get_name().split("\t")[0] == caption]
        self.assertEqual(len(items), 1, describe(menu))
        return items[0]

    def opened_list(self, item):
        """The choices of a menu item's list, once clicked open: the item's children, or its child's
        (a popup menu of its own)."""
        self.program.click(item)

        def listed():
            choices = menu_items(item)
            for i in range(item.get_child_count()):
                child = item.get_child_at_index(i)
                if child and not choices:
                    choices = menu_items(child)
            return choices or None

        choices = wait_until(listed)
        self.assertTrue(choices, "no list: %s" % describe(item))
        return choices

    def translate(self, typed=None, pasted=None):
        """Types or pastes into the input box, clicks 翻译 and waits for the output box to change."""
        before = self.program.text(self.output)
        if typed:
            self.display.run("xdotool", "type", "--delay", "20", typed)
        if pasted:
            self.program.paste(pasted)
        self.program.click(self.button)
        wait_until(lambda: self.program.text(self.output) != before, timeout=10)

    def test_typed_text_comes_back_with_its_translation(self):
        self.translate(typed="hello world")
        self.assertEqual(self.boxes(), ("", "hello world\n你好，世界"))
        # A second translation replaces the first.
        self.translate(pasted="你好世界")
        self.assertEqual(self.boxes(), ("", "你好世界\nHello World"))

    def test_several_lines_are_sent_and_shown_as_typed(self):
        self.display.key("h", "e", "l", "l", "o", "Return", "w", "o", "r", "l", "d")
        self.translate()
        self.assertEqual(requests_sent()[-1], "hello\r\nworld")
        self.assertEqual(self.boxes(), ("", "hello\nworld\n你好\n世界"))

    def test_ctrl_enter_translates_enter_does_not_and_copy_translation_takes_only_the_translation(self):
        asked = len(requests_sent())
        self.display.key("h", "e", "l", "l", "o", "Return", "w", "o", "r", "l", "d")
        self.assertTrue(wait_until(lambda: self.program.text(self.input) == "hello\nworld"), self.boxes())
        self.assertEqual(self.button.get_description(), "翻译（Ctrl+Enter）")  # the tooltip tells of the key
        self.display.key("ctrl+Return")
        self.assertTrue(wait_until(lambda: self.program.text(self.output), timeout=10), "Ctrl+Enter sent nothing")
        self.assertEqual(requests_sent()[asked:], ["hello\r\nworld"])
        self.assertEqual(self.boxes(), ("", "hello\nworld\n你好\n世界"))

        # The output box's own menu ends with 复制译文, its access key one of its own there: the
        # translation alone goes to the clipboard.
        self.program.paste("earlier")  # something else on the clipboard first
        menu = self.program.context_menu(self.output)
        self.assertTrue(menu, "no menu")
        items = [c for c in (menu.get_child_at_index(i) for i in range(menu.get_child_count()))
                 if c and c.get_role() == Atspi.Role.MENU_ITEM]
        self.assertEqual(items[-1].get_name().split("\t")[0], "复制译文(R)")  # a shortcut would follow a tab
        keys = access_keys(menu)
        self.assertEqual(len(keys), len(set(keys)), keys)
        self.program.click(items[-1])
        clipboard = lambda: self.display.run("xclip", "-o", "-selection", "clipboard")  # noqa: E731
        self.assertTrue(wait_until(lambda: clipboard() == "你好\n世界"), clipboard())

    def test_characters_outside_the_chinese_code_page_go_out_and_come_back_whole(self):
        text = "Straße café 한국어 😀 €"
        asked = len(requests_sent())
        self.translate(pasted=text)
        self.assertEqual(requests_sent()[asked:], [text])
        # The stand-in gives back what it has no word for: the reply holds the same characters.
        self.assertEqual(self.boxes(), ("", text + "\n" + text))

    def test_the_language_chosen_goes_out_is_saved_and_outlives_a_restart(self):
        ini = self.restart_with_own_settings()
        self.translate(typed="hello")
        self.assertEqual(targets_sent()[-1], "zh")  # 自动: not Chinese, so into Chinese
        self.translate(pasted="你好")
        self.assertEqual(targets_sent()[-1], "en")

        # 译文语言 and 自动合并断行 come before 翻译账户… in the input box's menu, each with an access key
        # no other item there has; 自动 is checked, then 日语 is chosen.
        menu = self.program.context_menu(self.input)
        self.assertTrue(menu, "no menu")
        names = [item.get_name().split("\t")[0] for item in menu_items(menu)]  # a shortcut follows a tab
        self.assertEqual(names[-3:], ["译文语言(L)", "自动合并断行(J)", "翻译账户(K)…"])
        keys = access_keys(menu)
        self.assertEqual(len(keys), len(set(keys)), keys)
        choices = self.opened_list(menu_items(menu)[-3])
        self.assertEqual(choices[0].get_name(), "自动（中文译英文，其他译中文）")
        self.assertTrue(choices[0].get_state_set().contains(Atspi.StateType.CHECKED))
        japanese = [c for c in choices if c.get_name() == "日语"]
        self.assertEqual(len(japanese), 1)
        self.program.click(japanese[0])
        self.assertTrue(wait_until(lambda: os.path.exists(ini)), "nothing saved")
        with open(ini, encoding="utf-8") as f:
            self.assertEqual(f.read(), "[translation]\nto = jp\n")
        self.translate(typed="hello")
        self.assertEqual(targets_sent()[-1], "jp")

        self.restart_with_own_settings()
        self.translate(typed="hello")
        self.assertEqual(targets_sent()[-1], "jp")

    def test_the_source_language_goes_out_as_from_and_one_language_both_ways_is_not_sent(self):
        ini = self.restart_with_own_settings()

        # 原文语言 lists 自动检测 (checked) and then the languages of 译文语言.
        choices = self.opened_list(self.input_menu_item("原文语言(F)"))
        self.assertEqual(choices[0].get_name(), "自动检测")
        self.assertTrue(choices[0].get_state_set().contains(Atspi.StateType.CHECKED))
        self.assertEqual(len(choices), 29)
        self.program.click([c for c in choices if c.get_name() == "英语"][0])
        self.assertTrue(wait_until(lambda: os.path.exists(ini)), "nothing saved")
        with open(ini, encoding="utf-8") as f:
            self.assertEqual(f.read(), "[translation]\nfrom = en\n")
        self.translate(typed="hello")
        self.assertEqual((sources_sent()[-1], targets_sent()[-1]), ("en", "zh"))

        # English into English: nothing goes out, and the notice says how to change either.
        choices = self.opened_list(self.input_menu_item("译文语言(L)"))
        self.program.click([c for c in choices if c.get_name() == "英语"][0])
        asked = len(requests_sent())
        self.display.run("xdotool", "type", "--delay", "20", "world")
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=10)
        self.assertTrue(notice, "no notice")
        self.assertEqual(notice[0], "翻译失败")
        self.assertIn("原文语言和译文语言都是英语", notice[1][0])
        self.assertEqual(len(requests_sent()), asked)
        self.display.key_to("翻译失败", "Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))

    def test_a_wrapped_paragraph_goes_out_as_one_line_until_the_switch_turns_joining_off_for_good(self):
        # A paragraph as a PDF viewer breaks it, a blank line, and a list the stand-in echoes.
        typed = ["Machine translation has improved greatly over the last decade, largely",
                 "because neural networks learn from very large parallel corpora. Yet the",
                 "quality of a translation still depends on the text it is given.",
                 "", "- one item", "- another item"]
        paragraph = " ".join(typed[:3])
        ini = self.restart_with_own_settings()
        self.translate(pasted="\n".join(typed))
        self.assertEqual(requests_sent()[-1], "\r\n".join([paragraph] + typed[3:]))
        self.assertEqual(self.boxes(), ("", "\n".join(typed + [paragraph] + typed[3:])))

        # On by default; switched off, it is saved and every line goes as typed.
        item = self.input_menu_item("自动合并断行(J)")
        self.assertTrue(item.get_state_set().contains(Atspi.StateType.CHECKED))
        self.program.click(item)
        self.assertTrue(wait_until(lambda: os.path.exists(ini)), "nothing saved")
        with open(ini, encoding="utf-8") as f:
            self.assertEqual(f.read(), "[translation]\njoin_lines = false\n")
        self.translate(pasted="\n".join(typed))
        self.assertEqual(requests_sent()[-1], "\r\n".join(typed))
        self.assertEqual(self.boxes(), ("", "\n".join(typed + typed)))

        # And stays off after a restart.
        self.restart_with_own_settings()
        self.translate(pasted="\n".join(typed))
        self.assertEqual(requests_sent()[-1], "\r\n".join(typed))

    def test_what_came_back_before_a_failed_piece_is_kept_and_the_rest_goes_on(self):
        # Three sentences of 600 characters, a line each: a piece each. The first tells the stand-in
        # that the month's free characters end after it, so the second is answered 54004.
        lines = ["fault:quota=10 " + "alpha " * 100, "beta " * 120, "gamma " * 100]
        lines = [line[:599].rstrip() + "." for line in lines]
        self.program.paste("\n".join(lines))
        asked = len(requests_sent())
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=20)
        self.assertTrue(notice, "no notice")
        caption, texts, _ = notice
        self.assertEqual(caption, "翻译失败")
        self.assertIn("前 1 个部分已译出", texts[0])
        self.assertIn("54004", texts[0])
        self.display.key_to("翻译失败", "Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        first = lines[0][len("fault:quota=10 "):]
        self.assertEqual(self.boxes(), ("\n".join(lines[1:]), lines[0] + "\n" + first))

        # 翻译 again goes on with the rest only, and adds it below after a blank line.
        self.program.click(self.button)
        rest = "\n".join(lines[1:])
        self.assertTrue(wait_until(lambda: self.program.text(self.input) == "", timeout=20), self.boxes())
        self.assertEqual(self.boxes(), ("", lines[0] + "\n" + first + "\n\n" + rest + "\n" + rest))
        self.assertEqual(requests_sent()[asked:], ["\r\n".join(lines[:1]) + "\r\n", lines[1] + "\r\n",
                                                   lines[1] + "\r\n", lines[2]])

    def test_failure_names_the_reason_stays_until_dismissed_and_keeps_both_boxes(self):
        self.translate(typed="hello")
        self.display.run("xdotool", "type", "--delay", "20", "fault:500 again")
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=10)
        self.assertTrue(notice, "no notice")
        caption, texts, buttons = notice
        # 确定: Qt's own texts in Chinese.
        self.assertEqual((caption, buttons), ("翻译失败", ["确定"]))
        self.assertTrue(texts and "500" in texts[0], texts)
        time.sleep(8)  # a failure notice does not close itself
        self.assertEqual(self.program.notice(), notice)
        self.display.key("Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        self.assertEqual(self.boxes(), ("fault:500 again", "hello\n你好"))

    def test_a_wrapped_paragraph_not_yet_translated_stays_in_the_input_box_as_typed(self):
        # Two paragraphs of about 600 characters, each wrapped at 70 columns: joined, a piece each.
        # The first tells the stand-in that the month's free characters end after it.
        def wrapped(first_words, words):
            lines, line = [], first_words
            for word in words:
                if len(line) + 1 + len(word) > 70:
                    lines.append(line)
                    line = word
                else:
                    line += " " + word
            return lines + [line + "."]

        greek = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda".split()
        first = wrapped("fault:quota=10", greek * 10)
        second = wrapped("omega", list(reversed(greek)) * 10)
        self.program.paste("\n".join(first + [""] + second))
        self.program.click(self.button)
        notice = wait_until(self.program.notice, timeout=20)
        self.assertTrue(notice, "no notice")
        self.assertIn("54004", notice[1][0])
        # To the notice itself: on a loaded machine it may be up before it has the keyboard.
        self.display.key_to("翻译失败", "Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))
        # The first paragraph as typed above its translation, one line; the second left as typed.
        first_translated = " ".join(first)[len("fault:quota=10 "):]
        self.assertEqual(self.boxes(), ("\n".join(second), "\n".join(first) + "\n" + first_translated))

        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: self.program.text(self.input) == "", timeout=20), self.boxes())
        self.assertEqual(requests_sent()[-1], " ".join(second))
        self.assertEqual(self.boxes(), ("", "\n".join(first) + "\n" + first_translated + "\n\n" +
                                        "\n".join(second) + "\n" + " ".join(second)))

    def test_while_in_flight_the_button_is_off_and_typing_is_kept(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:slow=2000 hello")
        asked = len(requests_sent())
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: not self.program.enabled(self.button)), "button still on")
        self.program.click(self.button)  # ignored
        self.program.click(self.input)
        self.display.key("ctrl+End", "exclam")
        self.assertTrue(wait_until(lambda: self.program.text(self.output), timeout=10), "no result")
        self.assertEqual(self.boxes(), ("fault:slow=2000 hello!", "fault:slow=2000 hello\n你好"))
        self.assertEqual(requests_sent()[asked:], ["fault:slow=2000 hello"])
        self.assertTrue(wait_until(lambda: self.program.enabled(self.button)))

    def test_window_stays_live_while_the_service_takes_its_time(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:slow=3000 hello")
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: not self.program.enabled(self.button)), "button still on")
        # The layout follows a resize, and the accessibility bus is answered, while the reply is awaited.
        self.display.resize_outer(self.program.window, 700, 500)
        self.assertTrue(wait_until(lambda: self.program.layout() == xsession.expected_layout(700, 500), 2),
                        self.program.layout())
        started = time.monotonic()
        self.assertEqual(self.program.frame.get_name(), "Quorvane")
        print(f"AT-SPI round trip during the wait: {(time.monotonic() - started) * 1000:.1f} ms", file=sys.stderr)
        self.assertFalse(self.program.enabled(self.button), "the reply came before the checks were done")
        self.assertTrue(wait_until(lambda: self.program.text(self.output), timeout=10), "no result")
        self.assertEqual(self.boxes(), ("", "fault:slow=3000 hello\n你好"))

    def test_a_megabyte_on_one_line_is_shown_and_the_window_stays_live(self):
        self.display.run("xdotool", "type", "--delay", "20", "fault:big=1048576 x")
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: self.program.text(self.output), timeout=20), "no result")
        head = '{"from":"en","to":"zh","trans_result":[{"src":"big","dst":"'
        self.assertEqual(Atspi.Text.get_character_count(self.output),
                         len("fault:big=1048576 x\n") + 1048576 - len(head) - len('"}]}'))
        self.display.resize_outer(self.program.window, 700, 500)
        self.assertTrue(wait_until(lambda: self.program.layout() == xsession.expected_layout(700, 500), 10),
                        "the layout did not follow the resize")

    def test_closing_while_in_flight_ends_the_program_at_once(self):
        self.close_while_in_flight("fault:slow=10000 hello")

    def test_closing_while_a_reply_trickles_in_ends_the_program_at_once(self):
        self.close_while_in_flight("fault:trickle=1000 hello")

    def close_while_in_flight(self, typed):
        self.display.run("xdotool", "type", "--delay", "20", typed)
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: not self.program.enabled(self.button)), "button still on")
        # Long before the reply would come: the exchange is abandoned, not waited for.
        took = self.program.end_with_escape(timeout=5)
        self.assertIsNotNone(took, "still running")
        print(f"ended {took * 1000:.0f} ms after Esc (key delivery included)", file=sys.stderr)
        self.assertEqual(self.program.process.returncode, 0)


if __name__ == "__main__":
    STANDIN_LOG = xsession.in_standin_namespace()
    xsession.in_dbus_session()
    ProgramTests.program_path = os.path.abspath(sys.argv.pop(1))
    unittest.main()
