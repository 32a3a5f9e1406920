#pragma once

#include "geometry/foundation/point2d.h"
#include "geometry/foundation/square_matrix.h"

/// A transform of the plane: the linear part upper left, the translation in the last column.
/// Products, the transpose and comparison come from KxGeSquareMatrix.
class KxGeMatrix2d : public KxGeSquareMatrix<KxGeMatrix2d, 3> {
public:
    static const KxGeMatrix2d kIdentity;

    /// The image of an axis (0, 1), or the translation (2).
    KxGeVector2d column(unsigned col) const { return {entry[0][col], entry[1][col]}; }
    KxGeMatrix2d& setColumn(unsigned col, const KxGeVector2d& v);

    /// A singular matrix gives non-finite entries.
    KxGeMatrix2d inverse() const;
    bool isSingular(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isUniScaledOrtho(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isScaledOrtho(const KxGeTol& tol = KxGeContext::gTol) const;
    /// Whether the linear part is a uniform scaling with a rotation or a reflection. For a
    /// reflection, `reflex` receives the direction of the mirror line.
    bool isConformal(double& scale, double& angle, bool& isMirror, KxGeVector2d& reflex) const;
    /// Of the linear part.
    double det() const { return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0]; }
    /// The greater length of the two rows of the linear part.
    double scale() const;

    KxGeMatrix2d& setTranslation(const KxGeVector2d& v) { return setColumn(2, v); }
    KxGeVector2d translation() const { return column(2); }
    KxGeMatrix2d& setCoordSystem(const KxGePoint2d& origin, const KxGeVector2d& xAxis,
                                 const KxGeVector2d& yAxis);
    void getCoordSystem(KxGePoint2d& origin, KxGeVector2d& xAxis, KxGeVector2d& yAxis) const;

    static KxGeMatrix2d translation(const KxGeVector2d& v) {
        return KxGeMatrix2d().setTranslation(v);
    }
    static KxGeMatrix2d rotation(double angle, const KxGePoint2d& center = KxGePoint2d::kOrigin);
    static KxGeMatrix2d scaling(double factor, const KxGePoint2d& center = KxGePoint2d::kOrigin);
    static KxGeMatrix2d mirroring(const KxGePoint2d& point);
    static KxGeMatrix2d mirroring(const KxGeLine2d& line);
    /// Carries the first coordinate system onto the second.
    static KxGeMatrix2d alignCoordSys(const KxGePoint2d& fromOrigin, const KxGeVector2d& fromX,
                                      const KxGeVector2d& fromY, const KxGePoint2d& toOrigin,
                                      const KxGeVector2d& toX, const KxGeVector2d& toY);

    KxGeMatrix2d& setToTranslation(const KxGeVector2d& v) { return *this = translation(v); }
    KxGeMatrix2d& setToRotation(double angle, const KxGePoint2d& center = KxGePoint2d::kOrigin) {
        return *this = rotation(angle, center);
    }
    KxGeMatrix2d& setToScaling(double factor, const KxGePoint2d& center = KxGePoint2d::kOrigin) {
        return *this = scaling(factor, center);
    }
    KxGeMatrix2d& setToMirroring(const KxGePoint2d& point) { return *this = mirroring(point); }
    KxGeMatrix2d& setToMirroring(const KxGeLine2d& line) { return *this = mirroring(line); }
    KxGeMatrix2d& setToAlignCoordSys(const KxGePoint2d& fromOrigin, const KxGeVector2d& fromX,
                                     const KxGeVector2d& fromY, const KxGePoint2d& toOrigin,
                                     const KxGeVector2d& toX, const KxGeVector2d& toY) {
        return *this = alignCoordSys(fromOrigin, fromX, fromY, toOrigin, toX, toY);
    }

private:
    /// Gives a linear map the translation that makes it leave the point in place.
    KxGeMatrix2d& fixPoint(const KxGePoint2d& point);
};

inline constexpr KxGeMatrix2d KxGeMatrix2d::kIdentity{};
