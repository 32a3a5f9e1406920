/*
 * Draws a leader's line and then its arrowhead. The constructor copies the stored vertices and
 * hook settings into the record and, unless the leader is splined, collects the path from them.
 * draw() puts out that path, or else a spline fetched from the entity at that moment. The
 * arrowhead comes last and takes its direction from the start of the spline or path, so the path
 * has to be complete before draw().
 */
#include "viewengine/bridge/converters/leader_converter.h"

#include <cmath>
#include <memory>
#include <ranges>

#include "database/include/leader.h"
#include "database/include/spline.h"
#include "viewengine/bridge/converters/curve_converters.h"
#include "viewengine/bridge/converters/dim_overrides.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/record_arrays.h"

using namespace tarvos;

namespace {

constexpr double kHookWithoutStyle = 0.3;
constexpr double kDegree = kPi / 180;
/// Between the leader and one side of the arrow.
constexpr double kWideOpening = 30 * kDegree;
constexpr double kNarrowOpening = 10 * kDegree;

/// Draws one arrowhead in the plane of its leader. Lengths are in arrow sizes.
class Arrowhead {
public:
    /// The tip and the arrow's axis, which is one size long, are in the plane's coordinates.
    Arrowhead(ViewRecord* view, const DwgEntHeader& leader, const Vec3& tip, const Vec3& axis)
        : m_view(view),
          m_outline(view, nullptr, DwgVertexListConverter::Kind::Wide),
          m_tip(tip),
          m_axis(axis),
          m_size(vec3Length(&axis)) {
        DwgEntHeader& header = m_outline.header();
        header.layer = leader.layer;
        header.colour = leader.colour;
        header.linetype = leader.linetype;
        header.extrusion = leader.extrusion;
    }

    // Names are compared exactly, and one that matches none of these, an empty one included, gives
    // the solid arrow. The circle returns early because it is a record of its own and leaves the
    // outline without points.
    void draw(std::string_view block) {
        if (block == "_ORIGIN") return drawCircle();
        if (block == "_DOT") {
            addDot();
        } else if (block == "_OPEN90") {
            addBarbs(kWideOpening);
        } else if (block == "_OPEN") {
            addBarbs(kNarrowOpening);
        } else if (block == "_CLOSED") {
            addBarbs(kNarrowOpening);
            m_outline.close();
        } else if (block == "_OBLIQUE") {
            addStroke(0.5, 0.5);
        } else if (block == "_NONE") {
            addStroke(0, 1);
        } else {
            addSolid();
        }
        m_outline.draw();
    }

private:
    // The second term is the axis turned a quarter counter-clockwise. With the tip at (0, 0) and
    // the axis (2, 0), at(1, 0.5) is (2, 1).
    Vec3 at(double along, double across = 0) const {
        return m_tip + m_axis * along + Vec3{-m_axis.y, m_axis.x, 0} * across;
    }

    void addSolid() {
        m_outline.addPoint(m_tip, 0, m_size / 4);
        m_outline.addPoint(at(1));
    }

    /// Two half circles that are so wide that they fill the disc.
    void addDot() {
        // The centre line has a radius of a quarter size and the band is half a size wide, so it
        // covers everything from the tip out to half a size. For size 2, radius 0.5 and width 1
        // reach from 0 to 1.
        const double width = m_size / 2;
        m_outline.addPoint(at(0.25), width, width, 1);
        m_outline.addPoint(at(-0.25), width, width, 1);
        m_outline.addPoint(at(0.25));
    }

    void addBarbs(double opening) {
        // The path runs from one barb's end through the tip to the other's, which leaves close()
        // just the back edge to add. At 10 degrees the ends lie about 0.176 sizes to either side
        // of the axis.
        m_outline.addPoint(at(1, std::tan(opening)));
        m_outline.addPoint(m_tip);
        m_outline.addPoint(at(1, -std::tan(opening)));
    }

    /// Centred on the tip.
    void addStroke(double along, double across) {
        m_outline.addPoint(at(along, across));
        m_outline.addPoint(at(-along, -across));
    }

