#pragma once

#include <cstdint>

/// 0 in normal operation, and positive while the library replaces or converts objects in bulk.
inline int16_t kxdbGlobalModeWord = 0;
