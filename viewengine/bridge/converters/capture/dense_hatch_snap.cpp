#include "viewengine/bridge/converters/capture/dense_hatch_snap.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "database/include/hatch.h"
#include "viewengine/bridge/converters/capture/every_hit.h"
#include "viewengine/bridge/converters/capture/traits.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/include/entity_record.h"

using namespace tarvos;

namespace {

/// Device pixels between the offered lines of a family, at most: no farther apart than lines
/// that cannot be told apart lie, so that an offered line passes as near every point of the area
/// as one of the hatch's own lines does, give or take a quarter of a pixel.
constexpr double kOfferedLinePixels = 0.5;

/// The most lines of one family offered across one clip; a wider clip gets them farther apart.
constexpr int kMostOfferedLines = 256;

struct Side {
    KxGePoint2d from;
    KxGePoint2d to;
};

/// The hatch's plane as the device shows it. The engine's maps are parallel projections, so a
/// pixel shows one point of the plane, found from the map's steps along the plane's axes.
class HatchPlane {
public:
    HatchPlane(const ViewRecord& view, const KxDbHatch& hatch, const KxGePoint2d& origin)
        : m_view(view), m_origin(origin) {
        hatch.getEcs(m_ecs);
        m_elevation = hatch.elevation();
        m_originPixel = pixel(origin);
        m_stepX = pixel(origin + KxGeVector2d(1, 0)) - m_originPixel;
        m_stepY = pixel(origin + KxGeVector2d(0, 1)) - m_originPixel;
    }

    Vec3 world(const KxGePoint2d& point) const {
        const KxGePoint3d place = m_ecs * KxGePoint3d(point.x, point.y, m_elevation);
        return {place.x, place.y, place.z};
    }

    Vec2 pixel(const KxGePoint2d& point) const {
        const Vec3 place = world(point);
        Vec2 shown{};
        mapWorldToPix(m_view.map, &place, &shown);
        return shown;
    }