    void drawCircle() {
        DwgEntRecord circle;
        circle.header = m_outline.header();
        circle.header.type = DWG_ENT_CIRCLE;
        circle.circle = {inWorld(m_tip, circle.header.extrusion), m_size / 2};
        viewCircleDraw(m_view, &circle);
    }

    ViewRecord* m_view;
    DwgVertexListConverter m_outline;
    Vec3 m_tip;
    Vec3 m_axis;
    double m_size;
};

}  // namespace

DwgLeaderConverter::DwgLeaderConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgVertexListConverter(view, entity, Kind::Thin, DWG_ENT_LEADER) {
    const auto& stored = source<KxDbLeader>();
    DwgLeader& leader = m_record.leader;
    m_record.header.extrusion = toVec(stored.normal());
    setRecordArray(leader.vertices, leader.vertexCount, std::views::iota(0, stored.numVertices()),
                   [&](int index) { return toVec(stored.vertexAt(index)); });
    leader.hookLine = stored.hasHookLine();
    leader.arrowhead = stored.hasArrowHead();
    if (const int count = leader.vertexCount; count >= 2) {
        leader.hookDirection = leader.vertices[count - 1].x >= leader.vertices[count - 2].x;
    }
    setCommonProperties();
    if (!stored.isSplined()) collectStraightPath();
}

void DwgLeaderConverter::collectStraightPath() {
    const DwgLeader& leader = m_record.leader;
    if (leader.vertexCount == 0) return;
    // Stops before the last vertex, because the hook's start has to come ahead of it. For (0, 0),
    // (10, 5) with a hook and an arrow size of 2, the path is (0, 0), (8, 5), (10, 5).
    for (int i = 0; i + 1 < leader.vertexCount; ++i) addPoint(leader.vertices[i]);

    const Vec3& last = leader.vertices[leader.vertexCount - 1];
    if (leader.hookLine) {
        const DimVariables variables(*m_entity, source<KxDbLeader>().dimensionStyle());
        const double length = variables.hasStyle() ? variables.arrowSize() : kHookWithoutStyle;
        addPoint(last + kXAxis * (leader.hookDirection ? -length : length));
    }
    addPoint(last);
}

int DwgLeaderConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    if (source<KxDbLeader>().isSplined()) {
        drawSplinedPath();
    } else {
        DwgVertexListConverter::draw();
    }
    // drawArrowhead() reads the first two vertices without a test of its own.
    if (m_record.leader.arrowhead && m_record.leader.vertexCount >= 2) drawArrowhead();
    return DWG_OK;
}

void DwgLeaderConverter::drawSplinedPath() const {
    KxDbSpline* made = nullptr;
    if (source<KxDbLeader>().getSpline(made) != Ozra::eOk || !made) return;
    // Declared ahead of the converter, so that the spline is destroyed after it.
    const std::unique_ptr<KxDbEntity> spline(made);
    // The spline is in no database. What it draws is the leader's.
    const DwgEntId leader = drawing().curEntity;
    DwgSplineConverter converter(m_view, spline.get());
    drawing().curEntity = leader;
    converter.draw();
}

void DwgLeaderConverter::drawArrowhead() const {
    const auto& leader = source<KxDbLeader>();
    const DimVariables variables(leader, leader.dimensionStyle());
    if (!variables.hasStyle()) return;

    KxGePoint3d tip = toPoint(m_record.leader.vertices[0]);
    KxGeVector3d direction = toPoint(m_record.leader.vertices[1]) - tip;
    if (leader.isSplined()) {
        leader.getStartPoint(tip);
        leader.getFirstDeriv(tip, direction);
    } else if (m_vertices.size() >= 2) {
        // The path can differ from the vertices: in a leader of two vertices with a hook, the
        // second point is the hook's start, and the arrow has to follow that first piece.
        direction = toVector(m_vertices[1].point - m_vertices[0].point);
    }
    if (direction.isZeroLength()) return;

    const Vec3& extrusion = m_record.header.extrusion;
    // Points from the tip back along the line, and its length becomes the arrow's size.
    const Vec3 axis = toVec(direction.normal()) * variables.arrowSize();
    Arrowhead arrowhead(m_view, m_record.header, inEntitySpace(toVec(tip), extrusion),
                        inEntitySpace(axis, extrusion));
    arrowhead.draw(variables.arrowBlock());
}
