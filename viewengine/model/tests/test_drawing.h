/*
 * Shared helpers for the model tests: they make or load drawings, build entity records, append
 * them and compare points. Records start from the engine's defaults and are changed by a callback,
 * then go into a drawing through one function that the polyline and block builders also use. Order
 * matters in those builders, as a header must come before its vertices or content and an end
 * marker after them.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tests/support/scratch_folder.h"
#include "viewengine/include/tarvos.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/vector_operators.h"

namespace test {

// Lets unique_ptr release a drawing through the engine's own function; unique_ptr does not call it
// for a null pointer.
struct FreeDrawing {
    void operator()(DwgRecord* dwg) const { dwgFree(dwg); }
};

using Drawing = std::unique_ptr<DwgRecord, FreeDrawing>;

inline std::string dataFile(const char* name) {
    return platform::joinPath(platform::programFolder(), name);
}

inline Drawing newDrawing(int version = DWG_VERSION_12) {
    // The temporary path string lives until the end of this full expression, so the pointer from
    // c_str() is valid throughout the call.
    return Drawing(dwgNew(nullptr, dataFile("didedi32.eng").c_str(), DWG_LOAD_ALL, version));
}

inline Drawing loadDrawing(const std::string& path, int flags = DWG_LOAD_ALL) {
    return Drawing(dwgLoadR12UsingTarvos(nullptr, path.c_str(), flags));
}

/// A default entity after `change`.
template <class Change>
DwgEntRecord entity(int type, Change change) {
    // The record is zeroed before the defaults go in, so a field that the defaults leave alone is
    // zero and not random.
    DwgEntRecord record{};
    dwgEntDefault(&record, type);
    change(record);
    return record;
}

inline DwgEntRecord entity(int type) {
    return entity(type, [](DwgEntRecord&) {});
}

inline DwgEntRecord line(const Vec3& start, const Vec3& end) {
    return entity(DWG_ENT_LINE, [&](DwgEntRecord& e) { e.line = {start, end}; });
}

inline DwgEntRecord insertOf(int block) {
    return entity(DWG_ENT_INSERT, [&](DwgEntRecord& e) { e.insert.block = block; });
}

inline DwgEntRecord vertex(double x, double y, double bulge = 0) {
    return entity(DWG_ENT_VERTEX, [&](DwgEntRecord& e) {
        e.vertex.point = {x, y, 0};
        e.vertex.bulge = bulge;
    });
}

// Takes the record by value because the engine wants a pointer it may write through; the caller's
// record stays as it was and can be added again.
inline DwgEntId add(const Drawing& dwg, DwgEntRecord record, int block = DWG_ENTITY_SECTION) {
    return dwgEntAdd(dwg.get(), block, &record);
}

// Appends the header, its vertices and the closing SEQEND to the entity section, and returns the
// id of the header, by which the whole polyline is found.
inline DwgEntId addPolyline(const Drawing& dwg, const DwgPolyline& polyline,
                            const std::vector<DwgEntRecord>& vertices) {
    const DwgEntId id =
        add(dwg, entity(DWG_ENT_POLYLINE, [&](DwgEntRecord& e) { e.polyline = polyline; }));
    for (const DwgEntRecord& record : vertices) add(dwg, record);
    add(dwg, entity(DWG_ENT_SEQEND));
    return id;
}

// Creates the block first, since its index is needed to append the content and the ENDBLK to it.
// The index returned is what insertOf takes.
inline int addBlock(const Drawing& dwg, const char* name, const std::vector<DwgEntRecord>& content,
                    int flags = 0, const char* xrefPath = "") {
    DwgEntRecord begin = entity(DWG_ENT_BLOCK);
    tarvos::setText(begin.block.name, name);
    tarvos::setText(begin.block.xrefPath, xrefPath);
    begin.block.flags = static_cast<uint16_t>(flags);
    const int block = dwgBlockCreate(dwg.get(), &begin);
    for (const DwgEntRecord& record : content) add(dwg, record, block);
    add(dwg, entity(DWG_ENT_ENDBLK), block);
    return block;
}

/// The types that a walk meets.
inline std::vector<int> typesIn(const Drawing& dwg, int block = DWG_ENTITY_SECTION) {
    std::vector<int> types;
    // An id of 0 ends the walk. The position is kept by the drawing, as dwgEntNext gets nothing
    // else.
    for (DwgEntId id = dwgEntFirst(dwg.get(), block); id; id = dwgEntNext(dwg.get())) {
        // The temporary guard is gone at the end of this statement, before the walk moves on; only
        // the type is kept.
        types.push_back(tarvos::ScopedEntity(dwg.get(), id).header.type);
    }
    return types;
}

inline auto isAt(const Vec3& expected) {
    // Measures the distance between the points, not each coordinate. The expected point is
    // captured by value, because the matcher can outlive the argument it was made from.
    return testing::Truly([expected](const Vec3& point) {
        const Vec3 error = point - expected;
        return vec3Length(&error) < 1e-9;
    });
}

}  // namespace test

// GoogleTest finds this by the namespace of Vec3, so it stays outside `test`; without it a failure
// would not show readable coordinates.
inline void PrintTo(const Vec3& point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ", " << point.z << ')';
}
