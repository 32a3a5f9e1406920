/*
 * Sends each visible face of a shell down one of four paths, chosen by its corner count, its
 * holes, the mode and whether traits are given: triangles for the caller, a polygon with edge
 * visibility, a polygon in each view, or plain corners for the caller. With traits that do not
 * fill, it walks the edges instead. While traits are given, elevation, thickness and extrusion are
 * held flat and come back on return. The break flag is looked at before each face.
 */
#include "database/vectorize/shell_walker.h"

#include <algorithm>
#include <array>
#include <utility>

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/runtime/host_hooks.h"
#include "database/vectorize/database_viewport.h"

namespace {

constexpr size_t kMaxSmallFace = 4;
using Corners = std::array<KxGePoint3d, kMaxSmallFace>;

/// Keeps the legacy engine from lifting or extruding what is displayed.
class FlatOutput {
public:
    explicit FlatOutput(KxDbLegacyContext& context)
        : m_legacy(context.state()), m_drawState(context.drawState()) {}
    FlatOutput(const FlatOutput&) = delete;
    FlatOutput& operator=(const FlatOutput&) = delete;
    ~FlatOutput() {
        m_legacy.header.model.elevation = m_elevation;
        m_legacy.header.thickness = m_thickness;
        m_drawState.extrusion = m_extrusion;
    }

private:
    // The two references stand before the saved values because members are initialised in the
    // order of declaration, and the exchanges below read through them.
    KxDbLegacyState& m_legacy;
    KxDbLegacyDrawState& m_drawState;
    double m_elevation = std::exchange(m_legacy.header.model.elevation, 0);
    double m_thickness = std::exchange(m_legacy.header.thickness, 0);
    KxGeVector3d m_extrusion = std::exchange(m_drawState.extrusion, KxGeVector3d::kZAxis);
};

template <class Data>
void takeAttributes(KxGiSubEntityTraits& traits, const Data* data, size_t index) {
    if (!data) return;
    const KxDbObjectId* layers = data->layerIds();
    // A trait is set just when it differs from the current one, so a run of equal faces makes no
    // repeated calls. The marker is set without such a test.
    if (layers && layers[index] != traits.layerId()) traits.setLayer(layers[index]);
    const int16_t* colors = data->colors();
    if (colors && colors[index] != traits.color()) traits.setColor(colors[index]);
    if constexpr (std::is_same_v<Data, KxGiEdgeData>) {
        const KxDbObjectId* linetypes = data->linetypeIds();
        if (linetypes && linetypes[index] != traits.lineTypeId())
            traits.setLineType(linetypes[index]);
    }
    if (data->selectionMarkers()) traits.setMarker(data->selectionMarkers()[index]);
}

void displayInEveryView(KxDbLegacyContext& context, const Corners& corners) {
    KxDbLegacyState& legacy = context.state();
    for (KxDbLegacyView* view = &legacy.defaultView; view; view = view->next) {
        const KxDbCurrentViewScope current(legacy, *view);
        Corners inEye = corners;
        for (KxGePoint3d& point : inEye) {
            // The point goes through the current transform first and then into the view. Each view
            // starts again from the untouched corners.
            point = view->worldToView * (context.drawState().current.xform * point);
        }
        const auto isSeen = [&](const KxGePoint3d& point) {
            return kxgiIsBeforeCamera(*view, point);
        };
        // In a perspective view, one corner that is not before the camera drops the whole polygon
        // from that view; it is not cut there.
        if (!view->isPerspective() || std::ranges::all_of(inEye, isSeen)) {
            kxdbDisplayPolygon(inEye.data(), inEye.size(), nullptr);
        }
    }
}

void displayWithEdges(const Corners& corners, size_t count, const KxGiEdgeData* edges,
                      size_t firstEdge) {
    std::array<uint8_t, kMaxSmallFace> visibility;
    visibility.fill(kGiShown);
    if (edges && edges->visibility()) {
        std::copy_n(edges->visibility() + firstEdge, count, visibility.begin());
    }
    kxdbDisplayClippedPolygon(corners.data(), corners.size(), visibility.data());
}

}  // namespace

void kxgiWalkShellFaces(const KxGiShell& shell, KxGiShellMode mode, KxGiSubEntityTraits* traits,
                        const KxGiTriangleSink& triangles, const KxGiSmallFaceSink& smallFaces) {
    if (mode == kShellNothing) return;
    // The faces are displayed through the engine's display of the context in use.
    KxDbLegacyContext& context = kxdbLegacyContext();
    // Empty without traits, and then the state is left alone. It lives to the end of the function,
    // so the early return below restores the state too.
    std::optional<FlatOutput> flat;
    if (traits) flat.emplace(context);
    if (traits && traits->fillType() != kFillSolid) {
        return kxgiForEachVisibleEdge(shell, [&](size_t edge, const auto& from, const auto& to) {
            takeAttributes(*traits, shell.edges, edge);
            kxdbDisplayVector(from, to);
        });
    }

    const std::vector<KxGiFaceList> faces = kxgiFacesOf(shell.faceList);
    size_t nextEdge = 0;
    for (size_t number = 0; number < faces.size() && !context.drawState().breakFlag; ++number) {
        const KxGiFaceList face = faces[number];
        const size_t count = face[0];
        // Advanced before the skip below, because the edges of hidden faces are numbered too;
        // otherwise later faces would read the entries of earlier ones.
        const size_t firstEdge = std::exchange(nextEdge, nextEdge + kxgiEdgeCount(face));
        if (count < 3 || !kxgiIsVisible(shell.faces, number)) continue;
        if (traits) takeAttributes(*traits, shell.faces, number);

        Corners corners;
        // A triangle repeats its last corner: the face 3 7 8 9 gives 7 8 9 9. A larger face gives
        // its first four corners, three of which serve for the normal.
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = shell.points[face[std::min(i + 1, count)]];
        // Entries beyond the count and its corners are holes: 4 0 1 2 3 -3 4 5 6 has nine entries,
        // more than 5.
        if (count > kMaxSmallFace || face.size() > count + 1) {
            KxGeVector3d normal;
            const bool isKnown = kxdbNormalFrom3Points(normal, corners[0], corners[1], corners[2]);
            kxgiTessellateFace(shell.points.data(), isKnown ? &normal : nullptr, face, triangles);
        } else if (mode != kShellPolygons) {
            displayWithEdges(corners, count, shell.edges, firstEdge);
        } else if (traits) {
            displayInEveryView(context, corners);
        } else {
            // Takes off the repeated corner of a triangle.
            smallFaces(std::span(corners).first(count));
        }
    }
}
