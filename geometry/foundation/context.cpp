/*
 * Defines the library's global settings with their defaults, including the default rule for
 * perpendicular vectors.
 */
#include "geometry/foundation/context.h"

#include <cmath>
#include <cstdlib>

#include "geometry/foundation/vector3d.h"

namespace {

void arbitraryAxis(const KxGeVector3d& given, KxGeVector3d& result) {
    constexpr double kNearZAxis = 1.0 / 64;
    const bool nearZAxis = std::abs(given.x) < kNearZAxis && std::abs(given.y) < kNearZAxis;
    // This is Y cross the given vector, the next one Z cross it. For (0, 0, 1) the latter vanishes
    // and this gives (1, 0, 0). Neither is normalized.
    const KxGeVector3d aroundY(given.z, 0, -given.x);
    const KxGeVector3d aroundZ(-given.y, given.x, 0);
    result = nearZAxis && !aroundY.isZeroLength(KxGeTol()) ? aroundY : aroundZ;
}

}  // namespace

constinit KxGeTol KxGeContext::gTol;
constinit decltype(KxGeContext::gErrorFunc) KxGeContext::gErrorFunc = [] {};
constinit decltype(KxGeContext::gAllocMem) KxGeContext::gAllocMem = std::malloc;
constinit decltype(KxGeContext::gFreeMem) KxGeContext::gFreeMem = std::free;
constinit decltype(KxGeContext::gOrthoVector) KxGeContext::gOrthoVector = arbitraryAxis;

constinit int KxGe::gLastError = 0;
