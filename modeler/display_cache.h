#pragma once

// The wireframe that a solid draws in wire-frame views, kept beside its body: the edges of its
// faces, its wire edges and the isolines of its faces as short lists of points.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/foundation/matrix3d.h"
#include "modeler/kernel/kxil.h"

class KxGiDrawPass;

namespace modeler {

enum WireKind : uint8_t { kNothing = 0, kLine = 1, kFullCircle = 2, kArc = 3, kPolyline = 4 };

struct ModelerWireRecord {
    WireKind kind = kNothing;
    int32_t marker = 0;
    uint16_t color = 0;
    std::vector<KxGePoint3d> points;
    /// Owned, for polylines only.
    kxil::EDGE* keptEdge = nullptr;
    std::optional<KxGeMatrix3d> transform;

    ModelerWireRecord() = default;
    ModelerWireRecord(const ModelerWireRecord&) = delete;
    ModelerWireRecord& operator=(const ModelerWireRecord&) = delete;
    ~ModelerWireRecord();
    std::unique_ptr<ModelerWireRecord> copy() const;
};

struct ModelerWireList {
    std::vector<std::unique_ptr<ModelerWireRecord>> records;
    int32_t valid = 0;
    double deviation = -1.0;

    void empty(int32_t newValid);
    void copyFrom(const ModelerWireList& other);
    void transform(const KxGeMatrix3d& matrix);
    void setColor(int color);
};

struct ModelerSilhouetteRecord {
    uint32_t viewportId = 0;
    KxGePoint3d first;
    KxGePoint3d second;
    KxGeVector3d direction;
    int32_t perspective = 0;
    ModelerWireList list;
};

struct ModelerDisplayCache {
    bool centreValid = false;
    KxGePoint3d centre;
    double facetDeviation = -1.0;
    double facetAspect = 0.0;
    int32_t isolineCount = 0;
    ModelerWireList faceEdges;
    ModelerWireList wireEdges;
    ModelerWireList isolines;
    std::vector<std::unique_ptr<ModelerSilhouetteRecord>> silhouettes;

    void clear();
    void copyFrom(const ModelerDisplayCache& other);
};

/// Builds a record of one edge; with `keep`, the cache takes the edge over or deletes it.
std::unique_ptr<ModelerWireRecord> modelerBuildWireRecord(kxil::EDGE* edge, double deviation,
                                                          int color, int marker, bool keep);
/// Fills the list from the edges; an abort of the draw empties it.
void modelerBuildWireList(ModelerWireList& list, const std::vector<kxil::EDGE*>& edges,
                          int firstMarker, int markerStep, int color, double deviation, bool keep,
                          bool append, const KxGiDrawPass* draw);
void modelerRetessellateWireList(ModelerWireList& list, const std::vector<kxil::EDGE*>& edges,
                                 double deviation);

}  // namespace modeler
