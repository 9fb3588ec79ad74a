// Starts quorvane.exe (built beside this test) and checks it from outside, the way a user meets it:
// where the controls stand, what the keys do, the colours, the focus. Needs a display (Wine on Xvfb).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32_driver.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

struct Box {
    int left, top, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

std::string class_of(HWND window) {
    char buffer[256] = {};
    GetClassNameA(window, buffer, sizeof buffer);
    return buffer;
}

DWORD style_of(HWND window, int which = GWL_STYLE) { return static_cast<DWORD>(GetWindowLongA(window, which)); }

Box box_in_client(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT top_left{r.left, r.top};
    ScreenToClient(parent, &top_left);
    return {top_left.x, top_left.y, r.right - r.left, r.bottom - r.top};
}

Box outer_box(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string manifest_of(HMODULE image) {
    HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    if (!manifest) return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, manifest)));
    return std::string(bytes, SizeofResource(image, manifest));
}

// Copied off the screen first: reading the screen's own surface pixel by pixel is not supported everywhere.
COLORREF screen_pixel(POINT p) {
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, 1, 1, screen, p.x, p.y, SRCCOPY);
    const COLORREF colour = GetPixel(copy, 0, 0);
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The window's own menu, as Alt+Space opens it.
void window_menu() { press(VK_SPACE, {VK_MENU}); }

// The tooltip the process shows, or null.
HWND shown_tooltip(DWORD process_id) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); w;
         w = FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process_id && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// One run of quorvane.exe; ended by force if a test leaves it running.
class QuorvaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Once the program has shown no window (no display, say), the other tests fail at once.
        static bool never_shown = false;
        ASSERT_FALSE(never_shown) << "quorvane.exe showed no window in an earlier test";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string path = quorvane_path();
        ASSERT_TRUE(
            CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            << "cannot start " << path;
        never_shown = !wait_until([&] { return (window_ = find_window_of(process_.dwProcessId, "Quorvane")); }, 20000);
        ASSERT_FALSE(never_shown) << "no visible window captioned Quorvane";
        thread_ = GetWindowThreadProcessId(window_, nullptr);
        HWND child = GetWindow(window_, GW_CHILD);
        for (HWND& control : controls_) {
            control = child;
            child = GetWindow(child, GW_HWNDNEXT);
        }
        ASSERT_EQ(child, nullptr) << "more than three controls";
        ASSERT_TRUE(wait_until([&] { return focus() == input(); })) << "the input box never got the focus";
    }

    void TearDown() override { end_program(process_); }

    HWND focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread_, &info) ? info.hwndFocus : nullptr;
    }

    bool ended(DWORD timeout_ms) const { return WaitForSingleObject(process_.hProcess, timeout_ms) == WAIT_OBJECT_0; }

    // Types letters and waits until the box shows them, so every key before them has been handled.
    void type_and_wait(HWND box, const std::string& before, const char* letters) {
        for (const char* l = letters; *l; ++l) press(static_cast<WORD>(*l - 'a' + 'A'));
        const std::string expected = before + letters;
        ASSERT_TRUE(wait_until([&] { return text_of(box) == expected; }))
            << "box shows \"" << text_of(box) << "\", expected \"" << expected << "\"";
    }

    // Alt+Space, then Up to the menu's last item and Enter: the account dialog, once it has the keyboard.
    AccountDialog open_account_dialog() {
        pick_last_menu_item(window_menu, [&] { return find_account_dialog(process_.dwProcessId).dialog != nullptr; });
        AccountDialog d;
        wait_until([&] { return (d = find_account_dialog(process_.dwProcessId)).key && GetForegroundWindow() == d.dialog; });
        return d.key && GetForegroundWindow() == d.dialog ? d : AccountDialog{};
    }

    static int client_width(HWND window) {
        RECT r{};
        GetClientRect(window, &r);
        return r.right;
    }

    HWND input() const { return controls_[0]; }
    HWND output() const { return controls_[1]; }
    HWND button() const { return controls_[2]; }

    PROCESS_INFORMATION process_{};
    DWORD thread_ = 0;
    HWND window_ = nullptr;
    HWND controls_[3] = {};
};

