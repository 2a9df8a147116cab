#include "vcl/TFont.h"

#include <algorithm>
#include <climits>

namespace vcl {
namespace {

// a * b / c rounded to nearest, halves away from zero (c > 0), clamped to int.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    // Unsigned, as twice the largest product does not fit a long long.
    const auto magnitude = static_cast<unsigned long long>(product < 0 ? -product : product);
    const auto divisor = static_cast<unsigned long long>(c);
    const auto quotient = static_cast<long long>((magnitude * 2 + divisor) / (2 * divisor));
    const long long rounded = product < 0 ? -quotient : quotient;
    return static_cast<int>(std::clamp<long long>(rounded, INT_MIN, INT_MAX));
}

int Negate(int v) {
    return v == INT_MIN ? INT_MAX : -v;
}

}  // namespace

void TFont::SetName(std::string_view name) {
    if (!name.empty()) {
        name_.assign(name.substr(0, kMaxNameBytes));
    }
}

int TFont::Size() const {
    return Negate(MulDiv(height_, 72, pixelsPerInch_));
}

void TFont::SetSize(int points) {
    height_ = Negate(MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetPixelsPerInch(int ppi) {
    if (ppi >= 1) {
        pixelsPerInch_ = ppi;
    }
}

}  // namespace vcl
