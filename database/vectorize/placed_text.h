#pragma once

#include <memory>

#include "database/include/text.h"

/// A new text entity at a point of the world, along a direction in the plane of a normal.
std::unique_ptr<KxDbText> kxgiNewText(const KxGePoint3d& position, const KxGeVector3d& normal,
                                      const KxGeVector3d& direction, double height,
                                      double widthFactor, double oblique, const char* string,
                                      KxDbObjectId style);
