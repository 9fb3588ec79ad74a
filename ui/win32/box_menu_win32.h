// The boxes' right-click menus on Windows: the EDIT control's own items, which its built-in menu
// would show, so that ours can follow them.
#pragma once

#include <windows.h>

#include <string>

// 撤消, 剪切, 复制, 粘贴, 删除, 全选, each on only when it would do something; the caller appends
// its items and destroys the menu.
HMENU create_edit_menu(HWND box);
// Carries out an item of create_edit_menu on the box; false when the id is none of them.
bool run_edit_item(HWND box, UINT id);
// Puts the text on the clipboard as Unicode; false when the clipboard could not be had.
bool copy_to_clipboard(HWND owner, const std::u16string& text);
