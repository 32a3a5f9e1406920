/*
 * Sets, transforms, draws and reads the placement that texts and shapes have in common. The
 * position is stored in the plane of the normal, so its place in the world depends on the
 * extrusion too, and a change to one has to take the other into account.
 */
#include "database/annotation/text/placed_symbols.h"

#include "database/annotation/plane_angle.h"
#include "database/core/legacy_math.h"
#include "database/entities/entity_drawing.h"
#include "database/include/shape_engine.h"
#include "database/include/world_draw.h"

Ozra::ErrorStatus KxDbImpPlacedSymbols::setRotation(double angle) {
    return change(rotation, kxdbNormalizeAngle(angle));
}

// The stored plane coordinates stay as they are, so position() gives another world point once the
// normal differs. The test comes before recordModified, so a refused normal leaves the object
// untouched.
Ozra::ErrorStatus KxDbImpPlacedSymbols::setNormal(const KxGeVector3d& normal) {
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    recordModified();
    extrusion.storeNormal(normal);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpPlacedSymbols::setThickness(double thickness) {
    recordModified();
    extrusion.storeThickness(thickness);
    return Ozra::eOk;
}

void KxDbImpPlacedSymbols::transformFrame(const KxGeMatrix3d& xform) {
    recordModified();
    // The world position and the old normal have to be taken before the extrusion changes:
    // position() reads the extrusion, and the new rotation is worked out from both normals.
    const KxGePoint3d newPosition = xform * position();
    const KxGeVector3d oldNormal = extrusion.normal();
    extrusion.transformBy(xform);

    planePosition = extrusion.toPlane(newPosition);
    rotation = kxdbTransformPlaneAngle(xform, rotation, oldNormal, extrusion.normal());
    height = KxDbExtrusion::scaled(xform, height);
}

// Records no change itself; call it after something that does, such as transformFrame.
void KxDbImpPlacedSymbols::turnHalfway() {
    rotation = kxdbNormalizeAngle(rotation + KxGe::kPi);
}

void KxDbImpPlacedSymbols::beginDrawing(KxGiWorldDraw* draw, int generation) const {
    kxdbSetContinuous(draw->subEntityTraits(), kxdbDrawnDatabase(draw->context(), *this));
    const KxGeVector3d normal = extrusion.normal();
    shpset(rotation, height, planePosition, widthFactor, oblique, generation, &normal,
           planePosition.z, draw);
}

bool KxDbImpPlacedSymbols::dxfInPlacement(const resbuf& group) {
    switch (group.code) {
        case kPositionGroup:
            planePosition = group.point3d();
            return true;
        case kHeightGroup:
            height = group.value.real;
            return true;
        case kWidthFactorGroup:
            widthFactor = group.value.real;
            return true;
        case kRotationGroup:
            rotation = group.value.real;
            return true;
        case kObliqueGroup:
            oblique = group.value.real;
            return true;
        case KxDb::kDxfNormal:
            // Brought to unit length here, since a file may give a normal of another length.
            extrusion.storeNormal(group.vector3d().normal());
            return true;
        default:
            return false;
    }
}
