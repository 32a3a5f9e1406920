#include "viewengine/bridge/converters/capture/hatch_converter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/include/extents.h"
#include "database/include/hatch.h"
#include "viewengine/bridge/converters/capture/traits.h"
#include "viewengine/bridge/converters/capture/world_draw.h"
#include "viewengine/bridge/converters/dash_pattern.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/views/block_drawing.h"
#include "viewengine/include/device.h"

using namespace tarvos;

namespace {

/// How far the outline of the area may stray from the boundary's curves, in device pixels.
constexpr double kOutlineDeviationPixels = 0.25;

/// The devices that show what they are given; a pick device or a plotter gets every line.
bool isShowingDevice(const DevRecord& dev) {
    return dev.driverId == DEV_DRIVER_WIN || dev.driverId == DEV_DRIVER_WIN2 ||
           dev.driverId == DEV_DRIVER_DISPLAY_LIST;
}

/// Maps points of the hatch's plane to device pixels.
class PlaneToPixels {
public:
    PlaneToPixels(const MapRecord& map, const KxDbHatch& hatch) : m_map(map) {
        hatch.getEcs(m_ecs);
        m_elevation = hatch.elevation();
    }

    Vec2 operator()(const KxGePoint2d& point) const {
        const KxGePoint3d world = m_ecs * KxGePoint3d(point.x, point.y, m_elevation);
        const Vec3 place{world.x, world.y, world.z};
        Vec2 pixel{};
        mapWorldToPix(&m_map, &place, &pixel);
        return pixel;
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
};

double pixelLength(Vec2 v) {
    return std::hypot(v.x, v.y);
}

/// The corners of the hatch's box in its plane, where the map's scale is looked at.
std::array<KxGePoint2d, 4> cornersInPlane(const KxDbHatch& hatch) {
    KxDbExtents extents;
    hatch.getGeomExtents(extents);
    KxGeMatrix3d toPlane;
    hatch.getEcs(toPlane);
    toPlane.invert();
    const KxGePoint3d low = toPlane * extents.minPoint();
    const KxGePoint3d high = toPlane * extents.maxPoint();
    return {KxGePoint2d(low.x, low.y), KxGePoint2d(high.x, low.y), KxGePoint2d(high.x, high.y),
            KxGePoint2d(low.x, high.y)};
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
    if (!isShowingDevice(dev) || dev.attributes.drawMode != DEV_MODE_COPY) return false;
    if (DashPattern(*m_view, effectiveLinetype(), m_linetypeScale).isOn()) return false;
    if (hatch.numPatternDefinitions() == 0) return false;

    const PlaneToPixels toPixels(*m_view->map, hatch);
    const std::array<KxGePoint2d, 4> corners = cornersInPlane(hatch);
    double mostPixelsPerUnit = 0;
    dense.across.clear();
    for (int index = 0; index < hatch.numPatternDefinitions(); ++index) {
        double angle = 0;
        KxGePoint2d base;
        KxGeVector2d offset;
        KxGeDoubleArray dashes;
        hatch.getPatternDefinitionAt(index, angle, base.x, base.y, offset.x, offset.y, dashes);
        const KxGeVector2d along(std::cos(angle), std::sin(angle));
        const KxGeVector2d across(along.y, -along.x);
        const double spacing = std::abs(offset.dotProduct(across));
        for (const KxGePoint2d& corner : corners) {
            const auto [alongPixels, acrossPixels] = toPixels.steps(corner, along, across);
            const double alongLength = pixelLength(alongPixels);
            if (!(alongLength > 0)) return false;
            // The lines' distance on the device: the step across them, less its part along them.
            const double crossProduct =
                alongPixels.x * acrossPixels.y - alongPixels.y * acrossPixels.x;
            const double pixelsBetweenLines = std::abs(crossProduct) / alongLength * spacing;
            if (!(pixelsBetweenLines <= kMostDenseSpacing)) return false;
            mostPixelsPerUnit =
                std::max({mostPixelsPerUnit, alongLength, pixelLength(acrossPixels)});
        }
        const auto [alongPixels, acrossPixels] = toPixels.steps(corners[0], along, across);
        const double alongLength = pixelLength(alongPixels);
        dense.across.push_back({-alongPixels.y / alongLength, alongPixels.x / alongLength});
    }
    if (!(mostPixelsPerUnit > 0) || !std::isfinite(mostPixelsPerUnit)) return false;
    dense.worldPerPixel = 1 / mostPixelsPerUnit;
    return true;
}

bool DwgHatchConverter::drawPatternArea() {
    const auto& hatch = source<KxDbHatch>();
    DenseLines dense;
    if (!isShownAsArea(hatch, dense)) return false;

    KxGePoint2dArray inPlane;
    KxGeIntArray faces;
    const Ozra::ErrorStatus status =
        hatch.getPatternArea(kOutlineDeviationPixels * dense.worldPerPixel, inPlane, faces);
    // Where the lines would draw nothing, so does the area.
    if (status == Ozra::eAmbiguousOutput) return true;
    if (status != Ozra::eOk) return false;
    drawArea(hatch, dense, inPlane, faces);
    return true;
}

void DwgHatchConverter::drawArea(const KxDbHatch& hatch, const DenseLines& dense,
                                 const KxGePoint2dArray& inPlane, const KxGeIntArray& faces) {
    KxGeMatrix3d ecs;
    hatch.getEcs(ecs);
    KxGePoint3dArray vertices;
    vertices.setPhysicalLength(inPlane.length());
    for (const KxGePoint2d& point : inPlane)
        vertices.append(ecs * KxGePoint3d(point.x, point.y, hatch.elevation()));

    const EntityBracket bracket(*m_view, m_record);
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
