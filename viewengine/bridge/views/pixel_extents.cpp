// Measures a view by drawing it through operations that only note where they would draw.

#include <algorithm>
#include <span>

#include "viewengine/include/bridge.h"
#include "viewengine/include/view.h"
#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/scoped_value.h"

using namespace tarvos;

namespace {

constexpr Rect2 kNoPixels{DWG_UNSET_EXTENT, DWG_UNSET_EXTENT, -DWG_UNSET_EXTENT, -DWG_UNSET_EXTENT};
constexpr int kQuadCorners = 4;

Rect2 g_pixelBox;

void include(Vec2 point) {
    g_pixelBox = {std::min(g_pixelBox.x0, point.x), std::min(g_pixelBox.y0, point.y),
                  std::max(g_pixelBox.x1, point.x), std::max(g_pixelBox.y1, point.y)};
}

void notePoint(DevRecord* dev, Vec2 point) {
    include(point);
    dev->attributes.position = point;
}

void notePoints(DevRecord*, int count, const Vec2* points) {
    for (int i = 0; i < count; ++i) include(points[i]);
}

int notePolygon(DevRecord* dev, int count, const Vec2* points, int) {
    notePoints(dev, count, points);
    return DWG_OK;
}

int noteContours(DevRecord* dev, int contourCount, const int* counts, const Vec2* points) {
    int pointCount = 0;
    for (int i = 0; i < contourCount; ++i) pointCount += std::max(counts[i], 0);
    notePoints(dev, pointCount, points);
    return DWG_OK;
}

void noteQuad(DevRecord* dev, const Vec2* corners) {
    notePoints(dev, kQuadCorners, corners);
}

void noteImage(DevRecord*, const DevImage* image) {
    include({static_cast<double>(image->x0), static_cast<double>(image->y0)});
    include({static_cast<double>(image->x1), static_cast<double>(image->y1)});
}

int measure(ViewRecord* view) {
    const ScopedValue wholeDevice(*view->dev);
    DevOps& ops = view->dev->ops;
    ops.moveTo = notePoint;
    ops.lineTo = notePoint;
    // A device that answers runs of strokes or a whole line itself would take them past the notes.
    ops.strokes = devStrokesAsMoves;
    ops.line = devLineAsMoves;
    ops.point = notePoint;
    ops.polyline = notePoints;
    ops.polygon = notePolygon;
    // A device that fills a face with holes itself would take it past the notes too.
    if (ops.filledContours) ops.filledContours = noteContours;
    ops.quadOutline = noteQuad;
    ops.quadFill = noteQuad;
    ops.drawImage = noteImage;
    ops.setClip = devNoOp;
    ops.setLinetype = devNoOp;
    ops.flush = devNoOp;
    return viewDwgDraw(view);
}

}  // namespace

int viewDwgRecalcExtentsPix(ViewRecord* view, Rect2* pixels) {
    if (!view || !view->dev || !pixels) return DWG_ERR_ARGUMENT;
    g_pixelBox = kNoPixels;
    const int status = measure(view);
    view->dev->ops.begin(view->dev);
    view->dev->ops.end(view->dev);
    *pixels = g_pixelBox;
    return status;
}
