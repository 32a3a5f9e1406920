#pragma once

#include "database/include/curve.h"
#include "database/include/object_iterator.h"
#include "database/include/sequence_end.h"
#include "database/include/vertex_3d.h"

class KxDbImp3dPolyline;

namespace KxDb {
enum Poly3dType : int32_t { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
}  // namespace KxDb

/// A chain of straight segments in space. It answers no queries by parameter or distance.
class KxDb3dPolyline : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDb3dPolyline, KxDbImp3dPolyline);

    KxDb3dPolyline();
    KxDb3dPolyline(KxDb::Poly3dType type, const KxGePoint3dArray& points, bool closed = false);

    KxDb::Poly3dType polyType() const;
    Ozra::ErrorStatus setPolyType(KxDb::Poly3dType type);
    Ozra::ErrorStatus makeClosed();
    Ozra::ErrorStatus makeOpen();

    /// Outside a database the polyline owns the vertex from now on. In one, the caller closes it.
    Ozra::ErrorStatus appendVertex(KxDb3dPolylineVertex* vertex);
    /// Answers eNoDatabase outside a database.
    Ozra::ErrorStatus appendVertex(KxDbObjectId& id, KxDb3dPolylineVertex* vertex);
    Ozra::ErrorStatus openVertex(KxDb3dPolylineVertex*& vertex, KxDbObjectId id,
                                 KxDb::OpenMode mode, bool openErased = false) const;
    /// The polyline must be open in the same mode.
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// The caller deletes the iterator.
    KxDbObjectIterator* vertexIterator() const;

    bool isClosed() const override;
    bool isPlanar() const override;
    Ozra::ErrorStatus getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const override;
    /// As if it were closed. Answers eInvalidInput unless the vertices define a plane.
    Ozra::ErrorStatus getArea(double& area) const override;
};
