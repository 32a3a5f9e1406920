#pragma once

// What the readers print on the console.

/// Says that a 2D or a 3D polyline had too few vertices, and got one or two more.
void kxdbReportAddedVertices(bool is2d, int added);

/// Prints a remark on an object that was read.
void kxdbReportObjectMessage(const char* text);
