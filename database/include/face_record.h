#pragma once

#include "database/include/vertex.h"

class KxDbImpFaceRecord;

/// One face of a KxDbPolyFaceMesh: up to four numbers of its vertices, which count from 1. A
/// negative number hides the edge that starts at that corner, and 0 ends the face. A corner above
/// 3 is eInvalidFaceVertexIndex.
///
/// To the runtime class system it is an entity, and no vertex.
class KxDbFaceRecord : public KxDbVertex {
    KXDB_DECLARE_MEMBERS(KxDbFaceRecord, KxDbImpFaceRecord);

    KxDbFaceRecord();
    KxDbFaceRecord(int16_t first, int16_t second, int16_t third, int16_t fourth);

    Ozra::ErrorStatus getVertexAt(uint16_t corner, int16_t& vertex) const;
    Ozra::ErrorStatus setVertexAt(uint16_t corner, int16_t vertex);
    Ozra::ErrorStatus isEdgeVisibleAt(uint16_t corner, bool& isVisible) const;
    Ozra::ErrorStatus makeEdgeVisibleAt(uint16_t corner);
    Ozra::ErrorStatus makeEdgeInvisibleAt(uint16_t corner);
};
