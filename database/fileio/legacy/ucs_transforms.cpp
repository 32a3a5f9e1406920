/*
 * Keeps the matrices between the world, the plane of the current UCS and that UCS in the context's
 * draw state. kxdbUpdateUcsTransforms() must run again after the UCS or the space changes, since
 * the getter returns the stored result.
 */
#include "database/fileio/legacy/ucs_transforms.h"

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/legacy_context.h"

const KxDbUcsTransforms& kxdbUcsTransforms(KxDbLegacyContext& context) {
    return context.drawState().ucs;
}

void kxdbUpdateUcsTransforms(KxDbLegacyContext& context) {
    const KxDbLegacyState& legacy = context.state();
    KxDbUcsTransforms& transforms = context.drawState().ucs;
    // Both must hold: with tilemode off, a current view other than paperSpaceView still uses the
    // model UCS.
    const bool isInPaperSpace =
        !legacy.header.tilemode && legacy.currentView == &legacy.paperSpaceView;
    const KxDbSpaceVars& ucs = isInPaperSpace ? legacy.header.paper : legacy.header.model;

    const KxGeVector3d normal = ucs.ucsxdir.crossProduct(ucs.ucsydir);
    kxdbWcsToEcsMatrix(transforms.worldToPlane, normal);
    kxdbInvertMatrix(transforms.planeToWorld, transforms.worldToPlane);

    const KxGeVector3d planeX = kxdbArbitraryXAxis(normal);
    KxDbAxes axes;
    // Sine and cosine of the UCS's turn from planeX: at 90 degrees ucsydir is -planeX, giving 1
    // and 0.
    kxdbRotationRows(axes, KxGeVector3d::kZAxis, -planeX.dotProduct(ucs.ucsydir),
                     planeX.dotProduct(ucs.ucsxdir));
    const KxGePoint3d origin = transforms.worldToPlane * ucs.ucsorg;
    kxdbXformFromAxes(transforms.ucsToPlane, &origin, &axes);
    kxdbInvertMatrix(transforms.planeToUcs, transforms.ucsToPlane);
    transforms.rotationAngle = kxdbNormalizeAngle(kxdbAtan2(axes.x.y, axes.x.x));
}
