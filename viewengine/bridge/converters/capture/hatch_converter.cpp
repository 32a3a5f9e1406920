#include "viewengine/bridge/converters/capture/hatch_converter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/include/extents.h"
#include "database/include/hatch.h"
#include "viewengine/bridge/converters/capture/dense_hatch_snap.h"
#include "viewengine/bridge/converters/capture/traits.h"
#include "viewengine/bridge/converters/capture/world_draw.h"
#include "viewengine/bridge/converters/dash_pattern.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/include/device.h"
#include "viewengine/render/drawing/projection.h"

using namespace tarvos;

namespace {

/// How far the outline of the area may stray from the boundary's curves, in device pixels.
constexpr double kOutlineDeviationPixels = 0.25;

/// Points along each side of the hatch's box, in its plane, where the device's scale is looked
/// at. A parallel view scales the plane alike everywhere; a map whose matrix has a perspective
/// column does not, and may spread the lines farthest away from the box's corners.
constexpr int kDensitySamplesPerSide = 17;

/// The devices that show what they are given; a plotter gets every line.
bool isShowingDevice(const DevRecord& dev) {
    return dev.driverId == DEV_DRIVER_WIN || dev.driverId == DEV_DRIVER_WIN2 ||
           dev.driverId == DEV_DRIVER_DISPLAY_LIST;
}

bool isPickDevice(const DevRecord& dev) {
    return dev.driverId == DEV_DRIVER_PICK;
}

/// A pick device that gathers what object snap works on.
bool isSnapCapture(const DevRecord& dev) {
    return isPickDevice(dev) && (dev.snap.state & DEV_SNAP_CAPTURING);
}

bool isIdentity(const KxGeMatrix3d& matrix) {
    constexpr unsigned kOrder = 4;
    for (unsigned row = 0; row < kOrder; ++row) {
        for (unsigned column = 0; column < kOrder; ++column) {
            if (matrix(row, column) != (row == column ? 1 : 0)) return false;
        }
    }
    return true;
}

/// Maps points of the hatch's plane to device pixels.
class PlaneToPixels {
public:
    PlaneToPixels(const MapRecord& map, const KxDbHatch& hatch) : m_map(map) {
        hatch.getEcs(m_ecs);
        m_elevation = hatch.elevation();
        m_isPlan = isIdentity(m_ecs);
    }

    Vec2 operator()(const KxGePoint2d& point) const {
        const KxGePoint3d inPlane(point.x, point.y, m_elevation);
        // The world's plan needs no matrix: the identity would give the same point.
        const KxGePoint3d world = m_isPlan ? inPlane : m_ecs * inPlane;
        return worldPointPixel(m_map, {world.x, world.y, world.z});
    }

    /// Where `along` and `across` take a point, in device pixels.
    std::pair<Vec2, Vec2> steps(const KxGePoint2d& point, const KxGeVector2d& along,
                                const KxGeVector2d& across) const {
        const Vec2 origin = (*this)(point);
        return {(*this)(point + along) - origin, (*this)(point + across) - origin};
    }

private:
    const MapRecord& m_map;
    KxGeMatrix3d m_ecs;
    double m_elevation = 0;
    bool m_isPlan = false;
};

double pixelLength(Vec2 v) {
    return std::hypot(v.x, v.y);
}

/// The most device pixels that a unit of the hatch's plane takes, along or across the lines of
/// any family, at the samples given so far. The largest of them does not hang on their order.
struct PixelScale {
    double mostPixelsPerUnit = 0;

