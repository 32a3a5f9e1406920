#pragma once

#include "geometry/curves/linear_entity.h"

/// A half line in space, over the parameters from 0 up.
class KxGeRay3d : public KxGeBoundedAs<KxGeSpace3d, KxGeRay3d, true, false> {
public:
    using KxGeBoundedAs::KxGeBoundedAs;
};

/// A half line in the plane, over the parameters from 0 up.
class KxGeRay2d : public KxGeBoundedAs<KxGeSpace2d, KxGeRay2d, true, false> {
public:
    using KxGeBoundedAs::KxGeBoundedAs;
};
