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
