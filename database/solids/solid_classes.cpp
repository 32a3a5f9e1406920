#include "database/solids/solid_classes.h"

#include "database/include/body.h"
#include "database/include/ellipse.h"
#include "database/include/image.h"
#include "database/include/region.h"
#include "database/include/rx_class.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"

KXRX_DEFINE_CLASS(KxDbImage, KxDbEntity);

void kxdbRegisterSolidClasses() {
    kxrxRegisterClasses<KxDbEllipse, KxDbSpline, KxDbRegion, KxDbBody, KxDb3dSolid, KxDbImage>();
}
