// The polygon buffer, fills and rectangles.

#include "viewengine/render/pictures/hpgl_interpreter.h"

namespace tarvos {
namespace {

constexpr size_t kMaxPolygonPoints = 2048;
constexpr double kDegreesPerTurn = 360;
constexpr double kLeastChordDegrees = 0.5;
/// In chords: an arc that ends this close to a corner does not get the corner as well.
constexpr double kEndTolerance = 0.00001;

enum PolygonMode { kBeginPolygon = 0, kEndSubpolygon = 1, kEndPolygon = 2 };
enum FillType { kParallelLines = 3, kCrossHatching = 4, kUserPattern = 11 };

Vec2 onEllipse(const Rect2& box, double angle) {
    const Vec2 radii{(box.x1 - box.x0) / 2, (box.y1 - box.y0) / 2};
    return centreOf(box) + timesEach(radii, {std::cos(angle), std::sin(angle)});
}

}  // namespace

// A point equal to the last one is dropped together with its pen state, and so, without an error,
// is a point beyond kMaxPolygonPoints.
void HpglInterpreter::hpglPolyAdd(Vec2 point, bool isPenDown) {
    std::vector<PolygonPoint>& polygon = m_modes.polygon;
    const bool isRepeat = !polygon.empty() && polygon.back().point == point;
    if (!isRepeat && polygon.size() < kMaxPolygonPoints) polygon.push_back({point, isPenDown});
}

void HpglInterpreter::hpglArcToPolygon(const Rect2& box, double startAngle, double sweep,
                                       double chordDegrees) {
    const int chords =
        int(kDegreesPerTurn / std::clamp(chordDegrees, kLeastChordDegrees, kDegreesPerTurn));
    // A turn holds a whole number of chords, so that a circle closes: 7 degrees gives 51 chords of
    // slightly more than 7.
    const double step = kFullTurn / chords;
    // The angles are worked out from low to high, and the list is turned round below for a
    // negative sweep.
    const double from = startAngle + std::min(sweep, 0.0);
    const double to = from + std::abs(sweep);

    std::vector<double> angles = {from};
    // Corners lie on multiples of the step, not on steps from the start: with 5 degrees, an arc
    // from 12 to 31 gets 12, 15, 20, 25, 30 and 31. Adding 1 to the floor avoids a second point
    // where the start is itself a corner.
    for (double corner = std::floor(from / step) + 1; corner < to / step - kEndTolerance;
         ++corner) {
        angles.push_back(corner * step);
    }
    angles.push_back(to);
    if (sweep < 0) std::ranges::reverse(angles);
    // The first point has the pen up, so edgePolygon begins a new run there, unless it equals the
    // last point and is dropped.
    for (size_t i = 0; i < angles.size(); ++i) hpglPolyAdd(onEllipse(box, angles[i]), i > 0);
    noteFirstPolygonPoint();
}

void HpglInterpreter::noteFirstPolygonPoint() {
    if (m_modes.polygonState != PolygonState::AwaitsFirstPoint) return;
    m_view.firstPolygonPoint = m_view.position;
    m_modes.polygonState = PolygonState::HasFirstPoint;
}

void HpglInterpreter::closeSubpolygon(bool isPenDown) {
    // A subpolygon that already ends at its first point gains nothing, because hpglPolyAdd drops
    // the repeat.
    if (!m_modes.polygon.empty()) hpglPolyAdd(m_view.firstPolygonPoint, isPenDown);
}

void HpglInterpreter::polygonMode() {
    const int mode = m_reader.integerOr(kBeginPolygon);
    if (mode == kBeginPolygon) {
        // Throws away what the buffer held and starts at the pen's position.
        m_modes.polygon = {{m_view.position, false}};
        m_view.firstPolygonPoint = m_view.position;
        m_modes.polygonState = PolygonState::HasFirstPoint;
    } else if (mode == kEndSubpolygon || mode == kEndPolygon) {
        closeSubpolygon(m_view.isPenDown);
        // After mode 1 the next point plotted becomes the first of a new subpolygon. After mode 2
        // the buffer is kept, for EP and FP to draw.
        m_modes.polygonState =
            mode == kEndPolygon ? PolygonState::Off : PolygonState::AwaitsFirstPoint;
    }
}

/// A plotter map of three dimensions grows the extents by what it draws of the buffer.
Vec2 HpglInterpreter::bufferPointOnDevice(Vec2 point) {
    if (m_view.plotterMap.kind != MAP_2D) m_view.growExtents(rectOf(point, point));
    return toDevice(point);
}

void HpglInterpreter::fillPolygon() {
    std::vector<Vec2> corners;
    // Pen states are disregarded: the parts go to the device as one list of corners.
    for (const PolygonPoint& corner : m_modes.polygon) {
        corners.push_back(bufferPointOnDevice(corner.point));
    }
    if (corners.empty()) return;
    m_dev->ops.polygon(m_dev, int(corners.size()), corners.data(), m_modes.fillType);
    // Plotting into the buffer did not move the device, so it is brought to the view's position
    // here.
    m_dev->ops.moveTo(m_dev, toDevice(m_view.position));
}

/// Along each run of edges that the pen would have drawn, so that the parts of a polygon are not
/// joined up by the moves between them.
void HpglInterpreter::edgePolygon() {
    const std::vector<PolygonPoint>& polygon = m_modes.polygon;
    std::vector<Vec2> run;
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (!polygon[i].isPenDown) run.clear();
        run.push_back(bufferPointOnDevice(polygon[i].point));
        // Looks ahead to the next point: pen states up, down, down, up, down give one run of three
        // points and one of two. A run of one point has no edge to draw.
        const bool endsRun = i + 1 == polygon.size() || !polygon[i + 1].isPenDown;
        if (endsRun && run.size() > 1) m_dev->ops.polyline(m_dev, int(run.size()), run.data());
    }
    m_dev->ops.moveTo(m_dev, toDevice(m_view.position));
}

