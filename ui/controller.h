// One window's controller: what its clicks and menus start, and the state they leave behind. The
// window owns it and calls it on the window's thread; workers reach it only through posted calls.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "service/translate.h"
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
    // 原文语言: the same for the language the texts are in.
    void choose_source(std::string_view code);
    Text source() const;
    // 自动合并断行: saved and used from the next translation on, as the language is.
    void choose_join_lines(bool join);
    bool join_lines() const;
    // The last translation alone, without its source: what 复制译文 copies.
    const Text& last_translation() const { return translation_; }
    // The window is closing: the translation in flight is cancelled.
    void window_closing();

private:
    // A translation that ended while the account dialog was open, run once the dialog has closed.
    struct Ended {
        Text sent;
        Configuration sent_with;
        Translation result;
    };

    void start(const Text& sent, Configuration with, bool account_replaced);
    void show_progress(const Progress& p);
    void finish(const Text& sent, const Configuration& sent_with, Translation result);
    void show_result(const Text& sent, const Configuration& sent_with, const Translation& result);
    // An account file passed over as another user's: said once a run.
    void tell_passed_over(const Text& file);
    // The one account dialog: never two at once, nor one inside another.
    bool open_account_dialog(const AccountEntry& entry);

    MainWindow& window_;
    std::shared_ptr<CancelToken> in_flight_;  // cancels the translation in flight; null when none is
    bool captioned_ = false;         // the button shows progress, not its own caption
    bool account_replaced_ = false;  // sent again once with the account the dialog saved
    bool dialog_open_ = false;
    std::optional<Ended> waiting_;   // ended while the dialog was open
    Text shown_;        // what the output box shows: each source above its translation
    Text translation_;  // the translation alone, for 复制译文
    // A long text that failed after some pieces: the rest left in the input box. A click that sends
    // exactly it adds its translation below what the output box shows.
    Text rest_;
    std::optional<Text> target_chosen_;  // the language chosen in this run, saved or not
    std::optional<Text> source_chosen_;  // and the language the texts are in
    std::optional<bool> join_chosen_;  // 自动合并断行 as switched in this run, saved or not
    bool passed_over_told_ = false;
};
