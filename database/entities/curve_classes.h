#pragma once

/// Registers the curves, the point, the vertices and the sequence end.
void kxdbRegisterCurveClasses();
