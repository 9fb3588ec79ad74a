/*
 * Builds the right-click menu for an EDIT box from a table whose item ids are the very messages
 * that carry each item out, so running an item means sending its id back to the box. Items are
 * greyed by the box's style, its selection and the clipboard, and copy_to_clipboard hands the
 * clipboard its own global copy of a text.
 */
#include "ui/win32/box_menu_win32.h"

#include <cstring>

namespace {

// The item ids are the messages that carry them out.
struct EditItem {
    // The id the menu returns and the message sent to the box; EM_SETSEL stands for 全选 and goes
    // out with 0 and -1.
    UINT message;
    const wchar_t* caption;
};

constexpr EditItem kItems[] = {
    {WM_UNDO, L"撤消(&U)"}, {WM_CUT, L"剪切(&T)"},   {WM_COPY, L"复制(&C)"},
    {WM_PASTE, L"粘贴(&P)"}, {WM_CLEAR, L"删除(&D)"}, {EM_SETSEL, L"全选(&A)"},
};

// Read-only boxes refuse undo, cut, delete and paste; cut, copy and delete need a non-empty
// selection; a password box never copies.
bool item_on(HWND box, UINT message) {
    const LONG style = GetWindowLongW(box, GWL_STYLE);
    const bool writable = !(style & ES_READONLY);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    switch (message) {
    case WM_UNDO: return writable && SendMessageW(box, EM_CANUNDO, 0, 0);
    case WM_CUT:
    case WM_CLEAR: return writable && selected;
    case WM_COPY: return selected && !(style & ES_PASSWORD);
    case WM_PASTE: return writable && IsClipboardFormatAvailable(CF_UNICODETEXT);
    case EM_SETSEL: {
        const auto length = static_cast<DWORD>(GetWindowTextLengthW(box));
        // 全选 is greyed on an empty box or when all is already selected, e.g. start 0 and end 5 in
        // a five-unit text.
        return length > 0 && !(start == 0 && end == length);
    }
    default: return false;
    }
}

}  // namespace

HMENU create_edit_menu(HWND box) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const EditItem& item : kItems) {
        // Separators before 剪切 and before 全选 split the menu into undo, the clipboard items and
        // select-all.
        if (item.message == WM_CUT || item.message == EM_SETSEL) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | (item_on(box, item.message) ? MF_ENABLED : MF_GRAYED), item.message,
                    item.caption);
    }
    return menu;
}

bool run_edit_item(HWND box, UINT id) {
    for (const EditItem& item : kItems) {
        if (item.message != id) continue;
        if (id == EM_SETSEL)
            SendMessageW(box, EM_SETSEL, 0, -1);
        else
            SendMessageW(box, id, 0, 0);
        return true;
    }
    return false;
}

bool copy_to_clipboard(HWND owner, const std::u16string& text) {
    // The terminating null is counted too, since CF_UNICODETEXT data must end with one: 3 units
    // take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* at = GlobalLock(memory)) {
        std::memcpy(at, text.c_str(), bytes);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    // EmptyClipboard makes the window that opened the clipboard its owner before the data is set.
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set) GlobalFree(memory);  // else the clipboard owns it
    CloseClipboard();
    return set;
}
