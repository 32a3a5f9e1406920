// The visible pieces of a multiline: fill, miters, caps and the stretches of its elements.

#include "database/core/angles.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/table_index.h"
#include "database/entities/entity_drawing.h"
#include "database/entities/mline/mline_impl.h"
#include "database/include/arc.h"
#include "database/include/curve.h"
#include "database/include/line.h"
#include "database/include/subent_path.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"

namespace {

namespace Marker = KxDbMlineMarker;
using Vertex = KxDbMlineVertex;
using Points = std::vector<KxGePoint3d>;

// Ties a pick to its piece: getSubentPathsAtGsMarker puts this type in the path, and subentPtr
// hands the piece out for no other type.
constexpr auto kPieceSubentType = static_cast<KxDb::SubentType>(4);
// With four elements the first inner pair is 1 and 2. With three, element 1 is its own opposite
// and there is no inner arc to fill.
constexpr int kMinElementsForInnerArcs = 4;

/// The piece that was picked last, until subentPtr hands it out.
std::unique_ptr<KxDbEntity> pickedPiece;

/// One end of an open multiline, and the caps that it shows.
struct End {
    bool isStart;
    const Vertex& vertex;
    int squareMarker;
    int arcMarker;
    bool hasSquareCap;
    bool hasRoundCap;
    bool hasInnerArcs;
};

// Walks the parts of one multiline in a fixed order and sends them either to a drawing context or
// to a sink, which wins being decided by whether m_draw is set. Marker, colour and linetype are
// state of the target, so each part sets what it needs before its geometry. It keeps references to
// the multiline, which must outlive it and stay unchanged meanwhile.
class Generator {
public:
    Generator(const KxDbImpMline& mline, KxGiWorldDraw* draw, KxDbMlinePieceSink* sink)
        : m_mline(mline),
          m_style(mline.style),
          m_draw(draw),
          m_sink(sink),
          m_count(mline.elementCount()),
          m_database(kxdbDrawnDatabase(draw ? draw->context() : nullptr, mline)),
          m_ownDrawing(mline.database() ? mline.database() : m_database) {}

    void generate() {
        // Crossings and fill pair elements of the style, so they need a style with at least as
        // many elements as the vertices hold. Otherwise the elements alone are drawn, with the
        // default look for those that the style lacks.
        const bool isStyled = m_count > 0 && m_style.numElements() >= m_count;
        // Called for an unfilled multiline too, because it also sets the fill type for what
        // follows.
        if (m_draw) drawFill(isStyled && m_style.filled() && m_draw->context()->stateValue() == 0);
        // A filter for a whole element or the path yields that one line and nothing else.
        if (!m_draw && extractWholeLine()) return;
        if (isStyled) drawMitersAndCaps();
        for (int element = 0; element < m_count; ++element) drawElement(element);
    }

private:
    std::vector<End> shownEnds() const;
    void drawFill(bool isFilled);
    void fillSegment(int segment);
    bool extractWholeLine();
    void drawMitersAndCaps();
    bool beginCrossing(int marker, const Vertex& vertex, int outer);
    void drawCrossing(int marker, const Vertex& vertex);
    void drawCrossing(int marker, const End& end, int outer, bool isFill);
    bool isTwoToned(int outer) const;
    void drawElement(int element);

    // Counts from the other side: of four elements 0 pairs with 3 and 1 with 2. The middle one of
    // an odd count is its own opposite.
    int opposite(int element) const { return m_count - 1 - element; }
    void setMarker(int marker);
    void setColorOf(int element);
    void polyline(const Points& points);
    void arc(const KxGePoint3d& center, const KxGeVector3d& start, double sweep, bool isFill);

