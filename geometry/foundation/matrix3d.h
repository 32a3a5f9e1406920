#pragma once

#include "geometry/foundation/point3d.h"
#include "geometry/foundation/square_matrix.h"

class KxGeLine3d;
class KxGeMatrix2d;

/// A transform of space: the linear part upper left, the translation in the last column, and a
/// last row of (0, 0, 0, 1) unless it is a perspective. Products, the transpose and comparison
/// come from KxGeSquareMatrix.
class KxGeMatrix3d : public KxGeSquareMatrix<KxGeMatrix3d, 4> {
public:
    static const KxGeMatrix3d kIdentity;

    /// The image of an axis (0 to 2), or the translation (3).
    KxGeVector3d column(unsigned col) const {
        return {entry[0][col], entry[1][col], entry[2][col]};
    }
    KxGeMatrix3d& setColumn(unsigned col, const KxGeVector3d& v);

    /// A singular matrix gives non-finite entries.
    KxGeMatrix3d inverse() const;
    /// Whether the images of the axes fail to span space. Their size does not matter.
    bool isSingular(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isUniScaledOrtho(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isScaledOrtho(const KxGeTol& tol = KxGeContext::gTol) const;
    /// Of the linear part.
    double det() const { return column(0).dotProduct(column(1).crossProduct(column(2))); }
    /// The greatest length of a column of the linear part.
    double scale() const;
    /// The greatest magnitude of an entry of the linear part.
    double norm() const;
    /// Carries the plane of that normal and elevation through this matrix, and answers the map
    /// from its old 2D coordinates to its new ones.
    KxGeMatrix2d convertToLocal(KxGeVector3d& normal, double& elevation) const;

    KxGeMatrix3d& setTranslation(const KxGeVector3d& v) { return setColumn(3, v); }
    KxGeVector3d translation() const { return column(3); }
    KxGeMatrix3d& setCoordSystem(const KxGePoint3d& origin, const KxGeVector3d& xAxis,
                                 const KxGeVector3d& yAxis, const KxGeVector3d& zAxis);
    void getCoordSystem(KxGePoint3d& origin, KxGeVector3d& xAxis, KxGeVector3d& yAxis,
                        KxGeVector3d& zAxis) const;

    static KxGeMatrix3d translation(const KxGeVector3d& v) {
        return KxGeMatrix3d().setTranslation(v);
    }
    static KxGeMatrix3d rotation(double angle, const KxGeVector3d& axis,
                                 const KxGePoint3d& center = KxGePoint3d::kOrigin);
    static KxGeMatrix3d scaling(double factor, const KxGePoint3d& center = KxGePoint3d::kOrigin);
    static KxGeMatrix3d mirroring(const KxGePlane& plane);
    static KxGeMatrix3d mirroring(const KxGePoint3d& point) { return scaling(-1, point); }
    static KxGeMatrix3d mirroring(const KxGeLine3d& line);
    static KxGeMatrix3d projection(const KxGePlane& plane, const KxGeVector3d& direction) {
        return KxGeMatrix3d().setToProjection(plane, direction);
    }
    /// Carries the first coordinate system onto the second.
    static KxGeMatrix3d alignCoordSys(const KxGePoint3d& fromOrigin, const KxGeVector3d& fromX,
                                      const KxGeVector3d& fromY, const KxGeVector3d& fromZ,
                                      const KxGePoint3d& toOrigin, const KxGeVector3d& toX,
                                      const KxGeVector3d& toY, const KxGeVector3d& toZ);
    /// The axes of the plane's system follow from its normal by the arbitrary axis rule.
    static KxGeMatrix3d planeToWorld(const KxGeVector3d& normal);
    static KxGeMatrix3d planeToWorld(const KxGePlane& plane);
    static KxGeMatrix3d worldToPlane(const KxGeVector3d& normal) {
        return planeToWorld(normal).transpose();
    }
    static KxGeMatrix3d worldToPlane(const KxGePlane& plane);

    KxGeMatrix3d& setToTranslation(const KxGeVector3d& v) { return *this = translation(v); }
    KxGeMatrix3d& setToRotation(double angle, const KxGeVector3d& axis,
                                const KxGePoint3d& center = KxGePoint3d::kOrigin) {
        return *this = rotation(angle, axis, center);
    }
    KxGeMatrix3d& setToScaling(double factor, const KxGePoint3d& center = KxGePoint3d::kOrigin) {
        return *this = scaling(factor, center);
    }
    KxGeMatrix3d& setToMirroring(const KxGePlane& plane) { return *this = mirroring(plane); }
    KxGeMatrix3d& setToMirroring(const KxGePoint3d& point) { return *this = mirroring(point); }
    KxGeMatrix3d& setToMirroring(const KxGeLine3d& line) { return *this = mirroring(line); }
    /// Leaves the last row as it is.
    KxGeMatrix3d& setToProjection(const KxGePlane& plane, const KxGeVector3d& direction);
    KxGeMatrix3d& setToAlignCoordSys(const KxGePoint3d& fromOrigin, const KxGeVector3d& fromX,
                                     const KxGeVector3d& fromY, const KxGeVector3d& fromZ,
                                     const KxGePoint3d& toOrigin, const KxGeVector3d& toX,
                                     const KxGeVector3d& toY, const KxGeVector3d& toZ) {
        return *this = alignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY, toZ);
    }
    KxGeMatrix3d& setToPlaneToWorld(const KxGeVector3d& normal) {
        return *this = planeToWorld(normal);
    }
    KxGeMatrix3d& setToPlaneToWorld(const KxGePlane& plane) { return *this = planeToWorld(plane); }
    KxGeMatrix3d& setToWorldToPlane(const KxGeVector3d& normal) {
        return *this = worldToPlane(normal);
    }
    KxGeMatrix3d& setToWorldToPlane(const KxGePlane& plane) { return *this = worldToPlane(plane); }

private:
    /// Gives a linear map the translation that makes it leave the point in place.
    KxGeMatrix3d& fixPoint(const KxGePoint3d& point);
    KxGeMatrix3d affineInverse() const;
    KxGeMatrix3d projectiveInverse() const;
    void pivot(unsigned col, KxGeMatrix3d& companion);
    unsigned pivotIndex(unsigned col) const;
    void swapRows(unsigned first, unsigned second);
};

inline constexpr KxGeMatrix3d KxGeMatrix3d::kIdentity{};
