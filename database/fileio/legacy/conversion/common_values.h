#pragma once

// What the conversions of the entity classes, to the legacy entity record and back, share.

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"

/// The record at an index of the context's current drawing, or null.
inline KxDbObjectId kxdbIdInCurrentDrawing(KxDbLegacyContext& context, int32_t index,
                                           KxDb::LegacyIndexKind kind) {
    return getIdFromIndex(index, kind, context.state().currentDrawing);
}

/// A 2D point of the record, which lies at the record's elevation.
inline KxGePoint3d kxdbAtLegacyElevation(const KxDbEntityRecord& record, const KxGePoint3d& point) {
    return {point.x, point.y, record.elevation};
}

template <class Extrusion>
void kxdbExtrusionToLegacy(KxDbEntityRecord& record, const Extrusion& extrusion) {
    record.thickness = extrusion.thickness();
    record.extrusion = extrusion.normal();
}

template <class Extrusion>
void kxdbExtrusionFromLegacy(const KxDbEntityRecord& record, Extrusion& extrusion) {
    extrusion.store(record.thickness, record.extrusion);
}

/// Gives the context's record none of the values of a type beyond the common ones.
inline void kxdbResetLegacyFields(KxDbLegacyContext& context, int type) {
    for (const KxDbEntityField& field : kxdbEntityFields(context, type)) field.setDefault();
}

/// Gives the record a vertex that has none of the values of any kind.
inline void kxdbResetLegacyVertex(KxDbLegacyContext& context) {
    kxdbResetLegacyFields(context, KxR12::kVertex);
}