    const KxDbImpMline& m_mline;
    const KxDbMlineStyleRef& m_style;
    KxGiWorldDraw* m_draw;
    KxDbMlinePieceSink* m_sink;
    int m_count;
    KxDbDatabase* m_database;
    /// The multiline's drawing; for one in none, the drawing that it is drawn for.
    const KxDbDatabase* m_ownDrawing;
};

void Generator::setMarker(int marker) {
    if (m_draw) {
        m_draw->subEntityTraits().setMarker(marker);
    } else {
        m_sink->marker = marker;
    }
}

void Generator::setColorOf(int element) {
    const uint16_t color = m_style.getElementAt(element, m_ownDrawing).colorIndex;
    if (m_draw) {
        m_draw->subEntityTraits().setColor(static_cast<int16_t>(color));
    } else {
        m_sink->colorIndex = color;
    }
}

void Generator::polyline(const Points& points) {
    if (m_draw) {
        m_draw->geometry().polyline(points.size(), points.data());
    } else {
        m_sink->addLines(points);
    }
}

// The start vector runs from the centre to the first point of the arc, so it gives both the radius
// and the start angle. The sweep turns about the multiline's normal.
void Generator::arc(const KxGePoint3d& center, const KxGeVector3d& start, double sweep,
                    bool isFill) {
    if (m_draw) {
        m_draw->geometry().arc(center, start.length(), m_mline.normal, start, sweep,
                               isFill ? kArcSector : kArcOpen);
    } else {
        // The sink wants an angle instead of a vector. It is measured on the multiline's own
        // plane, to go with the normal that is passed along.
        m_sink->addArc(center, start.length(), m_mline.normal, start.angleOnPlane(m_mline.plane()),
                       sweep);
    }
}

// The ends hold references to the multiline's vertices. A closed multiline has no ends, and the
// flags that suppress caps remove an end as a whole, with its square cap, round cap and inner
// arcs.
std::vector<End> Generator::shownEnds() const {
    std::vector<End> ends;
    if (m_mline.closedMline()) return ends;
    if (!m_mline.has(KxDbImpMline::kNoStartCaps)) {
        ends.push_back({true, m_mline.vertices.front(), Marker::kFirstMiter, Marker::kStartArc,
                        m_style.startSquareCap(), m_style.startRoundCap(),
                        m_style.startInnerArcs()});
    }
    if (!m_mline.has(KxDbImpMline::kNoEndCaps)) {
        // The last vertex continues the numbering of the miters: with five vertices its square cap
        // has marker 33 + 4 = 37.
        ends.push_back({false, m_mline.vertices.back(),
                        Marker::kFirstMiter + m_mline.numVertices() - 1, Marker::kEndArc,
                        m_style.endSquareCap(), m_style.endRoundCap(), m_style.endInnerArcs()});
    }
    return ends;
}

void Generator::drawFill(bool isFilled) {
    KxGiSubEntityTraits& traits = m_draw->subEntityTraits();
    // Set before the early return, so that an unfilled multiline does not keep a solid fill type
    // left in the traits.
    traits.setFillType(isFilled ? kFillSolid : kFillOutline);
    if (!isFilled) return;

    kxdbSetContinuous(traits, m_database);
    traits.setColor(m_style.fillColor());
    traits.setMarker(Marker::kFill);
    for (const End& end : shownEnds()) {
        // A round cap spans the outermost elements, so its half disc covers the inner arcs as
        // well. Without one, the half disc of the first inner pair is filled.
        if (end.hasRoundCap) {
            drawCrossing(Marker::kFill, end, 0, true);
        } else if (end.hasInnerArcs && m_count >= kMinElementsForInnerArcs) {
            drawCrossing(Marker::kFill, end, 1, true);
        }
    }
    for (int segment = 0; segment < m_mline.segmentCount(); ++segment) fillSegment(segment);
}

void Generator::fillSegment(int segment) {
    const Vertex& from = m_mline.vertices[segment];
    const Vertex& to = *m_mline.vertexAround(segment + 1);
    const bool isOpen = !m_mline.closedMline();
    // On the first segment the fill begins at point 1 of an element, where its first stretch
    // starts, rather than at the miter point.
    const int nearIndex = segment == 0 ? 1 : 0;

    // At the end of the multiline the fill stops where the element does.
    const auto farPoint = [&](int element) {
        if (!isOpen || segment + 1 < m_mline.segmentCount()) return to.miterPoint(element);
        // An odd parameter count means that the element is in a gap when the segment ends. If the
        // last vertex then has no more than the miter parameter, the element stops for good at the
        // last point measured from the previous vertex.
        const bool endsEarly =
            to.parameterCount(element) == 1 && from.parameterCount(element) % 2 == 1;
        const Vertex& last = endsEarly ? from : to;
        return last.elementPoint(element, last.parameterCount(element) - 1);
    };

    // The outline runs out along element 0, across the far end and back, so that it does not cross
    // itself. For three elements the order is near 0, far 0, far 1, far 2, near 2, near 1.
    Points outline{from.elementPoint(0, isOpen ? nearIndex : 0)};
    for (int element = 0; element < m_count; ++element) outline.push_back(farPoint(element));
    for (int element = m_count - 1; element > 0; --element)
        outline.push_back(from.elementPoint(element, nearIndex));
    m_draw->geometry().polygon(outline.size(), outline.data());
}

// Joins miter points alone, so gaps do not show. Filter 17 asks for element 0 and filter 20 for
// element 3, while kWholePath asks for the reference line.
bool Generator::extractWholeLine() {
    const int filter = m_sink->filter;
    const bool isElement =
        filter >= Marker::kFirstWholeElement && filter <= Marker::kLastWholeElement;
    if (!isElement && filter != Marker::kWholePath) return false;

    const int element =
        isElement ? filter - Marker::kFirstWholeElement : KxDbImpMline::kReferenceLine;
    Points points;
    // The bound is inclusive, since n segments need n + 1 points.
    for (int index = 0; index <= m_mline.segmentCount(); ++index)
        points.push_back(m_mline.vertexAround(index)->miterPoint(element));
    // The marker must equal the filter, or the sink would reject the lines.
    setMarker(filter);
    polyline(points);
    return true;
}

void Generator::drawMitersAndCaps() {
    if (m_style.showMiters()) {
        // The end vertices of an open multiline belong to the caps. With four vertices and three
        // segments, miters are drawn at vertices 1 and 2, with markers 34 and 35.
        for (int index = m_mline.closedMline() ? 0 : 1; index < m_mline.segmentCount(); ++index) {
            drawCrossing(Marker::kFirstMiter + index, m_mline.vertices[index]);
        }
    }

    const std::vector<End> ends = shownEnds();
    for (const End& end : ends) {
        if (end.hasSquareCap) drawCrossing(end.squareMarker, end.vertex);
        if (end.hasRoundCap) drawCrossing(end.arcMarker, end, 0, false);
    }
    // Pairs run inwards until the two sides meet. Six elements give the pairs 1 with 4 and 2 with
    // 3, with markers -2 and -3 at the start and -33 and -34 at the end; five elements give 1 with
    // 3.
    for (int pair = 1; pair < opposite(pair); ++pair) {
        for (const End& end : ends) {
            if (end.hasInnerArcs) drawCrossing(end.arcMarker - pair, end, pair, false);
        }
    }
}

/// False when nothing is to be drawn between the element and its opposite.
bool Generator::beginCrossing(int marker, const Vertex& vertex, int outer) {
    if (!m_draw) {
        // Crossings must be refused here, because under this filter the sink accepts lines without
        // looking at their marker.
        if (m_sink->filter == Marker::kElementsOnly) return false;
        m_sink->linetype =
            m_database ? getIdFromIndex(0, KxDb::kLinetypeIndex, m_database) : KxDbObjectId();
    }
    setMarker(marker);
    // Coincident ends would give a line without length or an arc without radius.
    return !(vertex.miterPoint(outer) == vertex.miterPoint(opposite(outer)));
}

// A difference in linetype alone also splits a crossing, though both halves then have the same
// colour.
bool Generator::isTwoToned(int outer) const {
    const KxDbMlineStyleElement first = m_style.getElementAt(outer, m_ownDrawing);
    const KxDbMlineStyleElement second = m_style.getElementAt(opposite(outer), m_ownDrawing);
    return first.colorIndex != second.colorIndex || first.linetype != second.linetype;
}

/// A miter line or a square cap.
void Generator::drawCrossing(int marker, const Vertex& vertex) {
    if (!beginCrossing(marker, vertex, 0)) return;
    KxGePoint3d from = vertex.miterPoint(0);
    const KxGePoint3d to = vertex.miterPoint(opposite(0));

    setColorOf(0);
    if (isTwoToned(0)) {
        const KxGePoint3d middle = from + (to - from) / 2;
        polyline({from, middle});
        setColorOf(opposite(0));
        // Moving the start lets the last call draw either the second half or, for a single colour,
        // the whole line.
        from = middle;
    }
    polyline({from, to});
}

/// A round cap or an inner arc. Each part has the colour of the element that it touches.
void Generator::drawCrossing(int marker, const End& end, int outer, bool isFill) {
    if (!beginCrossing(marker, end.vertex, outer)) return;
    // A negative scale puts the elements on the other side of the path, which swaps the element
    // from which the arc has to start.
    const bool isMirrored = m_style.scale < 0;
    // The arc makes a half turn counterclockwise about the normal, so its first point decides
    // which way it bulges. About the origin, a turn from (0, 2) passes (-2, 0), behind a start
    // that heads along +x; a turn from (0, -2) passes (2, 0), ahead of an end.
    const int from = end.isStart != isMirrored ? outer : opposite(outer);
    // Half the chord between the two elements is the radius vector, and stepping back by it from
    // the first point gives the centre.
    KxGeVector3d start = (end.vertex.miterPoint(from) - end.vertex.miterPoint(opposite(from))) / 2;
    const KxGePoint3d center = end.vertex.miterPoint(from) - start;

    double sweep = KxGe::kPi;
    // A fill keeps the colour that drawFill has set and is drawn in one part.
    if (!isFill) setColorOf(from);
    if (!isFill && isTwoToned(outer)) {
        const KxGePlane plane = m_mline.plane();
        // The colours meet at the tip of the cap, straight along the multiline, and not halfway
        // round the arc. If the start vector lies at 60 degrees and the tip at 180, the parts
        // sweep 120 and 60 degrees.
        const double tip = end.vertex.directionAngle(plane) + (end.isStart ? KxGe::kPi : 0);
        const double firstSweep = kxdbNormalizeAngle(tip - start.angleOnPlane(plane));
        arc(center, start, firstSweep, false);
        // The second part has to begin where the first one ended.
        start.rotateBy(firstSweep, m_mline.normal);
        sweep = kxdbNormalizeAngle(KxGe::kPi - firstSweep);
        setColorOf(opposite(from));
    }
    arc(center, start, sweep, isFill);
}

void Generator::drawElement(int element) {
    KxDbObjectId linetype = m_style.getElementAt(element, m_ownDrawing).linetype;
    // An element whose style names no linetype is drawn continuous, provided there is a database
    // to take that linetype from.
    if (!linetype && m_database)
        linetype = m_database->imp()->header().standardRecords().continuousLinetype;
    setMarker(Marker::kFirstElement + element);
    setColorOf(element);
    if (!m_draw) m_sink->linetype = linetype;
    if (m_draw && linetype) m_draw->subEntityTraits().setLineType(linetype);

    Points pending;
    // Takes the gathered points and leaves the list empty for the next stretch. A lone point makes
    // no line and is not drawn.
    const auto finishStretch = [&] {
        if (pending.size() >= 2) polyline(std::exchange(pending, {}));
    };
    for (const Vertex& vertex : m_mline.vertices) {
        const int count = vertex.parameterCount(element);
        // Point 0 of a vertex is the miter point, where a stretch from the previous vertex
        // arrives. With nothing pending there is no such stretch, so the walk starts at point 1.
        // From there odd points begin a stretch and even ones end it: parameters 0 to 4 give a
        // line from 1 to 2, a gap, and a line from 3 to 4.
        for (int index = pending.empty() ? 1 : 0; index <= count; ++index) {
            // A first parameter of zero means that the element goes on from the miter point
            // itself. Skipping it keeps one polyline across the vertex, so that a linetype pattern
            // is not cut there and no point is doubled.
            const bool runsThrough = index == 1 && count > 1 && !pending.empty() &&
                                     kxdbMlineIsZero(vertex.parameterAt(element, 1));
            if (runsThrough) continue;
            // This runs for index == count too, so an odd count closes the stretch and leaves a
            // gap that lasts beyond the next vertex.
            if (index % 2 == 1) finishStretch();
            if (index < count) pending.push_back(vertex.elementPoint(element, index));
        }
    }
    // Leads the last stretch back to the first vertex. If the element is in a gap there, this is a
    // lone point and gets dropped.
    if (m_mline.closedMline()) pending.push_back(m_mline.vertices.front().miterPoint(element));
    finishStretch();
}

}  // namespace