TEST_F(QuorvaneTest, OpensCentredWithControlsAlreadyLaidOut) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - 592) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - 446) / 2;
    EXPECT_EQ(outer_box(window_), (Box{left, top, 592, 446}));

    const DWORD style = style_of(window_);
    const DWORD wanted = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_DISABLED), 0u);
    EXPECT_EQ(style_of(window_, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED), 0u);
    EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);

    struct Expected {
        const char* name;
        const char* window_class;
        Box box;
        DWORD style_set;
        DWORD style_clear;
    };
    const DWORD box_style =
        WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    const DWORD never = WS_HSCROLL | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL | ES_PASSWORD | ES_UPPERCASE |
                        ES_LOWERCASE | ES_CENTER | ES_RIGHT;
    const Expected expected[] = {
        {"input", "Edit", {8, 8, 236, 396}, box_style | WS_TABSTOP, never | ES_READONLY},
        {"output", "Edit", {336, 8, 236, 396}, box_style | ES_READONLY | ES_NOHIDESEL, never | WS_TABSTOP},
        {"button",
         "Button",
         {261, 193, 56, 48},
         WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE,
         WS_DISABLED | BS_DEFPUSHBUTTON},
    };
    for (int i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        HWND control = controls_[i];
        EXPECT_EQ(lstrcmpiA(class_of(control).c_str(), e.window_class), 0) << e.name << ": " << class_of(control);
        EXPECT_EQ(box_in_client(window_, control), e.box) << e.name;
        const DWORD s = style_of(control);
        EXPECT_EQ(s & e.style_set, e.style_set) << e.name << std::hex << " style " << s;
        EXPECT_EQ(s & e.style_clear, 0u) << e.name << std::hex << " style " << s;
    }
    EXPECT_TRUE(style_of(input(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(style_of(output(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(wide_text_of(button()), L"翻译");
    EXPECT_EQ(text_of(input()), "");
    EXPECT_EQ(text_of(output()), "");
    EXPECT_EQ(focus(), input());
}

TEST_F(QuorvaneTest, CarriesItsIconAndThemedControlsManifest) {
    HMODULE image = LoadLibraryExA(quorvane_path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(FindResourceA(image, "DEFAULT_ICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */), nullptr);
    const std::string text = manifest_of(image);
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    FreeLibrary(image);
}

// Explorer's Properties in Chinese: one translation, zh-CN in Unicode, and its strings read right.
TEST(QuorvaneImageTest, VersionResourceIsSimplifiedChinese) {
    const std::wstring path = own_folder() + L"quorvane.exe";
    DWORD ignored = 0;
    std::string data(GetFileVersionInfoSizeW(path.c_str(), &ignored), '\0');
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    const WORD* translation = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", (void**)&translation, &size));
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
    const wchar_t* description = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(data.data(), L"\\StringFileInfo\\080404b0\\FileDescription", (void**)&description, &size));
    EXPECT_EQ(std::wstring(description), L"Quorvane 翻译工具");
}

// Windows stretches the bitmap of a program that does not say it draws at the screen's DPI itself.
// (Wine answers GetWindowDpiAwarenessContext about another process's window with a fixed value, so
// the declaration is read where Windows reads it.)
TEST_F(QuorvaneTest, DeclaresItselfDpiAware) {
    HMODULE image = LoadLibraryExA(quorvane_path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    const std::string text = manifest_of(image);
    FreeLibrary(image);
    // dpiAware for Vista to 8.1, dpiAwareness for Windows 10 on.
    EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos) << text;
    EXPECT_NE(text.find(">system</dpiAwareness>"), std::string::npos) << text;
}

// Without these a 32-bit program is virtualised: its writes under Program Files quietly go to a
// VirtualStore copy, and Windows treats it as written for Vista.
TEST(QuorvaneImageTest, RunsAsItsUserUnvirtualisedAndNamesWindows7To11) {
    HMODULE image = LoadLibraryExW((own_folder() + L"quorvane.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    const std::string text = manifest_of(image);
    FreeLibrary(image);
    EXPECT_NE(text.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    for (const char* os : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                           "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
        EXPECT_NE(text.find(std::string("<supportedOS Id=\"{") + os + "}\"/>"), std::string::npos) << os;
}

TEST_F(QuorvaneTest, LayoutFollowsEverySizeChange) {
    struct Case {
        int w, h;
        Box input, output, button;
    };
    const Case cases[] = {
        {593, 447, {8, 8, 236, 397}, {336, 8, 237, 397}, {262, 193, 56, 48}},
        {800, 600, {8, 8, 340, 550}, {440, 8, 340, 550}, {365, 270, 56, 48}},
        {592, 446, {8, 8, 236, 396}, {336, 8, 236, 396}, {261, 193, 56, 48}},
    };
    for (const Case& c : cases) {
        SetWindowPos(window_, nullptr, 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const bool settled = wait_until([&] { return box_in_client(window_, button()) == c.button; });
        EXPECT_TRUE(settled) << c.w << "x" << c.h << ": button at " << box_in_client(window_, button());
        EXPECT_EQ(box_in_client(window_, input()), c.input) << c.w << "x" << c.h;
        EXPECT_EQ(box_in_client(window_, output()), c.output) << c.w << "x" << c.h;
    }

    // Minimising lays the controls out for the small window; restoring puts them back.
    ShowWindowAsync(window_, SW_MINIMIZE);
    ASSERT_TRUE(wait_until([&] { return IsIconic(window_) && box_in_client(window_, input()).width != 236; }));
    ShowWindowAsync(window_, SW_RESTORE);
    // The whole box: while restoring, a layout for an in-between size may show the left alone right.
    ASSERT_TRUE(wait_until([&] { return !IsIconic(window_) && box_in_client(window_, button()) == Box{261, 193, 56, 48}; }));
    EXPECT_EQ(box_in_client(window_, input()), (Box{8, 8, 236, 396}));
    EXPECT_EQ(box_in_client(window_, output()), (Box{336, 8, 236, 396}));
    EXPECT_EQ(box_in_client(window_, button()), (Box{261, 193, 56, 48}));
}

TEST_F(QuorvaneTest, TabMovesBetweenInputAndButtonAndEnterMakesNewLines) {
    type_and_wait(input(), "", "ab");
    press(VK_RETURN);
    type_and_wait(input(), "ab\r\n", "c");

    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == input(); }));
    press(VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));
    press(VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(wait_until([&] { return focus() == input(); }));
    // No tab character ever reached the box, and the caret is still at its end.
    type_and_wait(input(), "ab\r\nc", "d");

    // Shift+Esc and F1 do nothing: the keys typed after them still arrive.
    press(VK_ESCAPE, {VK_SHIFT});
    press(VK_F1);
    type_and_wait(input(), "ab\r\ncd", "e");
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(text_of(output()), "");
}

TEST_F(QuorvaneTest, EscClosesTheWindowAndEndsTheProgram) {
    type_and_wait(input(), "", "hello");
    press(VK_ESCAPE);
    ASSERT_TRUE(ended(8000)) << "still running after Esc";
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(QuorvaneTest, EnterOnTheButtonDoesNothing) {
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));
    press(VK_RETURN);
    // Back to the box and type: had Enter pressed the button, a notice would hold the keys.
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == input(); }));
    type_and_wait(input(), "", "x");
    EXPECT_EQ(text_of(output()), "");
}

TEST_F(QuorvaneTest, OutputBoxIsWhiteReadOnlyAndOutOfTheTabOrder) {
    // Inside each box, away from the caret and the scroll bar; and the window's own face between them.
    RECT in{}, out{};
    GetWindowRect(input(), &in);
    GetWindowRect(output(), &out);
    const COLORREF white = RGB(255, 255, 255);
    const auto face = static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE));
    const POINT in_input{in.left + 100, in.top + 300}, in_output{out.left + 100, out.top + 300};
    const POINT between{in.right + 8, in.top + 20};
    // The first paint may still be on its way.
    wait_until([&] { return screen_pixel(in_output) == white && screen_pixel(between) == face; });
    EXPECT_EQ(screen_pixel(in_input), white);
    EXPECT_EQ(screen_pixel(in_output), white);
    EXPECT_EQ(screen_pixel(between), face);

    // Clicked again should the first click still be lost.
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt) {
        click_on(output());
        focused = wait_until([&] { return focus() == output(); }, 3000);
    }
    ASSERT_TRUE(focused);
    press('X');
    press(VK_RETURN);
    // From the output box Tab goes on to the button; by then the keys above have been handled.
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));
    EXPECT_EQ(text_of(output()), "");
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == input(); }));
}