    /// None where the plane is seen edge on.
    std::optional<KxGePoint2d> pointAt(Vec2 shown) const {
        const double determinant = m_stepX.x * m_stepY.y - m_stepX.y * m_stepY.x;
        if (!(std::abs(determinant) > 0) || !std::isfinite(determinant)) return std::nullopt;
        const Vec2 offset = shown - m_originPixel;
        const double x = (offset.x * m_stepY.y - offset.y * m_stepY.x) / determinant;
        const double y = (m_stepX.x * offset.y - m_stepX.y * offset.x) / determinant;
        return m_origin + KxGeVector2d(x, y);
    }

private:
    const ViewRecord& m_view;
    KxGePoint2d m_origin;
    KxGeMatrix3d m_ecs;
    double m_elevation = 0;
    Vec2 m_originPixel{};
    Vec2 m_stepX{};
    Vec2 m_stepY{};
};

std::vector<Side> sidesOf(const KxGePoint2dArray& inPlane, const KxGeIntArray& faces) {
    std::vector<Side> sides;
    for (int at = 0; at < faces.length();) {
        const int count = std::abs(faces[at]);
        const int first = at + 1;
        at = first + count;
        if (at > faces.length()) break;
        for (int k = 0; k < count; ++k) {
            const int from = faces[first + k];
            const int to = faces[first + (k + 1) % count];
            if (from < 0 || to < 0 || from >= inPlane.length() || to >= inPlane.length()) continue;
            sides.push_back({inPlane[from], inPlane[to]});
        }
    }
    return sides;
}

/// The corners of the pick's clip in the hatch's plane.
std::optional<std::vector<KxGePoint2d>> clipInPlane(const HatchPlane& plane, const Rect2& clip) {
    const Vec2 corners[] = {
        {clip.x0, clip.y0}, {clip.x1, clip.y0}, {clip.x1, clip.y1}, {clip.x0, clip.y1}};
    std::vector<KxGePoint2d> inPlane;
    for (const Vec2 corner : corners) {
        const std::optional<KxGePoint2d> point = plane.pointAt(corner);
        if (!point) return std::nullopt;
        inPlane.push_back(*point);
    }
    return inPlane;
}

void offerSegment(ViewRecord& view, const HatchPlane& plane, const KxGePoint2d& from,
                  const KxGePoint2d& to) {
    dwg13CaptureLine(&view, plane.world(from), plane.world(to), 0, true);
}

/// One line of a family: through `through`, along `along`, `across` its unit normal.
struct PatternLine {
    KxGePoint2d through;
    KxGeVector2d along;
    KxGeVector2d across;
};

/// Where the line runs inside the area: its crossings with the sides, paired in order, as the
/// hatch pairs the crossings of its own lines with its loops.
std::vector<std::pair<double, double>> piecesInside(const PatternLine& line,
                                                    const std::vector<Side>& sides) {
    std::vector<double> crossings;
    for (const Side& side : sides) {
        const double fromAcross = (side.from - line.through).dotProduct(line.across);
        const double toAcross = (side.to - line.through).dotProduct(line.across);
        if ((fromAcross > 0) == (toAcross > 0)) continue;
        const double share = fromAcross / (fromAcross - toAcross);
        const double fromAlong = (side.from - line.through).dotProduct(line.along);
        crossings.push_back(fromAlong + share * (side.to - side.from).dotProduct(line.along));
    }
    std::ranges::sort(crossings);
    std::vector<std::pair<double, double>> pieces;
    for (size_t k = 0; k + 1 < crossings.size(); k += 2)
        pieces.emplace_back(crossings[k], crossings[k + 1]);
    return pieces;
}

/// The family's lines that cross the clip, at most half a pixel apart, each in the pieces where
/// it runs inside the area and meets the clip's reach along it.
void offerFamily(ViewRecord& view, const HatchPlane& plane, const std::vector<Side>& sides,
                 const std::vector<KxGePoint2d>& clip, const KxDbHatch& hatch, int index) {
    double angle = 0;
    KxGePoint2d base;
    KxGeVector2d offset;
    KxGeDoubleArray dashes;
    if (hatch.getPatternDefinitionAt(index, angle, base.x, base.y, offset.x, offset.y, dashes) !=
        Ozra::eOk)
        return;
    const KxGeVector2d along(std::cos(angle), std::sin(angle));
    const KxGeVector2d across(-along.y, along.x);
    const double step = offset.dotProduct(across);
    if (!(std::abs(step) > 0)) return;

    // The lines' distance on the device, from the pixels of two neighbouring lines.
    const Vec2 alongPixels = plane.pixel(base + along) - plane.pixel(base);
    const Vec2 stepPixels = plane.pixel(base + offset) - plane.pixel(base);
    const double alongLength = std::hypot(alongPixels.x, alongPixels.y);
    if (!(alongLength > 0)) return;
    const double pixelsBetweenLines =
        std::abs(alongPixels.x * stepPixels.y - alongPixels.y * stepPixels.x) / alongLength;

    double lowest = HUGE_VAL;
    double highest = -HUGE_VAL;
    double nearest = HUGE_VAL;
    double farthest = -HUGE_VAL;
    for (const KxGePoint2d& corner : clip) {
        const double acrossLines = (corner - base).dotProduct(across) / step;
        lowest = std::min(lowest, acrossLines);
        highest = std::max(highest, acrossLines);
        const double alongLines = (corner - base).dotProduct(along);
        nearest = std::min(nearest, alongLines);
        farthest = std::max(farthest, alongLines);
    }
    const double first = std::ceil(lowest);
    const double last = std::floor(highest);
    if (!(first <= last) || !std::isfinite(last - first)) return;
    double stride = std::max(1.0, std::floor(kOfferedLinePixels / pixelsBetweenLines));
    stride = std::max(stride, std::ceil((last - first) / kMostOfferedLines));

    for (double number = first; number <= last; number += stride) {
        const PatternLine line{base + across * (number * step), along, across};
        for (const auto& [start, end] : piecesInside(line, sides)) {
            if (end < nearest || start > farthest) continue;
            offerSegment(view, plane, line.through + along * start, line.through + along * end);
        }
    }
}

}  // namespace

void offerDenseHatchToSnap(ViewRecord& view, const KxDbHatch& hatch, const KxGeIntArray& families,
                           const KxGePoint2dArray& inPlane, const KxGeIntArray& faces) {
    if (inPlane.isEmpty()) return;
    const HatchPlane plane(view, hatch, inPlane.first());
    const std::vector<Side> sides = sidesOf(inPlane, faces);

    // Each side and each line is a segment of its own, as the lines drawn one by one are.
    DwgEntRecord segment{};
    dwgEntDefault(&segment, DWG_ENT_LINE);
    const DwgGiCurrentTraits& traits = currentTraits();
    segment.header.layer = uint16_t(traits.layerIndex);
    segment.header.colour = traits.colour;
    segment.header.linetype = uint16_t(traits.linetypeIndex);
    const EntityBracket bracket(view, segment);
    const EveryHit everyHit(view);

    for (const Side& side : sides) offerSegment(view, plane, side.from, side.to);
    const std::optional<std::vector<KxGePoint2d>> clip = clipInPlane(plane, view.dev->clip);
    if (!clip) return;
    for (const int index : families) offerFamily(view, plane, sides, *clip, hatch, index);
}