    /// False where a unit along the lines takes no pixels or no number of them.
    bool add(double alongLength, Vec2 acrossPixels) {
        if (!(alongLength > 0)) return false;
        mostPixelsPerUnit = std::max({mostPixelsPerUnit, alongLength, pixelLength(acrossPixels)});
        return true;
    }
};

/// A family's directions in the hatch's plane, and the first sample still to be looked at.
struct FamilyDirections {
    KxGeVector2d along;
    KxGeVector2d across;
    size_t nextSample = 0;
};

/// A grid of points over the hatch's box in its plane, its corners included, where the map's
/// scale is looked at. The box holds the corners of the world box taken into the plane.
std::vector<KxGePoint2d> samplesInPlane(const KxDbHatch& hatch) {
    KxDbExtents extents;
    hatch.getGeomExtents(extents);
    KxGeMatrix3d toPlane;
    hatch.getEcs(toPlane);
    toPlane.invert();
    const KxGePoint3d worldLow = extents.minPoint();
    const KxGePoint3d worldHigh = extents.maxPoint();
    KxGePoint2d low(HUGE_VAL, HUGE_VAL);
    KxGePoint2d high(-HUGE_VAL, -HUGE_VAL);
    constexpr int kBoxCorners = 8;
    for (int corner = 0; corner < kBoxCorners; ++corner) {
        const KxGePoint3d world((corner & 1) ? worldHigh.x : worldLow.x,
                                (corner & 2) ? worldHigh.y : worldLow.y,
                                (corner & 4) ? worldHigh.z : worldLow.z);
        const KxGePoint3d inPlane = toPlane * world;
        low.set(std::min(low.x, inPlane.x), std::min(low.y, inPlane.y));
        high.set(std::max(high.x, inPlane.x), std::max(high.y, inPlane.y));
    }
    std::vector<KxGePoint2d> samples;
    constexpr int kLastSample = kDensitySamplesPerSide - 1;
    for (int row = 0; row <= kLastSample; ++row) {
        const double y = low.y + (high.y - low.y) * row / kLastSample;
        for (int column = 0; column <= kLastSample; ++column)
            samples.emplace_back(low.x + (high.x - low.x) * column / kLastSample, y);
    }
    return samples;
}

/// Whether a point lies inside an even number of the faces' outlines, in device pixels.
bool isInsideArea(const std::vector<std::vector<Vec2>>& outlines, Vec2 point) {
    bool inside = false;
    for (const std::vector<Vec2>& outline : outlines) {
        for (size_t k = 0, previous = outline.size() - 1; k < outline.size(); previous = k++) {
            const Vec2 from = outline[previous];
            const Vec2 to = outline[k];
            if ((from.y > point.y) == (to.y > point.y)) continue;
            const double crossingX =
                from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x);
            if (point.x < crossingX) inside = !inside;
        }
    }
    return inside;
}

/// The width of the device's pen for its current colour, in pixels, as it draws lines.
double penPixelsOf(const DevRecord& dev) {
    const int colour = std::clamp(int(dev.attributes.colour), 0, DEV_COLOUR_COUNT - 1);
    const float inches = dev.penWidths[colour];
    const double width = inches != 0 ? inches * dev.resolutionX : dev.attributes.lineWidth;
    return std::max(std::trunc(width), 1.0);
}

/// Makes the device draw with its thinnest pen for one scope.
class ThinPen {
public:
    explicit ThinPen(DevRecord* dev) : m_dev(dev) {
        std::ranges::copy(dev->penWidths, m_widths.begin());
        m_lineWidth = dev->attributes.lineWidth;
        m_secondWidth = dev->attributes.secondLineWidth;
        std::ranges::fill(dev->penWidths, 0.0f);
        dev->ops.setLineWidth(dev, 0, 0);
    }
    ThinPen(const ThinPen&) = delete;
    ThinPen& operator=(const ThinPen&) = delete;
    ~ThinPen() {
        std::ranges::copy(m_widths, m_dev->penWidths);
        m_dev->ops.setLineWidth(m_dev, m_lineWidth, m_secondWidth);
    }

private:
    DevRecord* m_dev;
    std::array<float, DEV_COLOUR_COUNT> m_widths{};
    double m_lineWidth = 0;
    double m_secondWidth = 0;
};

/// Each side of the faces, swept across the lines of each family by `reach` pixels both ways:
/// what the ends of wide lines cover beyond the boundary.
void drawReach(ViewRecord& view, const KxGePoint3dArray& vertices, const KxGeIntArray& faces,
               const std::vector<Vec2>& across, double reach) {
    DevRecord* dev = view.dev;
    const auto pixelOf = [&](const KxGePoint3d& point) {
        const Vec3 place{point.x, point.y, point.z};
        Vec2 pixel{};
        mapWorldToPix(view.map, &place, &pixel);
        return pixel;
    };
    for (int at = 0; at < faces.length();) {
        const int count = std::abs(faces[at]);
        const int first = at + 1;
        at = first + count;
        for (int k = 0; k < count && first + k < faces.length(); ++k) {
            const Vec2 from = pixelOf(vertices[faces[first + k]]);
            const Vec2 to = pixelOf(vertices[faces[first + (k + 1) % count]]);
            for (const Vec2 direction : across) {
                const Vec2 sweep = direction * reach;
                Vec2 corners[] = {from - sweep, to - sweep, to + sweep, from + sweep};
                dev->ops.polygon(dev, 4, corners, DEV_FILL_SOLID);
            }
        }
    }
}

}  // namespace

DwgHatchConverter::DwgHatchConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgCaptureConverter(view, entity) {}

