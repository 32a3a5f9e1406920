#pragma once

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

typedef struct Vec2 {
    double x, y;
} Vec2;

typedef struct Vec3 {
    double x, y, z;
} Vec3;

/// Row-major. A point is the row vector (x, y, z, 1) on the left, so row 3 is the translation,
/// and calls made on one matrix list its steps in the order in which they act.
typedef struct Mat4 {
    double m[16];
} Mat4;

/// x' = a x + c y + e, y' = b x + d y + f.
typedef struct Mat2 {
    double a, b, c, d, e, f;
} Mat2;

/// The corners as stored: width and height may be zero or negative.
typedef struct Rect2 {
    double x0, y0, x1, y1;
} Rect2;

typedef struct Box3 {
    Vec3 min, max;
} Box3;

// Every result may be one of the arguments. Angles are in radians.

void vec3Add(Vec3* out, const Vec3* a, const Vec3* b);
void vec3Scale(Vec3* out, const Vec3* v, double factor);
void vec3Copy(Vec3* out, const Vec3* v);
double vec3Length(const Vec3* v);
/// The zero vector stays zero.
void vec3Normalize(Vec3* out, const Vec3* v);
void vec3Cross(Vec3* out, const Vec3* a, const Vec3* b);
/// Grows a box that was started from a first point.
void vec3BoxExtend(const Vec3* point, Vec3* min, Vec3* max);

void mat4Identity(Mat4* m);
void mat4Copy(Mat4* dst, const Mat4* src);
/// `a` acts first.
void mat4Multiply(Mat4* dst, const Mat4* a, const Mat4* b);
/// Divides by w only when the matrix has a perspective column.
void mat4XformPoint(Vec3* out, const Vec3* point, const Mat4* m);
void mat4Translate(double tx, double ty, double tz, Mat4* m);
void mat4Scale(double sx, double sy, double sz, Mat4* m);
/// Quarter turns give exact zeros.
void mat4RotateX(double angle, Mat4* m);
void mat4RotateY(double angle, Mat4* m);
void mat4RotateZ(double angle, Mat4* m);
/// Answers 0. A singular matrix gives the identity.
int mat4Invert(const Mat4* m, Mat4* result);
void mat4FromMat2(Mat4* dst, const Mat2* m2);
/// Object to world, by the arbitrary axis rule. A zero direction gives the identity.
void mat4FromExtrusion(Mat4* dst, const Vec3* extrusion);
/// The rotation that carries a unit view direction onto +Z.
void mat4FromViewDir(Mat4* dst, const Vec3* direction);
/// `src`, then the turn about Z that lays the X axis of `extrusion` onto +X.
void mat4AlignExtrusionX(Mat4* dst, const Mat4* src, const Vec3* extrusion);

void mat2Identity(Mat2* m);
void mat2Multiply(Mat2* dst, const Mat2* a, const Mat2* b);
void mat2XformPoint(Vec2* out, const Vec2* point, const Mat2* m);
void mat2Translate(double tx, double ty, Mat2* m);
void mat2ScaleAbout(double cx, double cy, double sx, double sy, Mat2* m);
void mat2RotateAbout(double cx, double cy, double angle, Mat2* m);
/// Maps one rectangle onto another, mirroring y when the orientation codes differ.
void mat2FromRects(const Rect2* from, uint16_t fromOrient, const Rect2* to, uint16_t toOrient,
                   Mat2* m);

/// Widens or heightens a window about its centre to the proportions of a port of pixels.
void rect2FitAspect(Rect2* out, const Rect2* window, double k, const Rect2* port, double aspect);

TARVOS_END_C
