/*
 * Writes a hatch to DWG and DXF filers and reads it back, in one fixed order: plain fields,
 * boundary loops, style, pattern, pixel size, seed points. Later parts depend on earlier ones: the
 * solid flag decides whether a pattern follows, and the loops decide whether a pixel size does, so
 * writer and reader must change together. The DWG side reads values straight from the filer, while
 * the DXF side goes through `DxfReader`, which demands an exact group code at each step. Both
 * build curves from plain values, and a finished read marks the pattern lines pending and forgets
 * the derived shape.
 */
#include <optional>
#include <string>

#include "database/annotation/hatch/hatch_groups.h"
#include "database/annotation/hatch/hatch_impl.h"
#include "database/core/database_impl.h"
#include "database/include/database.h"
#include "database/include/resource_strings.h"
#include "database/runtime/plain_text.h"
#include "geometry/splines/knot_vector.h"

namespace {

constexpr char kClassName[] = "KxDbHatch";
constexpr int kUnexpectedGroupMessage = 16247;
constexpr int kDegenerateMessage = 16252;
constexpr double kKnotTolerance = 1e-9;
/// A spline of a higher degree is no curve of a drawing.
constexpr int kMaxSplineDegree = 25;
/// Each of these takes at least this much of a DWG record.
constexpr int kMinLoopBits = 2 * KxDbDwgFiler::kMinNumberBits;
// An edge starts with its type in one byte, so that byte is the lower bound whatever the edge's
// kind.
constexpr int kMinEdgeBits = KxDbDwgFiler::kMinByteBits;
// The five numbers are the angle, the two base coordinates and the two offset coordinates. The
// dash count and the dashes come on top, so this stays a lower bound.
constexpr int kMinPatternLineBits = 5 * KxDbDwgFiler::kMinNumberBits;

using namespace KxDbHatchGroup;

/// The places that keep the exact bits of vertices and offsets.
constexpr int kExactPlaces = 16;

// A null name counts as an empty one. The name is cut to `kMaxNameLength` before it is uppercased
// in place, so names that differ only in case, or only past that length, end up equal when they
// are compared later.
std::string cutName(const char* name) {
    std::string cut = std::string(name ? name : "").substr(0, KxDbImpHatch::kMaxNameLength);
    kxdbToUpper(cut.data());
    return cut;
}

/// The cut name of a name read, as `cutName` gives it: the hatches of a drawing mostly share a
/// few patterns, so the name read last on this thread and its cut are kept for the next one.
const std::string& cutNameOfRead(const std::string& name) {
    // The optional starts empty and so differs from every name, which makes the first call on a
    // thread compute its cut even for an empty name.
    thread_local std::optional<std::string> lastName;
    thread_local std::string lastCut;
    if (lastName != name) {
        lastCut = cutName(name.c_str());
        lastName = name;
    }
    // The reference points at storage that the next call on this thread may overwrite, so a caller
    // must copy the text, as `storeDxfFields` does by assigning it.
    return lastCut;
}

/// The ellipse of a filed edge. Its minor axis turns from the major one by the sense of the arc.
KxGeEllipArc2d* makeEllipse(const KxGePoint2d& center, const KxGeVector2d& axis, double ratio,
                            double start, double end, bool isCounterClockwise) {
    // The axis carries both the direction and the major radius in its length. An axis of (3, 4)
    // with ratio 0.5 gives a major radius of 5, the direction (0.6, 0.8) and a minor radius of
    // 2.5; the minor direction is (-0.8, 0.6) counterclockwise and (0.8, -0.6) clockwise. The
    // caller owns the new arc.
    const double majorRadius = axis.length();
    const KxGeVector2d major = axis.normal();
    const KxGeVector2d minor =
        isCounterClockwise ? KxGeVector2d(-major.y, major.x) : KxGeVector2d(major.y, -major.x);
    return new KxGeEllipArc2d(center, major, minor, majorRadius, majorRadius * ratio, start, end);
}

using SplineData = KxDbImpHatch::DxfSpline;

// Appends to the arrays of `data`, so `data` must come in with empty ones. Weights are gathered
// only for a rational spline; the writers therefore index `weights` only under the `rational`
// flag.
void splineDataOf(const KxGeNurbCurve2d& spline, SplineData& data) {
    data.degree = spline.degree();
    data.rational = spline.isRational();
    double period = 0;
    data.periodic = spline.isPeriodic(period);
    const KxGeKnotVector& knots = spline.knots();
    for (int i = 0; i < knots.length(); ++i) data.knots.append(knots[i]);
    for (int i = 0; i < spline.numControlPoints(); ++i) {
        data.points.append(spline.controlPointAt(i));
        if (data.rational) data.weights.append(spline.weightAt(i));
    }
}

}  // namespace

// Tells whether `curve` may build a spline from these values. They come from a file, so the array
// lengths have to be checked against each other and against the degree before the geometry classes
// see them.
bool KxDbImpHatch::DxfSpline::fits() const {
    if (degree < 1 || degree > kMaxSplineDegree) return false;
    if (points.length() < degree + 1) return false;
    if (rational && weights.length() != points.length()) return false;
    for (int i = 1; i < knots.length(); ++i) {
        // Equal neighbours pass, since a repeated knot is legal. The comparison is written as a
        // negated `>=` so that a NaN, for which every ordering test is false, is refused as well.
        if (!(knots[i] >= knots[i - 1])) return false;
    }
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. A periodic one may instead bring a
    // single knot more than it has points, here 5.
    const int wanted = points.length() + degree + 1;
    return knots.length() == wanted || (periodic && knots.length() == points.length() + 1);
}

// Does no checking of its own: call it only once `fits` has returned true. The caller owns the
// curve.
KxGeNurbCurve2d* KxDbImpHatch::DxfSpline::curve() const {
    const KxGeKnotVector knotVector(knots, kKnotTolerance);
    if (rational) return new KxGeNurbCurve2d(degree, knotVector, points, weights, periodic);
    return new KxGeNurbCurve2d(degree, knotVector, points, periodic);
}

