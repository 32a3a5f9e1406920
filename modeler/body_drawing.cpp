// Drawing a body: its wire lists in wire-frame views, its facetted faces as shells when hidden or
// shaded.

#include <algorithm>
#include <cmath>

#include "database/include/database.h"
#include "database/include/mesh_data.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "database/include/viewport_draw.h"
#include "database/include/world_draw.h"
#include "modeler/display_cache.h"
#include "modeler/face_shells.h"
#include "modeler/module_state.h"
#include "modeler/progress.h"
#include "modeler/subent_index.h"

using namespace KxModeler;
using modeler::ModelerDisplayCache;
using modeler::ModelerWireList;

namespace modeler {
std::vector<kxil::EDGE*> bodyEdges(const kxil::BODY* body);
}

namespace {

// Share by which a deviation may change before the cached geometry is made again: 20 percent for
// edges and facets, 30 percent for isolines. Small zoom steps thus reuse the cache.
constexpr double kWireFactor = 0.2;
constexpr double kIsolineFactor = 0.3;
constexpr double kDeviationFloor = 1e-9;
// Isolines are allowed 1.5 times the deviation of edges, so they are drawn more coarsely.
constexpr double kIsolineDeviation = 1.5;
constexpr double kFacetAspect = 0.0;
constexpr double kNormalTolerance = 30;
constexpr int kDisplayMode = 2;
constexpr char kContinuous[] = "CONTINUOUS";

bool modelerDeviationsMatch(double stored, double fresh, double factor) {
    const bool sameSign = (stored > 0 && fresh > 0) || (stored < 0 && fresh < 0);
    if (!sameSign) return std::abs(stored - fresh) < kDeviationFloor;
    const double middle = std::max(std::abs(stored + fresh) / 2, kDeviationFloor);
    return std::abs(stored - fresh) < factor * middle;
}

// Gives the number of isolines in the two parameter directions for n requested ones. {0, 0} means
// the face gets none.
std::pair<int, int> modelerIsolineCounts(const kxil::FACE* face, int n) {
    switch (face->surface_type()) {
        case kxil::PLANE_TYPE:
            return {0, 0};
        case kxil::CONE_TYPE:
            return {n, 0};
        case kxil::SPHERE_TYPE: {
            int w = 3 * n / 4;
            // The second count is made odd: n = 4 gives 3 and stays, n = 8 gives 6 and becomes 7.
            if (w % 2 == 0) ++w;
            return {n, w};
        }
        case kxil::TORUS_TYPE:
            return {n, n};
        default:
            // A face without loops gets the full count. One with loops gets four fewer in each
            // direction, so n = 6 gives 2 and n = 4 or less gives none.
            if (!face->loop()) return {n, n};
            return n > 4 ? std::pair{n - 4, n - 4} : std::pair{0, 0};
    }
}

// Does the least work that suffices: nothing when the list is valid and its deviation is close
// enough, new points for the existing records when only the deviation has moved, and a full build
// when the list is not valid.
void updateEdgeList(ModelerWireList& list, const std::vector<kxil::EDGE*>& edges, int firstMarker,
                    int color, double deviation, const KxGiDrawPass& draw) {
    if (list.valid && modelerDeviationsMatch(list.deviation, deviation, kWireFactor)) return;
    if (list.valid) {
        modeler::modelerRetessellateWireList(list, edges, deviation);
        return;
    }
    modeler::modelerBuildWireList(list, edges, firstMarker, 1, color, deviation, false, false,
                                  &draw);
}

// Fills the isoline list anew, face by face. A face the kernel cannot handle is skipped, but an
// interrupt or abort drops the whole list, so a partial set of isolines is not kept.
void rebuildIsolines(const kxil::BODY* body, ModelerDisplayCache& cache, int color, int count,
                     double deviation, const KxGiDrawPass& draw) {
    cache.isolineCount = count;
    cache.isolines.empty(1);
    modeler::FaceIterator faces(body);
    bool hasReported = false;
    int faceIndex = 0;
    for (kxil::FACE* face = faces.nextFace(); face && !draw.regenAbort(); face = faces.nextFace()) {
        // Counted before faces without isolines are skipped, so the number is the face's place in
        // the body. A plane followed by a cone gives the cone number 2 and marker -2. Negative
        // markers stay apart from those of edges, which start at 1.
        ++faceIndex;
        int faceColor = color;
        // The face's own colour replaces the body's; faceColor keeps the body's when there is
        // none.
        modeler::colorOf(face, faceColor);
        const auto [u, v] = modelerIsolineCounts(face, count);
        if (u == 0 && v == 0) continue;
        std::vector<kxil::EDGE*> edges;
        modeler::progressStart();
        const kxil::outcome result = kxil::api_face_nu_nv_isolines(face, u, v, nullptr, edges);
        // Ends the progress right after the call, before the result is looked at, so the early
        // ways out below cannot leave it running.
        modeler::progressEnd();
        // The user's interrupt is not an error and gets no message.
        if (result.error_number ==
            kxil::message_code(kxil::kernel_errorsys_errmod, kxil::kInterruptMessage)) {
            cache.isolines.empty(0);
            return;
        }
        // Only the first failing face passes a message; later ones pass null, so a bad body does
        // not report once for each face.
        if (!modeler::checkOutcome(result, hasReported ? nullptr : modeler::message(5, 2))) {
            hasReported = true;
            continue;
        }
        modeler::modelerBuildWireList(cache.isolines, edges, -faceIndex, 0, faceColor, deviation,
                                      true, true, nullptr);
    }
    // The loop also stops on an abort, and the list may then lack the remaining faces.
    if (draw.regenAbort()) cache.isolines.empty(0);
}

void updateIsolines(const kxil::BODY* body, ModelerDisplayCache& cache, int color,
                    double curveDeviation, const KxGiDrawPass& draw) {
    const int count = draw.numberOfIsolines();
    const double deviation = kIsolineDeviation * curveDeviation;
    if (count < 1) {
        cache.isolineCount = 0;
        cache.isolines.empty(0);
        return;
    }
    // With the same count the curves themselves are still right, so at most their points are made
    // again. Another count needs other curves and leads to the rebuild below.
    if (cache.isolines.valid && count == cache.isolineCount) {
        if (!modelerDeviationsMatch(cache.isolines.deviation, deviation, kIsolineFactor))
            modeler::modelerRetessellateWireList(cache.isolines, {}, deviation);
        return;
    }
    rebuildIsolines(body, cache, color, count, deviation, draw);
}

// Facets the body for hidden and shaded views, unless the last facets were made for nearly the
// same deviation. The facets are kept on the body's faces; the cache holds only the values they
// were made with.
void updateFacets(kxil::BODY* body, ModelerDisplayCache& cache, double deviation) {
    const double aspect = kFacetAspect;
    if (modelerDeviationsMatch(cache.facetDeviation, deviation, kWireFactor) &&
        modelerDeviationsMatch(cache.facetAspect, aspect, kWireFactor))
        return;
    // Stored before the body is looked at, so one without lumps is not tried again until the
    // deviation changes.
    cache.facetDeviation = deviation;
    cache.facetAspect = aspect;
    if (!body->lump()) return;
    kxil::REFINEMENT refinement;
    refinement.flatness = 0;
    refinement.mode = kDisplayMode;
    refinement.normal_tolerance = kNormalTolerance;
    refinement.aspect_ratio = static_cast<float>(aspect);
    refinement.surface_tolerance = static_cast<float>(deviation);
    // The manager is set only for this facetting and taken back right after it, whether or not it
    // succeeded.
    kxil::api_set_mesh_manager(&modeler::meshManager());
    kxil::api_delete_body_facets(body);
    modeler::progressStart();
    const kxil::outcome result = kxil::api_facet_body(body, refinement, modeler::vertexTemplate());
    modeler::progressEnd();
    kxil::api_set_mesh_manager(nullptr);
    // No positive deviation matches -1, so a failed facetting is tried again on the next call.
    if (!modeler::checkOutcome(result, modeler::message(5, 3))) cache.facetDeviation = -1.0;
}

// Brings the cached geometry up to date for the kind of view being drawn, without drawing. Edges
// and wires are refreshed for all kinds; isolines and facets only for the views that show them.
// The regeneration can be aborted between the steps, and what is finished by then stays in the
// cache.
void modelerUpdateBodyDisplay(kxil::BODY* body, KxGiWorldDraw& draw, int color,
                              ModelerDisplayCache& cache) {
    if (!body || draw.regenAbort()) return;
    // The deviation is asked for at the body's centre, so this comes first. When the box cannot be
    // found the flag stays unset, and the next call tries again.
    if (!cache.centreValid) {
        kxil::box bounds;
        if (kxil::get_body_box(body, bounds).ok()) {
            cache.centre = modeler::toPoint({(bounds.low.x + bounds.high.x) / 2,
                                             (bounds.low.y + bounds.high.y) / 2,
                                             (bounds.low.z + bounds.high.z) / 2});
            cache.centreValid = true;
        }
    }
    const double curveDeviation = draw.deviation(kDeviationOfCurve, cache.centre);
    const double facetDeviation = draw.deviation(kDeviationOfFacet, cache.centre);
    if (draw.regenAbort()) return;
    updateEdgeList(cache.faceEdges, kxil::body_face_edges(body), 1, color, curveDeviation, draw);
    if (draw.regenAbort()) return;
    // Wire markers go on where the face edges end: after 12 face edges the first wire gets 13.
    // This is why the face edges have to be updated first.
    const int firstWireMarker = static_cast<int>(cache.faceEdges.records.size()) + 1;
    updateEdgeList(cache.wireEdges, kxil::body_wire_edges(body), firstWireMarker, color,
                   curveDeviation, draw);
    if (draw.regenAbort()) return;
    switch (draw.regenType()) {
        case kRegenDisplay:
        case kRegenForExplode:
        case kRegenForProxyGraphics:
            updateIsolines(body, cache, color, curveDeviation, draw);
            break;
        case kRegenHideOrShade:
        case kRegenRender:
            updateFacets(body, cache, facetDeviation);
            break;
        default:
            break;
    }
}

// Returns false for an unknown kind or too few points: circles and arcs need three, lines and
// polylines two. Marker and colour are set first, because they apply to what is drawn after them.
bool modelerDrawWireRecord(const modeler::ModelerWireRecord& record, KxGiDrawPass& draw,
                           KxGiPrimitiveSink& geometry) {
    draw.subEntityTraits().setMarker(record.marker);
    draw.subEntityTraits().setColor(static_cast<int16_t>(record.color));
    const std::vector<KxGePoint3d>& points = record.points;
    switch (record.kind) {
        case modeler::kFullCircle:
            return points.size() >= 3 && geometry.circle(points[0], points[1], points[2]);
        case modeler::kArc:
            return points.size() >= 3 && geometry.arc(points[0], points[1], points[2], kArcOpen);
        case modeler::kLine:
        case modeler::kPolyline:
            return points.size() >= 2 &&
                   geometry.polyline(static_cast<uint32_t>(points.size()), points.data());
        default:
            return false;
    }
}

void modelerDrawWireList(const ModelerWireList& list, KxGiDrawPass& draw,
                         KxGiPrimitiveSink& geometry) {
    for (const auto& record : list.records) {
        if (draw.regenAbort()) return;
        // The result is ignored on purpose of the loop: one record that cannot be drawn does not
        // hold up the rest.
        modelerDrawWireRecord(*record, draw, geometry);
    }
}

void modelerDrawFaceShells(const kxil::BODY* body, ModelerSubentIndex* index, int color,
                           KxGiWorldDraw& draw) {
    // The index must be tied to this body before the faces are turned into shells, since they are
    // built with it. Callers may pass none.
    if (index) index->bind(body);
    const bool isRender = draw.regenType() == kRegenRender;
    modeler::FaceIterator faces(body);
    for (kxil::FACE* face = faces.nextFace(); face && !draw.regenAbort(); face = faces.nextFace()) {
        modeler::FaceShell shell;
        modeler::modelerFaceShellData(face, !isRender, isRender, index, color, shell);
        // A face without facets, for instance after a failed facetting, is left out.
        if (shell.vertices.empty()) continue;
        if (const kxil::transf* transform = body->transform()) {
            const KxGeMatrix3d matrix = modeler::toMatrix(*transform);
            // Facet points are in the body's own space, so its transform is applied before
            // drawing. A body without a transform is drawn as it is.
            for (KxGePoint3d& point : shell.vertices) point.transformBy(matrix);
        }
        int faceColor = color;
        modeler::colorOf(face, faceColor);
        draw.subEntityTraits().setColor(static_cast<int16_t>(faceColor));
        KxGiEdgeData edges;
        // Only the arrays the shell really has are passed on. The edge and vertex data receive
        // pointers into the shell, which therefore has to live until the draw call below.
        if (shell.hasVisibility) edges.setVisibility(shell.visibility.data());
        if (shell.hasMarkers) edges.setSelectionMarkers(shell.markers.data());
        if (shell.hasColors) edges.setColors(shell.colors.data());
        KxGiVertexData vertices;
        if (shell.hasNormals) vertices.setNormals(shell.normals.data());
        draw.geometry().shell(static_cast<uint32_t>(shell.vertices.size()), shell.vertices.data(),
                              static_cast<uint32_t>(shell.faceList.size()), shell.faceList.data(),
                              &edges, nullptr, &vertices);
    }
}

/// The control polygon of a spline, in the continuous linetype, when the host asks for frames.
void modelerDrawSplineFrame(const kxil::BODY* body, KxGiWorldDraw& draw) {
    const int* splineFrame = modeler::host().splineFrame;
    if (!splineFrame || *splineFrame == 0) return;
    const kxil::EDGE* edge = modeler::singleEdgeOf(const_cast<kxil::BODY*>(body));
    kxil::spline_data spline;
    // Only a body that is a single spline edge has a frame; straight lines, arcs and bodies with
    // more edges stop here.
    if (!edge || edge->curve_type() != kxil::INTCURVE_TYPE || !edge->spline(spline)) return;
    std::vector<KxGePoint3d> points;
    for (const kxil::position& point : spline.control_points)
        points.push_back(modeler::toPoint(point));
    KxGiSubEntityTraits& traits = draw.subEntityTraits();
    // Remembered so that the linetype can be put back after the frame, and later geometry is not
    // drawn with the wrong one.
    const KxDbObjectId current = traits.lineTypeId();
    KxDbObjectId continuous;
    KxDbDatabase* database = draw.context() ? draw.context()->database() : nullptr;
    if (database) {
        KxDbOpened<KxDbSymbolTable> table(database->linetypeTableId(), KxDb::kForRead);
        if (table.get()) table->getAt(kContinuous, continuous);
    }
    // Without a database, or when the table lacks the name, the id stays null and the frame is
    // drawn in the current linetype.
    const bool changes = !continuous.isNull() && continuous != current;
    if (changes) traits.setLineType(continuous);
    draw.geometry().polyline(static_cast<uint32_t>(points.size()), points.data());
    if (changes) traits.setLineType(current);
}

}  // namespace