TEST_F(QuorvaneTest, TranslateWithNothingToTranslateShowsANoticeThatClosesItself) {
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));
    press(VK_SPACE);  // the keyboard's way of pressing the focused button

    HWND notice = nullptr;
    ASSERT_TRUE(wait_until([&] { return (notice = find_window_of(process_.dwProcessId, "友情提醒")); }))
        << "no notice captioned 友情提醒";
    const DWORD appeared = GetTickCount();
    EXPECT_EQ(GetWindow(notice, GW_OWNER), window_);
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the window must take no input while its notice is up";
    // The message is the box's static control 0xFFFF.
    EXPECT_EQ(wide_text_of(GetDlgItem(notice, 0xFFFF)), L"请输入翻译内容！！！");

    EXPECT_TRUE(wait_until([&] { return !IsWindow(notice); }, 10000)) << "the notice did not close itself";
    const DWORD shown_ms = GetTickCount() - appeared;
    EXPECT_GE(shown_ms, 4500u);
    EXPECT_LE(shown_ms, 8000u);
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(window_) && focus() == button(); }));
    EXPECT_EQ(text_of(input()), "");
    EXPECT_EQ(text_of(output()), "");
}

// 翻译账户…, the last item of the window's system menu (Alt+Space), opens the account dialog over
// the window; Esc closes the dialog, not the program.
TEST_F(QuorvaneTest, SystemMenuOpensTheAccountDialog) {
    const AccountDialog d = open_account_dialog();
    ASSERT_TRUE(d.dialog) << "no account dialog from the system menu";
    EXPECT_EQ(GetWindow(d.dialog, GW_OWNER), window_);
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the dialog is not modal";
    EXPECT_EQ(client_width(d.dialog), 400);
    // The built-in account is in force: nothing of it is shown.
    EXPECT_EQ(text_of(d.app_id), "");
    EXPECT_EQ(text_length_of(d.key), 0);
    // The help line says where the key is, the address a link to it.
    EXPECT_NE(wide_text_of(d.help).find(L"<a href=\"https://fanyi-api.baidu.com\">fanyi-api.baidu.com</a>"),
              std::wstring::npos)
        << text_of(d.help);
    EXPECT_NE(wide_text_of(d.help).find(L"“管理控制台”→“开发者信息”"), std::wstring::npos);
    // 显示密钥 unmasks the key and masks it again.
    EXPECT_EQ(wide_text_of(d.show_key), L"显示密钥");
    const auto mask = [&] { return SendMessageW(d.key, EM_GETPASSWORDCHAR, 0, 0); };
    ASSERT_NE(mask(), 0);
    for (const bool shown : {true, false}) {
        click_on(d.show_key);
        EXPECT_TRUE(wait_until([&] { return (mask() == 0) == shown; })) << "shown: " << shown;
        EXPECT_EQ(SendMessageW(d.show_key, BM_GETCHECK, 0, 0), shown ? BST_CHECKED : BST_UNCHECKED);
    }

    press(VK_ESCAPE);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(d.dialog); })) << "Esc did not close the dialog";
    EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(window_) && focus() == input(); }));
    EXPECT_FALSE(ended(0));
}