// Turns the filed values into a curve that the caller owns. The members change meaning with the
// type: `second` is the end point of a line but the major axis vector of an ellipse, and `size` is
// the radius of an arc but the radius ratio of an ellipse. Null comes back for an unknown type or
// a spline that does not fit.
KxGeCurve2d* KxDbImpHatch::DxfEdge::curve() const {
    switch (type) {
        case KxDbHatch::kLineEdge:
            return new KxGeLineSeg2d(first, second);
        case KxDbHatch::kArcEdge:
            // Angles count from the x axis. The class takes a clockwise flag where the file keeps
            // a counterclockwise one, hence the negation.
            return new KxGeCircArc2d(first, size, startAngle, endAngle, KxGeVector2d::kXAxis,
                                     !isCounterClockwise);
        case KxDbHatch::kEllipseEdge:
            // DXF files the ends of an elliptical arc as angles, while the arc class wants ellipse
            // parameters, so both are converted with the ratio. The DWG reader calls `makeEllipse`
            // without this step because DWG files the parameters themselves.
            return makeEllipse(first, second.asVector(), size,
                               kxdbHatchEllipseParamFromAngle(startAngle, size),
                               kxdbHatchEllipseParamFromAngle(endAngle, size), isCounterClockwise);
        case KxDbHatch::kSplineEdge:
            return spline.fits() ? spline.curve() : nullptr;
        default:
            return nullptr;
    }
}

// Builds a polyline loop from vertices as DXF files them, where closing is a flag and not a
// repeated vertex. `isDegenerate` is only ever raised here, never cleared, so the caller has to
// start it at false. A loop is returned even when it is raised; the caller decides whether to
// refuse it.
std::unique_ptr<KxDbHatchPolyLoop> KxDbImpHatch::dxfPolyLoop(KxGePoint2dArray vertices,
                                                             KxGeDoubleArray bulges, bool closed,
                                                             bool& isDegenerate) {
    for (int i = 1; i < vertices.length(); ++i) {
        if (vertices[i] == vertices[i - 1]) isDegenerate = true;
    }
    if (closed && !vertices.isEmpty()) {
        // The flag already stands for the closing segment, so a last vertex equal to the first
        // would add one of no length. A lone vertex is its own first and last and must not be
        // caught by this test.
        if (vertices.length() > 1 && vertices.first() == vertices.last()) isDegenerate = true;
        // The flag becomes a repeated first vertex: a closed triangle goes on with 4 vertices and,
        // if it has bulges, 4 bulges. Both arrays have to grow together to stay parallel, while an
        // empty bulge array stays empty.
        vertices.append(vertices.first());
        if (!bulges.isEmpty()) bulges.append(bulges.first());
    }
    return std::make_unique<KxDbHatchPolyLoop>(std::move(vertices), std::move(bulges));
}

// DWG -----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpAnnotation::dwgOutFields(filer) != Ozra::eOk) return filer->filerStatus();

    // `dwgInFields` takes these values back in exactly this order. `associative` is not a bool, so
    // it is reduced to one before it is filed.
    filer->write(elevation, normal, patternName, solidFill, associative != 0);
    filer->write(int32_t(loops.size()));
    for (const KxDbHatchLoop& loop : loops) dwgOutLoop(filer, loop);
    filer->write(int16_t(hatchStyle), int16_t(patternType));
    // A solid hatch files no pattern data at all. The reader can tell because it has the solid
    // flag from further up in the record.
    if (!solidFill) {
        filer->write(patternAngle, patternScale, patternDouble != 0, uint16_t(patternLines.size()));
        for (const KxDbHatchPatternLine& line : patternLines) {
            filer->write(line.angle, line.basePoint.x, line.basePoint.y, line.offset.x,
                         line.offset.y, uint16_t(line.dashes.length()));
            for (const double dash : line.dashes) filer->write(dash);
        }
    }
    // Depends on the loops alone, and they are already filed by now, so a reader can ask the same
    // question of the loops it has just read.
    if (hasDerivedLoop()) filer->write(pixelSize);
    filer->write(int32_t(seedPoints.length()));
    for (const KxGePoint2d& seed : seedPoints) filer->write(seed);

    const KxDb::FilerType type = filer->filerType();
    // Only undo and address filers carry the id lists the boundary reactor watches. A hatch
    // without a reactor files a count of 0, which makes `dwgInWatchedLists` leave it without one.
    if (type == KxDb::kFilerUndo || type == KxDb::kFilerAddress) {
        const auto* lists = m_boundaryReactor ? &m_boundaryReactor->watchedLists() : nullptr;
        filer->write(int32_t(lists ? lists->size() : 0));
        for (size_t i = 0; lists && i < lists->size(); ++i) {
            const KxDbObjectIdArray& ids = *(*lists)[i];
            filer->write(int32_t(ids.length()));
            for (const KxDbObjectId id : ids) filer->write(KxDbSoftPointerId(id));
        }
    }
    return filer->filerStatus();
}

