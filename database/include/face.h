#pragma once

#include "database/include/entity.h"

class KxDbImpFace;

/// A quadrilateral with free corners in world coordinates. Edge i runs from corner i to the next.
/// An index above 3 is eInvalidIndex.
class KxDbFace : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbFace, KxDbImpFace);

    KxDbFace();
    /// The third corner is repeated as the fourth.
    KxDbFace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
             bool showEdge0 = true, bool showEdge1 = true, bool showEdge2 = true,
             bool showEdge3 = true);
    KxDbFace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
             const KxGePoint3d& fourth, bool showEdge0 = true, bool showEdge1 = true,
             bool showEdge2 = true, bool showEdge3 = true);

    Ozra::ErrorStatus getVertexAt(uint16_t index, KxGePoint3d& point) const;
    Ozra::ErrorStatus setVertexAt(uint16_t index, const KxGePoint3d& point);
    Ozra::ErrorStatus isEdgeVisibleAt(uint16_t index, bool& isVisible) const;
    Ozra::ErrorStatus makeEdgeVisibleAt(uint16_t index);
    Ozra::ErrorStatus makeEdgeInvisibleAt(uint16_t index);
};
