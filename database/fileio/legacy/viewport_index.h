#pragma once

#include <cstdint>

/// The place, from 1, of the viewport with that number among the drawing's active ones. For any
/// other it is -1 if the viewport is on, and else 0.
int16_t kxdbViewportIndexByNumber(int16_t number);
