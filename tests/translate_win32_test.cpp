// quorvane.exe used as a person uses it: type into the input box, click 翻译, read both boxes and
// any notice. Runs inside a network namespace in which api.fanyi.baidu.com is the stand-in service;
// QUORVANE_STANDIN_LOG names the stand-in's request log. Needs a display (Wine on Xvfb).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

// Types printable ASCII on the keyboard, Shift held where the layout wants it.
void type(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        const bool shift = scan & 0x100;
        if (shift) send_key(VK_SHIFT, false);
        send_key(LOBYTE(scan), false);
        send_key(LOBYTE(scan), true);
        if (shift) send_key(VK_SHIFT, true);
    }
}

// The stand-in's request log as it stands now.
std::string standin_log() {
    const char* path = std::getenv("QUORVANE_STANDIN_LOG");
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::wstring& path, const std::string& contents) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
}

std::string read_file(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);  // libstdc++ on Windows takes a wide path
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The APP IDs of the translation requests in a piece of the stand-in's log, in order.
std::vector<std::string> requests_in(const std::string& log) {
    const std::regex get(R"(GET /api/trans/vip/translate\?appid=([^&\s]+)&)");
    std::vector<std::string> app_ids;
    for (auto m = std::sregex_iterator(log.begin(), log.end(), get); m != std::sregex_iterator(); ++m)
        app_ids.push_back((*m)[1]);
    return app_ids;
}

// A box's own menu, as the right mouse button opens it.
std::function<void()> menu_of(HWND box) {
    return [box] { click_on(box, true); };
}

// One run of quorvane.exe; ended by force if a test leaves it running.
class TranslateWin32Test : public ::testing::Test {
protected:
    void SetUp() override { start(own_folder() + L"quorvane.exe"); }

    void start(const std::wstring& program) {
        ASSERT_NE(std::getenv("QUORVANE_STANDIN_LOG"), nullptr) << "QUORVANE_STANDIN_LOG is not set";
        const QuorvaneWindow shown = start_quorvane(process_, program);
        ASSERT_TRUE(shown.window) << "quorvane.exe showed no window captioned Quorvane";
        window_ = shown.window, input_ = shown.input, output_ = shown.output, button_ = shown.button;
        const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
        ASSERT_TRUE(wait_until([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(thread, &info) && info.hwndFocus == input_ && GetForegroundWindow() == window_;
        })) << "the input box never got the focus";
    }

    void TearDown() override { end_program(process_); }

    // Types into the focused input box and waits until it shows the text.
    void type_into_input(const std::string& text) {
        type(text);
        ASSERT_TRUE(wait_until([&] { return text_of(input_) == text; }))
            << "input box shows \"" << text_of(input_) << "\", expected \"" << text << "\"";
    }

    // Clicks 翻译 and waits for the output box to change.
    void translate_and_wait(const std::string& typed) {
        type_into_input(typed);
        const std::string before = text_of(output_);
        click_on(button_);
        // Generous: a fresh prefix's first TLS exchange loads Wine's whole certificate store.
        ASSERT_TRUE(wait_until([&] { return text_of(output_) != before; }, exchange_ms)) << "the output box never changed";
    }

    void close_while_in_flight(const std::string& typed);

    // The account dialog by the last item of a box's menu, once it has the keyboard.
    AccountDialog account_dialog_from_menu(HWND box) {
        pick_last_menu_item(menu_of(box), [&] { return find_account_dialog(process_.dwProcessId).dialog != nullptr; });
        return await_account_dialog();
    }

    // The account dialog once it is up and has the keyboard; no dialog when none came in time.
    AccountDialog await_account_dialog(DWORD timeout_ms = 8000) {
        AccountDialog d;
        wait_until(
            [&] { return (d = find_account_dialog(process_.dwProcessId)).key && GetForegroundWindow() == d.dialog; },
            timeout_ms);
        return d.key && GetForegroundWindow() == d.dialog ? d : AccountDialog{};
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr, input_ = nullptr, output_ = nullptr, button_ = nullptr;
};

TEST_F(TranslateWin32Test, TypedTextComesBackWithItsTranslationAfterOneSignedRequest) {
    const std::size_t logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_EQ(text_of(output_), "hello\r\n你好");
    EXPECT_EQ(text_of(input_), "");
    EXPECT_TRUE(IsWindowEnabled(button_));

    // Exactly one request went out, to the service by its HTTPS name, with every byte of q percent-encoded.
    // (The stand-in answers only a correctly signed request with a translation.)
    const std::string sent = standin_log().substr(logged);
    const std::regex get(R"(GET /api/trans/vip/translate\?appid=[^&\s]+&q=%68%65%6C%6C%6F&from=auto&to=zh)"
                         R"(&salt=\d{5}&sign=[0-9a-f]{32} HTTP/1\.[01]\r?\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(sent.begin(), sent.end(), get), std::sregex_iterator()), 1)
        << "stand-in log since the click:\n"
        << sent;
    EXPECT_TRUE(std::regex_search(sent, std::regex(R"(\nHost: fanyi-api\.baidu\.com\r?\n)", std::regex::icase)))
        << sent;
    // Over TLS only: the stand-in marks such a connection's entry.
    EXPECT_TRUE(std::regex_search(sent, std::regex(R"( tls\r?\nGET /api/trans/vip/translate\?)"))) << sent;
}

// The clipboard's text as UTF-16, empty when it holds none.
std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) text = units;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void set_clipboard_text(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Ctrl+Enter in the input box does what the button does; 复制译文 at the end of the output box's
// menu copies the translation alone, not the source shown above it, by a click or its access key.
TEST_F(TranslateWin32Test, CtrlEnterTranslatesAndCopyTranslationTakesOnlyTheTranslation) {
    type_into_input("hello");
    press(VK_RETURN, {VK_CONTROL});
    ASSERT_TRUE(wait_until([&] { return text_of(output_) == "hello\r\n你好"; }, exchange_ms)) << text_of(output_);
    EXPECT_EQ(text_of(input_), "");

    const auto copied = [] { return clipboard_text() == L"你好"; };
    set_clipboard_text(L"earlier");
    EXPECT_TRUE(pick_last_menu_item(menu_of(output_), copied)) << to_936(clipboard_text());
    EXPECT_EQ(text_of(output_), "hello\r\n你好");

    // Its access key, R, is taken by no item before it on that menu.
    set_clipboard_text(L"earlier");
    EXPECT_TRUE(choose_in_menu(menu_of(output_), [] { press('R'); return true; }, copied)) << to_936(clipboard_text());
}

// The input box's own menu ends with 翻译账户…, as the notices say.
TEST_F(TranslateWin32Test, InputBoxMenuEndsWithTheAccountDialog) {
    type_into_input("hello");
    const AccountDialog d = account_dialog_from_menu(input_);
    ASSERT_TRUE(d.dialog) << "no account dialog from the input box's menu";
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(d.dialog) && IsWindowEnabled(window_); }));
    EXPECT_EQ(text_of(input_), "hello");
}

