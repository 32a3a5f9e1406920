#include "database/entities/curve_classes.h"

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/xline.h"

void kxdbRegisterCurveClasses() {
    kxrxRegisterClasses<KxDbCurve, KxDbLine, KxDbCircle, KxDbArc, KxDbRay, KxDbXline, KxDbPoint>();
    kxrxRegisterClasses<KxDbSequenceEnd, KxDbVertex, KxDb2dVertex, KxDb3dPolylineVertex>();
    kxrxRegisterClasses<KxDb2dPolyline, KxDb3dPolyline, KxDbPolyline>();
}
