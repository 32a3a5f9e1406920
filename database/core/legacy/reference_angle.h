#pragma once

/// The angle of the current coordinate system's x axis, from which the rotation of multiline text
/// is measured. It is 0 until a host computes it.
inline double& kxdbUcsReferenceAngle() {
    static double angle = 0;
    return angle;
}
