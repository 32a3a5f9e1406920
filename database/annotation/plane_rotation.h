#pragma once

/// Sets the angle by which kxdbRotateXY turns. Answers whether its sine is other than zero.
bool kxdbSetRotationAngle(double angle);

/// Turns a point about the origin.
void kxdbRotateXY(double& x, double& y);