// Our items answer their access keys: a key that an item before them on the same menu took would
// go to that item instead. In the window menu as in the input box's, 译文语言(L) opens its list and
// 翻译账户(K)… the dialog.
TEST_F(QuorvaneTest, OurMenuItemsAnswerTheirAccessKeys) {
    const std::pair<const char*, std::function<void()>> menus[] = {
        {"window menu", window_menu},
        {"input box menu", [&] { click_on(input(), true); }},
    };
    for (const auto& [what, open] : menus) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(choose_in_menu(open, [] { press('L'); return true; }, [] { return menus_shown() == 2; }))
            << "no language list";
        close_menus();
        AccountDialog d;
        ASSERT_TRUE(choose_in_menu(open, [] { press('K'); return true; }, [&] {
            return (d = find_account_dialog(process_.dwProcessId)).key && GetForegroundWindow() == d.dialog;
        })) << "no account dialog";
        press(VK_ESCAPE);
        ASSERT_TRUE(wait_until([&] { return !IsWindow(d.dialog) && IsWindowEnabled(window_); }));
    }
}

// Resting on 翻译, the pointer brings up its tooltip, which tells of the key that does the same.
TEST_F(QuorvaneTest, TheButtonsTooltipTellsOfCtrlEnter) {
    move_pointer(centre_on_screen(input()));  // from elsewhere, so that the button sees the pointer come
    move_pointer(centre_on_screen(button()));
    HWND tip = nullptr;
    ASSERT_TRUE(wait_until([&] { return (tip = shown_tooltip(process_.dwProcessId)) != nullptr; })) << "no tooltip";
    EXPECT_EQ(wide_text_of(tip), L"翻译（Ctrl+Enter）");
}

TEST_F(QuorvaneTest, FocusComesBackToTheButtonWhenReactivated) {
    press(VK_TAB);
    ASSERT_TRUE(wait_until([&] { return focus() == button(); }));

    HWND other = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == other; }));
    EXPECT_NE(focus(), button());

    SetForegroundWindow(window_);
    EXPECT_TRUE(wait_until([&] { return GetForegroundWindow() == window_ && focus() == button(); }));
    DestroyWindow(other);
}

}  // namespace