// 译文语言 in the input box's menu: the language chosen goes out as the request's target, is saved
// in the account file, and is still the choice after a restart.
class TargetLanguageWin32Test : public TranslateWin32Test {
protected:
    void SetUp() override {
        app_data_ = own_folder() + L"target-language";
        CreateDirectoryW(app_data_.c_str(), nullptr);
        CreateDirectoryW((app_data_ + L"\\Quorvane").c_str(), nullptr);
        DeleteFileW(ini().c_str());
        had_app_data_ = GetEnvironmentVariableW(L"APPDATA", earlier_, 32768) > 0;
        SetEnvironmentVariableW(L"APPDATA", app_data_.c_str());  // quorvane.exe inherits it
        TranslateWin32Test::SetUp();
    }
    void TearDown() override {
        TranslateWin32Test::TearDown();
        SetEnvironmentVariableW(L"APPDATA", had_app_data_ ? earlier_ : nullptr);
    }
    std::wstring ini() const { return app_data_ + L"\\Quorvane\\quorvane.ini"; }

    // The target of the last request logged since `logged`.
    static std::string last_target(std::size_t logged) {
        const std::string log = standin_log().substr(logged);
        const std::regex to(R"(&from=auto&to=([a-z]+)&)");
        std::string found;
        for (auto m = std::sregex_iterator(log.begin(), log.end(), to); m != std::sregex_iterator(); ++m) found = (*m)[1];
        return found;
    }

    std::wstring app_data_;
    wchar_t earlier_[32768] = {};
    bool had_app_data_ = false;
};

TEST_F(TargetLanguageWin32Test, TheLanguageChosenGoesOutIsSavedAndOutlivesARestart) {
    std::size_t logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_EQ(last_target(logged), "zh");  // 自动: not Chinese, so into Chinese

    // 译文语言 by its access key, the list's last language (越南语) by End.
    const bool chosen = choose_in_menu(
        menu_of(input_),
        [] {
            press('L');
            if (!wait_until([] { return menus_shown() == 2; }, 3000)) return false;
            press(VK_END), press(VK_RETURN);
            return true;
        },
        [&] { return read_file(ini()).find("to = vie") != std::string::npos; });
    ASSERT_TRUE(chosen) << read_file(ini());
    EXPECT_EQ(read_file(ini()), "[translation]\r\nto = vie\r\n");

    logged = standin_log().size();
    translate_and_wait("world");  // another text, so that the output box changes
    EXPECT_EQ(last_target(logged), "vie");

    end_program(process_);
    start(own_folder() + L"quorvane.exe");
    logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_EQ(last_target(logged), "vie");
}

// 自动合并断行 in the input box's menu, under the same fresh %APPDATA%: on by default, switched off
// there, saved in the account file and still off after a restart.
class JoinLinesWin32Test : public TargetLanguageWin32Test {
protected:
    // Pastes a text of several lines (typing would take Enter's line break for Ctrl+Enter's), clicks
    // 翻译 and waits for the result: the input box emptied and the button back on. Not for a change
    // in the output box, which a fault here could leave as it was.
    void paste_and_translate(const std::wstring& text) {
        set_clipboard_text(text);
        press('V', {VK_CONTROL});
        ASSERT_TRUE(wait_until([&] { return wide_text_of(input_) == text; }))
            << "input box shows \"" << text_of(input_) << "\"";
        click_on(button_);
        ASSERT_TRUE(wait_until([&] { return wide_text_of(input_).empty() && IsWindowEnabled(button_); }, exchange_ms))
            << "no translation came; output box: \"" << text_of(output_) << "\"";
    }

    // The lines of the last q logged since `logged`, as the service reads them: percent-decoded,
    // each ended by LF, a CR before it no part of the line.
    static std::vector<std::string> lines_sent(std::size_t logged) {
        const std::string log = standin_log().substr(logged);
        const std::regex q(R"(&q=([^&\s]*)&)");
        std::string encoded;
        for (auto m = std::sregex_iterator(log.begin(), log.end(), q); m != std::sregex_iterator(); ++m) encoded = (*m)[1];
        if (encoded.empty()) return {};
        std::string decoded;
        for (std::size_t at = 0; at < encoded.size(); ++at) {
            if (encoded[at] == '%' && at + 2 < encoded.size()) {
                decoded += static_cast<char>(std::stoi(encoded.substr(at + 1, 2), nullptr, 16));
                at += 2;
            } else {
                decoded += encoded[at] == '+' ? ' ' : encoded[at];
            }
        }
        std::vector<std::string> lines;
        for (std::size_t at = 0;;) {
            const std::size_t end = std::min(decoded.find('\n', at), decoded.size());
            std::string line = decoded.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            if (end == decoded.size()) return lines;
            at = end + 1;
        }
    }
};

