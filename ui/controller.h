// One window's controller: what its clicks and menus start, and the state they leave behind. The
// window owns it and calls it on the window's thread; workers reach it only through posted calls.
#pragma once

#include <optional>
#include <string_view>

#include "client/translate.h"
#include "ui/account_dialog.h"
#include "ui/window.h"

class WindowController {
public:
    explicit WindowController(MainWindow& window) : window_(window) {}
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // 翻译 (the button, or Ctrl+Enter in the input box).
    void translate_click();
    // 翻译账户…: the account dialog, filled with the account in force.
    void account_command();
    // 译文语言: the language chosen is saved and used from the next translation on.
    void choose_target(std::string_view code);
    // The language chosen now, for the menu's check mark.
    Text target() const;

private:
    // A translation that ended while the account dialog was open, run once the dialog has closed.
    struct Ended {
        Text sent;
        Account sent_with;
        Translation result;
    };

    void start(const Text& sent, Account account, bool account_replaced);
    void show_progress(const Progress& p);
    void finish(const Text& sent, const Account& sent_with, Translation result);
    void show_result(const Text& sent, const Account& sent_with, const Translation& result);
    // The one account dialog: never two at once, nor one inside another.
    bool open_account_dialog(const AccountEntry& entry);

    MainWindow& window_;
    bool running_ = false;
    bool captioned_ = false;         // the button shows progress, not its own caption
    bool account_replaced_ = false;  // sent again once with the account the dialog saved
    bool dialog_open_ = false;
    std::optional<Ended> waiting_;   // ended while the dialog was open
    // A long text that failed after some pieces: the rest left in the input box. A click that sends
    // exactly it adds its translation below what the output box shows.
    Text rest_;
    std::optional<Text> chosen_;  // the language chosen in this run, saved or not
};
