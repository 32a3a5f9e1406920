#pragma once

// Between the float and the integer form of device points.

#include <span>
#include <vector>

#include "graphics/core/math/value_types.h"

/// A whole number, kept where the difference of two cannot overflow. What is no number becomes 0.
inline int VD_To_Int(double whole) {
    constexpr double limit = 1e9;
    return std::isnan(whole) ? 0 : int(std::clamp(whole, -limit, limit));
}

/// To the nearest, halves to the even one.
inline VL_DCI_Point VD_Rounded(const VL_Point& p) {
    constexpr double deepest = INT32_MAX;
    const double z =
        std::isnan(p.z) ? 0 : std::clamp<double>(std::nearbyint(p.z), -deepest, deepest);
    return {VD_To_Int(std::nearbyint(p.x)), VD_To_Int(std::nearbyint(p.y)), int(z)};
}

inline VL_DCI_Point VD_Rounded(const VL_DCI_Point& p) {
    return p;
}

/// Working memory for one call, which is on the stack while it holds at most `Own_Size`. It
/// starts unset.
template <class T, int Own_Size = 64>
class VL_Work_Array {
public:
    explicit VL_Work_Array(int count) : m_heap(count > Own_Size ? count : 0) {}

    T* data() { return m_heap.empty() ? m_own : m_heap.data(); }
    const T* data() const { return m_heap.empty() ? m_own : m_heap.data(); }
    T& operator[](int i) { return data()[i]; }
    const T& operator[](int i) const { return data()[i]; }

private:
    T m_own[Own_Size];
    std::vector<T> m_heap;
};

struct VL_Rounded_Points : VL_Work_Array<VL_DCI_Point> {
    VL_Rounded_Points(int count, const VL_Point* points) : VL_Work_Array(count) {
        for (int i = 0; i < count; ++i) (*this)[i] = VD_Rounded(points[i]);
    }
};

struct VL_Float_Points : VL_Work_Array<VL_Point> {
    template <class Point>
    VL_Float_Points(int count, const Point* points) : VL_Work_Array(count) {
        for (int i = 0; i < count; ++i) (*this)[i] = points[i].template as<float>();
    }
};

/// Where corner `i` of a convex polygon's triangle strip is: 0, 1, n - 1, 2, n - 2 and so on.
constexpr int VD_Zig_Zag_Index(int i, int count) {
    return i % 2 == 1 ? (i + 1) / 2 : (count - i / 2) % count;
}
