#include "drawcontext/primitives/mesh_shell.h"

#include <cstdlib>
#include <vector>

#include "database/include/mesh_data.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/face.h"
#include "drawcontext/primitives/point_list.h"
#include "drawcontext/primitives/segment_emitter.h"

namespace {

constexpr int32_t kQuadCorners = 4;
constexpr int32_t kTriangle = 3;

/// The per-item arrays of edge or face data, read in step.
struct ItemData {
    const int16_t* colours = nullptr;
    const KxDbObjectId* layers = nullptr;
    const KxDbObjectId* linetypes = nullptr;
    const int32_t* markers = nullptr;
    const uint8_t* visibility = nullptr;

    static ItemData of(const KxGiEdgeData* edges) {
        if (!edges) return {};
        return {edges->colors(), edges->layerIds(), edges->linetypeIds(), edges->selectionMarkers(),
                edges->visibility()};
    }
    static ItemData of(const KxGiFaceData* faces) {
        if (!faces) return {};
        return {faces->colors(), faces->layerIds(), nullptr, faces->selectionMarkers(),
                faces->visibility()};
    }

    bool isVisible(size_t item) const { return !visibility || visibility[item] != 0; }

    void apply(size_t item, KxGixImpContext& context) const {
        KxGixSubEntityTraits& traits = context.traits();
        if (layers && !(layers[item] == traits.layerId())) traits.setLayer(layers[item]);
        if (colours && colours[item] != traits.color()) traits.setColor(colours[item]);
        if (linetypes && !(linetypes[item] == traits.lineTypeId())) {
            traits.setLineType(linetypes[item]);
        }
        if (markers) traits.setMarker(markers[item]);
    }
};

void drawSegment(const KxGePoint3d& start, const KxGePoint3d& end, KxGixViewportSet& set,
                 KxGixImpContext& context) {
    KxGixSegment segment(start, end);
    segment.generate(set, context, 1);
}

}  // namespace

// Meshes ------------------------------------------------------------------------------------------

void KxGixMesh::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    if (m_rows < 2 || m_columns < 2 || !m_points || context.regenAbort()) return;
    if (context.regenType() == kRegenForExplode) return;
    context.traits().lineTypeId();
    if (context.traits().fillType() == kFillSolid) drawFaces(set, context);
    if (context.traits().fillType() == kFillOutline) drawEdges(set, context);
}

void KxGixMesh::drawFaces(KxGixViewportSet& set, KxGixImpContext& context) {
    const ItemData faces = ItemData::of(m_faces);
    const KxGeVector3d* normals = m_vertices ? m_vertices->normals() : nullptr;
    const bool isRender = context.regenType() == kRegenRender;
    const bool isMirrored = context.modelToWorldTransform().det() < 0;
    size_t face = 0;
    for (uint32_t r = 0; r + 1 < m_rows; ++r) {
        for (uint32_t c = 0; c + 1 < m_columns; ++c, ++face) {
            if (context.regenAbort()) return;
            if (!faces.isVisible(face)) continue;
            faces.apply(face, context);
            auto index = [&](uint32_t row, uint32_t column) { return row * m_columns + column; };
            uint32_t corners[kQuadCorners] = {index(r, c), index(r, c + 1), index(r + 1, c + 1),
                                              index(r + 1, c)};
            if (normals && isRender && isMirrored) {
                const uint32_t mirrored[kQuadCorners] = {index(r, c + 1), index(r, c),
                                                         index(r + 1, c), index(r + 1, c + 1)};
                std::copy(mirrored, mirrored + kQuadCorners, corners);
            }
            KxGePoint3d quad[kQuadCorners];
            KxGeVector3d quadNormals[kQuadCorners];
            for (int i = 0; i < kQuadCorners; ++i) {
                quad[i] = m_points[corners[i]];
                if (normals && isRender) quadNormals[i] = normals[corners[i]];
            }
            KxGixFaceFill fill;
            // Vertex normals are worked out for rendering only; elsewhere the faces carry none.
            const bool carriesNormals = normals && isRender;
            fill.setFace(context, quad, kQuadCorners, carriesNormals ? quadNormals : nullptr,
                         carriesNormals ? kQuadCorners : 0, kGixAlwaysFilled);
            fill.generate(set, context, 1);
        }
    }
}

void KxGixMesh::drawEdges(KxGixViewportSet& set, KxGixImpContext& context) {
    const ItemData edges = ItemData::of(m_edges);
    size_t edge = 0;
    auto point = [&](uint32_t row, uint32_t column) { return m_points[row * m_columns + column]; };
    for (uint32_t r = 0; r < m_rows; ++r) {
        for (uint32_t c = 0; c + 1 < m_columns; ++c, ++edge) {
            if (context.regenAbort()) return;
            if (!edges.isVisible(edge)) continue;
            edges.apply(edge, context);
            drawSegment(point(r, c), point(r, c + 1), set, context);
        }
    }
    for (uint32_t c = 0; c < m_columns; ++c) {
        for (uint32_t r = 0; r + 1 < m_rows; ++r, ++edge) {
            if (context.regenAbort()) return;
            if (!edges.isVisible(edge)) continue;
            edges.apply(edge, context);
            drawSegment(point(r, c), point(r + 1, c), set, context);
        }
    }
}

