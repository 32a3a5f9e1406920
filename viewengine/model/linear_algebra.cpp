#include "viewengine/include/linear_algebra.h"

#include <cmath>
#include <utility>

#include "viewengine/model/vector_operators.h"

using namespace tarvos;

namespace {

constexpr int kOrder = 4;
constexpr int kTranslationRow = 3;
enum Axis { kX, kY, kZ };

constexpr double kArbitraryAxisLimit = 1.0 / 64;
constexpr double kInfiniteScale = 1.8e18;
/// The side that a flat window is given, as a share of its other side.
constexpr double kFlatWindowRatio = 0.1;

double& at(Mat4& matrix, int row, int column) {
    return matrix.m[kOrder * row + column];
}

double at(const Mat4& matrix, int row, int column) {
    return matrix.m[kOrder * row + column];
}

void setRow(Mat4& matrix, int row, const Vec3& v) {
    at(matrix, row, kX) = v.x;
    at(matrix, row, kY) = v.y;
    at(matrix, row, kZ) = v.z;
}

/// Each entry of the product summed from zero, term by term in the order of the inner index.
/// Where two operands of one step are both not numbers, which of the two the processor hands on
/// depends on how the compiled code orders them: this loop keeps the order the engine has always
/// had for the products that hold one.
[[gnu::noinline]] void multiplyTermByTerm(Mat4* dst, const Mat4* a, const Mat4* b) {
    Mat4 product{};
    for (int row = 0; row < kOrder; ++row) {
        for (int column = 0; column < kOrder; ++column) {
            for (int i = 0; i < kOrder; ++i)
                at(product, row, column) += at(*a, row, i) * at(*b, i, column);
        }
    }
    *dst = product;
}

/// The same sums, each from zero and term by term in the same order, written out so that the
/// entries of a row are summed side by side. Without a NaN among the factors, every step gives
/// the same bits whichever way round its operands stand (signed zeros and infinities included;
/// a NaN made of them, as infinity times zero, is the one default NaN), so these are the bits of
/// multiplyTermByTerm.
void multiplyTermsAbreast(Mat4& product, const Mat4& a, const Mat4& b) {
    for (int row = 0; row < kOrder; ++row) {
        for (int column = 0; column < kOrder; ++column) {
            double sum = 0.0;
            sum = sum + at(a, row, 0) * at(b, 0, column);
            sum = sum + at(a, row, 1) * at(b, 1, column);
            sum = sum + at(a, row, 2) * at(b, 2, column);
            sum = sum + at(a, row, 3) * at(b, 3, column);
            at(product, row, column) = sum;
        }
    }
}

/// True where an entry is not a number, and also where infinities of both signs meet in the sums
/// that find out: the entries are summed in halves, and a NaN carries through every sum.
bool mayHoldNaN(const Mat4& matrix) {
    constexpr int kHalf = 8;
    constexpr int kQuarter = 4;
    double halves[kHalf];
    for (int i = 0; i < kHalf; ++i) halves[i] = matrix.m[i] + matrix.m[i + kHalf];
    double quarters[kQuarter];
    for (int i = 0; i < kQuarter; ++i) quarters[i] = halves[i] + halves[i + kQuarter];
    const double whole = (quarters[0] + quarters[2]) + (quarters[1] + quarters[3]);
    return std::isnan(whole);
}

/// The rotation that turns one axis towards another.
Mat4 rotation(Axis from, Axis to, double cosine, double sine) {
    Mat4 result = kIdentity;
    at(result, from, from) = cosine;
    at(result, from, to) = sine;
    at(result, to, from) = -sine;
    at(result, to, to) = cosine;
    return result;
}

double snapped(double value) {
    return std::abs(value) <= kNegligible ? 0 : value;
}

void rotate(Axis from, Axis to, double angle, Mat4& matrix) {
    matrix = matrix * rotation(from, to, snapped(std::cos(angle)), snapped(std::sin(angle)));
}

/// The X direction of an extrusion by the arbitrary axis rule, not normalised.
Vec3 arbitraryXDirection(const Vec3& extrusion) {
    const bool nearZ =
        std::abs(extrusion.x) < kArbitraryAxisLimit && std::abs(extrusion.y) < kArbitraryAxisLimit;
    Vec3 result;
    vec3Cross(&result, nearZ ? &kYAxis : &kZAxis, &extrusion);
    return result;
}

int pivotRow(const Mat4& matrix, int column) {
    int best = column;
    for (int row = column + 1; row < kOrder; ++row) {
        if (std::abs(at(matrix, row, column)) > std::abs(at(matrix, best, column))) best = row;
    }
    return best;
}

/// Gauss-Jordan elimination.
Mat4 inverseOf(Mat4 source) {
    Mat4 inverse = kIdentity;
    for (int column = 0; column < kOrder; ++column) {
        const int best = pivotRow(source, column);
        const double pivot = at(source, best, column);
        if (pivot == 0) return kIdentity;

        for (Mat4* matrix : {&source, &inverse}) {
            for (int i = 0; i < kOrder; ++i) {
                std::swap(at(*matrix, column, i), at(*matrix, best, i));
                at(*matrix, column, i) /= pivot;
            }
        }
        for (int row = 0; row < kOrder; ++row) {
            if (row == column) continue;
            const double factor = at(source, row, column);
            for (int i = 0; i < kOrder; ++i) {
                at(source, row, i) -= factor * at(source, column, i);
                at(inverse, row, i) -= factor * at(inverse, column, i);
            }
        }
    }
    return inverse;
}

void extendRange(double value, double& min, double& max) {
    if (value < min) {
        min = value;
    } else if (value > max) {
        max = value;
    }
}

/// The scale that carries a side of `from` onto one of `to`. Only a side with no length, or one so
/// short that the scale would pass the stand-in for an infinite one, takes that stand-in: a window
/// a ten-millionth of a unit across is a real window, and its picture is drawn at its real scale.
double scaleBetween(double from, double to) {
    const double scale = to / from;
    if (std::abs(scale) <= kInfiniteScale) return scale;
    return to >= 0 ? kInfiniteScale : -kInfiniteScale;
}

}  // namespace