void KxDbImpHatch::dwgOutLoop(KxDbDwgFiler* filer, const KxDbHatchLoop& loop) const {
    filer->write(loop.type());
    if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
        // Bulges are left out when they are all zero. Otherwise each one follows its own vertex,
        // so the flag has to be filed ahead of the first vertex for the reader to know the layout.
        const bool hasBulges = !polyline->allBulgesZero();
        filer->write(hasBulges, polyline->isClosed(), int32_t(polyline->vertices.length()));
        for (int i = 0; i < polyline->vertices.length(); ++i) {
            filer->write(polyline->vertices[i]);
            if (hasBulges) filer->write(polyline->bulgeAt(i));
        }
    } else if (const KxDbHatchEdgeLoop* edges = loop.edges()) {
        filer->write(int32_t(edges->numEdges()));
        for (int i = 0; i < edges->numEdges(); ++i) {
            const int32_t code = edges->edgeTypeAt(i);
            // The type goes ahead of the geometry because the reader picks the curve class by it.
            // The casts below rely on the same rule: the stored type of an edge always matches the
            // class of its curve.
            filer->write(uint8_t(code));
            const KxGeCurve2d* edge = edges->edgeAt(i);
            if (code == KxDbHatch::kLineEdge) {
                const auto* line = static_cast<const KxGeLineSeg2d*>(edge);
                filer->write(line->startPoint(), line->endPoint());
            } else if (code == KxDbHatch::kArcEdge) {
                const auto* arc = static_cast<const KxGeCircArc2d*>(edge);
                filer->write(arc->center(), arc->radius(), arc->startAng(), arc->endAng(),
                             !arc->isClockWise());
            } else if (code == KxDbHatch::kEllipseEdge) {
                const auto* arc = static_cast<const KxGeEllipArc2d*>(edge);
                // The axis is scaled by the major radius, so its length holds that radius and only
                // the ratio needs filing next to it: radii 5 and 2.5 give an axis of length 5 and
                // the ratio 0.5. `makeEllipse` undoes this.
                filer->write(arc->center(), arc->majorAxis() * arc->majorRadius(),
                             arc->minorRadius() / arc->majorRadius(), arc->startAng(),
                             arc->endAng(), !arc->isClockWise());
            } else if (code == KxDbHatch::kSplineEdge) {
                SplineData data;
                splineDataOf(*static_cast<const KxGeNurbCurve2d*>(edge), data);
                // Both counts go out before either array, and each weight follows its control
                // point, as `readEdge` expects them.
                filer->write(data.degree, data.rational, data.periodic,
                             int32_t(data.knots.length()), int32_t(data.points.length()));
                for (const double knot : data.knots) filer->write(knot);
                for (int k = 0; k < data.points.length(); ++k) {
                    filer->write(data.points[k]);
                    if (data.rational) filer->write(data.weights[k]);
                }
            }
        }
    } else {
        // An empty slot files as an edge loop without edges.
        filer->write(int32_t(0));
    }
    // The source ids end a loop of any kind, an empty slot included, so the reader can take them
    // after either branch.
    const KxDbObjectIdArray& ids = loop.sourceIds();
    filer->write(int32_t(ids.length()));
    for (const KxDbObjectId id : ids) filer->write(KxDbSoftPointerId(id));
}

namespace {

/// Reads the ids of a loop. A null one is kept only when ids are being translated.
KxDbObjectIdArray readSourceIds(KxDbDwgFiler* filer) {
    KxDbObjectIdArray ids;
    const int32_t count = filer->readCount<int32_t>(KxDbDwgFiler::kMinIdBits);
    const bool keepsNull = filer->filerType() == KxDb::kFilerIdTranslate;
    for (int32_t i = 0; i < count && filer->isOk(); ++i) {
        const auto id = filer->next<KxDbSoftPointerId>();
        if (!id.isNull() || keepsNull) ids.append(id);
    }
    return ids;
}

/// Null for an edge type that the format does not know.
KxGeCurve2d* readEdge(KxDbDwgFiler* filer, int32_t code) {
    if (code == KxDbHatch::kLineEdge) {
        // Each value is read in a statement of its own. As arguments of one constructor call they
        // could be read in any order, since C++ does not fix the order in which arguments are
        // evaluated.
        const auto start = filer->next<KxGePoint2d>();
        const auto end = filer->next<KxGePoint2d>();
        return new KxGeLineSeg2d(start, end);
    }
    if (code == KxDbHatch::kArcEdge) {
        const auto center = filer->next<KxGePoint2d>();
        const auto radius = filer->next<double>();
        const auto start = filer->next<double>();
        const auto end = filer->next<double>();
        const bool isCounterClockwise = filer->next<bool>();
        return new KxGeCircArc2d(center, radius, start, end, KxGeVector2d::kXAxis,
                                 !isCounterClockwise);
    }
    if (code == KxDbHatch::kEllipseEdge) {
        const auto center = filer->next<KxGePoint2d>();
        const auto axis = filer->next<KxGeVector2d>();
        const auto ratio = filer->next<double>();
        const auto start = filer->next<double>();
        const auto end = filer->next<double>();
        const bool isCounterClockwise = filer->next<bool>();
        return makeEllipse(center, axis, ratio, start, end, isCounterClockwise);
    }
    if (code != KxDbHatch::kSplineEdge) return nullptr;

    SplineData data;
    filer->read(data.degree, data.rational, data.periodic);
    const int32_t knotCount = filer->readCount<int32_t>(KxDbDwgFiler::kMinNumberBits);
    const int32_t pointCount = filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint2dBits);
    for (int32_t i = 0; i < knotCount && filer->isOk(); ++i)
        data.knots.append(filer->next<double>());
    for (int32_t i = 0; i < pointCount && filer->isOk(); ++i) {
        data.points.append(filer->next<KxGePoint2d>());
        if (data.rational) data.weights.append(filer->next<double>());
    }
    // A failed filer leaves the arrays short, so they are not even tested. Values that were read
    // well but do not fit also give null, and `dwgInEdges` then fails the whole read.
    if (!filer->isOk()) return nullptr;
    return data.fits() ? data.curve() : nullptr;
}

}  // namespace

