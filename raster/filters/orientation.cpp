/*
 * Finds the corners where a walk's output lines begin and end, and its output size; each corner
 * follows the line-to-line direction sign alone and ignores the other.
 */
#include "raster/filters/orientation.h"

LmPolygonPoint LmOrientation::firstCorner(LmRect const& r) const {
    if (rowMajor) return {r.x0, firstDirection > 0 ? r.y0 : r.y1};
    return {secondDirection > 0 ? r.x0 : r.x1, r.y0};
}

LmPolygonPoint LmOrientation::lastCorner(LmRect const& r) const {
    if (rowMajor) return {r.x1, firstDirection > 0 ? r.y1 : r.y0};
    return {secondDirection > 0 ? r.x1 : r.x0, r.y1};
}

LmSize LmOrientation::outputSize(LmRect const& r) const {
    if (rowMajor) return LmSize(r.width(), r.height());
    return LmSize(r.height(), r.width());
}