bool KxDbImpMline::generate(KxGiWorldDraw* draw, KxDbMlinePieceSink* sink, bool isExploding) const {
    // Generator relies on this check: it takes the first and last vertex unasked and writes to the
    // sink when there is no drawing context.
    if (vertices.empty() || (!draw && !sink)) return true;
    // Keeps the style open across the many questions that the generator asks.
    const KxDbMlineStyleScope scope;
    // Exploded pieces have to stand on their own and take the multiline's layer. Pieces made for
    // measuring leave the layer unset.
    if (!draw && isExploding) sink->layer = layerId();
    Generator(*this, draw, sink).generate();
    return true;
}

// The fill yields no entity, since it is made for a drawing context alone.
Ozra::ErrorStatus KxDbImpMline::explode(EntitySet& entities) const {
    KxDbMlinePieceSink sink{entities};
    generate(nullptr, &sink, true);
    return Ozra::eOk;
}

// Adds the boxes of the pieces to what the extents already hold. A piece that has no extents is
// passed over, and without pieces the extents stay as they are.
Ozra::ErrorStatus KxDbImpMline::getGeomExtents(KxDbExtents& extents) const {
    EntitySet pieces;
    KxDbMlinePieceSink sink{pieces};
    generate(nullptr, &sink, false);
    for (const auto& piece : pieces) {
        KxDbExtents box;
        if (piece->getGeomExtents(box) == Ozra::eOk) extents.addExt(box);
    }
    return Ozra::eOk;
}