extern "C" {

// Updates the cache and then draws from it. Hidden and shaded views show face shells and loose
// wires; wire-frame views show face edges, wires, the spline frame and isolines. The cache must be
// a ModelerDisplayCache and the index, if given, a ModelerSubentIndex, as the handles are cast
// unchecked. Missing input and an aborted pass also return eOk.
Status Func_100(Handle body, KxGiWorldDraw* draw, int color, Handle cache, Handle index) {
    kxil::BODY* found = modeler::bodyOf(body);
    if (!found || !draw || !cache) return Ozra::eOk;
    ModelerDisplayCache& display = *static_cast<ModelerDisplayCache*>(cache);
    modelerUpdateBodyDisplay(found, *draw, color, display);
    // The update may have stopped halfway, so nothing is drawn from it.
    if (draw->regenAbort()) return Ozra::eOk;
    const KxGiRegenType kind = draw->regenType();
    if (kind == kRegenHideOrShade || kind == kRegenRender) {
        modelerDrawFaceShells(found, static_cast<ModelerSubentIndex*>(index), color, *draw);
        modelerDrawWireList(display.wireEdges, *draw, draw->geometry());
        return Ozra::eOk;
    }
    if (kind != kRegenDisplay && kind != kRegenForExplode && kind != kRegenForProxyGraphics)
        return Ozra::eOk;
    modelerDrawWireList(display.faceEdges, *draw, draw->geometry());
    modelerDrawWireList(display.wireEdges, *draw, draw->geometry());
    modelerDrawSplineFrame(found, *draw);
    if (draw->numberOfIsolines() != 0)
        modelerDrawWireList(display.isolines, *draw, draw->geometry());
    return Ozra::eOk;
}

// Draws the silhouettes cached for the current viewport. The records are kept in order of use,
// with the current viewport's last.
Status Func_101(Handle body, KxGiViewportDraw* draw, int color, Handle cache) {
    (void)body;
    (void)color;
    if (!draw || !cache || draw->regenType() != kRegenDisplay) return Ozra::eOk;
    auto& records = static_cast<ModelerDisplayCache*>(cache)->silhouettes;
    // Removes records of viewports that are no longer accepted, so the list does not grow with
    // viewports that have gone. The id is stored unsigned, hence the cast before the test for
    // negative ones.
    std::erase_if(records, [&](const auto& record) {
        return static_cast<int32_t>(record->viewportId) < 0 ||
               !draw->viewport().acceptsId(static_cast<int32_t>(record->viewportId));
    });
    const uint32_t viewport = static_cast<uint32_t>(draw->viewport().viewportId());
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const auto& record) { return record->viewportId == viewport; });
    if (found != records.end()) {
        // Moves the found record to the end and keeps the order of the others: with viewports 3,
        // 5, 7 and 5 current, the result is 3, 7, 5. A new record is also added at the end, so
        // back() below is the current one in both cases.
        std::rotate(found, found + 1, records.end());
    } else {
        auto fresh = std::make_unique<modeler::ModelerSilhouetteRecord>();
        fresh->viewportId = viewport;
        records.push_back(std::move(fresh));
    }
    if (!draw->regenAbort()) modelerDrawWireList(records.back()->list, *draw, draw->geometry());
    return Ozra::eOk;
}
}
