#pragma once

#include <string>

/// The module that defines and files the geometry library's curve boundary, external curves and
/// surfaces and NURBS surface.
inline constexpr char kGeometryExtensionFile[] = "libkxgex.so";

/// Lets the geometry library file those six types through the module of that name in the
/// program's own folder, loaded when one of them is first filed. Without the module they answer
/// eFilerError. Start-up binds the default; a test may name another module, and binding again
/// forgets what the earlier binding had found.
void kxdbBindGeometryExtension(std::string fileName = kGeometryExtensionFile);