TEST_F(JoinLinesWin32Test, WrappedLinesGoOutAsOneParagraphUntilSwitchedOffWhichIsSavedAndOutlivesARestart) {
    // A paragraph wrapped at 70 columns mid-sentence, a blank line, a list: the stand-in knows none
    // of the words, so each line's translation is the line itself.
    const std::vector<std::string> typed = {
        "Machine translation has improved greatly over the last decade, largely",
        "because neural networks learn from very large parallel corpora. Yet the",
        "quality of a translation still depends on the text it is given.",
        "",
        "- one",
        "- two",
    };
    const std::string paragraph = typed[0] + " " + typed[1] + " " + typed[2];
    std::string text;
    for (const std::string& line : typed) text += (text.empty() ? "" : "\r\n") + line;
    const std::wstring pasted(text.begin(), text.end());  // ASCII
    const std::vector<std::string> joined = {paragraph, "", "- one", "- two"};

    std::size_t logged = standin_log().size();
    paste_and_translate(pasted);
    EXPECT_EQ(lines_sent(logged), joined);
    // The source as typed above the translation, whose paragraph is one line.
    EXPECT_EQ(text_of(output_), text + "\r\n" + paragraph + "\r\n\r\n- one\r\n- two");

    // 自动合并断行 by its access key: unchecked, saved.
    const bool switched = choose_in_menu(
        menu_of(input_), [] { press('J'); return true; },
        [&] { return read_file(ini()).find("join_lines = false") != std::string::npos; });
    ASSERT_TRUE(switched) << read_file(ini());
    EXPECT_EQ(read_file(ini()), "[translation]\r\njoin_lines = false\r\n");

    logged = standin_log().size();
    paste_and_translate(pasted);
    EXPECT_EQ(lines_sent(logged), typed);
    EXPECT_EQ(text_of(output_), text + "\r\n" + text);

    end_program(process_);
    start(own_folder() + L"quorvane.exe");
    logged = standin_log().size();
    paste_and_translate(pasted);
    EXPECT_EQ(lines_sent(logged), typed);
    EXPECT_EQ(text_of(output_), text + "\r\n" + text);
}

// The query of the last translation request logged since `logged`; empty when none was.
std::string last_query(std::size_t logged) {
    const std::string log = standin_log().substr(logged);
    const std::regex get(R"(GET /api/trans/vip/translate\?(\S*))");
    std::string found;
    for (auto m = std::sregex_iterator(log.begin(), log.end(), get); m != std::sregex_iterator(); ++m) found = (*m)[1];
    return found;
}

// 原文语言 in the input box's menu, under the same fresh %APPDATA%: the language chosen goes out as
// the request's source, is saved and outlives a restart; a text whose target is that language too
// is never sent.
class SourceLanguageWin32Test : public TargetLanguageWin32Test {
protected:
    // The last language of a list in the input box's menu, the list by its access key, the language
    // by End; done once the account file holds `saved`.
    bool choose_last_language(char access_key, const std::string& saved) {
        return choose_in_menu(
            menu_of(input_),
            [access_key] {
                press(access_key);
                if (!wait_until([] { return menus_shown() == 2; }, 3000)) return false;
                press(VK_END), press(VK_RETURN);
                return true;
            },
            [&] {
                return menus_shown() == 0 && choice_handled() && read_file(ini()).find(saved) != std::string::npos;
            });
    }

    // Whether the window has handled what its menu sent, by a message that waits its turn behind it.
    // The file is read only then: the program saves by replacing it, which a file open here refuses.
    bool choice_handled() const {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer) != 0;
    }
};

TEST_F(SourceLanguageWin32Test, TheSourceChosenGoesOutIsSavedOutlivesARestartAndNeverGoesIntoItself) {
    std::size_t logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_NE(last_query(logged).find("&from=auto&to=zh&"), std::string::npos) << last_query(logged);

    // 越南语, the list's last language: 自动 for the target then means Chinese, the source not being Chinese.
    ASSERT_TRUE(choose_last_language('F', "from = vie")) << read_file(ini());
    EXPECT_EQ(read_file(ini()), "[translation]\r\nfrom = vie\r\n");
    logged = standin_log().size();
    translate_and_wait("world");
    EXPECT_NE(last_query(logged).find("&from=vie&to=zh&"), std::string::npos) << last_query(logged);
    EXPECT_EQ(text_of(output_), "world\r\n世界");

    end_program(process_);
    start(own_folder() + L"quorvane.exe");
    logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_NE(last_query(logged).find("&from=vie&to=zh&"), std::string::npos) << last_query(logged);

    // 越南语 into 越南语: the notice says so, and nothing goes out.
    ASSERT_TRUE(choose_last_language('L', "to = vie")) << read_file(ini());
    type_into_input("thank you");
    logged = standin_log().size();
    click_on(button_);
    HWND notice = nullptr;
    ASSERT_TRUE(wait_until([&] { return (notice = find_window_of(process_.dwProcessId, "翻译失败")); }, exchange_ms))
        << "no notice captioned 翻译失败; output box: \"" << text_of(output_) << "\"";
    const std::string said = text_of(GetDlgItem(notice, 0xFFFF));
    EXPECT_NE(said.find("原文语言和译文语言都是越南语，不必翻译，文字没有发送。"), std::string::npos) << said;
    EXPECT_NE(said.find("“原文语言”或“译文语言”"), std::string::npos) << said;
    EXPECT_EQ(standin_log().substr(logged), "") << "sent all the same";
    press(VK_RETURN);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(notice); })) << "Enter did not close the notice";
    EXPECT_EQ(text_of(input_), "thank you");
    EXPECT_EQ(text_of(output_), "hello\r\n你好");
}

