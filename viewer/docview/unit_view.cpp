/*
 * Replaces the whole structure first, so nothing of an earlier camera survives in the fields not
 * assigned here.
 */
#include "viewer/docview/unit_view.h"

namespace {

constexpr double kUnitLensLength = 50.0;

}  // namespace

void QvResetMapView3D(MapView3D& view) {
    view = MapView3D{};
    view.height = 1.0;
    view.width = 1.0;
    view.centre = {0.5, 0.5};
    view.direction = {0, 0, 1};
    view.lensLength = kUnitLensLength;
}
