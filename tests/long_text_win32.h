// What the long-text tests of quorvane.exe share: the stand-in's request log (QUORVANE_STANDIN_LOG),
// the whole text of a control however long, and a fixture that starts the program and watches the
// button through one translation. Needs a display (Wine on Xvfb).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/long_document.h"
#include "tests/win32_driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

inline std::string standin_log() {
    const char* path = std::getenv("QUORVANE_STANDIN_LOG");
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Characters of a UTF-8 string: what the service counts in q.
inline std::size_t utf8_characters(std::string_view s) {
    std::size_t count = 0;
    for (char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The whole text of a control of another process, however long (text_of reads the first 4 KiB).
inline std::string whole_text_of(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

// Long texts: only where two part, not both whole.
inline std::string where_they_differ(const std::string& got, const std::string& want) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at) + ": \"" + got.substr(at, 40) + "\" for \"" + want.substr(at, 40) + "\"";
}

inline bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}

class LongTextWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("QUORVANE_STANDIN_LOG"), nullptr) << "QUORVANE_STANDIN_LOG is not set";
        // Each test starts the month's count anew: the prefix keeps one for the built-in APP ID
        // across the tests, and two long texts would take it past the free allowance, which asks first.
        wchar_t app_data[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"APPDATA", app_data, MAX_PATH))
            DeleteFileW((std::wstring(app_data) + L"\\Quorvane\\quorvane-usage.ini").c_str());
        const QuorvaneWindow shown = start_quorvane(process_);
        ASSERT_TRUE(shown.window) << "quorvane.exe showed no window captioned Quorvane";
        window_ = shown.window, input_ = shown.input, output_ = shown.output, button_ = shown.button;
        ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == window_; })) << "never in the foreground";
        logged_ = standin_log().size();
    }

    void TearDown() override { end_program(process_); }

    // The requests the stand-in has logged since this test began.
    std::vector<Logged> sent() const { return logged_requests(standin_log().substr(logged_)); }

    void put_into_input(const std::string& text) {
        SendMessageA(input_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Read until whole: on a busy machine one read of 50 KB from another process may time out.
        ASSERT_TRUE(wait_until([&] { return whole_text_of(input_) == text; }, 30000))
            << where_they_differ(whole_text_of(input_), text);
    }

    // Clicks 翻译 and notes every caption the button shows until it is on again.
    std::vector<std::string> click_and_watch(DWORD timeout_ms) {
        click_on(button_);
        std::vector<std::string> captions;
        if (!wait_until([&] { return !IsWindowEnabled(button_); })) return captions;
        const DWORD start = GetTickCount();
        while (!IsWindowEnabled(button_) && GetTickCount() - start < timeout_ms) {
            if (captions.empty() || captions.back() != text_of(button_)) captions.push_back(text_of(button_));
            Sleep(20);
        }
        // The button comes on before the boxes are set: let the window's thread finish that first
        // (a long text in an EDIT control under Wine can take seconds on a busy machine).
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK, 60000, nullptr);
        captions.push_back(text_of(button_));
        return captions;
    }

    // Puts the document into the input box and translates it: it comes back whole, after the source,
    // and the input box is emptied. The button's captions meanwhile; the time taken goes to stderr.
    std::vector<std::string> translate_whole(const Document& d, const char* what) {
        put_into_input(d.text);
        const DWORD started = GetTickCount();
        const std::vector<std::string> captions = click_and_watch(120000);
        std::fprintf(stderr, "%s: %.1f s\n", what, (GetTickCount() - started) / 1000.0);
        const std::string want = d.text + "\r\n" + d.translation;
        EXPECT_TRUE(whole_text_of(output_) == want) << where_they_differ(whole_text_of(output_), want);
        EXPECT_EQ(text_of(input_), "");
        return captions;
    }

    // Clicks 翻译 and waits for the failure notice: its text, or empty when none came in time. The
    // notice stays until dismissed (expect_failure_handled).
    std::string notice_after_click(DWORD timeout_ms) {
        click_on(button_);
        HWND notice = nullptr;
        if (!wait_until([&] { return (notice = find_window_of(process_.dwProcessId, "翻译失败")); }, timeout_ms))
            return {};
        notice_ = notice;
        return text_of(GetDlgItem(notice, 0xFFFF));
    }

    // A failure notice that names the service's error code; its wording is the notice tests' matter.
    static void expect_notice_naming(const std::string& notice, const std::string& code) {
        EXPECT_NE(notice.find(code), std::string::npos) << notice;
    }

    // After a failure: Enter dismisses the notice, the input is kept and the button is on again.
    void expect_failure_handled(const std::string& input) {
        press(VK_RETURN);
        EXPECT_TRUE(wait_until([&] { return !IsWindow(notice_); })) << "Enter did not close the notice";
        EXPECT_EQ(text_of(input_), input);
        EXPECT_EQ(text_of(button_), "翻译");
        EXPECT_TRUE(IsWindowEnabled(button_));
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr, input_ = nullptr, output_ = nullptr, button_ = nullptr, notice_ = nullptr;
    std::size_t logged_ = 0;
};
