/*
 * Prints points and vectors as coordinates and draws random ones from a fixed seed. GoogleTest
 * finds PrintTo() by argument-dependent lookup, so the overloads must stay in the namespace of the
 * types they print.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "geometry/foundation/values.h"

// What the geometry tests share: readable failures, and repeatable random input.

inline void PrintTo(const KxGePoint2d& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ')';
}
inline void PrintTo(const KxGeVector2d& v, std::ostream* out) {
    PrintTo(KxGePoint2d() + v, out);
}
inline void PrintTo(const KxGePoint3d& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}
inline void PrintTo(const KxGeVector3d& v, std::ostream* out) {
    PrintTo(KxGePoint3d() + v, out);
}

class RandomGeometry {
public:
    // The result lies from -size up to, but not including, size.
    double number(double size = 1) { return std::uniform_real_distribution(-size, size)(m_engine); }
    // Braces fix the order of the three draws as x, y, z.
    KxGeVector3d vector(double size = 1) { return {number(size), number(size), number(size)}; }
    KxGePoint3d point(double size = 1) { return KxGePoint3d() + vector(size); }

private:
    std::mt19937 m_engine{1};
};