/// The strokes of a hatch are across the device, and at least a pixel apart.
int HpglInterpreter::hatchSpacingOnDevice() const {
    const Mat2& matrix = m_view.plotterMap.windowToPixel;
    const Vec2 across = Vec2{0, m_modes.hatchSpacing} * matrix - Vec2{} * matrix;
    // Fractions are cut off, so 3.7 pixels become 3, and 0.4 is raised to 1.
    return std::max(truncated(lengthOf(across)), 1);
}

void HpglInterpreter::setFillType() {
    const int type = m_reader.integerOr(DEV_FILL_SOLID);
    m_modes.fillType = type == kUserPattern ? DEV_FILL_NONE : type;
    if ((type == kParallelLines || type == kCrossHatching) && m_reader.numberFollows()) {
        const double spacing = m_reader.readReal();
        m_modes.hatchSpacing = spacing == 0 ? lengthOf(m_view.span()) : spacing;
        devSetHatchSpacing(m_dev, hatchSpacingOnDevice());
        // Without a further number the device keeps the value it has.
        m_dev->hatchParameter = static_cast<float>(m_reader.realOr(m_dev->hatchParameter));
    }
    // Passes over numbers that the chosen type does not use.
    skipParameters();
}

/// It also leaves its outline in the polygon buffer.
void HpglInterpreter::drawRectangle(Coordinates kind, bool isFilled) {
    if (!m_reader.numberFollows()) return;
    const Vec2 pen = m_view.position;
    const Vec2 corner = toPlotterPoint({m_reader.readReal(), m_reader.readReal()}, kind);
    m_modes.polygon = {{pen, false}};
    // Goes round by the corners and back to the pen. A rectangle without width or height loses its
    // repeated points in hpglPolyAdd.
    for (const Vec2 point : {Vec2{pen.x, corner.y}, corner, Vec2{corner.x, pen.y}, pen}) {
        hpglPolyAdd(point, true);
    }
    m_view.growExtents(rectOf(pen, corner));

    const Rect2 rect = rectOf(toDevice(pen), toDevice(corner));
    (isFilled ? m_dev->ops.fillRect : m_dev->ops.frameRect)(m_dev, &rect);
    // The view's position has not changed, so the device goes back to it.
    m_dev->ops.moveTo(m_dev, toDevice(pen));
}

}  // namespace tarvos
