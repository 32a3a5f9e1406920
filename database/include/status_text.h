#pragma once

#include "geometry/foundation/error_status.h"

/// The identifier of a status. One without a name gives "Unknown error <number>\n", in a buffer
/// that the next such call overwrites.
extern "C" const char* ozraErrorStatusText(Ozra::ErrorStatus status);