int DwgHatchConverter::draw() {
    if (drawPatternArea()) return DWG_OK;
    return DwgCaptureConverter::draw();
}

bool DwgHatchConverter::isShownAsArea(const KxDbHatch& hatch, DenseLines& dense) const {
    const DevRecord& dev = *m_view->dev;
    const bool shows = isShowingDevice(dev) && dev.attributes.drawMode == DEV_MODE_COPY;
    if (!shows && !isPickDevice(dev)) return false;
    if (DashPattern(*m_view, effectiveLinetype(), m_linetypeScale).isOn()) return false;

    const PlaneToPixels toPixels(*m_view->map, hatch);
    const std::vector<KxGePoint2d> samples = samplesInPlane(hatch);
    PixelScale scale;
    dense = {};
    // A family whose lines lie apart at one sample is apart: its other samples count only
    // towards the device's scale, which only a family whose lines cannot be told apart needs.
    std::vector<FamilyDirections> unfinished;
    for (int index = 0; index < hatch.numPatternDefinitions(); ++index) {
        double angle = 0;
        KxGePoint2d base;
        KxGeVector2d offset;
        KxGeDoubleArray dashes;
        hatch.getPatternDefinitionAt(index, angle, base.x, base.y, offset.x, offset.y, dashes);
        FamilyDirections family;
        family.along.set(std::cos(angle), std::sin(angle));
        family.across.set(family.along.y, -family.along.x);
        const double spacing = std::abs(offset.dotProduct(family.across));
        bool isDense = true;
        while (isDense && family.nextSample < samples.size()) {
            const auto [alongPixels, acrossPixels] =
                toPixels.steps(samples[family.nextSample], family.along, family.across);
            ++family.nextSample;
            const double alongLength = pixelLength(alongPixels);
            if (!scale.add(alongLength, acrossPixels)) return false;
            // The lines' distance on the device: the step across them, less its part along them.
            const double crossProduct =
                alongPixels.x * acrossPixels.y - alongPixels.y * acrossPixels.x;
            const double pixelsBetweenLines = std::abs(crossProduct) / alongLength * spacing;
            if (!(pixelsBetweenLines <= kMostDenseSpacing)) isDense = false;
        }
        if (!isDense) {
            dense.apart.append(index);
            unfinished.push_back(family);
            continue;
        }
        const auto [alongPixels, acrossPixels] =
            toPixels.steps(samples.front(), family.along, family.across);
        const double alongLength = pixelLength(alongPixels);
        dense.families.append(index);
        dense.across.push_back({-alongPixels.y / alongLength, alongPixels.x / alongLength});
    }
    if (dense.families.isEmpty()) return false;
    for (FamilyDirections& family : unfinished) {
        for (; family.nextSample < samples.size(); ++family.nextSample) {
            const auto [alongPixels, acrossPixels] =
                toPixels.steps(samples[family.nextSample], family.along, family.across);
            if (!scale.add(pixelLength(alongPixels), acrossPixels)) return false;
        }
    }
    const double mostPixelsPerUnit = scale.mostPixelsPerUnit;
    if (!(mostPixelsPerUnit > 0) || !std::isfinite(mostPixelsPerUnit)) return false;
    dense.worldPerPixel = 1 / mostPixelsPerUnit;
    return true;
}

bool DwgHatchConverter::drawPatternArea() {
    const auto& hatch = source<KxDbHatch>();
    // A solid hatch has no lines to show as their area.
    if (hatch.numPatternDefinitions() == 0) return false;
    DenseLines dense;
    if (!isShownAsArea(hatch, dense)) return false;

    KxGePoint2dArray inPlane;
    KxGeIntArray faces;
    const Ozra::ErrorStatus status = hatch.getPatternArea(
        kOutlineDeviationPixels * dense.worldPerPixel, inPlane, faces, dense.families);
    // Where the lines would draw nothing, so does the area.
    if (status == Ozra::eAmbiguousOutput) return true;
    if (status != Ozra::eOk) return false;

    // One entity on the device, whether its families come as their area or as lines.
    const EntityBracket bracket(*m_view, m_record);
    if (isSnapCapture(*m_view->dev)) {
        snapArea(hatch, dense, inPlane, faces);
    } else if (isPickDevice(*m_view->dev)) {
        pickArea(dense, worldVertices(hatch, inPlane), faces);
    } else {
        drawArea(hatch, dense, worldVertices(hatch, inPlane), faces);
    }
    if (!dense.apart.isEmpty()) drawFamilyLines(hatch, dense.apart);
    return true;
}

