#pragma once

#include <cmath>

inline bool kxdbIsFiniteReal(double value) {
    return std::isfinite(value);
}

/// Turns the x and y of a point about the origin.
template <class Point>
void kxdbRotateByCosSin(double cosine, double sine, Point& point) {
    const double x = point.x * cosine - point.y * sine;
    point.y = point.y * cosine + point.x * sine;
    point.x = x;
}