namespace {

/// The pieces are plain lines and arcs, whose own closest-point queries are not offered, so
/// their geometry answers. An extended piece is its whole line or circle.
std::unique_ptr<KxGeCurve3d> pieceGeometry(const KxDbEntity& piece, bool extend) {
    if (const auto* line = KxDbLine::cast(&piece)) {
        const KxGePoint3d start = line->startPoint();
        const KxGePoint3d end = line->endPoint();
        // Two equal points give no direction for an infinite line, so such a piece stays a
        // segment.
        if (extend && !start.isEqualTo(end)) return std::make_unique<KxGeLine3d>(start, end);
        return std::make_unique<KxGeLineSeg3d>(start, end);
    }
    const auto* arc = KxDbArc::cast(&piece);
    if (!arc) return nullptr;
    KxGePoint3d start;
    arc->getStartPoint(start);
    const double sweep =
        extend ? KxGe::kTwoPi : kxdbNormalizeAngle(arc->endAngle() - arc->startAngle());
    // The vector to the start point serves as the zero direction, so the angles run from 0 to the
    // sweep whatever the arc's own start angle is.
    return std::make_unique<KxGeCircArc3d>(arc->center(), arc->normal(), start - arc->center(),
                                           arc->radius(), 0.0, sweep);
}

}  // namespace

