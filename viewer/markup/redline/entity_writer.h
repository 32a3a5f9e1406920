#pragma once

// Every piece of markup geometry reaches the redline drawing through these functions. Each writer
// takes an engine view whose drawing is the redline drawing and answers the new entity's id, or 0
// when the view shows no drawing or the engine refused the record. Coordinates are in drawing
// units, and z is 0.
//
// The redline layer is kept for the whole program: callers ensure the layer of the drawing they
// write to before they write (the main view does so whenever it shows a redline).

#include <span>
#include <string>

#include "viewengine/include/entities.h"
#include "viewengine/include/view.h"

/// The layer that new markup goes on, and its colour, as the last calls left them.
struct RedlineLayerState {
    std::string name = "0";
    int index = 0;
    int colour = 1;
};
const RedlineLayerState& QvRedlineLayer();

/// The redline layer takes at most this many characters.
inline constexpr int kLayerNameLength = DWG_NAME_SIZE - 1;

/// 0; DWG_ERR_ARGUMENT without a drawing; DWG_ERR_NOT_FOUND for a missing layer that is not to be
/// made; -1 when it could not be added, and the kept layer is then as it was.
int QvEnsureRedlineLayer(ViewRecord* view, const std::string& name, bool create);
/// Gives the kept layer a colour. 0, or DWG_ERR_ARGUMENT.
int QvSetRedlineLayerColor(ViewRecord* view, int colour);

DwgEntId QvAddRedlineLine(ViewRecord* view, double x0, double y0, double x1, double y1,
                          int paperSpace);
/// A 3DFACE through (x0, y0), (x0, y1), (x1, y1) and (x1, y0).
DwgEntId QvAddRedlineRect(ViewRecord* view, double x0, double y0, double x1, double y1,
                          int paperSpace);
DwgEntId QvAddRedlineCircle(ViewRecord* view, double cx, double cy, double radius, int paperSpace);
/// In the style "BRMK_REDLINE", or the first style without it. The text is cut to 255 bytes.
DwgEntId QvAddRedlineText(ViewRecord* view, double x, double y, double height, double rotation,
                          const std::string& text, int paperSpace);
/// A wide polyline whose head lies at (x0, y0). 0 when the two points are the same.
DwgEntId QvAddRedlineArrow(ViewRecord* view, double headSize, double x0, double y0, double x1,
                           double y1, int paperSpace);
/// `widths` holds a start and an end width for each point, or is empty. Every vertex gets the
/// bulge.
DwgEntId QvAddRedlinePolyline(ViewRecord* view, std::span<const Vec2> points,
                              std::span<const Vec2> widths, bool closed, float bulge,
                              int paperSpace);
DwgEntId QvAddRedlinePolylineNoWidth(ViewRecord* view, std::span<const Vec2> points, bool closed,
                                     float bulge, int paperSpace);

/// Moves an entity, a polyline with its vertices, and answers its id after the move. Types that
/// have no points to move are left as they are. Without a drawing or an id the status is
/// DWG_ERR_ARGUMENT, and the engine's code when the entity cannot be read; the id is then 0.
struct MoveResult {
    DwgEntId id = 0;
    int status = DWG_OK;
};
MoveResult QvMoveEntity(DwgRecord* drawing, DwgEntId id, const Vec3& offset);
