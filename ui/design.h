// The window as designed, at 96 DPI: its outer size (frame and title bar included) and where its
// controls start. Both builds apply it; the layout moves the controls before anything is seen.
#pragma once

#include "ui/window.h"

struct DesignRect {
    int left, top, width, height;
};

inline constexpr int design_outer_width = 592;
inline constexpr int design_outer_height = 446;

constexpr DesignRect design_rect(Control c) {
    switch (c) {
    case Control::编辑框1: return {8, 8, 248, 392};
    case Control::编辑框2: return {328, 8, 248, 392};
    case Control::按钮1: return {264, 176, 56, 48};
    }
    return {};
}

// Our menu items, on both builds. Each access key (&) is one of its own on every menu the item joins,
// clear of the items already there: the edit menu's 撤消(&U) 重做(&R) 剪切(&T) 复制(&C) 粘贴(&P)
// 删除(&D) 全选(&A) and the window menu's 还原(&R) 移动(&M) 大小(&S) 最小化(&N) 最大化(&X) 关闭(&C).
// 复制译文 goes only into the read-only output box's menu, which has no 重做 to take R.
inline constexpr char source_menu_caption[] = "原文语言(&F)";
inline constexpr char target_menu_caption[] = "译文语言(&L)";
inline constexpr char join_lines_caption[] = "自动合并断行(&J)";
inline constexpr char account_menu_caption[] = "翻译账户(&K)…";
inline constexpr char copy_translation_caption[] = "复制译文(&R)";

// The button's tooltip, which tells of the key that does the same.
inline constexpr char button_tooltip[] = "翻译（Ctrl+Enter）";