// 使用术语库 in the account dialog, under the same fresh %APPDATA%: off until ticked; once saved, in
// the account file's [account] section, and every request asks for the glossary.
class GlossaryWin32Test : public TargetLanguageWin32Test {
protected:
    // The lines of a section of the account file, up to the next section.
    std::string section(const std::string& header) const {
        const std::string file = read_file(ini());
        const std::size_t at = file.find(header + "\r\n");
        if (at == std::string::npos) return {};
        const std::size_t from = at + header.size() + 2, next = file.find("\n[", from);
        return file.substr(from, next == std::string::npos ? std::string::npos : next + 1 - from);
    }
};

TEST_F(GlossaryWin32Test, TickedAndSavedItGoesInTheAccountSectionAndEveryRequestAsksForIt) {
    std::size_t logged = standin_log().size();
    translate_and_wait("hello");
    EXPECT_EQ(last_query(logged).find("action="), std::string::npos) << last_query(logged);

    AccountDialog d = account_dialog_from_menu(input_);
    ASSERT_TRUE(d.dialog) << "no account dialog from the input box's menu";
    EXPECT_EQ(wide_text_of(d.glossary), L"使用术语库");
    EXPECT_EQ(SendMessageW(d.glossary, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "on before it was ticked";
    // The built-in account shows no fields: the stand-in's second account typed in, as a user would,
    // then Tab on to the check box, Space to tick it and Enter for 保存.
    type("20240001");
    ASSERT_TRUE(wait_until([&] { return text_of(d.app_id) == "20240001"; })) << text_of(d.app_id);
    press(VK_TAB);
    type("Second_Key_2");
    ASSERT_TRUE(wait_until([&] { return text_length_of(d.key) == 12; })) << text_length_of(d.key);
    const DWORD thread = GetWindowThreadProcessId(d.dialog, nullptr);
    const auto focused = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    };
    for (int tabs = 0; tabs < 8 && focused() != d.glossary; ++tabs) {
        const HWND was = focused();
        press(VK_TAB);
        wait_until([&] { return focused() != was; }, 2000);
    }
    ASSERT_EQ(focused(), d.glossary) << "Tab never reached 使用术语库";
    press(VK_SPACE);
    ASSERT_TRUE(wait_until([&] { return SendMessageW(d.glossary, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    press(VK_RETURN);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(d.dialog); }))
        << "the dialog stayed: " << text_of(d.problem);
    const std::string account = section("[account]");
    for (const char* line : {"appid = 20240001\r\n", "key = Second_Key_2\r\n", "glossary = true\r\n"})
        EXPECT_NE(account.find(line), std::string::npos) << line << " not in [account]:\n" << read_file(ini());

    logged = standin_log().size();
    translate_and_wait("world");
    EXPECT_EQ(text_of(output_), "world\r\n世界");
    EXPECT_EQ(requests_in(standin_log().substr(logged)), std::vector<std::string>{"20240001"});
    EXPECT_NE(last_query(logged).find("&from=auto&to=zh&action=1&salt="), std::string::npos) << last_query(logged);

    // Opened again, it shows the glossary in use: a 保存 there keeps it.
    d = account_dialog_from_menu(input_);
    ASSERT_TRUE(d.dialog) << "no account dialog from the input box's menu";
    EXPECT_EQ(SendMessageW(d.glossary, BM_GETCHECK, 0, 0), BST_CHECKED);
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(d.dialog); }));
}

// The month's count beside the account file: the account dialog's line and tier, and the question
// before a text that would take the month past the free allowance. The built-in account, its count
// set beforehand where the per-user account file would be, under an %APPDATA% of the test's own.
class UsageWin32Test : public TargetLanguageWin32Test {
protected:
    void SetUp() override {
        const std::wstring folder = own_folder() + L"usage\\Quorvane";
        CreateDirectoryW((own_folder() + L"usage").c_str(), nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : {L"\\quorvane.ini", L"\\quorvane-usage.ini"}) DeleteFileW((folder + name).c_str());
        app_data_ = own_folder() + L"usage";
        had_app_data_ = GetEnvironmentVariableW(L"APPDATA", earlier_, 32768) > 0;
        SetEnvironmentVariableW(L"APPDATA", app_data_.c_str());
        TranslateWin32Test::SetUp();
    }
    std::wstring usage_file() const { return app_data_ + L"\\Quorvane\\quorvane-usage.ini"; }

    // This month where the service counts it, China Standard Time: its number, and its section.
    static SYSTEMTIME china_now() {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart += 8ULL * 3600 * 10000000;
        const FILETIME china{t.LowPart, t.HighPart};
        SYSTEMTIME day{};
        FileTimeToSystemTime(&china, &day);
        return day;
    }
    static std::string month_section() {
        char section[16];
        std::snprintf(section, sizeof section, "[%04u-%02u]", china_now().wYear, china_now().wMonth);
        return section;
    }
    void set_count(int characters) {
        write_file(usage_file(), month_section() + "\r\n52718364950127384 = " + std::to_string(characters) + "\r\n");
    }
    // Wide: the counts' no-break spaces have no place in code page 936.
    static std::wstring month_words() { return L"本月（" + std::to_wstring(china_now().wMonth) + L" 月）"; }

    // The static of a dialog whose text holds `part`.
    static HWND static_with(HWND dialog, const std::string& part) {
        for (HWND s : children_of(dialog, "Static"))
            if (text_of(s).find(part) != std::string::npos) return s;
        return nullptr;
    }
};

