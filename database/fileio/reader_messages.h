#pragma once

// What the readers print on the console, and tell the host.

#include "geometry/foundation/error_status.h"

/// Says that a 2D or a 3D polyline had too few vertices, and got one or two more.
void kxdbReportAddedVertices(bool is2d, int added);

/// Prints a remark on an object that was read.
void kxdbReportObjectMessage(const char* text);

/// Tells the host's console why a drawing file cannot be read: the numbered message, whose one
/// argument is the status in words that a user understands.
void kxdbReportReadFailure(int message, Ozra::ErrorStatus status);
/// The same, of a message with a text of its own, or without argument.
void kxdbReportReadFailure(int message, const char* argument);
void kxdbReportReadFailure(int message);