void DwgHatchConverter::drawFamilyLines(const KxDbHatch& hatch, const KxGeIntArray& families) {
    DwgWorldDraw capture(m_view);
    hatch.drawPatternLines(&capture, families);
}

KxGePoint3dArray DwgHatchConverter::worldVertices(const KxDbHatch& hatch,
                                                  const KxGePoint2dArray& inPlane) {
    KxGeMatrix3d ecs;
    hatch.getEcs(ecs);
    KxGePoint3dArray vertices;
    vertices.setPhysicalLength(inPlane.length());
    for (const KxGePoint2d& point : inPlane)
        vertices.append(ecs * KxGePoint3d(point.x, point.y, hatch.elevation()));
    return vertices;
}

void DwgHatchConverter::pickArea(const DenseLines& dense, const KxGePoint3dArray& vertices,
                                 const KxGeIntArray& faces) {
    DevRecord* dev = m_view->dev;
    std::vector<std::vector<Vec2>> outlines;
    for (int at = 0; at < faces.length();) {
        const int count = std::abs(faces[at]);
        const int first = at + 1;
        at = first + count;
        std::vector<Vec2>& outline = outlines.emplace_back();
        for (int k = 0; k < count && first + k < faces.length(); ++k) {
            const KxGePoint3d& point = vertices[faces[first + k]];
            const Vec3 place{point.x, point.y, point.z};
            Vec2 pixel{};
            mapWorldToPix(m_view->map, &place, &pixel);
            outline.push_back(pixel);
        }
        if (outline.empty()) outlines.pop_back();
    }

    const DwgGiCurrentTraits& traits = currentTraits();
    viewDwg13SetEntityState(m_view, m_record.header.type, traits.layerIndex, traits.linetypeIndex,
                            traits.colour);
    // The lines end on the outlines: a pick meets the lines there, and so does a pick that
    // reaches outside them.
    for (const std::vector<Vec2>& outline : outlines)
        dev->ops.polygon(dev, int(outline.size()), outline.data(), DEV_FILL_NONE);
    // Inside, some line of each family passes within half a pixel of every point: the pick meets
    // a stretch of the first family's line through the middle of what it tests, across it.
    const Rect2& tested = dev->clip;
    const Vec2 middle{(tested.x0 + tested.x1) / 2, (tested.y0 + tested.y1) / 2};
    if (!isInsideArea(outlines, middle)) return;
    const Vec2 across = dense.across.front();
    const Vec2 along{across.y, -across.x};
    const double reach = std::hypot(tested.x1 - tested.x0, tested.y1 - tested.y0);
    dev->ops.moveTo(dev, middle - along * reach);
    dev->ops.lineTo(dev, middle + along * reach);
}

void DwgHatchConverter::snapArea(const KxDbHatch& hatch, const DenseLines& dense,
                                 const KxGePoint2dArray& inPlane, const KxGeIntArray& faces) {
    const DwgGiCurrentTraits& traits = currentTraits();
    viewDwg13SetEntityState(m_view, m_record.header.type, traits.layerIndex, traits.linetypeIndex,
                            traits.colour);
    offerDenseHatchToSnap(*m_view, hatch, dense.families, inPlane, faces);
}

void DwgHatchConverter::drawArea(const KxDbHatch& hatch, const DenseLines& dense,
                                 const KxGePoint3dArray& vertices, const KxGeIntArray& faces) {
    DwgWorldDraw capture(m_view);
    capture.subEntityTraits().setColor(int16_t(hatch.colorIndex()));
    const DwgGiCurrentTraits& traits = currentTraits();
    viewDwg13SetEntityState(m_view, m_record.header.type, traits.layerIndex, traits.linetypeIndex,
                            traits.colour);
    DevRecord* dev = m_view->dev;
    const double penPixels = penPixelsOf(*dev);

    // The faces' own outlines would reach farther than the lines do, at their corners.
    const ThinPen thin(dev);
    // The lines cover the area whatever the view does with the faces of solids.
    const ScopedValue filled(m_view->solidControl.thirdMode, uint8_t(kSolidsFilled));
    capture.geometry().shell(uint32_t(vertices.length()), vertices.asArrayPtr(),
                             uint32_t(faces.length()), faces.asArrayPtr(), nullptr, nullptr,
                             nullptr, nullptr);
    // A wide pen reaches across the lines beyond the boundary, by less a hairline's pixel.
    const double reach = (penPixels - 1) / 2;
    if (reach > 0) drawReach(*m_view, vertices, faces, dense.across, reach);
}
