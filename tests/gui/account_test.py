#!/usr/bin/python3
"""The translation account end to end, as a new user meets it: the account dialog on a first run
with no account, when the service refuses the account, and from the input box's menu. The real
Linux program under openbox on Xvfb, against the stand-in service, which answers for
api.fanyi.baidu.com inside a network namespace of its own (needs root).

Usage: tests/gui/account_test.py build/linux/quorvane build/linux/quorvane_without_account [unittest options]
"""
import configparser
import datetime
import os
import re
import stat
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
PROGRAM = WITHOUT_ACCOUNT = None
APP_ID, KEY = "52718364950127384", "Hq7ZrW2mTfo9YcNp_Lx3"  # an account the stand-in accepts
TITLE = "设置翻译账户"


def requests_sent():
    """(appid, q) of each request the stand-in has seen so far."""
    with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
        queries = [urllib.parse.parse_qs(line[len("query: "):].strip()) for line in log if line.startswith("query: ")]
    return [(q.get("appid", [""])[0], q.get("q", [""])[0]) for q in queries]


class AccountTests(DisplayTests, unittest.TestCase):

    window_manager = True

    def setUp(self):
        self.config = tempfile.TemporaryDirectory()
        self.addCleanup(self.config.cleanup)
        self.account_file = os.path.join(self.config.name, "quorvane", "quorvane.ini")
        self.asked = len(requests_sent())

    def start(self, path, env=None):
        self.program = Program(self.display, path, {"XDG_CONFIG_HOME": self.config.name, **(env or {})})
        self.addCleanup(self.program.close)
        self.input, self.output, self.button = self.program.controls()

    def sent(self):
        return requests_sent()[self.asked:]

    def boxes(self):
        return self.program.text(self.input), self.program.text(self.output)

    def dialog(self):
        """The account dialog, or None when it is not up."""
        return next((w for w in self.program._top_levels()
                     if w.get_role() == Atspi.Role.DIALOG and w.get_name() == TITLE), None)

    def wait_for_dialog(self):
        dialog = wait_until(self.dialog, timeout=10)
        self.assertTrue(dialog, "no account dialog")
        return dialog

    @staticmethod
    def fields(dialog):
        """The APP ID field and the key field, by what they are."""
        parts = children(dialog)
        return (next(c for c in parts if c.get_role() == Atspi.Role.TEXT),
                next(c for c in parts if c.get_role() == Atspi.Role.PASSWORD_TEXT))

    @staticmethod
    def labels(dialog):
        return [c.get_name() for c in children(dialog) if c.get_role() == Atspi.Role.LABEL and c.get_name()]

    def shown(self, dialog):
        """What the dialog shows in its two fields."""
        return tuple(self.program.text(f) for f in self.fields(dialog))

    def fill(self, dialog, app_id, key):
        """Types both values as a person would: click into a field, select all, type over it."""
        for field, value in zip(self.fields(dialog), (app_id, key)):
            self.program.click(field)
            self.display.key("ctrl+a", "BackSpace")
            self.display.run("xdotool", "type", "--delay", "20", value)
        app_id_field, key_field = self.fields(dialog)
        self.assertTrue(wait_until(lambda: self.program.text(app_id_field) == app_id
                                   and Atspi.Text.get_character_count(key_field) == len(key)), "not typed")

    def press(self, dialog, caption):
        button = next(b for c in children(dialog) for b in [c, *children(c)]
                      if b.get_role() == Atspi.Role.PUSH_BUTTON and b.get_name() == caption)
        self.program.click(button)

    def assert_key_masked(self, dialog):
        """The key shows nowhere in the dialog, its own field included."""
        _, key_field = self.fields(dialog)
        self.assertNotIn(KEY, self.program.text(key_field))
        self.assertFalse([t for t in self.labels(dialog) if KEY in t])

    def assert_translated(self):
        """hello and its translation in the output box, without another click."""
        if not wait_until(lambda: self.program.text(self.output), timeout=10):
            dialog = self.dialog()
            self.fail(f"no translation; dialog {self.labels(dialog) if dialog else 'closed'}, "
                      f"notice {self.program.notice()}, sent {self.sent()}")
        self.assertEqual(self.boxes(), ("", "hello\n你好"))

    def saved_account(self):
        ini = configparser.ConfigParser()
        ini.read(self.account_file, encoding="utf-8")
        return dict(ini["account"]) if ini.has_section("account") else None

    def test_first_run_asks_for_the_account_and_then_translates_as_asked(self):
        self.start(WITHOUT_ACCOUNT)
        self.display.run("xdotool", "type", "--delay", "20", "hello")
        self.program.click(self.button)
        dialog = self.wait_for_dialog()
        self.assertEqual(self.shown(dialog), ("", ""))
        self.assertIn("首次使用请先设置翻译账户。填好 APP ID 和密钥并按“保存”后，会立即翻译刚才输入的文字。", self.labels(dialog))
        self.assertEqual(self.sent(), [])

        # 取消: nothing sent, the input kept, no notice.
        self.press(dialog, "取消")
        self.assertTrue(wait_until(lambda: self.dialog() is None), "the dialog stayed")
        self.assertIsNone(wait_until(self.program.notice, timeout=1.5))
        self.assertEqual(self.boxes(), ("hello", ""))
        self.assertTrue(self.program.enabled(self.button))

        # A bad value: the problem inside the dialog, which stays open; nothing written or sent.
        self.program.click(self.button)
        dialog = self.wait_for_dialog()
        before = self.labels(dialog)
        self.fill(dialog, "abc", KEY)
        self.assert_key_masked(dialog)
        self.press(dialog, "保存")
        problem = wait_until(lambda: [t for t in self.labels(dialog) if t not in before])
        self.assertTrue(problem and "APP ID" in problem[0], self.labels(dialog))
        self.assertEqual(self.shown(dialog)[0], "abc")
        self.assertIsNotNone(self.dialog())
        self.assertFalse(os.path.exists(os.path.dirname(self.account_file)))

        # Good values where the file cannot be written (a file where its folder belongs): the file
        # named in the dialog, the values kept.
        blocker = os.path.dirname(self.account_file)
        open(blocker, "w").close()
        self.fill(dialog, APP_ID, KEY)
        self.press(dialog, "保存")
        self.assertTrue(wait_until(lambda: [t for t in self.labels(dialog) if self.account_file in t]),
                        self.labels(dialog))
        self.assertEqual(self.shown(dialog)[0], APP_ID)
        self.assertEqual(Atspi.Text.get_character_count(self.fields(dialog)[1]), len(KEY))
        self.assertEqual(self.sent(), [])

        # Saved: the text asked for is translated without another click.
        os.remove(blocker)
        self.press(dialog, "保存")
        self.assert_translated()
        self.assertIsNone(self.dialog())
        self.assertEqual(self.sent(), [(APP_ID, "hello")])
        self.assertEqual(self.saved_account(), {"appid": APP_ID, "key": KEY})
        self.assertEqual(stat.S_IMODE(os.stat(self.account_file).st_mode), 0o600)

    def test_menu_is_chinese_and_a_refused_account_is_mended_and_sent_again_once(self):
        os.makedirs(os.path.dirname(self.account_file))
        with open(self.account_file, "w", encoding="utf-8") as f:
            f.write("; mine\n[account]\nappid = 111\nkey = " + KEY + "\n[window]\nwide = 1\n")
        self.start(PROGRAM)

        # The input box's own menu in Chinese, ending with the dialog's item.
        menu = self.program.context_menu(self.input)
        self.assertTrue(menu, "no menu")
        items = [c for c in children(menu) if c.get_role() == Atspi.Role.MENU_ITEM]
        names = [i.get_name().split("\t")[0] for i in items]  # the shortcut after a tab
        self.assertIn("全选", names)
        self.assertTrue(any(n.startswith("粘贴") for n in names), names)
        self.assertFalse([n for n in names if re.search("[A-Za-z]", re.sub(r"\(&?[A-Z]\)", "", n))], names)
        self.assertEqual(names[-1], "翻译账户(K)…")
        self.program.click(items[-1])
        dialog = self.wait_for_dialog()
        self.assertEqual(self.shown(dialog)[0], "111")
        self.assert_key_masked(dialog)
        self.press(dialog, "取消")
        self.assertTrue(wait_until(lambda: self.dialog() is None), "the dialog stayed")

        # Refused: the dialog filled with the account used.
        self.display.run("xdotool", "type", "--delay", "20", "hello")
        self.program.click(self.button)
        dialog = self.wait_for_dialog()
        self.assertEqual(self.sent(), [("111", "hello")])
        self.assertEqual(self.shown(dialog)[0], "111")
        self.assertEqual(Atspi.Text.get_character_count(self.fields(dialog)[1]), len(KEY))
        self.assert_key_masked(dialog)

        # Saved with another unknown APP ID: sent again once, then the notice, not the dialog again.
        self.fill(dialog, "222", KEY)
        self.press(dialog, "保存")
        # notice() sees the account dialog too while it closes.
        notice = wait_until(lambda: (self.program.notice() or ("",))[0] == "翻译失败" and self.program.notice(), 10)
        self.assertTrue(notice and "52003" in notice[1][0], notice)
        self.assertEqual(self.sent(), [("111", "hello"), ("222", "hello")])
        self.display.key("Return")
        self.assertTrue(wait_until(lambda: self.program.notice() is None))

        # The next click asks again; mended, the text goes once more and comes back.
        self.program.click(self.button)
        dialog = self.wait_for_dialog()
        self.assertEqual(self.shown(dialog)[0], "222")
        self.fill(dialog, APP_ID, KEY)
        self.press(dialog, "保存")
        self.assert_translated()
        self.assertEqual(self.sent()[2:], [("222", "hello"), (APP_ID, "hello")])
        # The file's other lines kept.
        with open(self.account_file, encoding="utf-8") as f:
            saved = f.read()
        self.assertTrue(saved.startswith("; mine\n") and "[window]\nwide = 1\n" in saved, saved)
        self.assertEqual(self.saved_account(), {"appid": APP_ID, "key": KEY})

    def link_colour_at(self, label):
        """Where the label draws in a link's blue, on the screen: AT-SPI tells nothing of a label's links."""
        e = label.get_extents(Atspi.CoordType.SCREEN)
        pixels = self.display.run("import", "-window", "root", "-crop", f"{e.width}x{e.height}+{e.x}+{e.y}", "txt:-")
        blue = [(int(m[1]), int(m[2])) for m in re.finditer(r"^(\d+),(\d+): \((\d+),(\d+),(\d+)", pixels, re.M)
                if int(m[5]) > 150 and int(m[3]) < 100 and int(m[4]) < 100]
        self.assertTrue(blue, "no link drawn")
        blue.sort()
        return e.x + blue[len(blue) // 2][0], e.y + blue[len(blue) // 2][1]

    def test_dialog_links_to_the_console_and_shows_the_key_when_asked(self):
        # A browser of our own on the PATH, noting what it is asked to open.
        browser = tempfile.TemporaryDirectory()
        self.addCleanup(browser.cleanup)
        opened = os.path.join(browser.name, "opened")
        with open(os.path.join(browser.name, "xdg-open"), "w") as script:
            script.write(f'#!/bin/sh\necho "$@" >> {opened}\n')
        os.chmod(os.path.join(browser.name, "xdg-open"), 0o755)
        self.start(WITHOUT_ACCOUNT, {"PATH": browser.name + ":" + os.environ["PATH"]})
        # 翻译账户(K)… by its access key, which no other item of the menu has.
        self.assertTrue(self.program.context_menu(self.input), "no menu")
        self.display.key("k")
        dialog = self.wait_for_dialog()

        # The help line says where the key is; its address opens in the browser.
        help_line = next(c for c in children(dialog) if c.get_role() == Atspi.Role.LABEL
                         and "开发者信息" in c.get_name())
        self.assertIn("“管理控制台”→“开发者信息”", help_line.get_name())
        self.assertIn("通用文本翻译", help_line.get_name())
        x, y = self.link_colour_at(help_line)
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.assertTrue(wait_until(lambda: os.path.exists(opened)), "the link opened nothing")
        with open(opened) as f:
            self.assertEqual(f.read().split(), ["https://fanyi-api.baidu.com"])

        # 显示密钥 shows the key typed, and hides it again.
        self.fill(dialog, APP_ID, KEY)
        show_key = next(c for c in children(dialog) if c.get_role() == Atspi.Role.CHECK_BOX)
        self.assertEqual(show_key.get_name(), "显示密钥")
        shown = lambda: [self.program.text(c) for c in children(dialog) if c.get_role() == Atspi.Role.TEXT]  # noqa
        self.program.click(show_key)
        self.assertTrue(wait_until(lambda: shown() == [APP_ID, KEY]), shown())
        self.program.click(show_key)
        self.assertTrue(wait_until(lambda: shown() == [APP_ID]), shown())
        self.assert_key_masked(dialog)

    def test_the_dialog_shows_the_months_count_and_keeps_the_tier_chosen(self):
        # A month's use as the program counts it, beside the (absent) account file.
        now = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8)))  # the service's month
        usage = os.path.join(os.path.dirname(self.account_file), "quorvane-usage.ini")
        os.makedirs(os.path.dirname(usage))
        with open(usage, "w") as f:
            f.write(f"[{now.year:04d}-{now.month:02d}]\n{APP_ID} = 12345\n")
        self.start(PROGRAM)
        menu = self.program.context_menu(self.input)
        self.assertTrue(menu, "no menu")
        self.program.click([c for c in children(menu) if c.get_role() == Atspi.Role.MENU_ITEM][-1])
        dialog = self.wait_for_dialog()
        line = lambda: next((t for t in self.labels(dialog) if "通过本程序发送" in t), "")  # noqa: E731
        self.assertIn(f"本月（{now.month} 月）已通过本程序发送约 12,345 字符，约占标准版每月免费额度（5\u00a0万字符）的 24%",
                      line())
        self.assertIn("仅统计本程序在这台电脑上发送的文字，准确用量以管理控制台为准", line())

        # Another tier: the line follows at once, and 保存 keeps it with the account.
        self.assertIn("账户版本：", self.labels(dialog))
        tier = next(c for c in children(dialog) if c.get_role() == Atspi.Role.COMBO_BOX)
        self.assertEqual(tier.get_name(), "标准版")
        self.program.click(tier)
        self.display.key("Down", "Return")
        self.assertTrue(wait_until(lambda: "约占高级版每月免费额度（100\u00a0万字符）的 1%" in line()), line())
        self.assertEqual(tier.get_name(), "高级版")
        self.fill(dialog, APP_ID, KEY)
        self.press(dialog, "保存")
        self.assertTrue(wait_until(lambda: self.dialog() is None), "the dialog stayed")
        self.assertEqual(self.saved_account(), {"appid": APP_ID, "key": KEY, "tier": "advanced"})

        # Opened again, the tier saved is the one shown.
        self.program.click([c for c in children(self.program.context_menu(self.input))
                            if c.get_role() == Atspi.Role.MENU_ITEM][-1])
        dialog = self.wait_for_dialog()
        self.assertIn("占高级版每月免费额度", line())
        self.press(dialog, "取消")

    def test_the_glossary_ticked_in_the_dialog_is_saved_and_asked_for_after_to(self):
        def last_query():
            with open(STANDIN_LOG, encoding="utf-8", errors="replace") as log:
                return [line[len("query: "):].strip() for line in log if line.startswith("query: ")][-1]

        self.start(PROGRAM)
        self.display.run("xdotool", "type", "--delay", "20", "hello")
        self.program.click(self.button)
        self.assert_translated()
        self.assertNotIn("action=", last_query())

        menu = self.program.context_menu(self.input)
        self.assertTrue(menu, "no menu")
        self.program.click([c for c in children(menu) if c.get_role() == Atspi.Role.MENU_ITEM][-1])
        dialog = self.wait_for_dialog()
        glossary = next(c for c in children(dialog) if c.get_role() == Atspi.Role.CHECK_BOX
                        and c.get_name() == "使用术语库")
        self.assertFalse(glossary.get_state_set().contains(Atspi.StateType.CHECKED))
        self.assertTrue([t for t in self.labels(dialog) if "管理控制台“术语库”" in t and "几分钟" in t],
                        self.labels(dialog))
        self.program.click(glossary)
        self.assertTrue(wait_until(lambda: glossary.get_state_set().contains(Atspi.StateType.CHECKED)))
        self.fill(dialog, APP_ID, KEY)
        self.press(dialog, "保存")
        self.assertTrue(wait_until(lambda: self.dialog() is None), "the dialog stayed")
        self.assertEqual(self.saved_account(), {"appid": APP_ID, "key": KEY, "glossary": "true"})

        self.display.run("xdotool", "type", "--delay", "20", "hello")
        self.program.click(self.button)
        self.assertTrue(wait_until(lambda: "action=" in last_query(), timeout=10), last_query())
        self.assertIn("&to=zh&action=1&salt=", last_query())

    def test_a_fifo_in_the_files_place_is_named_and_the_window_answers(self):
        # Opened blocking, reading it would wait for a writer for ever, on the window's thread.
        os.makedirs(os.path.dirname(self.account_file))
        os.mkfifo(self.account_file)
        self.start(PROGRAM)
        self.display.run("xdotool", "type", "--delay", "20", "hello")
        self.program.click(self.button)
        # Named in a notice, or in the account dialog's problem line.
        named = wait_until(lambda: any(self.account_file in text
                                       for text in (self.program.notice() or ("", []))[1]
                                       + (self.labels(self.dialog()) if self.dialog() else [])), 10)
        self.assertTrue(named, f"notice {self.program.notice()}")
        self.assertEqual(self.sent(), [])
        self.assertEqual(self.program.text(self.input), "hello")


if __name__ == "__main__":
    STANDIN_LOG = xsession.in_standin_namespace()
    xsession.in_dbus_session()
    PROGRAM, WITHOUT_ACCOUNT = (os.path.abspath(p) for p in (sys.argv.pop(1), sys.argv.pop(1)))
    unittest.main()