TEST_F(UsageWin32Test, TheAccountDialogShowsTheMonthsCountAndKeepsTheTierChosen) {
    set_count(12345);
    AccountDialog d = account_dialog_from_menu(input_);
    ASSERT_TRUE(d.dialog) << "no account dialog";
    HWND line = static_with(d.dialog, "通过本程序发送");
    ASSERT_TRUE(line) << "no line of the month's count";
    EXPECT_NE(wide_text_of(line).find(month_words() + L"已通过本程序发送约 12,345 字符，约占标准版每月免费额度（5\u00A0万字符）的 24%"),
              std::wstring::npos) << text_of(line);
    EXPECT_NE(text_of(line).find("仅统计本程序在这台电脑上发送的文字，准确用量以管理控制台为准"), std::string::npos);
    EXPECT_TRUE(static_with(d.dialog, "账户版本："));
    const std::vector<HWND> lists = children_of(d.dialog, "ComboBox");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(text_of(lists[0]), "标准版");
    // Every line of the dialog inside it: it sized itself to its texts.
    RECT client{}, shown{};
    GetClientRect(d.dialog, &client);
    MapWindowPoints(d.dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GetWindowRect(line, &shown);
    EXPECT_LE(shown.bottom, client.bottom);
    GetWindowRect(d.save, &shown);
    EXPECT_LE(shown.bottom, client.bottom);

    // 高级版: the line follows at once, and 保存 keeps it with the account.
    // The list open before the keys (Wine on a loaded X server can drop a click, and the keys would
    // go to the field that has the focus), and chosen again should it let a key by.
    const auto dropped = [&] { return SendMessageW(lists[0], CB_GETDROPPEDSTATE, 0, 0) != 0; };
    bool advanced = false;
    for (int attempt = 0; attempt < 3 && !advanced; ++attempt) {
        if (!dropped()) click_on(lists[0]);
        if (!wait_until(dropped, 3000)) continue;
        press(VK_DOWN);
        press(VK_RETURN);
        advanced = wait_until([&] { return text_of(lists[0]) == "高级版" && !dropped(); }, 3000);
    }
    ASSERT_TRUE(advanced) << "高级版 was not chosen: " << text_of(lists[0]);
    EXPECT_TRUE(wait_until([&] { return wide_text_of(line).find(L"约占高级版每月免费额度（100\u00A0万字符）的 1%") != std::wstring::npos; }))
        << text_of(line);
    // The keyboard from the list back to APP ID (the tab order: APP ID, 密钥, 显示密钥, the list).
    press(VK_TAB, {VK_SHIFT});
    press(VK_TAB, {VK_SHIFT});
    press(VK_TAB, {VK_SHIFT});
    type("20240001");
    press(VK_TAB);
    type("Second_Key_2");
    press(VK_RETURN);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(d.dialog); }))
        << "the dialog stayed: " << text_of(d.problem) << " APP ID " << text_of(d.app_id);
    EXPECT_NE(read_file(ini()).find("tier = advanced\r\n"), std::string::npos) << read_file(ini());

    // Opened again, with the tier saved; the account saved has a month of its own.
    d = account_dialog_from_menu(input_);
    ASSERT_TRUE(d.dialog) << "no account dialog";
    EXPECT_EQ(text_of(children_of(d.dialog, "ComboBox").at(0)), "高级版");
    EXPECT_EQ(wide_text_of(static_with(d.dialog, "通过本程序发送")), month_words() + L"还没有通过本程序发送文字。");
    press(VK_ESCAPE);
}

