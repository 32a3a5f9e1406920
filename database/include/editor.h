#pragma once

#include <cstdint>

#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

class KxDbDatabase;
class KxDbIdMapping;

/// An argument whose meaning only a host defines: a pointer, an id or a number.
using KxEditorArg = std::uintptr_t;