Ozra::ErrorStatus KxDbImpMline::closestPoint(const KxGePoint3d& point,
                                             const KxGeVector3d* direction, KxGePoint3d& closest,
                                             std::unique_ptr<KxDbEntity>* piece, int marker,
                                             bool extend) const {
    EntitySet pieces;
    // The sink gets no piece with the fill marker, so a pick on the fill searches among all
    // pieces.
    KxDbMlinePieceSink sink{pieces, marker == Marker::kFill ? Marker::kAllPieces : marker};
    generate(nullptr, &sink, false);
    const KxGePoint3d target = direction ? point.project(plane(), *direction) : point;
    // Seen along the direction, nearness is the distance across it.
    const auto distance = [&](const KxGePoint3d& candidate) {
        const KxGeVector3d offset = candidate - target;
        // The cross product with a unit vector leaves the part of the offset at right angles to
        // it: an offset of (3, 4, 12) seen along z counts as 5.
        return direction ? offset.crossProduct(direction->normal()).length() : offset.length();
    };

    std::unique_ptr<KxDbEntity> nearest;
    double nearestDistance = 0.0;
    for (auto& candidate : pieces) {
        const std::unique_ptr<KxGeCurve3d> curve = pieceGeometry(*candidate, extend);
        if (!curve) return Ozra::eNotSupported;
        const KxGePoint3d onCurve = direction ? curve->projClosestPointTo(target, *direction)
                                              : curve->closestPointTo(target);
        const double candidateDistance = distance(onCurve);
        // Of equally near pieces the first one generated stays.
        if (nearest && !(candidateDistance < nearestDistance)) continue;
        closest = onCurve;
        nearestDistance = candidateDistance;
        nearest = std::move(candidate);
    }

    // With no piece to search, the closest point is left untouched and the caller's piece becomes
    // null.
    const Status status = nearest ? Ozra::eOk : Ozra::eInvalidInput;
    if (piece) *piece = std::move(nearest);
    return status;
}