void vec3Add(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = *a + *b;
}

void vec3Scale(Vec3* out, const Vec3* v, double factor) {
    *out = *v * factor;
}

void vec3Copy(Vec3* out, const Vec3* v) {
    *out = *v;
}

double vec3Length(const Vec3* v) {
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

void vec3Normalize(Vec3* out, const Vec3* v) {
    const double length = vec3Length(v);
    *out = length == 0 ? *v : Vec3{v->x / length, v->y / length, v->z / length};
}

void vec3Cross(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}

void vec3BoxExtend(const Vec3* point, Vec3* min, Vec3* max) {
    extendRange(point->x, min->x, max->x);
    extendRange(point->y, min->y, max->y);
    extendRange(point->z, min->z, max->z);
}

void mat4Identity(Mat4* m) {
    *m = kIdentity;
}

void mat4Copy(Mat4* dst, const Mat4* src) {
    *dst = *src;
}

void mat4Multiply(Mat4* dst, const Mat4* a, const Mat4* b) {
    Mat4 product;
    multiplyTermsAbreast(product, *a, *b);
    // A NaN among the factors makes one of the product's entries one.
    if (mayHoldNaN(product)) multiplyTermByTerm(&product, a, b);
    *dst = product;
}

void mat4XformPoint(Vec3* out, const Vec3* point, const Mat4* m) {
    constexpr int kW = 3;
    const auto column = [p = *point, m](int c) {
        return p.x * at(*m, kX, c) + p.y * at(*m, kY, c) + p.z * at(*m, kZ, c) +
               at(*m, kTranslationRow, c);
    };
    *out = {column(kX), column(kY), column(kZ)};
    if (at(*m, kX, kW) == 0 && at(*m, kY, kW) == 0 && at(*m, kZ, kW) == 0) return;

    const double w = column(kW);
    *out = {out->x / w, out->y / w, out->z / w};
}

void mat4Translate(double tx, double ty, double tz, Mat4* m) {
    at(*m, kTranslationRow, kX) += tx;
    at(*m, kTranslationRow, kY) += ty;
    at(*m, kTranslationRow, kZ) += tz;
}

void mat4Scale(double sx, double sy, double sz, Mat4* m) {
    for (int row = 0; row < kOrder; ++row) {
        at(*m, row, kX) *= sx;
        at(*m, row, kY) *= sy;
        at(*m, row, kZ) *= sz;
    }
}

void mat4RotateX(double angle, Mat4* m) {
    rotate(kY, kZ, angle, *m);
}

void mat4RotateY(double angle, Mat4* m) {
    rotate(kZ, kX, angle, *m);
}

void mat4RotateZ(double angle, Mat4* m) {
    rotate(kX, kY, angle, *m);
}

int mat4Invert(const Mat4* m, Mat4* result) {
    *result = inverseOf(*m);
    return DWG_OK;
}

void mat4FromMat2(Mat4* dst, const Mat2* m2) {
    *dst = kIdentity;
    setRow(*dst, kX, {m2->a, m2->b, 0});
    setRow(*dst, kY, {m2->c, m2->d, 0});
    setRow(*dst, kTranslationRow, {m2->e, m2->f, 0});
}

void mat4FromExtrusion(Mat4* dst, const Vec3* extrusion) {
    *dst = kIdentity;
    if (*extrusion == kZAxis || *extrusion == Vec3{}) return;

    Vec3 x = arbitraryXDirection(*extrusion);
    vec3Normalize(&x, &x);
    Vec3 y;
    vec3Cross(&y, extrusion, &x);
    vec3Normalize(&y, &y);
    setRow(*dst, kX, x);
    setRow(*dst, kY, y);
    setRow(*dst, kZ, *extrusion);
}

void mat4FromViewDir(Mat4* dst, const Vec3* direction) {
    *dst = kIdentity;
    if (*direction == kZAxis || *direction == Vec3{}) return;

    const double r = std::sqrt(direction->y * direction->y + direction->z * direction->z);
    if (r != 0) *dst = rotation(kY, kZ, direction->z / r, direction->y / r);
    *dst = *dst * rotation(kX, kZ, r, direction->x);
}

void mat4AlignExtrusionX(Mat4* dst, const Mat4* src, const Vec3* extrusion) {
    const Vec3 x = arbitraryXDirection(*extrusion) * *src;
    const double r = std::sqrt(x.x * x.x + x.y * x.y);
    *dst = r == 0 ? *src : *src * rotation(kY, kX, x.x / r, x.y / r);
}

void mat2Identity(Mat2* m) {
    *m = {1, 0, 0, 1, 0, 0};
}

void mat2Multiply(Mat2* dst, const Mat2* a, const Mat2* b) {
    *dst = {.a = a->a * b->a + a->b * b->c,
            .b = a->a * b->b + a->b * b->d,
            .c = a->c * b->a + a->d * b->c,
            .d = a->c * b->b + a->d * b->d,
            .e = a->e * b->a + a->f * b->c + b->e,
            .f = a->e * b->b + a->f * b->d + b->f};
}

void mat2XformPoint(Vec2* out, const Vec2* point, const Mat2* m) {
    *out = {m->a * point->x + m->c * point->y + m->e, m->b * point->x + m->d * point->y + m->f};
}

void mat2Translate(double tx, double ty, Mat2* m) {
    m->e += tx;
    m->f += ty;
}

void mat2ScaleAbout(double cx, double cy, double sx, double sy, Mat2* m) {
    const Mat2 scaling{sx, 0, 0, sy, (1 - sx) * cx, (1 - sy) * cy};
    mat2Multiply(m, m, &scaling);
}

void mat2RotateAbout(double cx, double cy, double angle, Mat2* m) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Mat2 turn{c, s, -s, c, cx * (1 - c) + s * cy, cy * (1 - c) - s * cx};
    mat2Multiply(m, m, &turn);
}

