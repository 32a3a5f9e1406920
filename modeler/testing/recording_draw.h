/*
 * Stands in for a display when a solid is drawn: RecordingDraw hands out its recorded member as
 * the geometry, and that member copies polylines and shells and counts circles and arcs rather
 * than rendering them. Set kind, chord and isolines before drawing and read recorded afterwards.
 * Nothing clears the records, so successive draws through one object add up.
 */
#pragma once

// A world draw that keeps what a solid draws, for tests and timings of the module.

#include <vector>

#include "database/include/mesh_data.h"
#include "database/include/world_draw.h"
#include "database/vectorize/null_geometry.h"
#include "database/vectorize/traits.h"

namespace solids {

struct RecordedShell {
    std::vector<KxGePoint3d> points;
    std::vector<int32_t> faceList;
    bool hasVisibility = false;
    bool hasMarkers = false;
    bool hasNormals = false;
};

class RecordingGeometry : public KxGiNullWorldGeometry {
public:
    bool circle(const KxGePoint3d&, const KxGePoint3d&, const KxGePoint3d&) override {
        ++circles;
        return false;
    }
    bool arc(const KxGePoint3d&, const KxGePoint3d&, const KxGePoint3d&, KxGiArcType) override {
        ++arcs;
        return false;
    }
    bool polyline(uint32_t count, const KxGePoint3d* points, const KxGeVector3d*) override {
        // Copies the points, so the record does not depend on the caller's array after the call. A
        // count of 0 still adds an empty polyline.
        polylines.emplace_back(points, points + count);
        return false;
    }
    bool shell(uint32_t pointCount, const KxGePoint3d* points, uint32_t faceListLength,
               const int32_t* faceList, const KxGiEdgeData* edges, const KxGiFaceData*,
               const KxGiVertexData* vertices, const resbuf*) override {
        // The reference holds only until shells grows again, so the record is filled completely
        // here.
        RecordedShell& shell = shells.emplace_back();
        shell.points.assign(points, points + pointCount);
        shell.faceList.assign(faceList, faceList + faceListLength);
        // Only the presence of each optional array is kept, not its contents. A null edges or
        // vertices pointer counts as absent.
        shell.hasVisibility = edges && edges->visibility();
        shell.hasMarkers = edges && edges->selectionMarkers();
        shell.hasNormals = vertices && vertices->normals();
        return false;
    }

    int circles = 0;
    int arcs = 0;
    std::vector<std::vector<KxGePoint3d>> polylines;
    std::vector<RecordedShell> shells;
};

class RecordingDraw : public KxGiWorldDraw {
public:
    KxGiRegenType regenType() const override { return kind; }
    bool regenAbort() const override { return false; }
    KxGiSubEntityTraits& subEntityTraits() override { return traits; }
    KxGiWorldGeometry& geometry() override { return recorded; }
    bool isQuickDraw() const override { return false; }
    // Answers the same chord for each point and deviation type, so tessellation does not vary with
    // position.
    double deviation(KxGiDeviationType, const KxGePoint3d&) const override { return chord; }
    int32_t numberOfIsolines() const override { return isolines; }
    KxGiContext* context() override { return nullptr; }
    void drawBlockRecord(KxDbBlockTableRecord*) override {}
    void drawEntity(KxDbEntity*) override {}

    KxGiRegenType kind = kRegenDisplay;
    double chord = 0.01;
    int32_t isolines = 4;
    KxGiImpSubEntityTraits traits;
    RecordingGeometry recorded;
};

}  // namespace solids
