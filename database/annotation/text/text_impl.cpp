#include "database/annotation/text/text_impl.h"

#include "database/annotation/plane_angle.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/style_fonts.h"
#include "database/include/database.h"
#include "database/include/world_draw.h"

namespace {

constexpr int kMirrorBits = KxDb::kTextBackward | KxDb::kTextUpsideDown;

/// The normal of a plane after a transform that may shear it.
struct TransformedPlane {
    TransformedPlane(const KxGeMatrix3d& xform, const KxGeVector3d& oldNormal)
        : normal(kxdbTransformNormal(xform, oldNormal)) {
        const KxGeVector3d xAxis = xform * kxdbPlaneDirection(0, oldNormal);
        const KxGeVector3d yAxis = xform * kxdbPlaneDirection(KxGe::kHalfPi, oldNormal);
        isSheared = !xform.isUniScaledOrtho() &&
                    !(normal.isPerpendicularTo(xAxis) && normal.isPerpendicularTo(yAxis));
        if (isSheared) normal = xAxis.crossProduct(yAxis).normal();
    }

    KxGeVector3d normal;
    bool isSheared;
};

}  // namespace

Ozra::ErrorStatus KxDbImpText::setRawAlignmentPoint(const KxGePoint3d& point) {
    if (!hasAlignmentPoint()) return Ozra::eNotApplicable;
    change(planeAlignment, KxGePoint2d(point.x, point.y));
    planePosition.z = point.z;
    return Ozra::eOk;
}

void KxDbImpText::subSetDatabaseDefaults(KxDbDatabase* database) {
    if (!database) return;
    if (!style) change(style, database->textstyle());
    if (height <= 0) change(height, database->textsize());
}

bool KxDbImpText::worldDraw(KxGiWorldDraw* draw) {
    drawText(draw, text);
    return true;
}

void KxDbImpText::drawText(KxGiWorldDraw* draw, const std::string& shown) const {
    const KxDbDrawingContext served(database());
    if (kxdbLoadTextStyleToDraw(served.context(), style) <= 0 || is_tt_text()) return;

    if (extrusion.thickness() != 0) draw->subEntityTraits().setThickness(extrusion.thickness());
    beginDrawing(draw, (kxdbLegacyTextStyle().generation & kMirrorBits) | generation);
    shtext(shown.c_str(), true, kGiWholeText, false, draw);
    draw->context()->popModelTransform();
}

Ozra::ErrorStatus KxDbImpText::transformBy(const KxGeMatrix3d& xform) {
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    const bool mirrors = xform.det() < 0;
    if (mirrors && !mirrorsText()) {
        mirrorReadably(xform);
        return Ozra::eOk;
    }

    const KxGePoint3d newAlignment = xform * alignmentPoint();
    transformFrame(xform);
    setAlignmentPoint(newAlignment);
    if (mirrors) {
        turnHalfway();
        generation ^= KxDb::kTextBackward;
    }
    return Ozra::eOk;
}

void KxDbImpText::mirrorReadably(const KxGeMatrix3d& xform) {
    const double distance =
        kxdbScaleByMatrix(xform, kxdbDistance2d(planePosition, rawAlignmentPoint()));
    const double angleToBaseline = kxdbAngle2d(planePosition, rawAlignmentPoint()) - rotation;
    transformFrame(xform);

    const KxGePoint3d moved =
        kxdbPolarPoint2d(planePosition, rotation - KxGe::kHalfPi, sumOfTopAndBottom());
    planePosition.set(moved.x, moved.y, planePosition.z);
    turnHalfway();
    if (!hasAlignmentPoint()) return;

    const KxGePoint3d aligned =
        kxdbPolarPoint2d(planePosition, rotation + angleToBaseline, distance);
    planeAlignment.set(aligned.x, aligned.y);
}

double KxDbImpText::sumOfTopAndBottom() const {
    KxDbTextExtents box;
    if (!measureStrokes(0, widthFactor, box)) return 0;
    return box.maximum.y + box.minimum.y;
}

bool KxDbImpText::measureStrokes(double slant, double stretch, KxDbTextExtents& box) const {
    const KxDbDrawingContext served(database());
    KxDbLegacyContext& context = served.context();
    if (getTextStyle(context, style) <= 0) return false;

    KxDbLegacyTextStyle& measured = kxdbLegacyTextStyle(context);
    const KxDbLegacyTextStyle saved = measured;
    measured.oblique = slant;
    measured.widthFactor = stretch;
    measured.generation |= generation;
    measured.isMeasuring = true;
    const int answer = kxdbTextBox(context, text.c_str(), height, false, kGiWholeText, false);
    box = kxdbTextExtents();
    measured = saved;
    return answer == 0;
}

Ozra::ErrorStatus KxDbImpText::getGeomExtents(KxDbExtents& extents) const {
    KxDbTextExtents box;
    // A text that leaves no mark adds nothing, and leaves its block measurable.
    if (!measureStrokes(oblique, widthFactor, box)) return Ozra::eNoExtents;

    const KxGeVector3d rise = extrusion.normal().normal() * extrusion.thickness();
    const double cosine = std::cos(rotation);
    const double sine = std::sin(rotation);
    for (const double x : {box.minimum.x, box.maximum.x}) {
        for (const double y : {box.minimum.y, box.maximum.y}) {
            const KxGePoint3d corner(planePosition.x + x * cosine - y * sine,
                                     planePosition.y + x * sine + y * cosine, planePosition.z);
            const KxGePoint3d world = extrusion.toWorld(corner);
            extents.addPoint(world);
            if (extrusion.thickness() != 0) extents.addPoint(world + rise);
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpText::getTransformedCopy(const KxGeMatrix3d& xform,
                                                  KxDbEntity*& copy) const {
    const KxGeVector3d normal = extrusion.normal();
    const TransformedPlane plane(xform, normal);
    double thickness = extrusion.thickness();
    if (std::abs(thickness) > KxDbExtrusion::kNegligible) {
        if (plane.isSheared) return Ozra::eInvalidInput;
        thickness *= (xform * normal.normal()).length();
    }

    // The images of the baseline and of an upright stroke, for a text of height 1.
    const KxGeVector3d along = xform * kxdbPlaneDirection(rotation, normal) * widthFactor;
    const KxGeVector3d stroke = xform *
                                kxdbPlaneDirection(rotation - oblique + KxGe::kHalfPi, normal) /
                                std::abs(std::cos(oblique));
    const double rise = stroke.dotProduct(plane.normal.crossProduct(along.normal()));
    const double lean = stroke.dotProduct(along.normal());
    if (!(std::abs(rise) > 0)) return Ozra::eDegenerateGeometry;

    std::unique_ptr<KxRxObject> cloned(clone());
    KxDbText* result = KxDbText::cast(cloned.get());
    if (!result) return Ozra::eOutOfMemory;

    KxDbImpText& target = *result->imp();
    target.extrusion.store(thickness, plane.normal);
    target.setAlignmentPoint(xform * alignmentPoint());
    target.setPosition(xform * position());
    target.height = height * std::abs(rise);
    target.widthFactor = along.length() / std::abs(rise);
    target.rotation = kxdbPlaneAngle(along, plane.normal);
    result->setOblique(std::atan2(lean, std::abs(rise)));
    if (rise < 0) target.generation ^= KxDb::kTextUpsideDown;

    copy = static_cast<KxDbEntity*>(cloned.release());
    return Ozra::eOk;
}
