#pragma once

// The steps of drawing a view, for the engine's own renderers and its bridge. They run between the
// device's begin and end, and do not test the view.

#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

TARVOS_BEGIN_C

/// Applies the view's switches to its drawing and device. The layer switches are applied only with
/// a save area: zero-filled, one byte for each switch, to be given to viewDrawRestore.
void viewDrawSetup(ViewRecord* view, uint8_t* saveArea);
void viewDrawRestore(ViewRecord* view, const uint8_t* saveArea);
/// Start and finish the view's ViewRenderState.
void viewDrawBegin(ViewRecord* view);
void viewDrawEnd(ViewRecord* view);
/// Scales the drawing's linetypes to pixels.
int viewLtypePatterns(ViewRecord* view);

// An answer other than 0 stops the walk over the drawing.

int viewPSpaceDraw(ViewRecord* view);
/// `block` may be DWG_ENTITY_SECTION.
int viewBlockDraw(ViewRecord* view, int block);
int viewEntIdDraw(ViewRecord* view, DwgEntId id);
/// Sets the layer and the colour, and calls the renderer, which may change the record.
int viewEntRender(ViewRecord* view, DwgEntRecord* record);

/// One viewport at a time has its layers frozen.
void viewVPortFreezeLayers(ViewRecord* view, const DwgEntRecord* viewport);
void viewVPortRestoreLayers(ViewRecord* view, const DwgEntRecord* viewport);

int viewLineDraw(ViewRecord* view, const DwgEntRecord* record);
int viewPointDraw(ViewRecord* view, const DwgEntRecord* record);
int viewCircleDraw(ViewRecord* view, const DwgEntRecord* record);
int viewArcDraw(ViewRecord* view, const DwgEntRecord* record);
int viewSolidDraw(ViewRecord* view, const DwgEntRecord* record);
int viewFaceDraw(ViewRecord* view, const DwgEntRecord* record);
int viewRayDraw(ViewRecord* view, const DwgEntRecord* record);
int viewXlineDraw(ViewRecord* view, const DwgEntRecord* record);
int viewVPortDraw(ViewRecord* view, const DwgEntRecord* record);
int viewAttdefDraw(ViewRecord* view, const DwgEntRecord* record);
int viewAttribDraw(ViewRecord* view, DwgEntRecord* record);
int viewDimDraw(ViewRecord* view, const DwgEntRecord* record);
/// These two expect the drawing's walk at the entity, and move it to the end of its sequence.
int viewInsertDraw(ViewRecord* view, const DwgEntRecord* record);
int viewPlineDraw(ViewRecord* view, const DwgEntRecord* record);

/// The figure that PDMODE asks for, through the map's entityToPixel.
void viewPointFigure(ViewRecord* view, const DwgEntRecord* record, double size);

enum ViewOutcode { VIEW_OUT_LEFT = 1, VIEW_OUT_RIGHT = 2, VIEW_OUT_ABOVE = 4, VIEW_OUT_BELOW = 8 };
int viewOutcode(const Rect2* rect, Vec2 point);

/// A coordinate that no pixel of the device exceeds.
double viewFarDistance(const DevRecord* dev);
/// Where the line through two pixels reaches that distance: first on the side of `through`.
void viewFarPoints(Vec2 base, Vec2 through, double distance, Vec2* ahead, Vec2* behind);

/// Plays a vector list. Quadrilaterals are filled unless `fill` is DEV_FILL_NONE. The points are
/// in world coordinates; for the second, in the entity's own, and there are no dots.
int viewVecPlay(ViewRecord* view, const VecItem* items, int count, int fill);
int viewVecPlayLocal(ViewRecord* view, const VecItem* items, int count, int fill);

// Text. These may change the record.

int viewTextDraw(ViewRecord* view, DwgEntRecord* record);
void viewShapeDraw(ViewRecord* view, const DwgEntRecord* record);
int viewMTextDraw(ViewRecord* view, DwgEntRecord* record);

/// How far the frames of "%%t" and "%%v" stand off above and below a text, in drawing units.
extern double viewTextFrameGap;
/// The outline through four pixels. Answers 1.
int viewQuadLines(ViewRecord* view, Vec2 first, Vec2 second, Vec2 third, Vec2 fourth);

// The bridge's renderers.

/// Answers DWG_ERR_READ when everything else drew but an image's pixels could not all be read
/// from its file; `viewDwg13UnreadImage` then names the file.
int viewDwg13Draw(ViewRecord* view);
/// The file of the first image of the last `viewDwg13Draw` whose pixels could not all be read;
/// empty when there was none.
const char* viewDwg13UnreadImage();
int viewDwg13EntDraw(ViewRecord* view, DwgEntId id, int flags);
int viewDwg13BlockDrawByName(ViewRecord* view, const char* name);
int viewMlineDraw(ViewRecord* view, DwgEntRecord* record);
int viewEllipseDraw(ViewRecord* view, DwgEntRecord* record);
int viewSplineDraw(ViewRecord* view, DwgEntRecord* record);
/// Turns two angles about an ELLIPSE's centre into its parameters, in place.
int viewEllipseParams(const DwgEntRecord* record, double* start, double* end);

TARVOS_END_C
