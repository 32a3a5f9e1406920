#pragma once

/// Registers the ellipse, the spline, the modeler's entities and the base of images.
void kxdbRegisterSolidClasses();