TEST_F(UsageWin32Test, AskedBeforeTheAllowanceIsPassedOnceAMonth) {
    set_count(49998);
    type_into_input("hello");
    const std::size_t logged = standin_log().size();
    HWND question = nullptr;
    for (const bool cancel_by_escape : {true, false}) {
        click_on(button_);
        ASSERT_TRUE(wait_until([&] { return (question = find_window_of(process_.dwProcessId, "即将超出免费额度")); }))
            << "no question";
        EXPECT_EQ(GetWindow(question, GW_OWNER), window_);
        EXPECT_FALSE(IsWindowEnabled(window_)) << "the question is not modal";
        HWND words = static_with(question, "这段文字约 5 字符");
        ASSERT_TRUE(words) << "no words";
        EXPECT_NE(wide_text_of(words).find(month_words() + L"已通过本程序发送约 49,998 字符，发送这段文字后将超出标准版每月 5\u00A0万字符的免费额度。"),
                  std::wstring::npos) << text_of(words);
        EXPECT_NE(text_of(words).find("\r\n\r\n仍要翻译吗？选“翻译”后，本月不再提醒。"), std::string::npos) << text_of(words);
        EXPECT_EQ(text_of(words).find("错误码"), std::string::npos) << text_of(words);
        EXPECT_EQ(requests_in(standin_log().substr(logged)), std::vector<std::string>{}) << "sent before the answer";
        if (!cancel_by_escape) break;
        // 取消 (Esc): nothing sent, the input kept.
        press(VK_ESCAPE);
        ASSERT_TRUE(wait_until([&] { return !IsWindow(question) && IsWindowEnabled(window_); })) << "the question stayed";
        EXPECT_EQ(text_of(input_), "hello");
        EXPECT_TRUE(IsWindowEnabled(button_));
    }
    // 本月不再提醒 and 翻译: sent, counted, and not asked again this month.
    const std::vector<HWND> buttons = children_of(question, "Button");
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(text_of(buttons[0]), "本月不再提醒");
    EXPECT_EQ(text_of(buttons[1]), "翻译");
    EXPECT_EQ(text_of(buttons[2]), "取消");
    click_on(buttons[0]);
    ASSERT_TRUE(wait_until([&] { return SendMessageW(buttons[0], BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    click_on(buttons[1]);
    ASSERT_TRUE(wait_until([&] { return text_of(output_) == "hello\r\n你好"; }, exchange_ms)) << text_of(output_);
    EXPECT_TRUE(wait_until([&] { return read_file(usage_file()).find("52718364950127384 = 50003") != std::string::npos; }))
        << read_file(usage_file());
    translate_and_wait("world");
    EXPECT_EQ(text_of(output_), "world\r\n世界");
    EXPECT_EQ(requests_in(standin_log().substr(logged)), (std::vector<std::string>{"52718364950127384", "52718364950127384"}));
}

TEST_F(TranslateWin32Test, FailureNoticeStaysUntilEnterAndKeepsBothBoxes) {
    translate_and_wait("hello");
    ASSERT_EQ(text_of(output_), "hello\r\n你好");

    type_into_input("fault:500 hello");
    click_on(button_);
    HWND notice = nullptr;
    ASSERT_TRUE(wait_until([&] { return (notice = find_window_of(process_.dwProcessId, "翻译失败")); }))
        << "no notice captioned 翻译失败";
    EXPECT_EQ(GetWindow(notice, GW_OWNER), window_);
    // The message text is the box's static control 0xFFFF; the warning icon is a static of its own.
    const std::string said = text_of(GetDlgItem(notice, 0xFFFF));
    EXPECT_NE(said.find("HTTP 500"), std::string::npos) << "notice says \"" << said << "\"";
    bool has_icon = false;
    for (HWND s : children_of(notice, "Static")) has_icon |= (GetWindowLongW(s, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    EXPECT_TRUE(has_icon) << "no icon in the notice";

    // Long enough to read a file's path: it does not go by itself, and Enter ends it.
    Sleep(8000);
    ASSERT_TRUE(IsWindow(notice) && IsWindowVisible(notice)) << "the notice closed itself";
    press(VK_RETURN);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(notice); })) << "Enter did not close the notice";
    EXPECT_EQ(text_of(input_), "fault:500 hello");
    EXPECT_EQ(text_of(output_), "hello\r\n你好");
    EXPECT_TRUE(IsWindowEnabled(button_));
}

// While the reply is awaited the window follows a resize and answers at once, and the reply still comes.
TEST_F(TranslateWin32Test, StaysLiveWhileTheServiceTakesItsTime) {
    type_into_input("fault:slow=3000 hello");
    click_on(button_);
    ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(button_); })) << "the button stayed on";

    // Asynchronous, so that a window that does not answer cannot hold this test up.
    SetWindowPos(window_, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_ASYNCWINDOWPOS);
    RECT input{};
    ASSERT_TRUE(
        wait_until([&] { return GetWindowRect(input_, &input) && input.right - input.left == 700 / 2 - 60; }, 2000))
        << "the layout did not follow the resize";
    DWORD_PTR answer = 0;
    const DWORD asked = GetTickCount();
    EXPECT_TRUE(SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer)) << "no answer";
    std::printf("WM_NULL answered in %lu ms during the wait\n", GetTickCount() - asked);
    EXPECT_FALSE(IsWindowEnabled(button_)) << "the reply came before the checks were done";

    ASSERT_TRUE(wait_until([&] { return !text_of(output_).empty(); }, exchange_ms)) << "no result";
    EXPECT_EQ(text_of(output_), "fault:slow=3000 hello\r\n你好");
}

// Chinese comes in through the clipboard as UTF-16, goes out as its UTF-8 and is shown back as
// typed, whatever the system's code page.
TEST_F(TranslateWin32Test, ChinesePastedGoesOutAsUtf8AndComesBackRight) {
    const std::wstring pasted = L"你好世界";
    set_clipboard_text(pasted);
    press('V', {VK_CONTROL});
    ASSERT_TRUE(wait_until([&] { return wide_text_of(input_) == pasted; }))
        << "input box shows \"" << text_of(input_) << "\"";

    const std::size_t logged = standin_log().size();
    click_on(button_);
    ASSERT_TRUE(wait_until([&] { return !wide_text_of(output_).empty(); }, exchange_ms)) << "the output box never changed";
    EXPECT_EQ(wide_text_of(output_), L"你好世界\r\nHello World");
    EXPECT_EQ(wide_text_of(input_), L"");
    const std::string sent = standin_log().substr(logged);
    EXPECT_NE(sent.find("&q=%E4%BD%A0%E5%A5%BD%E4%B8%96%E7%95%8C&from=auto"), std::string::npos) << sent;
}

// Characters code page 936 lacks (and a surrogate pair) go out as exactly their UTF-8 bytes and
// come back whole: the stand-in gives back what it has no word for.
TEST_F(TranslateWin32Test, CharactersOutsideTheChineseCodePageGoOutAndComeBackWhole) {
    const std::wstring pasted = L"Stra\u00DFe caf\u00E9 \uD55C\uAD6D\uC5B4 \U0001F600 \u20AC";
    set_clipboard_text(pasted);
    press('V', {VK_CONTROL});
    ASSERT_TRUE(wait_until([&] { return wide_text_of(input_) == pasted; })) << "the paste did not arrive whole";
    const std::size_t logged = standin_log().size();
    click_on(button_);
    ASSERT_TRUE(wait_until([&] { return !wide_text_of(output_).empty(); }, exchange_ms)) << "the output box never changed";
    EXPECT_EQ(wide_text_of(output_), pasted + L"\r\n" + pasted);
    const std::string sent = standin_log().substr(logged);
    EXPECT_NE(sent.find("&q=%53%74%72%61%C3%9F%65%20%63%61%66%C3%A9%20%ED%95%9C%EA%B5%AD%EC%96%B4%20%F0%9F%98%80%20%E2%82%AC&"),
              std::string::npos)
        << sent;
}