Ozra::ErrorStatus KxDbImpHatch::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    // A read that stops part way has changed fields already.
    forgetShape();
    if (KxDbImpAnnotation::dwgInFields(filer) != Ozra::eOk) return filer->filerStatus();
    // Translating ids gives the hatch other source objects, so an associative update is marked as
    // due.
    if (filer->filerType() == KxDb::kFilerIdTranslate) assocUpdatePending = true;

    filer->read(elevation, normal);
    std::string name;
    // The name goes through a local, so a failed read leaves the old pattern name in place.
    if (filer->read(name) == Ozra::eOk) patternName = cutName(name.c_str());
    bool isAssociative = false;
    filer->read(solidFill, isAssociative);
    associative = isAssociative;

    const int32_t loopCount = filer->readCount<int32_t>(kMinLoopBits);
    // The slots are made first and then filled in order. `dwgInLoop` assigns a slot only after the
    // whole loop has been read, so the first failure ends the pass without a half-read loop in any
    // slot.
    setNumLoops(loopCount);
    for (KxDbHatchLoop& slot : loops) {
        const auto type = filer->next<int32_t>();
        if (dwgInLoop(filer, slot, type) != Ozra::eOk) break;
    }
    // A loop that could not be read is no loop.
    std::erase_if(loops, [](const KxDbHatchLoop& loop) { return loop.isEmpty(); });
    if (!filer->isOk()) return filer->filerStatus();

    hatchStyle = filer->next<int16_t>();
    patternType = filer->next<int16_t>();
    if (!solidFill && dwgInPattern(filer) != Ozra::eOk) return filer->filerStatus();
    // `hasDerivedLoop` looks at the loops read above, which is why the pixel size cannot be read
    // any earlier.
    if (hasDerivedLoop()) filer->read(pixelSize);

    const int32_t seedCount = filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint2dBits);
    seedPoints.setLogicalLength(0);
    for (int32_t i = 0; i < seedCount && filer->isOk(); ++i)
        seedPoints.append(filer->next<KxGePoint2d>());

    const KxDb::FilerType type = filer->filerType();
    if (type == KxDb::kFilerUndo || type == KxDb::kFilerAddress) {
        if (dwgInWatchedLists(filer) != Ozra::eOk) return filer->filerStatus();
    }
    // Reached only by a complete read; the early returns above leave the flag as it was.
    // `dxfInFields` and `storeDxfFields` end with the same two steps.
    m_linesPending = true;
    forgetShape();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpHatch::dwgInLoop(KxDbDwgFiler* filer, KxDbHatchLoop& slot, int32_t type) {
    // The polyline bit of the type tells which of the two layouts follows. Other bits may be set
    // beside it, so it is tested with a mask and not by equality.
    if (!(type & KxDbHatch::kLoopPolyline)) return dwgInEdges(filer, slot, type);

    bool hasBulges = false;
    bool closed = false;
    filer->read(hasBulges, closed);
    const int32_t count = filer->readCount<int32_t>(KxDbDwgFiler::kMinPoint2dBits);
    KxGePoint2dArray vertices;
    KxGeDoubleArray bulges;
    // The filer is asked on every pass, so a record that ends early stops the loop at once instead
    // of running through the rest of the filed count.
    for (int32_t i = 0; i < count && filer->isOk(); ++i) {
        vertices.append(filer->next<KxGePoint2d>());
        if (hasBulges) bulges.append(filer->next<double>());
    }
    // The record holds a closed loop without its repeated vertex, so 4 filed vertices become 5
    // here. The first bulge exists whenever `hasBulges` is set, because each vertex was read
    // together with its bulge.
    if (closed && !vertices.isEmpty()) {
        vertices.append(vertices.first());
        if (hasBulges) bulges.append(bulges.first());
    }
    const KxDbObjectIdArray ids = readSourceIds(filer);
    if (!filer->isOk()) return filer->filerStatus();
    slot = {type, std::make_unique<KxDbHatchPolyLoop>(vertices, bulges, ids)};
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::dwgInEdges(KxDbDwgFiler* filer, KxDbHatchLoop& slot, int32_t type) {
    const int32_t count = filer->readCount<int32_t>(kMinEdgeBits);
    auto loop = std::make_unique<KxDbHatchEdgeLoop>();
    for (int32_t i = 0; i < count && filer->isOk(); ++i) {
        const int32_t code = filer->next<uint8_t>();
        KxGeCurve2d* edge = readEdge(filer, code);
        // An edge cannot be skipped: without knowing its type there is no telling where the next
        // one starts. The edges read so far go away with `loop`, and the slot stays untouched.
        if (!edge) return filer->fail(Ozra::eDwgObjectImproperlyRead);
        loop->edges.append(code, std::unique_ptr<KxGeCurve2d>(edge));
    }
    loop->sourceIds = readSourceIds(filer);
    if (!filer->isOk()) return filer->filerStatus();
    slot = {type, std::move(loop)};
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::dwgInPattern(KxDbDwgFiler* filer) {
    bool isDouble = false;
    filer->read(patternAngle, patternScale, isDouble);
    patternDouble = isDouble;
    const int32_t lineCount = filer->readCount<uint16_t>(kMinPatternLineBits);
    // The lines gather in a local and replace the old ones only when all of them have been read.
    // The angle, scale and double flag above are written directly and may have changed even if
    // this read fails.
    std::vector<KxDbHatchPatternLine> read;
    for (int32_t i = 0; i < lineCount && filer->isOk(); ++i) {
        KxDbHatchPatternLine& line = read.emplace_back();
        filer->read(line.angle, line.basePoint.x, line.basePoint.y, line.offset.x, line.offset.y);
        const int32_t dashCount = filer->readCount<uint16_t>(KxDbDwgFiler::kMinNumberBits);
        for (int32_t k = 0; k < dashCount && filer->isOk(); ++k)
            line.dashes.append(filer->next<double>());
    }
    if (!filer->isOk()) return filer->filerStatus();
    patternLines = std::move(read);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::dwgInWatchedLists(KxDbDwgFiler* filer) {
    // The old reactor goes first, so a count of 0 leaves the hatch with none. That is how undo
    // returns to a state in which nothing was watched.
    m_boundaryReactor.reset();
    const int32_t listCount = filer->readCount<int32_t>(KxDbDwgFiler::kMinNumberBits);
    if (listCount < 1) return filer->filerStatus();

    auto reactor = std::make_unique<KxDbHatchBoundaryReactor>(objectId());
    for (int32_t i = 0; i < listCount && filer->isOk(); ++i) {
        auto ids = std::make_unique<KxDbObjectIdArray>();
        const int32_t count = filer->readCount<int32_t>(KxDbDwgFiler::kMinIdBits);
        for (int32_t k = 0; k < count && filer->isOk(); ++k)
            ids->append(filer->next<KxDbSoftPointerId>());
        // The reactor takes over each list. Null ids are kept here, unlike in the source ids of a
        // loop.
        reactor->watch(std::move(ids));
    }
    m_boundaryReactor = std::move(reactor);
    return filer->filerStatus();
}

// DXF -----------------------------------------------------------------------------------------

void KxDbImpHatch::dxfOutLoop(KxDbDxfFiler* filer, const KxDbHatchLoop& loop) const {
    filer->write(kLoopTypeGroup, loop.type());
    if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
        const bool hasBulges = !polyline->allBulgesZero();
        filer->writeBoolean(kHasBulgesGroup, hasBulges);
        filer->writeBoolean(kClosedGroup, polyline->isClosed());
        filer->writeInt32(kVertexCountGroup, polyline->vertices.length());
        for (int i = 0; i < polyline->vertices.length(); ++i) {
            // Vertices and bulges need the full places: the reader refuses a polyline with two
            // equal neighbours, and rounding could make two close vertices equal.
            filer->writePoint2d(kPointGroup, polyline->vertices[i], kExactPlaces);
            if (hasBulges) filer->writeDouble(kBulgeGroup, polyline->bulgeAt(i), kExactPlaces);
        }
    } else {
        const KxDbHatchEdgeLoop* edges = loop.edges();
        const int count = edges ? edges->numEdges() : 0;
        // An empty slot has no edge loop and files as one with 0 edges.
        filer->writeInt32(kEdgeCountGroup, count);
        for (int i = 0; i < count; ++i) {
            const int32_t code = edges->edgeTypeAt(i);
            filer->writeUInt8(kEdgeTypeGroup, uint8_t(code));
            const KxGeCurve2d* edge = edges->edgeAt(i);
            if (code == KxDbHatch::kLineEdge) {
                const auto* line = static_cast<const KxGeLineSeg2d*>(edge);
                // The same point group serves for vertices, line starts, centers, control points
                // and seeds. Only the counts and the order tell them apart, so no group may be
                // left out or moved.
                filer->write(kPointGroup, line->startPoint());
                filer->write(kSecondPointGroup, line->endPoint());
            } else if (code == KxDbHatch::kArcEdge) {
                const auto* arc = static_cast<const KxGeCircArc2d*>(edge);
                filer->write(kPointGroup, arc->center());
                filer->writeDouble(kRadiusGroup, arc->radius());
                filer->writeDouble(kStartAngleGroup, arc->startAng());
                filer->writeDouble(kEndAngleGroup, arc->endAng());
                filer->writeBoolean(kCounterClockwiseGroup, !arc->isClockWise());
            } else if (code == KxDbHatch::kEllipseEdge) {
                const auto* arc = static_cast<const KxGeEllipArc2d*>(edge);
                const double ratio = arc->minorRadius() / arc->majorRadius();
                filer->write(kPointGroup, arc->center());
                filer->write(kSecondPointGroup, arc->majorAxis() * arc->majorRadius());
                filer->writeDouble(kRatioGroup, ratio);
                // DXF keeps angles where the arc holds ellipse parameters, so both ends are
                // converted with the ratio; `DxfEdge::curve` converts them back.
                filer->writeDouble(kStartAngleGroup,
                                   kxdbHatchEllipseAngleFromParam(arc->startAng(), ratio));
                filer->writeDouble(kEndAngleGroup,
                                   kxdbHatchEllipseAngleFromParam(arc->endAng(), ratio));
                filer->writeBoolean(kCounterClockwiseGroup, !arc->isClockWise());
            } else if (code == KxDbHatch::kSplineEdge) {
                SplineData data;
                splineDataOf(*static_cast<const KxGeNurbCurve2d*>(edge), data);
                filer->writeInt32(kDegreeGroup, data.degree);
                filer->writeBoolean(kRationalGroup, data.rational);
                filer->writeBoolean(kPeriodicGroup, data.periodic);
                filer->writeInt32(kKnotCountGroup, data.knots.length());
                filer->writeInt32(kControlPointCountGroup, data.points.length());
                for (const double knot : data.knots) filer->writeDouble(kKnotGroup, knot);
                for (int k = 0; k < data.points.length(); ++k) {
                    filer->write(kPointGroup, data.points[k]);
                    if (data.rational) filer->writeDouble(kWeightGroup, data.weights[k]);
                }
            }
        }
    }
    const KxDbObjectIdArray& ids = loop.sourceIds();
    filer->writeInt32(kIdCountGroup, ids.length());
    for (const KxDbObjectId id : ids) filer->writeObjectId(kBoundaryGroup, id);
}

void KxDbImpHatch::dxfOutPattern(KxDbDxfFiler* filer) const {
    filer->writeDouble(kPatternAngleGroup, patternAngle);
    filer->writeDouble(kScaleGroup, patternScale);
    filer->writeBoolean(kDoubleGroup, patternDouble != 0);
    filer->writeUInt16(kPatternLineCountGroup, uint16_t(patternLines.size()));
    for (const KxDbHatchPatternLine& line : patternLines) {
        filer->writeDouble(kLineAngleGroup, line.angle);
        filer->writeDouble(kBaseXGroup, line.basePoint.x);
        filer->writeDouble(kBaseYGroup, line.basePoint.y);
        // An offset of 0, 0 makes the reader refuse the pattern as degenerate, so a very small
        // offset must not be rounded down to it.
        filer->writeDouble(kOffsetXGroup, line.offset.x, kExactPlaces);
        filer->writeDouble(kOffsetYGroup, line.offset.y, kExactPlaces);
        filer->writeUInt16(kDashCountGroup, uint16_t(line.dashes.length()));
        for (const double dash : line.dashes) filer->writeDouble(kDashGroup, dash);
    }
}

Ozra::ErrorStatus KxDbImpHatch::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpAnnotation::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->write(KxDb::kDxfSubclass, kClassName);
    // The elevation travels as the z of a point whose x and y are 0, and `dxfInFields` takes only
    // z back.
    filer->write(kElevationGroup, KxGePoint3d(0, 0, elevation));
    filer->write(kNormalGroup, normal);
    filer->write(kNameGroup, patternName);
    filer->writeBoolean(kSolidGroup, solidFill);
    filer->writeBoolean(kAssociativeGroup, associative != 0);
    filer->writeInt32(kLoopCountGroup, numLoops());
    for (const KxDbHatchLoop& loop : loops) dxfOutLoop(filer, loop);
    filer->writeUInt16(kStyleGroup, uint16_t(hatchStyle));
    filer->writeUInt16(kPatternTypeGroup, uint16_t(patternType));
    if (!solidFill) dxfOutPattern(filer);
    if (hasDerivedLoop()) filer->writeDouble(kPixelSizeGroup, pixelSize);
    filer->writeInt32(kSeedCountGroup, seedPoints.length());
    for (const KxGePoint2d& seed : seedPoints) filer->write(kPointGroup, seed);
    return filer->filerStatus();
}

/// Reads the groups of a hatch one by one, each in its place.
struct KxDbImpHatch::DxfReader {
    KxDbDxfFiler* filer;
    // Holds the group read last. The next `expect` overwrites it, so its value has to be taken out
    // before reading on.
    resbuf group;

    /// The next group, which must have the code; else the filer fails.
    bool expect(int code) {
        if (filer->readResBuf(&group) == Ozra::eOk && group.code == code) return true;
        // A group with another code is pushed back and reported. Nothing is added when the filer
        // has already failed and brought no group, so that its own error stands.
        if (filer->isOk() || group.code != KxDb::kDxfNoItem) {
            filer->pushBackItem();
            filer->setError(Ozra::eInvalidDxfCode, kxdbString(kUnexpectedGroupMessage), code);
        }
        return false;
    }
    // An empty result from this and the readers below means that the filer has an error set, so
    // callers just return its status. A negative count is refused here, which lets the loops over
    // counts go without a check.
    std::optional<int32_t> count(int code) {
        if (!expect(code)) return {};
        const int32_t value = group.value.int32;
        if (value < 0) {
            filer->setError(Ozra::eInvalidDxfCode, kxdbString(kUnexpectedGroupMessage), code);
            return {};
        }
        return value;
    }
    // The value stays signed. Callers that need an unsigned count or a byte narrow it themselves.
    std::optional<int32_t> int16(int code) {
        if (!expect(code)) return {};
        return group.value.int16;
    }
    std::optional<bool> flag(int code) {
        if (!expect(code)) return {};
        return group.value.int16 != 0;
    }
    std::optional<double> real(int code) {
        if (!expect(code)) return {};
        return group.value.real;
    }
    std::optional<KxGePoint2d> point(int code) {
        if (!expect(code)) return {};
        return group.point2d();
    }
    Ozra::ErrorStatus degenerate() {
        return filer->setError(Ozra::eDegenerateGeometry, "%s", kxdbString(kDegenerateMessage));
    }
    Ozra::ErrorStatus status() const { return filer->filerStatus(); }

    std::unique_ptr<KxDbHatchPolyLoop> polyline(bool& isDegenerate);
    KxGeCurve2d* edge(int32_t code);
    std::unique_ptr<KxDbHatchEdgeLoop> edges();
    std::optional<KxDbObjectIdArray> sourceIds(KxDbObjectId hatchId);
    bool patternLines(std::vector<KxDbHatchPatternLine>& lines, bool& isDegenerate);
};

std::unique_ptr<KxDbHatchPolyLoop> KxDbImpHatch::DxfReader::polyline(bool& isDegenerate) {
    const auto hasBulges = flag(kHasBulgesGroup);
    // Each read depends on the one before it, so after the first failure no further group is taken
    // from the filer and its first error is the one reported. The other chains of this kind work
    // the same way.
    const auto closed = hasBulges ? flag(kClosedGroup) : std::nullopt;
    const auto count = closed ? this->count(kVertexCountGroup) : std::nullopt;
    if (!count) return nullptr;

    KxGePoint2dArray vertices;
    KxGeDoubleArray bulges;
    for (int32_t i = 0; i < *count; ++i) {
        const auto vertex = point(kPointGroup);
        if (!vertex) return nullptr;
        vertices.append(*vertex);
        if (*hasBulges) {
            const auto bulge = real(kBulgeGroup);
            if (!bulge) return nullptr;
            bulges.append(*bulge);
        }
    }
    return dxfPolyLoop(std::move(vertices), std::move(bulges), *closed, isDegenerate);
}

KxGeCurve2d* KxDbImpHatch::DxfReader::edge(int32_t code) {
    DxfEdge filed;
    filed.type = code;
    if (code == KxDbHatch::kLineEdge) {
        const auto start = point(kPointGroup);
        const auto end = start ? point(kSecondPointGroup) : std::nullopt;
        if (!end) return nullptr;
        filed.first = *start;
        filed.second = *end;
        return filed.curve();
    }
    if (code == KxDbHatch::kArcEdge || code == KxDbHatch::kEllipseEdge) {
        const bool isEllipse = code == KxDbHatch::kEllipseEdge;
        const auto center = point(kPointGroup);
        // An arc has no axis group. Its center stands in here only to keep the chain going, and it
        // is not stored as an axis.
        const auto axis = center && isEllipse ? point(kSecondPointGroup) : center;
        const auto size = axis ? real(isEllipse ? kRatioGroup : kRadiusGroup) : std::nullopt;
        const auto start = size ? real(kStartAngleGroup) : std::nullopt;
        const auto end = start ? real(kEndAngleGroup) : std::nullopt;
        const auto ccw = end ? flag(kCounterClockwiseGroup) : std::nullopt;
        if (!ccw) return nullptr;
        filed.first = *center;
        if (isEllipse) filed.second = *axis;
        filed.size = *size;
        filed.startAngle = *start;
        filed.endAngle = *end;
        filed.isCounterClockwise = *ccw;
        return filed.curve();
    }
    if (code != KxDbHatch::kSplineEdge) {
        // The type group has been consumed already, so it is not pushed back; the error names its
        // code.
        filer->setError(Ozra::eInvalidDxfCode, kxdbString(kUnexpectedGroupMessage), kEdgeTypeGroup);
        return nullptr;
    }

    SplineData& data = filed.spline;
    const auto degree = count(kDegreeGroup);
    const auto rational = degree ? flag(kRationalGroup) : std::nullopt;
    const auto periodic = rational ? flag(kPeriodicGroup) : std::nullopt;
    const auto knotCount = periodic ? count(kKnotCountGroup) : std::nullopt;
    const auto pointCount = knotCount ? count(kControlPointCountGroup) : std::nullopt;
    if (!pointCount) return nullptr;
    data.degree = *degree;
    data.rational = *rational;
    data.periodic = *periodic;
    for (int32_t i = 0; i < *knotCount; ++i) {
        const auto knot = real(kKnotGroup);
        if (!knot) return nullptr;
        data.knots.append(*knot);
    }
    for (int32_t i = 0; i < *pointCount; ++i) {
        const auto controlPoint = point(kPointGroup);
        if (!controlPoint) return nullptr;
        data.points.append(*controlPoint);
        if (!data.rational) continue;
        const auto weight = real(kWeightGroup);
        if (!weight) return nullptr;
        data.weights.append(*weight);
    }
    // Null can only mean a spline that does not fit, as the other types have returned by now. The
    // groups themselves were well formed, so it is reported as degenerate geometry and not as a
    // wrong code.
    if (KxGeCurve2d* curve = filed.curve()) return curve;
    degenerate();
    return nullptr;
}

std::unique_ptr<KxDbHatchEdgeLoop> KxDbImpHatch::DxfReader::edges() {
    const auto count = this->count(kEdgeCountGroup);
    if (!count) return nullptr;
    auto loop = std::make_unique<KxDbHatchEdgeLoop>();
    for (int32_t i = 0; i < *count; ++i) {
        const auto code = int16(kEdgeTypeGroup);
        if (!code) return nullptr;
        // The type is filed as one byte but read as a signed 16-bit value. The mask brings it back
        // into 0 to 255, so that -1 becomes 255 and is refused as an unknown type.
        const int32_t type = *code & 0xFF;
        KxGeCurve2d* curve = edge(type);
        // `edge` has set the filer's error in every case where it returns null, so nothing needs
        // reporting here.
        if (!curve) return nullptr;
        loop->edges.append(type, std::unique_ptr<KxGeCurve2d>(curve));
    }
    return loop;
}

std::optional<KxDbObjectIdArray> KxDbImpHatch::DxfReader::sourceIds(KxDbObjectId hatchId) {
    const auto count = this->count(kIdCountGroup);
    if (!count) return {};
    KxDbObjectIdArray ids;
    for (int32_t i = 0; i < *count; ++i) {
        if (!expect(kBoundaryGroup)) return {};
        const KxDbObjectId id = group.objectId();
        if (id.isNull()) continue;
        ids.append(id);
        // Boundaries are told about the hatch only when reading from a file and when the caller
        // passed a hatch id. In other cases the ids are collected and no object is opened.
        if (filer->filerType() != KxDb::kFilerFile || hatchId.isNull()) continue;
        KxDbObject* boundary = nullptr;
        // A boundary that cannot be opened is passed over, and its id stays in the list. One that
        // was opened for write has to be closed again, or it would stay open.
        if (kxdbOpenKxDbObjectIgnoreLock(boundary, id, KxDb::kForWrite) == Ozra::eOk) {
            boundary->addPersistentReactor(hatchId);
            boundary->close();
        }
    }
    return ids;
}

bool KxDbImpHatch::DxfReader::patternLines(std::vector<KxDbHatchPatternLine>& lines,
                                           bool& isDegenerate) {
    const auto count = int16(kPatternLineCountGroup);
    if (!count) return false;
    // The count was written unsigned but arrives in a signed 16-bit value: 40000 lines read as
    // -25536, and the cast makes that 40000 again. The dash count below is treated alike.
    for (int32_t i = 0; i < uint16_t(*count); ++i) {
        KxDbHatchPatternLine& line = lines.emplace_back();
        const auto angle = real(kLineAngleGroup);
        const auto baseX = angle ? real(kBaseXGroup) : std::nullopt;
        const auto baseY = baseX ? real(kBaseYGroup) : std::nullopt;
        const auto offsetX = baseY ? real(kOffsetXGroup) : std::nullopt;
        const auto offsetY = offsetX ? real(kOffsetYGroup) : std::nullopt;
        const auto dashCount = offsetY ? int16(kDashCountGroup) : std::nullopt;
        if (!dashCount) return false;
        line.angle = *angle;
        line.basePoint.set(*baseX, *baseY);
        line.offset.set(*offsetX, *offsetY);
        // Lines with no offset between them would all fall on one another. The flag is raised but
        // reading goes on, and the caller refuses the pattern once all its groups are consumed.
        if (line.offset.x == 0 && line.offset.y == 0) isDegenerate = true;
        for (int32_t k = 0; k < uint16_t(*dashCount); ++k) {
            const auto dash = real(kDashGroup);
            if (!dash) return false;
            line.dashes.append(*dash);
        }
    }
    return true;
}

Ozra::ErrorStatus KxDbImpHatch::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    // A read that stops part way has changed fields already.
    forgetShape();
    if (KxDbImpAnnotation::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kClassName))
        return filer->filerStatus();

    // Taken before the name is overwritten, for the comparison at the end.
    const std::string oldName = patternName;
    DxfReader in{filer, {}};
    const auto origin =
        in.expect(kElevationGroup) ? std::optional(in.group.point3d()) : std::nullopt;
    if (!origin) return in.status();
    elevation = origin->z;
    if (!in.expect(kNormalGroup)) return in.status();
    normal = in.group.vector3d();
    if (!in.expect(kNameGroup)) return in.status();
    patternName = cutName(in.group.text());
    const auto solid = in.flag(kSolidGroup);
    const auto isAssociative = solid ? in.flag(kAssociativeGroup) : std::nullopt;
    const auto loopCount = isAssociative ? in.count(kLoopCountGroup) : std::nullopt;
    if (!loopCount) return in.status();
    solidFill = *solid;
    associative = *isAssociative;

    // The old loops are dropped only now that the leading groups and the loop count have been
    // read. A failure further down leaves the loops that were complete by then.
    loops.clear();
    // The boundaries of a hatch that is read into the current drawing hear of its changes.
    const KxDbObjectId hatchId =
        stub() && kxdbIsCurrentDrawing(database()) ? objectId() : KxDbObjectId();
    bool isDegenerate = false;
    for (int32_t i = 0; i < *loopCount; ++i) {
        const auto type = in.count(kLoopTypeGroup);
        if (!type) return in.status();
        KxDbHatchLoop loop;
        if (*type & KxDbHatch::kLoopPolyline) {
            auto polyline = in.polyline(isDegenerate);
            if (!polyline) return in.status();
            // Checked before the source ids are read, so that no boundary gets a reactor on
            // account of a loop that is refused.
            if (isDegenerate) return in.degenerate();
            const auto ids = in.sourceIds(hatchId);
            if (!ids) return in.status();
            polyline->sourceIds = *ids;
            loop = {*type, std::move(polyline)};
        } else {
            auto edges = in.edges();
            if (!edges) return in.status();
            const auto ids = in.sourceIds(hatchId);
            if (!ids) return in.status();
            edges->sourceIds = *ids;
            loop = {*type, std::move(edges)};
        }
        loops.push_back(std::move(loop));
    }

    const auto style = in.int16(kStyleGroup);
    const auto type = style ? in.int16(kPatternTypeGroup) : std::nullopt;
    if (!type) return in.status();
    hatchStyle = *style;
    patternType = *type;
    if (!solidFill) {
        const auto angle = in.real(kPatternAngleGroup);
        const auto scale = angle ? in.real(kScaleGroup) : std::nullopt;
        const auto isDouble = scale ? in.flag(kDoubleGroup) : std::nullopt;
        if (!isDouble) return in.status();
        patternAngle = *angle;
        patternScale = *scale;
        patternDouble = *isDouble;
        // As in the DWG reader, the old lines stay until the new ones are complete and none of
        // them is degenerate.
        std::vector<KxDbHatchPatternLine> lines;
        if (!in.patternLines(lines, isDegenerate)) return in.status();
        if (isDegenerate) return in.degenerate();
        patternLines = std::move(lines);
    }
    if (hasDerivedLoop()) {
        const auto size = in.real(kPixelSizeGroup);
        if (!size) return in.status();
        pixelSize = *size;
    }
    const auto seedCount = in.count(kSeedCountGroup);
    if (!seedCount) return in.status();
    seedPoints.setLogicalLength(0);
    for (int32_t i = 0; i < *seedCount; ++i) {
        const auto seed = in.point(kPointGroup);
        if (!seed) return in.status();
        seedPoints.append(*seed);
    }

    // A list of groups may name another pattern while still carrying the lines of the old one, so
    // a changed name sets the pattern anew. Both names are compared after cutting: "ansi31" read
    // over a stored "ANSI31" is no change.
    if (filer->filerType() == KxDb::kFilerResBuf && patternName != oldName)
        setPattern(patternName.c_str());
    m_linesPending = true;
    forgetShape();
    return filer->filerStatus();
}

// Stores fields that were already gathered, without a filer: it makes no checks on them and adds
// no reactors to boundaries. The loops and pattern lines are moved out, so `fields` should not be
// used afterwards.
void KxDbImpHatch::storeDxfFields(DxfFields&& fields) {
    assertWriteEnabled();
    elevation = fields.elevation;
    normal = fields.normal;
    patternName = cutNameOfRead(fields.patternName);
    solidFill = fields.solidFill;
    associative = fields.associative;
    loops = std::move(fields.loops);
    hatchStyle = fields.hatchStyle;
    patternType = fields.patternType;
    // For a solid hatch the pattern values in `fields` are ignored and the hatch keeps the ones it
    // had, just as in the two filer readers.
    if (!solidFill) {
        patternAngle = fields.patternAngle;
        patternScale = fields.patternScale;
        patternDouble = fields.patternDouble;
        patternLines = std::move(fields.patternLines);
    }
    // Has to follow the assignment of `loops`, since the answer comes from the new loops and not
    // the old ones.
    if (hasDerivedLoop()) pixelSize = fields.pixelSize;
    seedPoints = fields.seedPoints;
    m_linesPending = true;
    forgetShape();
}
