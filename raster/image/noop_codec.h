#pragma once

// The uncompressed copy codec, registered as "NoOpCodec": rows are copied as they stand.

#include <memory>

#include "raster/image/codec.h"

inline constexpr char kNoOpCodecName[] = "NoOpCodec";

std::unique_ptr<LmCodec> newNoOpCodec(int32_t direction);

/// The built-in factory: index 0 only.
LmCodec* lmNoOpCodecFactory(int32_t direction, int32_t index);