// Shells ------------------------------------------------------------------------------------------

bool KxGixShell::isSoundLoop(uint32_t at) const {
    const int32_t count = std::abs(m_faceList[at]);
    if (count == 0 || static_cast<uint64_t>(at) + 1 + count > m_faceListLength) return false;
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t index = m_faceList[at + i];
        if (index < 0 || static_cast<uint32_t>(index) >= m_pointCount) return false;
    }
    return true;
}

void KxGixShell::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    if (context.regenType() == kRegenForExplode || !m_points || !m_faceList) return;
    if (context.extentsMode() || context.traits().fillType() == kFillSolid) {
        drawFaces(set, context);
    } else if (context.traits().fillType() == kFillOutline) {
        drawEdges(set, context);
    }
}

void KxGixShell::drawFaces(KxGixViewportSet& set, KxGixImpContext& context) {
    const ItemData faces = ItemData::of(m_faces);
    const KxGeVector3d* normals = m_vertices ? m_vertices->normals() : nullptr;
    const bool carriesNormals = normals && context.regenType() == kRegenRender;
    size_t face = 0;
    uint32_t at = 0;
    while (at < m_faceListLength && !context.regenAbort()) {
        if (!isSoundLoop(at)) return;
        const int32_t count = m_faceList[at];
        uint32_t end = at + 1 + std::abs(count);
        while (end < m_faceListLength && m_faceList[end] < 0 && isSoundLoop(end)) {
            end += 1 + std::abs(m_faceList[end]);
        }
        const bool hasHoles = end > at + 1 + std::abs(count);
        const size_t thisFace = face++;
        const uint32_t faceStart = at;
        at = end;
        if (count < kTriangle || !faces.isVisible(thisFace)) continue;
        const int32_t* loop = m_faceList + faceStart + 1;
        if (context.extentsMode() && !hasHoles && count <= kQuadCorners) {
            for (int32_t i = 0; i < count; ++i)
                context.addToExtents(toWorld(m_points[loop[i]], context));
            continue;
        }
        if (!context.extentsMode()) faces.apply(thisFace, context);
        if (hasHoles || count > kQuadCorners) {
            KxGeVector3d normal;
            KxGixUtilities::pointCross(normal, m_points[loop[0]], m_points[loop[1]],
                                       m_points[loop[2]]);
            fillByTriangles(m_points, m_faceList + faceStart, end - faceStart, normal, set,
                            context);
            continue;
        }
        KxGePoint3d corners[kQuadCorners];
        KxGeVector3d cornerNormals[kQuadCorners];
        for (int32_t i = 0; i < count; ++i) {
            corners[i] = m_points[loop[i]];
            if (carriesNormals) cornerNormals[i] = normals[loop[i]];
        }
        const bool isDisplay = context.regenType() == kRegenDisplay;
        KxGixFaceFill fill;
        fill.setFace(context, corners, count,
                     carriesNormals && !isDisplay ? cornerNormals : nullptr,
                     carriesNormals && !isDisplay ? count : 0,
                     isDisplay ? kGixAlwaysFilled : kGixNeverFilled);
        fill.generate(set, context, 1);
    }
}

void KxGixShell::drawEdges(KxGixViewportSet& set, KxGixImpContext& context) {
    const ItemData edges = ItemData::of(m_edges);
    size_t edge = 0;
    uint32_t at = 0;
    while (at < m_faceListLength && !context.regenAbort()) {
        if (!isSoundLoop(at)) return;
        const int32_t count = std::abs(m_faceList[at]);
        const int32_t* loop = m_faceList + at + 1;
        at += 1 + count;
        if (count <= 2) {
            edge += count;
            continue;
        }
        for (int32_t i = 0; i < count && !context.regenAbort(); ++i, ++edge) {
            if (!edges.isVisible(edge)) continue;
            edges.apply(edge, context);
            const KxGePoint3d& start = m_points[loop[i]];
            const KxGePoint3d& end = m_points[loop[(i + 1) % count]];
            const KxDbObjectId linetype = context.traits().lineTypeId();
            if (!context.isPatterned(linetype)) {
                drawSegment(start, end, set, context);
                continue;
            }
            KxGixSegmentEmitter emitter(toWorld(start, context), toWorld(end, context));
            emitter.linetypeMode = kGixPatternRunByCaller;
            KxGixLinetypeGenerator& generator = context.linetypeGenerator();
            generator.begin(emitter.length(0, context), 0, '*', linetype, context, set);
            emitter.generate(set, context, 1);
            generator.end(linetype, context, set);
        }
    }
}
