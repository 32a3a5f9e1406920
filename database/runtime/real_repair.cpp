#include "database/runtime/real_repair.h"

#include <cmath>

#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "geometry/foundation/values.h"

namespace {

constexpr int kNegativeCircleRadiusText = 18414;
constexpr int kNegativeArcRadiusText = 18415;
constexpr double kRepairedRadius = 1.0;

template <class... Reals>
bool repairAll(Reals&... values) {
    return (!kxdbRepairReal(values) + ...) == 0;
}

}  // namespace

bool kxdbRepairReal(double& value) {
    if (std::isnormal(value) || (value == 0 && !std::signbit(value))) return true;
    value = 0;
    return false;
}

bool kxdbRepairPoint2d(KxGePoint2d& point) {
    return repairAll(point.x, point.y);
}

bool kxdbRepairPoint3d(KxGePoint3d& point) {
    return repairAll(point.x, point.y, point.z);
}

bool kxdbRepairXYZ(double coordinates[3]) {
    return repairAll(coordinates[0], coordinates[1], coordinates[2]);
}

bool kxdbCheckRadius(double& radius, KxRadiusOwner owner, bool messagesWanted) {
    if (!(radius < 0)) return true;
    if (messagesWanted && owner != KxRadiusOwner::kOther) {
        const bool isArc = owner == KxRadiusOwner::kArc;
        const char* format = kxdbString(isArc ? kNegativeArcRadiusText : kNegativeCircleRadiusText);
        kxdbPrintf(format, radius, kRepairedRadius);
    }
    radius = kRepairedRadius;
    return false;
}
