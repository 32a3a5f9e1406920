/*
 * Copies, sets, clears and reads runs of bits that may start and end inside a byte. Copies and
 * fills work in three steps, a masked write of a partial first byte, the whole bytes, then a
 * masked write of the tail, so the neighbouring bits survive. Nothing here checks buffer bounds:
 * the caller's run must lie inside its buffers. Copies and fills of zero or fewer bits do nothing.
 */
#include "raster/filters/bit_run.h"

#include <cstring>

namespace {

constexpr int32_t bitsPerByte = 8;

/// The mask of bits first ... last (0 the most significant) of one byte.
uint8_t byteMask(int32_t first, int32_t last) {
    // Each mask cuts one side and their overlap is the run: first 2 and last 4 give 0x3F and 0xF8,
    // hence 0x38.
    const uint32_t fromFirst = 0xFFu >> first;
    const uint32_t toLast = (0xFFu << (bitsPerByte - 1 - last)) & 0xFFu;
    return static_cast<uint8_t>(fromFirst & toLast);
}

void writeMasked(uint8_t* byte, uint8_t value, uint8_t mask) {
    *byte = static_cast<uint8_t>((*byte & ~mask) | (value & mask));
}

/// The 8 bits that start at the address, the first most significant; reads a second byte only
/// when the address is not aligned and the bits reach into it.
uint8_t readByteAt(uint8_t const* byte, int32_t bit, int64_t bitsWanted) {
    if (bit == 0) return *byte;
    uint32_t value = static_cast<uint32_t>(*byte) << bit;
    if (bitsWanted > bitsPerByte - bit)
        value |= static_cast<uint32_t>(byte[1]) >> (bitsPerByte - bit);
    return static_cast<uint8_t>(value & 0xFFu);
}

// `value` is written unshifted at any alignment, so its bits must all be equal, as in the 0xFF and
// 0x00 passed below.
void fillBits(uint8_t* buffer, int64_t first, int64_t n, uint8_t value) {
    if (n <= 0) return;
    uint8_t* byte = buffer + first / bitsPerByte;
    int32_t bit = static_cast<int32_t>(first % bitsPerByte);
    if (bit + n <= bitsPerByte) {
        writeMasked(byte, value, byteMask(bit, bit + static_cast<int32_t>(n) - 1));
        return;
    }
    if (bit != 0) {
        writeMasked(byte, value, byteMask(bit, bitsPerByte - 1));
        n -= bitsPerByte - bit;
        ++byte;
    }
    const int64_t wholeBytes = n / bitsPerByte;
    std::memset(byte, value, static_cast<size_t>(wholeBytes));
    byte += wholeBytes;
    const int32_t tail = static_cast<int32_t>(n % bitsPerByte);
    if (tail > 0) writeMasked(byte, value, byteMask(0, tail - 1));
}

}  // namespace

LmBitPtr::LmBitPtr(uint8_t* pointer, int64_t bitOffset)
    : byte(pointer + bitOffset / bitsPerByte), bit(static_cast<int32_t>(bitOffset % bitsPerByte)) {}

void lmCopyBits(LmBitPtr source, LmBitPtr destination, int64_t n) {
    if (n <= 0) return;
    uint8_t const* from = source.byte;
    uint8_t* to = destination.byte;
    // The destination's partial first byte.
    if (destination.bit != 0) {
        const int64_t room = bitsPerByte - destination.bit;
        const int32_t count = static_cast<int32_t>(n < room ? n : room);
        const uint8_t bits = readByteAt(from, source.bit, count);
        const int32_t last = destination.bit + count - 1;
        // The source bits arrive left-aligned, so they move right to the destination's offset; the
        // mask hides whatever lies outside the run.
        writeMasked(to, static_cast<uint8_t>(bits >> destination.bit),
                    byteMask(destination.bit, last));
        n -= count;
        ++to;
        // Source offset 6 plus a count of 5 makes 11, which becomes the next byte at offset 3.
        const LmBitPtr advanced(const_cast<uint8_t*>(from), source.bit + count);
        from = advanced.byte;
        source.bit = advanced.bit;
    }
    // Whole destination bytes: a straight copy when the source is aligned too.
    const int64_t wholeBytes = n / bitsPerByte;
    if (source.bit == 0) {
        std::memmove(to, from, static_cast<size_t>(wholeBytes));
        from += wholeBytes;
        to += wholeBytes;
    } else {
        for (int64_t i = 0; i < wholeBytes; ++i) {
            *to = readByteAt(from, source.bit, bitsPerByte);
            ++to;
            ++from;
        }
    }
    const int32_t tail = static_cast<int32_t>(n % bitsPerByte);
    // Passing the tail length keeps readByteAt from touching a source byte beyond the run.
    if (tail > 0) writeMasked(to, readByteAt(from, source.bit, tail), byteMask(0, tail - 1));
}

void lmSetBits(uint8_t* buffer, int64_t first, int64_t n) {
    fillBits(buffer, first, n, 0xFF);
}

void lmClearBits(uint8_t* buffer, int64_t first, int64_t n) {
    fillBits(buffer, first, n, 0x00);
}

uint32_t lmReadBits(LmBitPtr address, int32_t n) {
    const uint8_t bits = readByteAt(address.byte, address.bit, n);
    // The wanted bits stand at the top of the byte and the shift drops the rest: n = 3 shifts by
    // 5.
    return static_cast<uint32_t>(bits) >> (bitsPerByte - n);
}
