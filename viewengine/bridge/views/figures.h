#pragma once

#include "viewengine/include/entity_record.h"
#include "viewengine/include/view.h"

// The figures that converters put on a view's device. A thickness runs along Z.

enum { DWG13_ALL_EDGES = 15 };

/// Without `startNew` a thin segment goes on from the pen's position.
int dwg13CaptureLine(ViewRecord* view, Vec3 start, Vec3 end, double thickness, bool startNew);
/// Whether `dwg13CaptureLine` draws a segment of this thickness as a face.
bool dwg13IsThick(double thickness);
/// The pixel that `dwg13CaptureLine` draws a point at.
Vec2 dwg13PixelOf(const ViewRecord& view, const Vec3& point);
/// Draws a thin segment as `dwg13CaptureLine` does with `startNew`, for a start whose pixel is
/// known already (the end of the segment before it), and answers the pixel of its end.
Vec2 dwg13CaptureThinLineFrom(ViewRecord* view, const Vec3& start, Vec2 startPixel,
                              const Vec3& end);
/// Draws a thin segment as `dwg13CaptureLine` does with `startNew`, as the last figure of its
/// entity: where the device captures nothing for object snap and the ends are two points, it
/// takes the segment as one whole line.
void dwg13CaptureWholeLine(ViewRecord* view, const Vec3& start, const Vec3& end);
/// Bit k of `edges` shows the side that starts at corner k. Only a whole one is filled.
void dwg13CaptureQuad(ViewRecord* view, Vec3 c0, Vec3 c1, Vec3 c2, Vec3 c3, double thickness,
                      int edges, bool fill);
void dwg13CapturePolygon(ViewRecord* view, int count, const Vec3* points, bool fill);
/// Counter-clockwise.
int dwg13CaptureArc(ViewRecord* view, Vec3 centre, Vec3 start, Vec3 end);
/// Fills the centre, radius and angles of an ARC. The bulge is not 0.
int dwg13BulgeArc(Vec3 start, Vec3 end, double bulge, DwgEntRecord* arc);
