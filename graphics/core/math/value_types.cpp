#include "graphics/core/math/value_types.h"

#include <array>
#include <numbers>

#include "graphics/core/foundation/global.h"

namespace {

constexpr int kRootStepsPerUnit = 128;

/// Entry i holds 1 / sqrt(1 + i / 128), and the change of that from one entry to the next.
struct Reciprocal_Root_Tables {
    static constexpr int size = 2 * kRootStepsPerUnit + 1;

    VELITH_MATH_CONSTEXPR Reciprocal_Root_Tables() {
        for (int i = 0; i < size; ++i) {
            const double square = 1 + i / double{kRootStepsPerUnit};
            const double value = 1 / std::sqrt(square);
            rsqrt_value[i] = static_cast<float>(value);
            rsqrt_slope[i] = static_cast<float>(-value / square / (2 * kRootStepsPerUnit));
        }
    }

    std::array<float, size> rsqrt_value{};
    std::array<float, size> rsqrt_slope{};
};

VELITH_MATH_CONSTINIT const Reciprocal_Root_Tables kRoots;

template <class T>
T largest_magnitude(const VL_Basic_Vector<T>& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Which of three sizes is largest: 0, 1 or 2. Of equal ones, the later is taken.
int largest_of(const float (&sizes)[3]) {
    if (sizes[2] < sizes[1]) return sizes[1] < sizes[0] ? 0 : 1;
    return sizes[2] < sizes[0] ? 0 : 2;
}

}  // namespace

template <>
void VL_Vector::normalize() {
    const float sizes[] = {std::abs(x), std::abs(y), std::abs(z)};
    const int largest = largest_of(sizes);
    if (sizes[largest] == 0) return;
    // An infinite component gives no direction to scale by; it is left as it is, like a NaN.
    if (!std::isfinite(sizes[largest])) return;

    // In double, the reciprocal of the smallest floats is still finite.
    const VL_Vector scaled = (as<double>() * (1.0 / sizes[largest])).as<float>();
    // The largest component is now 1: the table is read at the squares of the other two. The
    // place and the factor are worked out wide and rounded to float once each.
    const VL_Vector_D wide = scaled.as<double>();
    const double squares[] = {wide.x * wide.x, wide.y * wide.y, wide.z * wide.z};
    const double others = squares[(largest + 1) % 3] + squares[(largest + 2) % 3];
    const auto place = static_cast<float>(others * kRootStepsPerUnit);
    if (!std::isfinite(place)) return;

    const long entry = std::lrint(place);
    const float offset = place - static_cast<float>(entry);
    const double value = kRoots.rsqrt_value[entry];
    const auto factor = static_cast<float>(value + double{kRoots.rsqrt_slope[entry]} * offset);
    *this = scaled * factor;
}

template <>
void VL_Vector_D::normalize() {
    constexpr double safe_range = 1e10;
    const double largest = largest_magnitude(*this);
    if (largest == 0) return;

    // The squares must neither overflow nor vanish.
    if (largest > safe_range || largest < 1 / safe_range) {
        *this = {x / largest, y / largest, z / largest};
    }
    *this = *this * (1 / length());
}

float VD_ACos(float cosine) {
    constexpr float rounding_limit = -1.0001f;
    constexpr double steps = Velith_Shared::acos_steps_per_unit;
    if (cosine < -1 && cosine > rounding_limit) return std::numbers::pi_v<float>;
    if (!(std::abs(cosine) <= 1)) return 0;

    // The place and the interpolation are worked out wide and rounded to float once each.
    const auto place = static_cast<float>(steps - steps * cosine);
    const long entry = std::lrint(place);
    const float offset = place - static_cast<float>(entry);
    const float* angle = &SHARED.acos_table[entry];
    if (offset <= 0) return angle[0];
    return static_cast<float>(angle[0] + (double{angle[1]} - angle[0]) * offset);
}