// Esc during a reply that would take 10 s, or that comes a byte a second: the exchange is
// abandoned, not waited for.
TEST_F(TranslateWin32Test, EscDuringASlowReplyEndsTheProgramAtOnce) { close_while_in_flight("fault:slow=10000 hello"); }
TEST_F(TranslateWin32Test, EscWhileAReplyTricklesInEndsTheProgramAtOnce) {
    close_while_in_flight("fault:trickle=1000 hello");
}

void TranslateWin32Test::close_while_in_flight(const std::string& typed) {
    type_into_input(typed);
    click_on(button_);
    ASSERT_TRUE(wait_until([&] { return !IsWindowEnabled(button_); })) << "the button stayed on";
    const DWORD pressed = GetTickCount();
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(window_); }, 5000)) << "the window is still there";
    const DWORD window_gone = GetTickCount() - pressed;
    // Wine itself takes about 2 s from a window's close to the end of any process, however small.
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 5000), WAIT_OBJECT_0) << "still running";
    std::printf("after Esc (key delivery included): window gone in %lu ms, process ended in %lu ms\n", window_gone,
                GetTickCount() - pressed);
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

// A copy of the program in a folder named in Chinese finds its account file beside itself, or under
// an %APPDATA% in a Chinese folder: the request is signed with the file's account (the stand-in's
// second one), not the built-in one.
TEST(TranslateWin32AccountTest, AccountFileInAChineseFolderIsRead) {
    const std::wstring folder = own_folder() + L"翻译工具\\";
    const std::wstring app_data = folder + L"用户数据";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((own_folder() + L"quorvane.exe").c_str(), (folder + L"quorvane.exe").c_str(), FALSE));
    CreateDirectoryW(app_data.c_str(), nullptr);
    CreateDirectoryW((app_data + L"\\Quorvane").c_str(), nullptr);
    const std::string ini = "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n";
    wchar_t earlier[32768] = {};
    const bool had_app_data = GetEnvironmentVariableW(L"APPDATA", earlier, 32768) > 0;
    SetEnvironmentVariableW(L"APPDATA", app_data.c_str());  // quorvane.exe inherits it

    struct Case {
        const char* name;
        std::wstring ini_path;
    } cases[] = {
        {"beside the program", folder + L"quorvane.ini"},
        {"under %APPDATA%", app_data + L"\\Quorvane\\quorvane.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW((folder + L"quorvane.ini").c_str());
        DeleteFileW((app_data + L"\\Quorvane\\quorvane.ini").c_str());
        write_file(c.ini_path, ini);

        PROCESS_INFORMATION process{};
        const QuorvaneWindow shown = start_quorvane(process, folder + L"quorvane.exe");
        ASSERT_TRUE(shown.window) << "the copy showed no window captioned Quorvane";
        const DWORD thread = GetWindowThreadProcessId(shown.window, nullptr);
        ASSERT_TRUE(wait_until([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(thread, &info) && info.hwndFocus == shown.input;
        }));
        const std::size_t logged = standin_log().size();
        type("thank you");
        ASSERT_TRUE(wait_until([&] { return text_of(shown.input) == "thank you"; }));
        click_on(shown.button);
        EXPECT_TRUE(wait_until([&] { return !text_of(shown.output).empty(); }, exchange_ms)) << "no result";
        EXPECT_EQ(text_of(shown.output), "thank you\r\n谢谢");
        const std::string sent = standin_log().substr(logged);
        EXPECT_NE(sent.find("?appid=20240001&q=%74%68%61%6E%6B%20%79%6F%75&"), std::string::npos) << sent;
        end_program(process);
    }
    if (had_app_data) SetEnvironmentVariableW(L"APPDATA", earlier);
}

// The program as a release build is, without a built-in account, copied into a folder of its own
// with an empty %APPDATA%: what someone who has just unzipped it meets.
class FirstRunWin32Test : public TranslateWin32Test {
protected:
    void SetUp() override {
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW(app_data_.c_str(), nullptr);
        // What an earlier run left: the account files and the month's count beside them, and their
        // folder or a file in its place.
        for (const std::wstring& folder : {folder_, user_folder_ + L"\\"})
            for (const wchar_t* name : {L"quorvane.ini", L"quorvane-usage.ini", L"quorvane-usage.ini.lock"})
                DeleteFileW((folder + name).c_str());
        RemoveDirectoryW(user_folder_.c_str());
        DeleteFileW(user_folder_.c_str());
        ASSERT_TRUE(CopyFileW((own_folder() + L"quorvane_without_account.exe").c_str(),
                              (folder_ + L"quorvane.exe").c_str(), FALSE));
        had_app_data_ = GetEnvironmentVariableW(L"APPDATA", earlier_app_data_, 32768) > 0;
        SetEnvironmentVariableW(L"APPDATA", app_data_.c_str());  // quorvane.exe inherits it
        start(folder_ + L"quorvane.exe");
    }

    void TearDown() override {
        TranslateWin32Test::TearDown();
        SetEnvironmentVariableW(L"APPDATA", had_app_data_ ? earlier_app_data_ : nullptr);
    }

    const std::wstring folder_ = own_folder() + L"first_run\\";
    const std::wstring app_data_ = folder_ + L"appdata";
    const std::wstring user_folder_ = app_data_ + L"\\Quorvane";
    const std::wstring user_file_ = user_folder_ + L"\\quorvane.ini";
    wchar_t earlier_app_data_[32768] = {};
    bool had_app_data_ = false;
};

