#pragma once

// The byte run-length coding of the PackBits routine, registered as "MACPAINT PACKBITS".

#include <memory>

#include "raster/image/codec.h"

inline constexpr char kPackBitsName[] = "MACPAINT PACKBITS";

std::unique_ptr<LmCodec> newPackBitsCodec(int32_t direction);

/// The built-in factory: index 0 only.
LmCodec* lmPackBitsCodecFactory(int32_t direction, int32_t index);