void mat2FromRects(const Rect2* from, uint16_t fromOrient, const Rect2* to, uint16_t toOrient,
                   Mat2* m) {
    const double sx = scaleBetween(from->x1 - from->x0, to->x1 - to->x0);
    const double sy = scaleBetween(from->y1 - from->y0, to->y1 - to->y0);
    const bool mirrored = fromOrient != toOrient;
    mat2Identity(m);
    mat2Translate(-from->x0, -from->y0, m);
    mat2ScaleAbout(0, 0, sx, mirrored ? -sy : sy, m);
    mat2Translate(to->x0, mirrored ? to->y1 : to->y0, m);
}

void rect2FitAspect(Rect2* out, const Rect2* window, double k, const Rect2* port, double aspect) {
    double width = window->x1 - window->x0;
    double height = window->y1 - window->y0;
    if (width == 0) width = height * kFlatWindowRatio;
    if (height == 0) height = width * kFlatWindowRatio;

    double portWidth = port->x1 - port->x0 + 1;
    double portHeight = port->y1 - port->y0 + 1;
    if (portWidth == 0) portWidth = portHeight;
    if (portHeight == 0) portHeight = portWidth;

    const Vec2 centre{(window->x0 + window->x1) / 2, (window->y0 + window->y1) / 2};
    *out = *window;
    if (height == 0 || portHeight == 0) return;

    const double ratio = portHeight * (aspect == 0 ? 1 : aspect) / (k == 0 ? 1 : k) / portWidth;
    if (height / width <= ratio) {
        out->y0 = centre.y - ratio * width / 2;
        out->y1 = centre.y + ratio * width / 2;
    } else {
        out->x0 = centre.x - height / (2 * ratio);
        out->x1 = centre.x + height / (2 * ratio);
    }
}
