// Every number of the window's design is in pixels at 96 DPI (100 %). On a denser screen each is
// multiplied by DPI / 96 where it is used, so the window keeps its physical size and stays sharp.
#pragma once

#include <cstdint>

// A floating-point value stored as an integer: truncated toward zero, held within int32 (NaN gives 0).
inline std::int32_t truncate_to_int(double value) {
    if (!(value == value)) return 0;
    if (value <= INT32_MIN) return INT32_MIN;
    if (value >= INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

class DpiScale {
public:
    DpiScale() = default;
    // The screen's pixels per logical inch; anything not positive reads as 96.
    static DpiScale for_dpi(int dpi) { return DpiScale(dpi > 0 ? dpi / 96.0 : 1.0); }

    // A design number at this scale, truncated toward zero like every stored floating-point value.
    int operator()(int design) const { return truncate_to_int(design * factor_); }

private:
    explicit DpiScale(double factor) : factor_(factor) {}
    double factor_ = 1.0;
};
