#pragma once

#include <cstddef>

#include "geometry/foundation/tolerance.h"

class KxGeVector3d;

/// The process-wide settings of the geometry library. The host may overwrite any of them; they
/// hold their defaults before any code runs. There is no lock: the library serves one thread.
class KxGeContext {
public:
    /// Used by `==`, `!=` and wherever the caller passes no tolerance.
    static KxGeTol gTol;
    /// An error callback for hosts. The library itself never calls it.
    static void (*gErrorFunc)();
    /// Source of all the library's objects and arrays. Replace it before the first is made.
    static void* (*gAllocMem)(std::size_t bytes);
    /// Must accept a null pointer.
    static void (*gFreeMem)(void* block);
    /// Picks a vector perpendicular to the given one: by default the arbitrary axis rule, on
    /// which the coordinate system of every planar entity in a drawing rests.
    static void (*gOrthoVector)(const KxGeVector3d& given, KxGeVector3d& result);
};

namespace KxGe {

/// A status word for hosts. While it is 1, the closest-point queries of surfaces report failure.
extern int gLastError;

}  // namespace KxGe
