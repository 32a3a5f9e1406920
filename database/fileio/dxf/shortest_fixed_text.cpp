// A value v has k decimals that read back exactly when some integer n gives n / 10^k == v: a
// reader rounds the decimal to the nearest double, and so does the division of two exact doubles.
// The search is kept where only one integer can be the answer, so that it is also the one that
// lies nearest to v, as the shortest text must be.

#include "database/fileio/dxf/shortest_fixed_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

/// Powers of ten that a double holds exactly.
constexpr int kMaxPlaces = 17;
constexpr std::array<double, kMaxPlaces + 1> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                             1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

/// Below this a scaled value is off by at most an eighth from its exact product, so that rounding
/// it finds the integer nearest to the exact product whenever one lies within an eighth of it.
constexpr double kLargestScaled = 0x1p50;
/// Where a step of the double spans less than this, scaled, at most one integer reads back as the
/// value, and it lies within an eighth of the exact product.
constexpr double kWidestScaledStep = 0.25;

constexpr int kMaxDigits = std::numeric_limits<uint64_t>::digits10 + 1;

/// The decimals of `magnitude` as an integer and their count; false where the search cannot tell.
bool findDecimals(double magnitude, uint64_t& digits, int& places) {
    const double step =
        std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    for (int count = 0; count <= kMaxPlaces; ++count) {
        const double power = kPowersOfTen[static_cast<size_t>(count)];
        const double scaled = magnitude * power;
        if (scaled >= kLargestScaled || step * power >= kWidestScaledStep) return false;
        const double candidate = std::nearbyint(scaled);
        if (candidate / power == magnitude) {
            digits = static_cast<uint64_t>(candidate);
            places = count;
            return true;
        }
    }
    return false;
}

/// The integer's digits with a point before the last `places` of them, padded with zeros.
std::to_chars_result putDecimals(char* first, char* last, uint64_t digits, int places) {
    char room[kMaxDigits + 1];
    char* const end = std::to_chars(room, std::end(room), digits).ptr;
    const int length = static_cast<int>(end - room);
    const int whole = std::max(length - places, 0);
    const int zeros = places - (length - whole);
    const std::ptrdiff_t needed = std::max(whole, 1) + (places > 0 ? 1 + places : 0);
    if (needed > last - first) return {last, std::errc::value_too_large};

    char* out = first;
    if (whole == 0) {
        *out++ = '0';
    } else {
        out = std::copy(room, room + whole, out);
    }
    if (places > 0) {
        *out++ = '.';
        out = std::fill_n(out, zeros, '0');
        out = std::copy(room + whole, end, out);
    }
    return {out, std::errc()};
}

}  // namespace

std::to_chars_result kxdbShortestFixedText(char* first, char* last, double value) {
    const double magnitude = std::fabs(value);
    uint64_t digits = 0;
    int places = 0;
    if (!std::isfinite(value) || magnitude == 0 || !findDecimals(magnitude, digits, places)) {
        return std::to_chars(first, last, value, std::chars_format::fixed);
    }
    if (!std::signbit(value)) return putDecimals(first, last, digits, places);
    if (first == last) return {last, std::errc::value_too_large};
    *first = '-';
    return putDecimals(first + 1, last, digits, places);
}
