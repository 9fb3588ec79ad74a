// What the Translate button does: send the input box's text and show it with its translation.
#include "client/translate.h"
#include "ui/handlers.h"
#include "ui/notice.h"

namespace {

// The disabled button says where a translation is: "2/7", or "等待" while the service is busy.
Text caption(const Progress& p) {
    if (p.waiting) return "等待";
    if (p.of > 1) return text_concat({to_text(p.at), "/", to_text(p.of)});
    return "翻译";
}

}  // namespace

void handle_translate_click(MainWindow& window) {
    const Text sent = window.content(Control::编辑框1);
    if (text_equal(sent, Text())) {
        timed_message_box("请输入翻译内容！！！");
        return;
    }

    // Window events keep running while the reply is awaited; with the button off, no second
    // translation can start inside this one.
    window.set_enabled(Control::按钮1, false);
    bool captioned = false;
    const Translation result = translate_text(sent, [&](const Progress& p) {
        if (window.closed()) return;
        window.set_content(Control::按钮1, caption(p));
        captioned = true;
    });
    if (window.closed()) return;  // the controls are going away with the window
    if (captioned) window.set_content(Control::按钮1, "翻译");
    window.set_enabled(Control::按钮1, true);

    if (!result.ok) {
        timed_message_box(text_concat({"翻译失败：", result.reason}));
        return;
    }
    window.set_content(Control::编辑框2, text_concat({sent, "\r\n", result.text}));
    // Only what was sent goes; anything the user typed meanwhile stays.
    if (text_equal(window.content(Control::编辑框1), sent)) window.set_content(Control::编辑框1, Text());
}
