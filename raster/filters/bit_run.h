#pragma once

// Runs of bits in byte buffers, used by all 1-bit code. Bit 0 of a byte is its most significant
// bit, as in 1-bit rows, whose first pixel is the most significant bit of their first byte.

#include <cstdint>

/// A bit address: a byte pointer and a bit offset 0 to 7.
struct LmBitPtr {
    uint8_t* byte = nullptr;
    int32_t bit = 0;

    LmBitPtr() = default;
    /// Carries whole bytes of a non-negative bit offset into the pointer: offset 11 becomes
    /// pointer + 1, offset 3.
    LmBitPtr(uint8_t* pointer, int64_t bitOffset);
};

/// Copies n bits, at any alignment of source and destination; the bits around the run in the
/// first and last destination bytes keep their values.
void lmCopyBits(LmBitPtr source, LmBitPtr destination, int64_t n);
/// Sets n bits from bit `first` of the buffer, keeping the bits around the run.
void lmSetBits(uint8_t* buffer, int64_t first, int64_t n);
/// Clears n bits from bit `first` of the buffer, keeping the bits around the run.
void lmClearBits(uint8_t* buffer, int64_t first, int64_t n);
/// The n bits (1 to 8) at the address as an unsigned value, the first bit most significant.
uint32_t lmReadBits(LmBitPtr address, int32_t n);
