// Measures a metafile, and explodes it, through an entity for each record.

#include "database/core/host_defaults.h"
#include "database/core/legacy/scanner.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/current_drawing.h"
#include "database/include/face_record.h"
#include "database/include/mesh_vertex.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/xline.h"
#include "database/vectorize/metafile/metafile.h"
#include "database/vectorize/placed_text.h"
#include "database/vectorize/plane_geometry.h"
#include "database/vectorize/shell_walker.h"
#include "database/vectorize/traits.h"

namespace {

using Record = KxGiMetafileRecord;
using Entity = std::unique_ptr<KxDbEntity>;

KxGePoint3dArray arrayOf(KxGiPoints points) {
    KxGePoint3dArray array;
    for (const KxGePoint3d& point : points) array.append(point);
    return array;
}

// A polygon is closed by repeating its first vertex: 3 points give a polyline of 4 vertices. An
// empty list has no first point to repeat and gives a polyline without vertices.
Entity newPolyline(KxGiPoints points, bool repeatFirst) {
    KxGePoint3dArray vertices = arrayOf(points);
    if (repeatFirst && !points.empty()) vertices.append(points[0]);
    return std::make_unique<KxDb3dPolyline>(KxDb::k3dSimplePoly, vertices);
}

Entity makePolyfaceFace(KxGiPoints corners) {
    auto mesh = std::make_unique<KxDbPolyFaceMesh>();
    for (const KxGePoint3d& corner : corners)
        mesh->appendVertex(new KxDbPolyFaceMeshVertex(corner));
    // The face record numbers vertices from 1, in the order in which they were appended above;
    // four corners give the face 1, 2, 3, 4.
    mesh->appendFaceRecord(new KxDbFaceRecord(1, 2, 3, static_cast<int16_t>(corners.size())));
    return mesh;
}

Entity newMesh(const Record& record) {
    const KxGiRecordedSurface& mesh = *record.surface;
    // Rows and columns have to fit in 16 signed bits. A mesh with a side above 32767 gives no
    // entity, so explode leaves it out, while boxOf still measures it by its points.
    if (mesh.rows > INT16_MAX || mesh.columns > INT16_MAX) return nullptr;
    return std::make_unique<KxDbPolygonMesh>(KxDb::kSimpleMesh, mesh.rows, mesh.columns,
                                             arrayOf(record.points), false, false);
}

// Derives center, normal and radius from the record's three points, and for an arc the start angle
// and sweep as well. A failed derivation gives null, which the callers treat as a record without
// an entity.
Entity newThreePointCurve(const Record& record) {
    KxGePoint3d center;
    KxGeVector3d normal;
    double radius = 0;
    if (record.opcode == Record::kCircle3P) {
        if (!kxgiMetafileClipHook(record.points.data(), center, normal, radius)) return nullptr;
        return std::make_unique<KxDbCircle>(center, normal, radius);
    }
    double start = 0;
    double sweep = 0;
    if (!kxgiMetafileClipHook2(record.points.data(), center, normal, radius, start, sweep))
        return nullptr;
    // The entity wants an end angle, so the sweep is added to the start, as it is for kArc.
    return std::make_unique<KxDbArc>(center, normal, radius, start, start + sweep);
}

Entity newText(const Record& record, KxDbObjectId style) {
    return kxgiNewText(record.points[0], record.normal, record.direction, record.size,
                       record.text->widthFactor, record.text->oblique, record.text->string.c_str(),
                       style);
}

template <class Line>
Entity newEndlessLine(const Record& record) {
    auto line = std::make_unique<Line>();
    line->setBasePoint(record.points[0]);
    // The second point lies on the line and is not a direction, so the base point is subtracted
    // first: (1,1,0) and (4,5,0) give (3,4,0), which is scaled to (0.6,0.8,0).
    line->setUnitDir((record.points[1] - record.points[0]).normal());
    return line;
}

/// Null for a record that gives no entity, or several.
Entity entityOf(const Record& record) {
    switch (record.opcode) {
        case Record::kCircle:
            return std::make_unique<KxDbCircle>(record.points[0], record.normal.normal(),
                                                record.size);
        case Record::kArc: {
            // The record keeps the start of the arc as a direction vector; it becomes an angle in
            // the plane of the normal.
            const double start = kxgiAngleInPlane(record.direction, record.normal);
            return std::make_unique<KxDbArc>(record.points[0], record.normal.normal(), record.size,
                                             start, start + record.sweep);
        }
        case Record::kCircle3P:
        case Record::kArc3P:
            return newThreePointCurve(record);
        case Record::kPolyline:
        case Record::kPolygon:
            return newPolyline(record.points, record.opcode == Record::kPolygon);
        case Record::kMesh:
            return newMesh(record);
        case Record::kText:
            // A plain text record names no style, so it takes the one at index 0 of the current
            // drawing's text styles. Styled text gets a null style id instead.
            return newText(record, tableIdFromIndex(0, KxDb::kTextStyleIndex, kxdbCurDwg()));
        case Record::kStyledText:
            return newText(record, {});
        case Record::kXline:
            return newEndlessLine<KxDbXline>(record);
        case Record::kRay:
            return newEndlessLine<KxDbRay>(record);
        // Shells end up here, since they can give several entities and explodeShell handles them,
        // and so do records that only change traits.
        default:
            return nullptr;
    }
}

/// With a margin of half the text's height.
KxDbExtents styledTextBox(const Record& record) {
    const KxGiTextStyle style = record.style();
    // The style has to be loaded before it can measure the string.
    style.loadStyleRec();
    const KxGiRecordedText& text = *record.text;
    const KxGePoint2d size = style.extents(text.string.c_str(), false, text.length, text.raw != 0);
    const double margin = size.y / 2;
    // Built flat, with the text's origin at zero: a size of 10 by 2 has a margin of 1 and gives a
    // box from (-1,-1) to (11,3).
    KxDbExtents box({-margin, -margin, 0}, {size.x + margin, size.y + margin, 0});
    // The product applies from right to left: turn the box to the text direction within its plane,
    // tilt that plane to the normal, then move it to the insertion point. Another order would turn
    // or tilt the box about the wrong origin.
    box.transformBy(KxGeMatrix3d::translation(record.points[0].asVector()) *
                    KxGeMatrix3d::planeToWorld(record.normal.normal()) *
                    KxGeMatrix3d::rotation(kxgiAngleInPlane(record.direction, record.normal),
                                           KxGeVector3d::kZAxis));
    return box;
}

/// Empty for a record that has none.
KxDbExtents boxOf(const Record& record) {
    if (record.opcode == Record::kStyledText) return styledTextBox(record);

    KxDbExtents box;
    // Relies on the numeric order of the opcodes: one added between kPolyline and kShell would be
    // measured by its points too. Shells need this route, as entityOf returns null for them.
    if (record.opcode >= Record::kPolyline && record.opcode <= Record::kShell) {
        for (const KxGePoint3d& point : record.points) box.addPoint(point);
    } else if (const Entity entity = entityOf(record)) {
        // For plain text the scanner state is saved before measuring and put back afterwards,
        // whether or not the measuring succeeded.
        KxDbScanStatePtr scanner = record.opcode == Record::kText ? scandrSaveState() : nullptr;
        if (entity->getGeomExtents(box) != Ozra::eOk) box = {};
        if (scanner) scandrRestoreState(std::move(scanner));
    }
    return box;
}

// Triangles become closed polylines and the other faces become polyface meshes. The corner numbers
// index the record's points directly, which is why filing.cpp checks a face list when it reads
// one.
void explodeShell(const Record& record, KxDbVoidPtrArray& entities) {
    const auto makeTrianglePolyline = [&](int32_t a, int32_t b, int32_t c) {
        const KxGePoint3d corners[] = {record.points[a], record.points[b], record.points[c]};
        entities.append(newPolyline(corners, true).release());
    };
    kxgiWalkShellFaces(
        KxGiSurfaceArguments(record).shell(), kShellPolygons, nullptr, makeTrianglePolyline,
        [&](KxGiPoints corners) { entities.append(makePolyfaceFace(corners).release()); });
}

}  // namespace

// Adds to the extents passed in without resetting them. The status is eOk once at least one record
// has a box, and eInvalidInput if none has. An xline or ray is endless and ends the search at
// once, by which time boxes of earlier records may already have been added.
Ozra::ErrorStatus KxGiMetafile::getGeomExtents(KxDbExtents& extents) {
    applyPendingTransform();
    Ozra::ErrorStatus status = Ozra::eInvalidInput;
    for (const Record& record : m_records) {
        if (record.opcode == kXline || record.opcode == kRay) return Ozra::eInvalidInput;
        const KxDbExtents box = boxOf(record);
        if (box.isEmpty()) continue;
        extents.addExt(box);
        status = Ozra::eOk;
    }
    return status;
}

// Ownership of the appended entities passes to the caller, as the array holds bare pointers.
// Records without an entity are skipped without affecting the status.
Ozra::ErrorStatus KxGiMetafile::explode(KxDbVoidPtrArray& entities) {
    applyPendingTransform();
    for (const Record& record : m_records) {
        if (record.opcode == kShell) explodeShell(record, entities);
        // Null for a shell, so its faces are not followed by a second entity.
        if (Entity entity = entityOf(record)) entities.append(entity.release());
    }
    return Ozra::eOk;
}
