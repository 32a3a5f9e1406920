#pragma once

// Building and driving a stack of renderers, which its owner holds by a handle on the top one.

#include "graphics/core/render/renderer.h"

namespace canvas {
class Surface;
}

/// The stack that an INI file describes: by default VELITH.INI in the program's folder. Defaults
/// that were used are written to the file. Empty when nothing could be created.
VL_Renderer VelithDefaultStack(const char* ini_path);

/// Releases the renderers from the top down, and unloads the modules of those that nobody holds.
void VelithDestroyStack(VL_Renderer& top);

/// Sets the device's options for a window, by the surface that it shows, and a surface to draw on.
/// They take effect at the next establish.
void VelithConnect(VL_Renderer& renderer, canvas::Surface* window, canvas::Surface* context);

// The device first.
void VelithEstablish(VL_Renderer& top);
void VelithBeginPicture(VL_Renderer& top);

// The device last.
void VelithEndPicture(VL_Renderer& top);
void VelithUpdate(VL_Renderer& top);
void VelithUpdate(VL_Renderer& top, const VL_Int_Rectangle& rectangle);
