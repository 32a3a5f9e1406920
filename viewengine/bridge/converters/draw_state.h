#pragma once

// What converters ask of a view, and what they change in it while they draw.

#include <cstdlib>

#include "viewengine/bridge/database_values.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/placement.h"
#include "viewengine/render/views/drawing_view.h"

namespace tarvos {

inline int resolvedColour(const ViewRecord& view, int colour) {
    if (colour == DWG_COLOUR_BYLAYER) return std::abs(view.state.layer.colour);
    if (colour != DWG_COLOUR_BYBLOCK) return std::abs(colour);
    const bool isTopLevel = drawingOf(view)->curBlock == DWG_ENTITY_SECTION;
    return isTopLevel ? int{DWG_COLOUR_WHITE} : view.state.byBlockColour;
}

/// Gives the device a resolved colour, unless it has it already.
inline void useDeviceColour(ViewRecord& view, int colour) {
    if (colour == view.state.colour && colour == view.dev->attributes.colour) return;
    view.state.colour = static_cast<int16_t>(colour);
    view.dev->ops.setColor(view.dev, colour);
}

/// Tells the device where the output of one entity begins and ends.
class EntityBracket {
public:
    EntityBracket(const ViewRecord& view, const DwgEntRecord& record)
        : m_dev(view.dev), m_type(record.header.type) {
        if (m_dev->ops.beginEntity) m_dev->ops.beginEntity(m_dev, drawingOf(view), &record);
    }
    EntityBracket(const EntityBracket&) = delete;
    EntityBracket& operator=(const EntityBracket&) = delete;

    ~EntityBracket() {
        if (!m_dev->ops.endEntity) return;
        m_dev->lastEntityType = m_type;
        m_dev->ops.endEntity(m_dev);
    }

private:
    DevRecord* m_dev;
    uint8_t m_type;
};

/// Puts a transform in front of the two matrices that lead to pixels, for one scope. On a 2D map
/// the renderers, which the converters also call, map x and y through the window's Mat2: it takes
/// the same transform, and culling, which would test the transformed points against the window,
/// is off.
class PixelTransform {
public:
    PixelTransform(ViewRecord& view, const Mat4& matrix)
        : m_map(*view.map),
          m_saved(m_map.worldToPixel),
          m_windowToPixel(m_map.windowToPixel),
          m_cull(view.control.cull, isFlat(view) ? 0 : view.control.cull) {
        set(matrix * m_saved);
        if (isFlat(view)) m_map.windowToPixel = planPartOf(m_map.worldToPixel);
    }
    PixelTransform(const PixelTransform&) = delete;
    PixelTransform& operator=(const PixelTransform&) = delete;
    ~PixelTransform() { set(m_saved); }

private:
    void set(const Mat4& matrix) {
        m_map.worldToPixel = matrix;
        m_map.entityToPixel = matrix;
    }

    MapRecord& m_map;
    Mat4 m_saved;
    ScopedValue<Mat2> m_windowToPixel;
    ScopedValue<uint8_t> m_cull;
};

/// Turns the level plane through a point about that point, until it has the normal.
inline Mat4 tiltAbout(const Vec3& point, const Vec3& normal) {
    if (normal == kZAxis) return kIdentity;
    return translationBy(point * -1) * objectToWorld(normal) * translationBy(point);
}

/// Makes entities of layer 0, and those drawn BYBLOCK, look like the entity that is being drawn.
class InheritedProperties {
public:
    explicit InheritedProperties(ViewRecord& view)
        : m_layer(drawingOf(view)->inheritLayer, static_cast<uint16_t>(view.state.layerIndex)),
          m_colour(view.state.byBlockColour, view.state.colour),
          m_linetype(view.state.byBlockLinetype, view.state.devicePattern) {}

private:
    ScopedValue<uint16_t> m_layer;
    ScopedValue<int16_t> m_colour;
    ScopedValue<int32_t> m_linetype;
};

}  // namespace tarvos
