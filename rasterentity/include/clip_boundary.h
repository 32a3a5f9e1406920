#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxGeMatrix2d;

/// The kinds of boundary that cut a raster image, in the image's pixel coordinates.
enum ClipBoundaryType {
    kClipNone = 0,  ///< no valid boundary
    kClipRectangle = 1,
    kClipPolygon = 2,
};

/// The boundary that cuts a raster image: a rectangle or a closed polygon in pixel coordinates,
/// where x runs along the rows to the right, y runs down from the top row, and pixel centres lie at
/// integers.
///
/// The points always close: the last equals the first. A rectangle is held as the five points
/// (min x, min y), (min x, max y), (max x, max y), (max x, min y), (min x, min y). Every
/// validation failure answers eInvalidInput and leaves the boundary as it was.
class ClipBndy {
public:
    ClipBndy();

    ClipBoundaryType type() const { return m_type; }
    bool isValid() const { return m_type != kClipNone; }
    int length() const { return m_points.length(); }
    operator const KxGePoint2dArray&() const { return m_points; }
    operator const KxGePoint2dArray*() const { return &m_points; }
    const KxGePoint2dArray& points() const { return m_points; }

    void clear();
    /// Takes a rectangle only for five points and a polygon only for two or more; keeps the type
    /// when the points do not fit it. Any other value makes the type kClipNone. Answers eOk.
    Ozra::ErrorStatus setType(ClipBoundaryType type);
    /// The rectangle spanned by two corners in any order.
    Ozra::ErrorStatus setRectangle(const KxGePoint2d& a, const KxGePoint2d& b);
    /// A closed polygon of at least two points.
    Ozra::ErrorStatus setBoundary(const KxGePoint2dArray& points);
    Ozra::ErrorStatus getExtent(KxGePoint2d& min, KxGePoint2d& max) const;
    /// Clamps every point into the rectangle spanned by a and b, and keeps the clamped points
    /// also when the result is too thin to cut anything (eInvalidInput).
    Ozra::ErrorStatus trimToRect(const KxGePoint2d& a, const KxGePoint2d& b);
    ClipBndy& transformBy(const KxGeMatrix2d& matrix);

    /// DWG leaves out a polygon's closing point; DXF writes it.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;

private:
    ClipBoundaryType m_type = kClipNone;
    KxGePoint2dArray m_points;
};
