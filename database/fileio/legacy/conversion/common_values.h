#pragma once

// What the conversions of the entity classes, to the legacy entity record and back, share.

#include "database/core/legacy/table_index.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/include/current_drawing.h"

/// The record at an index of the current drawing, or null.
inline KxDbObjectId kxdbIdInCurrentDrawing(int32_t index, KxDb::LegacyIndexKind kind) {
    return getIdFromIndex(index, kind, kxdbCurDwg());
}

/// A 2D point of the record, which lies at the record's elevation.
inline KxGePoint3d kxdbAtLegacyElevation(const KxGePoint3d& point) {
    return {point.x, point.y, kxdbEntityRecord().elevation};
}

template <class Extrusion>
void kxdbExtrusionToLegacy(const Extrusion& extrusion) {
    kxdbEntityRecord().thickness = extrusion.thickness();
    kxdbEntityRecord().extrusion = extrusion.normal();
}

template <class Extrusion>
void kxdbExtrusionFromLegacy(Extrusion& extrusion) {
    extrusion.store(kxdbEntityRecord().thickness, kxdbEntityRecord().extrusion);
}

/// Gives the record a vertex that has none of the values of any kind.
inline void kxdbResetLegacyVertex() {
    for (const KxDbEntityField& field : kxdbEntityFields(KxR12::kVertex)) field.setDefault();
}
