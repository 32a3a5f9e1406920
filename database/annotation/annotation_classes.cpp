/*
 * Makes the annotation entities known to the run-time class system in three batches: single-line
 * texts with shapes, then multiline text, tolerance frames, leaders and hatches, and last the
 * general dimension class followed by its seven kinds.
 */
#include "database/annotation/annotation_classes.h"

#include "database/include/attribute.h"
#include "database/include/dimension_kinds.h"
#include "database/include/fcf.h"
#include "database/include/hatch.h"
#include "database/include/leader.h"
#include "database/include/mtext.h"
#include "database/include/shape.h"

void kxdbRegisterAnnotationClasses() {
    kxrxRegisterClasses<KxDbText, KxDbAttribute, KxDbAttributeDefinition, KxDbShape>();
    kxrxRegisterClasses<KxDbMText, KxDbFcf, KxDbLeader, KxDbHatch>();
    kxrxRegisterClasses<KxDbDimension, KxDbAlignedDimension, KxDbRotatedDimension,
                        KxDb2LineAngularDimension, KxDb3PointAngularDimension, KxDbRadialDimension,
                        KxDbDiametricDimension, KxDbOrdinateDimension>();
}
