#pragma once

#include "database/include/entity.h"

class KxDbImpMline;

/// Parallel lines, its elements, along one path in a plane. A KxDbMlineStyle says how they look.
///
/// To build one, set the style and a unit normal, then justification and scale, and append the
/// vertices.
class KxDbMline : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbMline, KxDbImpMline);

    /// Where the path runs: along the element of the largest offset, at offset 0, or along that of
    /// the smallest.
    enum Justification : char { kTop = 0, kZero = 1, kBottom = 2 };

    KxDbMline();

    KxDbObjectId style() const;
    /// A style is set once: another is eInvalidInput.
    Ozra::ErrorStatus setStyle(const KxDbObjectId& style);
    /// These two do not move the elements at the vertices that are there already.
    Ozra::ErrorStatus setJustification(char justification);
    Ozra::ErrorStatus setScale(double scale);
    char justification() const;
    double scale() const;
    KxGeVector3d normal() const;
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    void getPlane(KxGePlane& plane) const;

    /// The first point fixes the plane, onto which later ones are projected.
    Ozra::ErrorStatus appendSeg(const KxGePoint3d& point);
    /// Tells the point of the vertex that is the last one then.
    Ozra::ErrorStatus removeLastSeg(KxGePoint3d& lastPoint);
    Ozra::ErrorStatus moveVertexAt(int index, const KxGePoint3d& point);
    bool closedMline() const;
    /// Closes a multiline of three vertices or more, whatever the argument is.
    Ozra::ErrorStatus setClosedMline(bool closed);
    bool supressStartCaps() const;
    void setSupressStartCaps(bool suppress);
    bool supressEndCaps() const;
    void setSupressEndCaps(bool suppress);

    int numVertices() const;
    /// For an index outside the list these answer the base point, the normal and the normal.
    KxGePoint3d vertexAt(int index) const;
    KxGeVector3d axisAt(int index) const;
    KxGeVector3d miterAt(int index) const;
    /// Appends a pointer to the vertex's own KxGeDoubleArray for each element: the distance along
    /// the miter, then those along the axis at which the element starts and stops by turns.
    Ozra::ErrorStatus getParametersAt(int index, KxGeVoidPointerArray& parameters) const;
    /// The element that passes through the point, or -1.
    int element(const KxGePoint3d& point) const;

    Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& /*point*/, KxGePoint3d& /*closest*/,
                                        bool /*extend*/, bool /*excludeCaps*/) const {
        return Ozra::eNotSupported;
    }
    Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& /*point*/,
                                        const KxGeVector3d& /*direction*/, KxGePoint3d& /*closest*/,
                                        bool /*extend*/, bool /*excludeCaps*/) const {
        return Ozra::eNotSupported;
    }
};
