// The resize handler against a window that only stores rectangles.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "ui/handlers.h"

namespace {

struct Rect {
    int left, top, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.width << " x " << r.height << " at " << r.left << ", " << r.top;
}

class FakeWindow final : public MainWindow {
public:
    FakeWindow(double scale, int outer_width, int outer_height)
        : scale_(DpiScale::for_dpi(truncate_to_int(scale * 96))),
          outer_width_(outer_width),
          outer_height_(outer_height) {
        // The design places, which the handler partly keeps, at the window's scale as start-up makes them.
        const DpiScale px = scale_;
        rects_ = {
            {Control::编辑框1, {px(8), px(8), px(248), px(392)}},
            {Control::编辑框2, {px(328), px(8), px(248), px(392)}},
            {Control::按钮1, {px(264), px(176), px(56), px(48)}},
        };
    }

    DpiScale dpi_scale() const override { return scale_; }
    int outer_width() const override { return outer_width_; }
    int outer_height() const override { return outer_height_; }
    int left(Control c) const override { return rects_.at(c).left; }
    int top(Control c) const override { return rects_.at(c).top; }
    int width(Control c) const override { return rects_.at(c).width; }
    int height(Control c) const override { return rects_.at(c).height; }
    Text content(Control) const override { return {}; }
    void set_content(Control, const Text&) override {}
    void set_enabled(Control, bool) override {}
    bool closed() const override { return false; }

    Rect rect(Control c) const { return rects_.at(c); }

private:
    void move_to(Control c, int left, int top) override {
        rects_[c].left = left;
        rects_[c].top = top;
    }
    void resize_to(Control c, int width, int height) override {
        rects_[c].width = width;
        rects_[c].height = height;
    }

    DpiScale scale_;
    int outer_width_, outer_height_;
    std::map<Control, Rect> rects_;
};

struct LayoutCase {
    double scale;
    int outer_width, outer_height;
    Rect input, output, button;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheControlsForTheOuterSize) {
    const LayoutCase& c = GetParam();
    FakeWindow window(c.scale, c.outer_width, c.outer_height);
    handle_window_resize(window);
    EXPECT_EQ(window.rect(Control::编辑框1), c.input);
    EXPECT_EQ(window.rect(Control::编辑框2), c.output);
    EXPECT_EQ(window.rect(Control::按钮1), c.button);
}

INSTANTIATE_TEST_SUITE_P(
    OuterSizes, LayoutTest,
    testing::Values(
        // The opening size.
        LayoutCase{1.0, 592, 446, {8, 8, 236, 396}, {336, 8, 236, 396}, {261, 193, 56, 48}},
        // Odd width: the output box takes the spare pixel and the button moves with it.
        LayoutCase{1.0, 593, 446, {8, 8, 236, 396}, {336, 8, 237, 396}, {262, 193, 56, 48}},
        // Half heights truncate toward zero.
        LayoutCase{1.0, 592, 447, {8, 8, 236, 397}, {336, 8, 236, 397}, {261, 193, 56, 48}},
        // -0.5 truncates to 0, not -1.
        LayoutCase{1.0, 119, 446, {8, 8, 0, 396}, {100, 8, 0, 396}, {25, 193, 56, 48}},
        // Negative widths apply as 0, and the applied width feeds the next steps.
        LayoutCase{1.0, 100, 446, {8, 8, 0, 396}, {100, 8, 0, 396}, {25, 193, 56, 48}},
        // Negative heights apply as 0; a negative top is kept.
        LayoutCase{1.0, 592, 40, {8, 8, 236, 0}, {336, 8, 236, 0}, {261, -10, 56, 48}},
        LayoutCase{1.0, 592, 57, {8, 8, 236, 7}, {336, 8, 236, 7}, {261, -1, 56, 48}},
        LayoutCase{1.0, 592, 59, {8, 8, 236, 9}, {336, 8, 236, 9}, {261, 0, 56, 48}},
        // The sizes used by the window tests.
        LayoutCase{1.0, 700, 500, {8, 8, 290, 450}, {390, 8, 290, 450}, {315, 220, 56, 48}},
        LayoutCase{1.0, 100, 40, {8, 8, 0, 0}, {100, 8, 0, 0}, {25, -10, 56, 48}},
        // Far beyond the limits: sizes stop at 32627, and so does the output box's place.
        LayoutCase{1.0, 70000, 70000, {8, 8, 32627, 32627}, {32627, 8, 32627, 32627}, {32627, 32627, 56, 48}},

        // 125 %: margins and offsets scaled and truncated (62.5 -> 62, 31.25 -> 31, 37.5 -> 37);
        // the design places scaled alike (8 -> 10, 56 x 48 -> 70 x 60).
        LayoutCase{1.25, 740, 557, {10, 10, 295, 495}, {420, 10, 295, 495}, {326, 241, 70, 60}},
        LayoutCase{1.25, 700, 500, {10, 10, 275, 438}, {400, 10, 275, 438}, {306, 213, 70, 60}},
        LayoutCase{1.25, 100, 40, {10, 10, 0, 0}, {125, 10, 0, 0}, {31, -17, 70, 60}},

        // 150 %: the opening size 888 x 669 gives the 100 % layout times 1.5 (the button's 25 -> 37).
        LayoutCase{1.5, 888, 669, {12, 12, 354, 594}, {504, 12, 354, 594}, {391, 289, 84, 72}},
        LayoutCase{1.5, 889, 669, {12, 12, 354, 594}, {504, 12, 355, 594}, {392, 289, 84, 72}},
        LayoutCase{1.5, 700, 500, {12, 12, 260, 425}, {410, 12, 260, 425}, {297, 205, 84, 72}},
        LayoutCase{1.5, 100, 40, {12, 12, 0, 0}, {150, 12, 0, 0}, {37, -25, 84, 72}},
        // -0.5 still truncates to 0 with the scaled margin.
        LayoutCase{1.5, 179, 669, {12, 12, 0, 594}, {150, 12, 0, 594}, {37, 289, 84, 72}},
        // Sizes stop at the same limits whatever the scale.
        LayoutCase{2.0, 70000, 70000, {16, 16, 32627, 32627}, {32627, 16, 32627, 32627}, {32627, 32627, 112, 96}}));

struct ScaleCase {
    int dpi;
    int design;
    int scaled;
};

class DpiScaleTest : public testing::TestWithParam<ScaleCase> {};

// Every stored floating-point value of the layout is truncated so.
TEST(TruncationTest, TowardZeroStaysInRange) {
    struct Case {
        double in;
        std::int32_t want;
    } cases[] = {
        {-0.5, 0},         {296.5, 296},       {-1.5, -1},
        {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(truncate_to_int(c.in), c.want) << c.in;
}

TEST_P(DpiScaleTest, ScalesADesignNumberByDpiOver96) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(DpiScale::for_dpi(c.dpi)(c.design), c.scaled);
}

INSTANTIATE_TEST_SUITE_P(Dpis, DpiScaleTest,
                         testing::Values(ScaleCase{96, 592, 592}, ScaleCase{96, -37, -37}, ScaleCase{144, 446, 669},
                                         // A negative font height truncates toward zero too: -55.5 -> -55.
                                         ScaleCase{144, -37, -55}, ScaleCase{120, 446, 557}, ScaleCase{192, 25, 50},
                                         // No DPI to be had: the design as it is.
                                         ScaleCase{0, 592, 592}, ScaleCase{-1, 446, 446}));

}  // namespace