Ozra::ErrorStatus KxDbImpMline::getSubentPathsAtGsMarker(KxDb::SubentType /*type*/, int marker,
                                                         const KxGePoint3d& pickPoint,
                                                         const KxGeMatrix3d& viewXform,
                                                         int& numPaths, KxDbFullSubentPath*& paths,
                                                         int /*numInserts*/,
                                                         KxDbObjectId* /*insertStack*/) const {
    // The third row of the matrix is the direction that its rotation turns onto the z axis.
    const KxGeVector3d viewDirection(viewXform.entry[2][0], viewXform.entry[2][1],
                                     viewXform.entry[2][2]);
    // The picked piece is shared by all multilines, so a pick that finds nothing must not leave an
    // earlier one behind.
    pickedPiece.reset();
    KxGePoint3d closest;
    const Status status =
        closestPoint(pickPoint, &viewDirection, closest, &pickedPiece, marker, false);
    numPaths = pickedPiece ? 1 : 0;
    // The array comes from new[] and passes to the caller.
    paths = pickedPiece ? new KxDbFullSubentPath[1]{{objectId(), kPieceSubentType, 1}} : nullptr;
    return status;
}

// Ownership goes to the caller, so a second call for the same path returns null. A path of another
// type discards the waiting piece and returns null as well.
KxDbEntity* KxDbImpMline::subentPtr(const KxDbFullSubentPath& path) const {
    if (path.subentId().type() != kPieceSubentType) pickedPiece.reset();
    return pickedPiece.release();
}
