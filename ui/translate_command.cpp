// What the Translate button does: the input box's text goes to a worker; its progress and its end
// come back here, where the boxes are set.
#include "client/translate.h"
#include "ui/handlers.h"
#include "ui/notice.h"
#include "ui/worker.h"

namespace {

// One translation at a time; the window's thread alone reads and writes this.
struct InFlight {
    bool running = false;
    bool captioned = false;  // the button shows progress, not its own caption
} in_flight;

// The disabled button says where a translation is: "2/7", or "等待" while the service is busy.
Text caption(const Progress& p) {
    if (p.waiting) return "等待";
    if (p.of > 1) return text_concat({to_text(p.at), "/", to_text(p.of)});
    return "翻译";
}

void show_progress(MainWindow& window, const Progress& p) {
    if (window.closed()) return;  // the controls are going away with the window
    window.set_content(Control::按钮1, caption(p));
    in_flight.captioned = true;
}

void finish_translation(MainWindow& window, const Text& sent, const Translation& result) {
    const bool captioned = in_flight.captioned;
    in_flight = {};
    if (window.closed() || result.cancelled()) return;
    if (captioned) window.set_content(Control::按钮1, "翻译");
    window.set_enabled(Control::按钮1, true);

    if (!result.ok) {
        timed_message_box(text_concat({"翻译失败：", result.reason()}));
        return;
    }
    window.set_content(Control::编辑框2, text_concat({sent, "\r\n", result.text}));
    // Only what was sent goes; anything the user typed meanwhile stays.
    if (text_equal(window.content(Control::编辑框1), sent)) window.set_content(Control::编辑框1, Text());
}

}  // namespace

void handle_translate_click(MainWindow& window) {
    if (in_flight.running) return;
    const Text sent = window.content(Control::编辑框1);
    if (text_equal(sent, Text())) {
        timed_message_box("请输入翻译内容！！！");
        return;
    }
    window.set_enabled(Control::按钮1, false);
    in_flight.running = true;
    start_worker([&window, sent](const CancelToken& token) {
        Translation result = translate_text(sent, token, [&window](const Progress& p) {
            post_to_window([&window, p] { show_progress(window, p); });
        });
        post_to_window([&window, sent, result = std::move(result)] { finish_translation(window, sent, result); });
    });
}
