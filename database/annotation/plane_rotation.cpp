/*
 * Keeps one angle's cosine and sine for all callers, starting at no turn, until another angle is
 * set.
 */
#include "database/annotation/plane_rotation.h"

#include <cmath>

namespace {

double cosine = 1;
double sine = 0;

}  // namespace

bool kxdbSetRotationAngle(double angle) {
    cosine = std::cos(angle);
    sine = std::sin(angle);
    return sine != 0;
}

void kxdbRotateXY(double& x, double& y) {
    // The new y still needs the old x.
    const double turnedX = x * cosine - y * sine;
    y = x * sine + y * cosine;
    x = turnedX;
}
