#pragma once

#include <QIcon>
#include <string_view>

namespace res {

/// One of the pictures of icon_shapes.cpp, sharp at any size and in the palette's colours; or the
/// desktop theme's, where the shape names one that it has. Null for a name without a shape.
QIcon icon(std::string_view name);

}  // namespace res