// The same program on a screen of 144 DPI (150 %), the prefix's LogPixels for the length of these tests:
// every design number and every margin of the layout is one and a half times as large.
class QuorvaneAt144DpiTest : public QuorvaneTest {
protected:
    static void SetUpTestSuite() {
        // Measured in device pixels: to an unaware caller the system would report 96-DPI figures.
        SetProcessDPIAware();
        RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &desktop_, nullptr);
        DWORD size = sizeof earlier_;
        had_earlier_ = RegQueryValueExA(desktop_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&earlier_),
                                        &size) == ERROR_SUCCESS;
        set_log_pixels(144);
    }

    static void TearDownTestSuite() {
        if (had_earlier_)
            set_log_pixels(earlier_);
        else
            RegDeleteValueA(desktop_, "LogPixels");
        RegCloseKey(desktop_);
    }

    static void set_log_pixels(DWORD dpi) {
        RegSetValueExA(desktop_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }

    void expect_layout(const Box& input_box, const Box& output_box, const Box& button_box, const char* when) {
        const bool settled = wait_until([&] { return box_in_client(window_, button()) == button_box; });
        EXPECT_TRUE(settled) << when << ": button at " << box_in_client(window_, button());
        EXPECT_EQ(box_in_client(window_, input()), input_box) << when;
        EXPECT_EQ(box_in_client(window_, output()), output_box) << when;
    }

    // The height of a line in a box: where the second line starts below the first.
    int line_height(HWND box) {
        type_and_wait(box, "", "a");
        press(VK_RETURN);
        type_and_wait(box, "a\r\n", "b");
        const auto first = SendMessageA(box, EM_POSFROMCHAR, 0, 0);
        const auto second = SendMessageA(box, EM_POSFROMCHAR, 3, 0);
        return static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
    }

    static constexpr char kDesktopKey[] = "Control Panel\\Desktop";
    static inline HKEY desktop_ = nullptr;
    static inline DWORD earlier_ = 0;
    static inline bool had_earlier_ = false;
};

// A program Windows stretched would come out 1050 x 750 after the resize to 700 x 500.
TEST_F(QuorvaneAt144DpiTest, OpensAtOneAndAHalfTimesTheDesignAndFollowsResizes) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - 888) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - 669) / 2;
    EXPECT_EQ(outer_box(window_), (Box{left, top, 888, 669}));
    expect_layout({12, 12, 354, 594}, {504, 12, 354, 594}, {391, 289, 84, 72}, "888x669");

    struct Case {
        int w, h;
        Box input, output, button;
    };
    const Case cases[] = {
        {700, 500, {12, 12, 260, 425}, {410, 12, 260, 425}, {297, 205, 84, 72}},
        // Both boxes squeezed to nothing; the button's top above the client area.
        {100, 40, {12, 12, 0, 0}, {150, 12, 0, 0}, {37, -25, 84, 72}},
        {888, 669, {12, 12, 354, 594}, {504, 12, 354, 594}, {391, 289, 84, 72}},
    };
    for (const Case& c : cases) {
        // Without WM_WINDOWPOSCHANGING the system's smallest tracking size does not apply. Wine on a
        // loaded X server can answer a resize with a size of its own a moment later: asked again then.
        const auto resize = [&] {
            SetWindowPos(window_, nullptr, 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
        };
        const auto resized = [&] { return outer_box(window_).width == c.w && outer_box(window_).height == c.h; };
        resize();
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        ASSERT_TRUE(wait_until(resized, 2000) || (resize(), wait_until(resized)))
            << size << ": the window is " << outer_box(window_);
        expect_layout(c.input, c.output, c.button, size.c_str());
    }
}

TEST_F(QuorvaneAt144DpiTest, AccountDialogIsOneAndAHalfTimesAsWide) {
    const AccountDialog d = open_account_dialog();
    ASSERT_TRUE(d.dialog) << "no account dialog from the system menu";
    EXPECT_EQ(client_width(d.dialog), 600);
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(d.dialog); }));
}

TEST_F(QuorvaneAt144DpiTest, WritesWithAFontOneAndAHalfTimesAsHigh) {
    // The line height of a font made here the way the program makes its own, at height -37 scaled.
    auto line_height_of = [](int height) {
        LOGFONTA design{};
        design.lfHeight = height;
        design.lfWeight = FW_NORMAL;
        design.lfCharSet = DEFAULT_CHARSET;
        design.lfQuality = PROOF_QUALITY;
        HFONT font = CreateFontIndirectA(&design);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        return static_cast<int>(metrics.tmHeight);
    };
    ASSERT_NE(line_height_of(-55), line_height_of(-37));
    EXPECT_EQ(line_height(input()), line_height_of(-55));
}
