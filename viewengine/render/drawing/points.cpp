/*
 * Draws point entities as a dot or as a figure chosen by PDMODE and sized by PDSIZE. viewPointDraw
 * passes over hidden points, sets up the entity's coordinate system and picks the form.
 * viewPointFigure strokes the marks through Figure, which maps its offsets with localPixel and so
 * relies on that system being in place.
 */
#include "viewengine/model/drawing_record.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

/// The parts of PDMODE.
enum PointMode {
    kDot = 0,
    kNothing = 1,
    kPlus = 2,
    kCross = 3,
    kTick = 4,
    // The low four bits choose one mark, and the ring and square are added to it. Mode 34 is a
    // ring with a plus: 34 & 15 is 2, and 34 & 32 is not zero.
    kMarkMask = 15,
    kRing = 32,
    kSquare = 64
};

constexpr double kDefaultPercentOfView = 5;
// In units of the figure's size.
constexpr double kHalf = 0.5;
constexpr double kCrossArm = 0.75;
// Puts the ring's diagonal corners about 0.53 from the centre, close to the 0.5 of the other four,
// so that eight lines look round.
constexpr double kRingDiagonal = 0.375;

int pointModeOf(const ViewRecord& view) {
    return headerValue<int16_t>(drawingOf(view), "PDMODE");
}

double pointSizeOf(const ViewRecord& view) {
    const auto size = headerValue<double>(drawingOf(view), "PDSIZE");
    if (size > 0) return size;
    // A negative size is a percentage of the view's height, and zero stands for 5 percent. With a
    // height of 200, 0 gives 10 and -3 gives 6.
    return view.map->view.height * (size == 0 ? kDefaultPercentOfView : -size) / 100;
}

struct Figure {
    const ViewRecord& view;
    Vec3 centre;
    double size;

    void stroke(std::initializer_list<Vec2> offsets) const {
        // The first offset moves the pen and the rest draw, so one call makes one unbroken stroke.
        auto draw = view.dev->ops.moveTo;
        for (const Vec2 offset : offsets) {
            draw(view.dev, localPixel(view, centre + Vec3{offset.x, offset.y, 0} * size));
            draw = view.dev->ops.lineTo;
        }
    }
};

}  // namespace

void viewPointFigure(ViewRecord* view, const DwgEntRecord* record, double size) {
    const Figure figure{*view, record->point.position, size};
    const int mode = pointModeOf(*view);
    switch (mode & kMarkMask) {
        case kDot:
            figure.stroke({{0, 0}, {0, 0}});
            break;
        case kPlus:
            figure.stroke({{-1, 0}, {1, 0}});
            figure.stroke({{0, 1}, {0, -1}});
            break;
        case kCross:
            figure.stroke({{-kCrossArm, kCrossArm}, {kCrossArm, -kCrossArm}});
            figure.stroke({{-kCrossArm, -kCrossArm}, {kCrossArm, kCrossArm}});
            break;
        case kTick:
            figure.stroke({{0, kHalf}, {0, 0}});
            break;
    }
    if (mode & kSquare) {
        figure.stroke(
            {{-kHalf, kHalf}, {kHalf, kHalf}, {kHalf, -kHalf}, {-kHalf, -kHalf}, {-kHalf, kHalf}});
    }
    if (mode & kRing) {
        constexpr double d = kRingDiagonal;
        figure.stroke({{0, kHalf},
                       {d, d},
                       {kHalf, 0},
                       {d, -d},
                       {0, -kHalf},
                       {-d, -d},
                       {-kHalf, 0},
                       {-d, d},
                       {0, kHalf}});
    }
}

int viewPointDraw(ViewRecord* view, const DwgEntRecord* record) {
    const int mode = pointModeOf(*view);
    const bool isDefinitionPoint =
        record->header.colour == DWG_COLOUR_BYBLOCK &&
        platform::equalNoCase(drawingOf(*view)->layers.nameAt(record->header.layer), "DEFPOINTS");
    // Compares the whole mode, not its low bits, so 33 gets past here and can still show its ring.
    if (mode == kNothing || isDefinitionPoint) return DWG_OK;
    useSolidLine(*view);
    const Vec3& position = record->point.position;
    if (isCulled(*view, xyOf(position), xyOf(position))) return DWG_OK;

    const EntitySpace space(*view->map, record->header.extrusion);
    if (mode == kDot) {
        view->dev->ops.point(view->dev, localPixel(*view, position));
    } else if (isFlat(*view)) {
        // A 2D map shows a plus for whatever mode is left, with arms half as long as those of
        // kPlus.
        const Figure figure{*view, position, pointSizeOf(*view)};
        figure.stroke({{-kHalf, 0}, {kHalf, 0}});
        figure.stroke({{0, -kHalf}, {0, kHalf}});
    } else {
        viewPointFigure(view, record, pointSizeOf(*view));
    }
    return DWG_OK;
}
