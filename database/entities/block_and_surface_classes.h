#pragma once

/// Registers block references, viewports, frames, faces, meshes and multilines.
void kxdbRegisterBlockAndSurfaceClasses();
