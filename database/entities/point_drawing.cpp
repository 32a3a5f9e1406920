// The symbols of the point entity.

#include "database/core/peek.h"
#include "database/entities/entity_drawing.h"
#include "database/entities/point_impl.h"
#include "database/include/database.h"
#include "database/include/viewport_draw.h"
#include "database/tables/layer_record_impl.h"

namespace {

/// The parts of PDMODE.
enum Symbol {
    // The lowest three bits select one figure, and the circle and square bits add to it. A mode of
    // 34 is 32 + 2, a circle with a plus; 98 has the square as well.
    kNothing = 1,
    kPlus = 2,
    kCross = 3,
    kTick = 4,
    kFigureMask = 7,
    kCircle = 0x20,
    kSquare = 0x40
};

/// A PDSIZE that is not positive asks for a share of the viewport's height.
double symbolSize(double pdsize, KxGiViewportDraw& draw) {
    constexpr double kDefaultShare = 0.05;
    constexpr double kPercent = 100;
    if (pdsize > 0) return pdsize;

    const KxGiViewport& viewport = draw.viewport();
    KxGePoint2d lower;
    KxGePoint2d upper;
    KxGeMatrix3d toModel;
    viewport.deviceCorners(lower, upper);
    viewport.eyeToModelTransform(toModel);
    // The device height divided by the scale gives the height in eye units.
    const double height = (upper.y - lower.y) / viewport.scaleY();
    // A size of -10 becomes a share of 0.1, and zero becomes 0.05.
    const double share = pdsize == 0 ? kDefaultShare : -pdsize / kPercent;
    // Transformed as a vector, the measure takes on the scale of model space but no shift. With a
    // height of 100 and a PDSIZE of 0 it is 100 * 0.05 / 2 = 2.5 before that scale.
    return (toModel * KxGeVector3d(0, height * share / 2, 0)).length();
}

void drawStroke(KxGiPrimitiveSink& sink, const KxGePoint3d& center,
                std::initializer_list<KxGeVector2d> offsets) {
    std::vector<KxGePoint3d> points;
    for (const KxGeVector2d& offset : offsets)
        points.push_back(center + KxGeVector3d(offset.x, offset.y, 0));
    sink.polyline(points.size(), points.data(), &KxGeVector3d::kZAxis);
}

// The figures use the size differently. For a size of 10, the circle has a radius of 5 and the
// tick a length of 5, while each arm of the plus is 10 long. The cross goes 7.07 along both axes,
// so its arms are about as long as those of the plus.
void drawSymbol(KxGiPrimitiveSink& sink, const KxGePoint3d& center, int mode, double size) {
    constexpr double kCrossReach = 0.7071635669330316;
    const double half = size / 2;
    const double reach = size * kCrossReach;

    if (mode & kCircle) sink.circle(center, half, KxGeVector3d::kZAxis);
    if (mode & kSquare) {
        drawStroke(sink, center,
                   {{-half, -half}, {-half, half}, {half, half}, {half, -half}, {-half, -half}});
    }
    switch (mode & kFigureMask) {
        case kNothing:
            break;
        case kPlus:
            drawStroke(sink, center, {{-size, 0}, {size, 0}});
            drawStroke(sink, center, {{0, -size}, {0, size}});
            break;
        case kCross:
            drawStroke(sink, center, {{-reach, -reach}, {reach, reach}});
            drawStroke(sink, center, {{-reach, reach}, {reach, -reach}});
            break;
        case kTick:
            drawStroke(sink, center, {{0, 0}, {0, half}});
            break;
        default:
            // Two equal ends make a dot. Mode 0 comes here, and so do the figure values 5 to 7.
            drawStroke(sink, center, {{0, 0}, {0, 0}});
    }
}

}  // namespace

bool KxDbImpPoint::worldDraw(KxGiWorldDraw* draw) {
    const auto* layer = kxdbPeek<KxDbLayerTableRecord>(layerId());
    // Points on other layers are left to viewportDraw(), since the size of their symbol can depend
    // on the viewport.
    if (!layer || !layer->imp()->isDefpoints()) return false;

    draw->subEntityTraits().setThickness(thickness());
    drawStroke(draw->geometry(), m_position, {{0, 0}, {0, 0}});
    return true;
}

void KxDbImpPoint::viewportDraw(KxGiViewportDraw* draw) {
    const KxDbDatabase* drawing = kxdbDrawnDatabase(draw->context(), *this);
    if (!drawing) return;

    const KxGePoint3d center = m_extrusion.toPlane(m_position);
    // Declared outside the block so that the transform is still in force when the symbol is drawn
    // at the end.
    std::optional<KxGiModelTransform> inPlane;
    if (normal() != KxGeVector3d::kZAxis) {
        const KxGeMatrix3d turn =
            KxGeMatrix3d::rotation(-m_ecsRotation, KxGeVector3d::kZAxis, center);
        // The turn about the centre happens within the plane, before the plane is carried to the
        // world; the centre is given in plane coordinates for that reason.
        inPlane.emplace(draw->context(), KxGeMatrix3d::planeToWorld(normal()) * turn);
    }
    kxdbSetContinuous(draw->subEntityTraits(), drawing);
    kxdbSetFillAndThickness(*draw, thickness());
    drawSymbol(draw->geometry(), center, drawing->pdmode(), symbolSize(drawing->pdsize(), *draw));
}