// The first click asks for the account and sends nothing; a 保存 that cannot write says so in the
// dialog and loses nothing; once saved, the text goes as asked without another click.
TEST_F(FirstRunWin32Test, FirstClickAsksForTheAccountAndTranslatesOnceItIsSaved) {
    write_file(user_folder_, "");  // a file where the folder for the account goes: it cannot be written yet
    type_into_input("hello");
    const std::size_t logged = standin_log().size();
    click_on(button_);
    const AccountDialog d = await_account_dialog();
    ASSERT_TRUE(d.dialog) << "no account dialog with the keyboard";
    EXPECT_EQ(GetWindow(d.dialog, GW_OWNER), window_);
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the dialog is not modal";
    EXPECT_EQ(wide_text_of(d.dialog), L"设置翻译账户");
    EXPECT_NE(wide_text_of(d.help).find(L"管理控制台"), std::wstring::npos);
    // Why it opened by itself, in the problem line.
    EXPECT_TRUE(IsWindowVisible(d.problem));
    EXPECT_EQ(wide_text_of(d.problem), L"首次使用请先设置翻译账户。填好 APP ID 和密钥并按“保存”后，会立即翻译刚才输入的文字。");
    EXPECT_EQ(wide_text_of(d.save), L"保存");
    EXPECT_EQ(wide_text_of(d.cancel), L"取消");
    EXPECT_TRUE(GetWindowLongW(d.key, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(text_of(d.app_id), "");
    EXPECT_EQ(text_length_of(d.key), 0);
    EXPECT_EQ(standin_log().substr(logged), "") << "sent before there was an account";

    // As a user types: the focus starts in APP ID, Tab to 密钥, Enter for 保存.
    type("20240001");
    press(VK_TAB);
    type("Second_Key_2");
    press(VK_RETURN);
    ASSERT_TRUE(wait_until([&] { return text_of(d.problem).find("无法写入") != std::string::npos; }))
        << "no problem shown: " << text_of(d.problem);
    const std::string problem = text_of(d.problem);
    EXPECT_NE(problem.find("quorvane.ini"), std::string::npos) << problem;
    EXPECT_TRUE(IsWindow(d.dialog));
    EXPECT_EQ(text_of(d.app_id), "20240001");
    EXPECT_EQ(text_length_of(d.key), 12);
    EXPECT_EQ(standin_log().substr(logged), "");

    ASSERT_TRUE(DeleteFileW(user_folder_.c_str()));
    press(VK_RETURN);
    ASSERT_TRUE(wait_until([&] { return text_of(output_) == "hello\r\n你好"; }, exchange_ms))
        << "output box shows \"" << text_of(output_) << "\"";
    EXPECT_FALSE(IsWindow(d.dialog));
    EXPECT_EQ(requests_in(standin_log().substr(logged)), std::vector<std::string>{"20240001"});
    const std::string saved = read_file(user_file_);
    for (const char* line : {"[account]\r\n", "appid = 20240001\r\n", "key = Second_Key_2\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    EXPECT_FALSE(exists(folder_ + L"quorvane.ini"));
}

// 取消, by Esc or by its button: nothing sent, the input kept, no notice, and the next click asks again.
TEST_F(FirstRunWin32Test, CancelSendsNothingAndKeepsTheInput) {
    type_into_input("hello");
    const std::size_t logged = standin_log().size();
    for (const bool by_button : {false, true}) {
        SCOPED_TRACE(by_button ? "取消 clicked" : "Esc");
        click_on(button_);
        const AccountDialog d = await_account_dialog();
        ASSERT_TRUE(d.dialog) << "no account dialog with the keyboard";
        if (by_button)
            click_on(d.cancel);
        else
            press(VK_ESCAPE);
        ASSERT_TRUE(wait_until([&] { return !IsWindow(d.dialog); })) << "the dialog stayed";
        ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(window_) && IsWindowEnabled(button_); }));
        EXPECT_EQ(visible_windows_of(process_.dwProcessId), 1) << "another window than the main one";
    }
    EXPECT_EQ(text_of(input_), "hello");
    EXPECT_EQ(text_of(output_), "");
    EXPECT_EQ(standin_log().substr(logged), "");
    EXPECT_FALSE(exists(user_folder_));
    EXPECT_FALSE(exists(folder_ + L"quorvane.ini"));
}

// An account file beside the program whose APP ID the service does not know: the dialog opens
// filled with that account; once the right one is saved into the same file, the text goes again, once.
TEST_F(FirstRunWin32Test, RefusedAccountIsMendedInTheDialogAndSentAgainOnce) {
    write_file(folder_ + L"quorvane.ini", "; mine\r\n[account]\r\nappid = 11112222\r\nkey = Wrong_Key_9\r\n");
    type_into_input("hello");
    const std::size_t logged = standin_log().size();
    click_on(button_);
    const AccountDialog d = await_account_dialog(exchange_ms);
    ASSERT_TRUE(d.dialog) << "no account dialog after the refusal";
    EXPECT_EQ(text_of(d.app_id), "11112222");
    EXPECT_EQ(text_length_of(d.key), 11);
    EXPECT_TRUE(IsWindowVisible(d.problem));
    EXPECT_NE(text_of(d.problem).find("52003"), std::string::npos) << text_of(d.problem);
    EXPECT_EQ(requests_in(standin_log().substr(logged)), std::vector<std::string>{"11112222"});

    // The focus is in 密钥 with its text selected, so typing replaces it; Shift+Tab selects APP ID's.
    type("Second_Key_2");
    press(VK_TAB, {VK_SHIFT});
    type("20240001");
    press(VK_RETURN);
    ASSERT_TRUE(wait_until([&] { return text_of(output_) == "hello\r\n你好"; }, exchange_ms))
        << "output box shows \"" << text_of(output_) << "\"";
    EXPECT_EQ(requests_in(standin_log().substr(logged)), (std::vector<std::string>{"11112222", "20240001"}));
    const std::string saved = read_file(folder_ + L"quorvane.ini");
    for (const char* line : {"; mine\r\n", "appid = 20240001\r\n", "key = Second_Key_2\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    EXPECT_EQ(saved.find("11112222"), std::string::npos);
    EXPECT_FALSE(exists(user_folder_));
}

}  // namespace
