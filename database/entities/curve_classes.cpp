#include "database/entities/curve_classes.h"

#include "database/core/read_in_place.h"
#include "database/entities/arc_impl.h"
#include "database/entities/circle_impl.h"
#include "database/entities/line_impl.h"
#include "database/entities/point_impl.h"
#include "database/entities/polyline_impl.h"
#include "database/entities/unbounded_line_impl.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/xline.h"

namespace {

/// A class marked to read in place must keep the entity's hooks for opening and closing, its
/// setting of the owner, its defaults and its graphics cache, which a read appending a run of such
/// entities takes directly.
template <class Object, class Imp>
void markReadInPlace() {
    static_assert(kxdbKeepsBaseOpenHooks<Object, Imp>);
    static_assert(kxdbKeepsBaseOwnerHook<Object, Imp>);
    static_assert(kxdbKeepsBaseLinkHooks<Object, Imp>);
    kxdbMarkReadInPlace(&Object::gpDesc);
}

}  // namespace

void kxdbRegisterCurveClasses() {
    kxrxRegisterClasses<KxDbCurve, KxDbLine, KxDbCircle, KxDbArc, KxDbRay, KxDbXline, KxDbPoint>();
    kxrxRegisterClasses<KxDbSequenceEnd, KxDbVertex, KxDb2dVertex, KxDb3dPolylineVertex>();
    kxrxRegisterClasses<KxDb2dPolyline, KxDb3dPolyline, KxDbPolyline>();

    markReadInPlace<KxDbLine, KxDbImpLine>();
    markReadInPlace<KxDbCircle, KxDbImpCircle>();
    markReadInPlace<KxDbArc, KxDbImpArc>();
    markReadInPlace<KxDbRay, KxDbImpRay>();
    markReadInPlace<KxDbXline, KxDbImpXline>();
    markReadInPlace<KxDbPoint, KxDbImpPoint>();
    markReadInPlace<KxDbPolyline, KxDbImpPolyline>();
}
