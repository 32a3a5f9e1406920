/*
 * Copies runs of pixels between rows and columns of image memory, forwards or backwards, whole or
 * one band at a time. The static factories at the end choose a copier; those that take a bit size
 * answer null for a size they have no class for. copyRun takes the places of pixel 0 and a run
 * given by first and length, so a row can be copied in pieces. Two copiers carry state between
 * calls: the 1-bit column copier caches converted source bytes until forget, and the outlined one
 * moves a shared LmPolygonSpans along the row while its inner copier does the copying.
 */
#include "raster/image/span_copier.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/image/bit_reversal.h"
#include "raster/image/polygon_spans.h"

namespace {

constexpr int32_t kByteBits = 8;
constexpr int32_t kPixelBytes = 4;
constexpr int32_t kPixelBits = 32;

// Bits are counted from the most significant end of the first byte.

/// `count` (1 to 8) bits from bit `position`, as the low bits of the answer.
uint32_t readBits(const uint8_t* bytes, int64_t position, int32_t count) {
    const int64_t firstByte = position >> 3;
    const auto shift = static_cast<int32_t>(position & 7);
    // The window is 16 bits wide with the first byte on top. Position 5 with count 6 spans two
    // bytes and is shifted down by 16 - 5 - 6 = 5. The second byte is loaded only when the bits
    // reach into it, so a read that ends in the buffer's last byte does not go past it.
    uint32_t window = uint32_t{bytes[firstByte]} << kByteBits;
    if (shift + count > kByteBits) window |= bytes[firstByte + 1];
    return (window >> (2 * kByteBits - shift - count)) & ((1u << count) - 1);
}

/// Writes the low `count` (1 to 8) bits of `value` at bit `position`, keeping the bits around.
void writeBits(uint8_t* bytes, int64_t position, uint32_t value, int32_t count) {
    const int64_t firstByte = position >> 3;
    const auto shift = static_cast<int32_t>(position & 7);
    const int32_t up = 2 * kByteBits - shift - count;
    // Position 6 with count 4 gives a mask of 0x03C0: the low 2 bits of the first byte and the
    // high 2 bits of the next. The bits outside the mask are written back unchanged.
    const uint32_t mask = ((1u << count) - 1) << up;
    const uint32_t bits = (value << up) & mask;
    bytes[firstByte] =
        static_cast<uint8_t>((bytes[firstByte] & ~(mask >> kByteBits)) | (bits >> kByteBits));
    if (shift + count > kByteBits) {
        bytes[firstByte + 1] = static_cast<uint8_t>((bytes[firstByte + 1] & ~mask) | (bits & 0xFF));
    }
}

/// `count` bits from bit `from` of the source to bit `to` of the destination, forwards.
void copyBits(const uint8_t* source, int64_t from, uint8_t* destination, int64_t to,
              int64_t count) {
    if (count <= 0) return;
    if ((from & 7) == (to & 7)) {
        // The same alignment: a head, whole bytes, a tail.
        const auto head = static_cast<int32_t>(std::min<int64_t>((8 - (to & 7)) & 7, count));
        if (head > 0) writeBits(destination, to, readBits(source, from, head), head);
        from += head;
        to += head;
        count -= head;
        // Both positions are on byte boundaries here, or count is already 0 and nothing is copied.
        // As this is memcpy, source and destination must not overlap.
        std::memcpy(destination + (to >> 3), source + (from >> 3), static_cast<size_t>(count >> 3));
        const auto tail = static_cast<int32_t>(count & 7);
        const int64_t done = count - tail;
        if (tail > 0) writeBits(destination, to + done, readBits(source, from + done, tail), tail);
        return;
    }
    int64_t done = 0;
    if ((to & 7) != 0) {
        const auto head = static_cast<int32_t>(std::min<int64_t>(8 - (to & 7), count));
        writeBits(destination, to, readBits(source, from, head), head);
        done = head;
    }
    // The destination is on a byte boundary now: each of its bytes is one read of the source.
    for (; done + kByteBits <= count; done += kByteBits) {
        destination[(to + done) >> 3] = static_cast<uint8_t>(readBits(source, from + done, 8));
    }
    if (done < count) {
        const auto tail = static_cast<int32_t>(count - done);
        writeBits(destination, to + done, readBits(source, from + done, tail), tail);
    }
}

/// `count` bits to bit `to` of the destination from the source's bits `from`, from - 1, ...
void copyBitsReversed(const uint8_t* source, int64_t from, uint8_t* destination, int64_t to,
                      int64_t count) {
    // With from 9 and count 10, the first group reads bits 2 to 9 and the second reads bits 0 and
    // 1. The source must therefore reach back count - 1 bits from `from`.
    for (int64_t done = 0; done < count; done += kByteBits) {
        const auto group = static_cast<int32_t>(std::min<int64_t>(kByteBits, count - done));
        // The group's source bits run upwards from its last one; reversed, they are in order.
        const int64_t lowest = from - done - group + 1;
        const uint32_t bits = readBits(source, lowest, group);
        // A short group is moved to the top of the byte before the lookup, so that its reversed
        // bits come out at the low end, where writeBits takes them.
        const uint32_t reversed = kBitReversal[bits << (kByteBits - group)];
        writeBits(destination, to + done, reversed, group);
    }
}

bool bitAt(const uint8_t* bytes, int64_t position) {
    return (bytes[position >> 3] >> (7 - (position & 7))) & 1;
}

void setBit(uint8_t* bytes, int64_t position, bool value) {
    const auto mask = static_cast<uint8_t>(0x80 >> (position & 7));
    if (value) {
        bytes[position >> 3] |= mask;
    } else {
        bytes[position >> 3] &= static_cast<uint8_t>(~mask);
    }
}

/// Turns eight rows of eight bits (one byte each) into eight columns: byte i of the answer holds
/// bit i of each row, the first row in the most significant bit.
void transposeEightByEight(const uint8_t rows[kByteBits], uint8_t columns[kByteBits]) {
    uint64_t block = 0;
    for (int32_t row = 0; row < kByteBits; ++row) block = block << kByteBits | rows[row];
    // Swap 1-bit, 2-bit and 4-bit blocks across the diagonal.
    uint64_t swap = (block ^ (block >> 7)) & 0x00AA00AA00AA00AAull;
    block ^= swap ^ (swap << 7);
    swap = (block ^ (block >> 14)) & 0x0000CCCC0000CCCCull;
    block ^= swap ^ (swap << 14);
    swap = (block ^ (block >> 28)) & 0x00000000F0F0F0F0ull;
    block ^= swap ^ (swap << 28);
    // The last column sits in the lowest byte after the swaps, so the bytes are peeled off from
    // column 7 down to 0.
    for (int32_t column = kByteBits - 1; column >= 0; --column) {
        columns[column] = static_cast<uint8_t>(block & 0xFF);
        block >>= kByteBits;
    }
}

int32_t stepOf(bool reversed) {
    return reversed ? -1 : 1;
}

// Copies 1-bit pixels within a row. sourceBit is the bit of pixel 0, so a reversed run begins at
// sourceBit - first and reads towards lower bits, while the destination still fills upwards.
class StraightBits final : public LmSpanCopier {
public:
    StraightBits(int32_t count, bool reversed) : LmSpanCopier(count), m_reversed(reversed) {}
    void copyRun(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                 int32_t destinationBit, int32_t first, int32_t length) override {
        if (m_reversed) {
            copyBitsReversed(source, int64_t{sourceBit} - first, destination,
                             int64_t{destinationBit} + first, length);
            return;
        }
        copyBits(source, int64_t{sourceBit} + first, destination, int64_t{destinationBit} + first,
                 length);
    }

private:
    bool m_reversed;
};

// Going through memcpy lets a 4-byte pixel be read from an address that is not a multiple of 4,
// which a cast pointer would not allow.
template <typename Pixel>
Pixel loadPixel(const uint8_t* place) {
    Pixel pixel;
    std::memcpy(&pixel, place, sizeof(Pixel));
    return pixel;
}

template <typename Pixel>
void storePixel(uint8_t* place, Pixel pixel) {
    std::memcpy(place, &pixel, sizeof(Pixel));
}

// Copies whole-byte pixels within a row. Forwards, a run is a single block copy. Reversed,
// `source` points at the pixel that becomes pixel 0, and the reads go to lower addresses from
// there.
template <typename Pixel>
class StraightPixels final : public LmSpanCopier {
public:
    StraightPixels(int32_t count, bool reversed) : LmSpanCopier(count), m_reversed(reversed) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        constexpr auto size = static_cast<int64_t>(sizeof(Pixel));
        uint8_t* target = destination + first * size;
        if (!m_reversed) {
            std::memcpy(target, source + first * size, static_cast<size_t>(length * size));
            return;
        }
        const uint8_t* from = source - first * size;
        for (int64_t index = 0; index < length; ++index) {
            storePixel(target + index * size, loadPixel<Pixel>(from - index * size));
        }
    }

private:
    bool m_reversed;
};

// Gathers a column of pixels into a row. The stride is in bytes, not pixels, and reversing only
// makes the step negative, so `source` must then point at the last tile row of the column.
template <typename Pixel>
class StridedPixels final : public LmSpanCopier {
public:
    StridedPixels(int32_t count, bool reversed, int32_t stride)
        : LmSpanCopier(count), m_step(int64_t{stepOf(reversed)} * stride) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        constexpr auto size = static_cast<int64_t>(sizeof(Pixel));
        const uint8_t* from = source + first * m_step;
        uint8_t* target = destination + first * size;
        for (int64_t index = 0; index < length; ++index) {
            storePixel(target + index * size, loadPixel<Pixel>(from + index * m_step));
        }
    }

private:
    int64_t m_step;
};

/// A 1-bit column, one bit from each tile row.
class StridedBits final : public LmSpanCopier {
public:
    StridedBits(int32_t count, bool reversed, int32_t stride, int32_t bandCount)
        : LmSpanCopier(count),
          m_step(int64_t{stepOf(reversed)} * stride),
          m_slots(static_cast<size_t>(std::max(bandCount, 0))) {}

    void copyRun(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                 int32_t destinationBit, int32_t first, int32_t length) override {
        if (m_slots.empty()) {
            gatherBits(source, sourceBit, destination, destinationBit, first, length);
            return;
        }
        const Slot& slot = gathered(source);
        // The slot holds all eight columns of the source byte, so sourceBit must be 0 to 7 and
        // only selects one of them. Neighbouring columns of the same byte then cost a plain bit
        // copy instead of another walk down the tile rows.
        copyBits(slot.columns[static_cast<size_t>(sourceBit)].data(), first, destination,
                 int64_t{destinationBit} + first, length);
    }

    // Slots are recognised by source address alone, so this has to be called before different
    // bytes at the same address are read. The column buffers stay allocated for reuse.
    void forget() override {
        for (Slot& slot : m_slots) slot.source = nullptr;
    }

private:
    /// The eight columns of one source byte, gathered down the tile rows.
    struct Slot {
        const uint8_t* source = nullptr;
        std::vector<uint8_t> columns[kByteBits];
    };

    // The way without a cache: touches only the rows of the requested run, and clears destination
    // bits as well as setting them, so the destination needs no zeroing first.
    void gatherBits(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                    int32_t destinationBit, int32_t first, int32_t length) const {
        const auto mask = static_cast<uint8_t>(0x80 >> sourceBit);
        const uint8_t* from = source + first * m_step;
        for (int64_t index = 0; index < length; ++index) {
            setBit(destination, int64_t{destinationBit} + first + index,
                   (from[index * m_step] & mask) != 0);
        }
    }

    const Slot& gathered(const uint8_t* source) {
        for (const Slot& slot : m_slots) {
            if (slot.source == source) return slot;
        }
        // On a miss the slots are replaced in turn, whichever was used last. The reference handed
        // back holds good only until that slot is filled again.
        Slot& slot = m_slots[m_nextSlot];
        m_nextSlot = (m_nextSlot + 1) % m_slots.size();
        fill(slot, source);
        return slot;
    }

    /// Eight rows at a time, the byte of each row becomes one bit of each of eight columns.
    void fill(Slot& slot, const uint8_t* source) const {
        const int32_t rows = count();
        const auto columnBytes = static_cast<size_t>((rows + kByteBits - 1) / kByteBits);
        for (std::vector<uint8_t>& column : slot.columns) column.assign(columnBytes, 0);
        for (int32_t row = 0; row < rows; row += kByteBits) {
            // The block starts at zero so that a short last group is padded. With 20 rows each
            // column takes 3 bytes, and the last group has 4 real rows above 4 zero ones.
            uint8_t block[kByteBits] = {};
            const int32_t taken = std::min(kByteBits, rows - row);
            for (int32_t index = 0; index < taken; ++index) {
                block[index] = source[(row + index) * m_step];
            }
            uint8_t columns[kByteBits];
            transposeEightByEight(block, columns);
            for (int32_t bit = 0; bit < kByteBits; ++bit) {
                slot.columns[bit][static_cast<size_t>(row / kByteBits)] = columns[bit];
            }
        }
        // Set last, once the columns match this address; from here on gathered finds the slot.
        slot.source = source;
    }

    int64_t m_step;
    std::vector<Slot> m_slots;
    size_t m_nextSlot = 0;
};

// Gathers one byte of each pixel down a column into consecutive destination bytes. The band offset
// is added after the step, so it counts from the start of a pixel in both directions.
class StridedBand final : public LmSpanCopier {
public:
    StridedBand(int32_t count, int32_t bandOffset, bool reversed, int32_t stride)
        : LmSpanCopier(count),
          m_bandOffset(bandOffset),
          m_step(int64_t{stepOf(reversed)} * stride) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        const uint8_t* from = source + first * m_step + m_bandOffset;
        for (int64_t index = 0; index < length; ++index) {
            destination[first + index] = from[index * m_step];
        }
    }

private:
    int32_t m_bandOffset;
    int64_t m_step;
};

// Spreads single bytes over one band of 4-byte pixels and leaves the other three bytes of each
// pixel alone. With first 2 and band offset 1, the first write goes to destination byte 9.
class BandIntoPixels final : public LmSpanCopier {
public:
    BandIntoPixels(int32_t count, int32_t bandOffset, bool reversed)
        : LmSpanCopier(count), m_bandOffset(bandOffset), m_step(stepOf(reversed)) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        const uint8_t* from = source + int64_t{first} * m_step;
        uint8_t* target = destination + int64_t{first} * kPixelBytes + m_bandOffset;
        for (int64_t index = 0; index < length; ++index) {
            target[index * kPixelBytes] = from[index * m_step];
        }
    }

private:
    int32_t m_bandOffset;
    int32_t m_step;
};

// The counterpart of BandIntoPixels: picks one byte out of each 4-byte pixel. Reversed with first
// 2 and band offset 1, the first read is at source - 8 + 1, still byte 1 of its pixel.
class BandOutOfPixels final : public LmSpanCopier {
public:
    BandOutOfPixels(int32_t count, int32_t bandOffset, bool reversed)
        : LmSpanCopier(count), m_bandOffset(bandOffset), m_step(stepOf(reversed) * kPixelBytes) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        const uint8_t* from = source + int64_t{first} * m_step + m_bandOffset;
        for (int64_t index = 0; index < length; ++index) {
            destination[first + index] = from[index * m_step];
        }
    }

private:
    int32_t m_bandOffset;
    int32_t m_step;
};

// Copies bytes except those equal to the key, where the destination keeps what it had. It has no
// reversed form; source and destination share the same index.
class KeyedBytes final : public LmSpanCopier {
public:
    KeyedBytes(int32_t count, uint8_t key) : LmSpanCopier(count), m_key(key) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        for (int32_t index = first; index < first + length; ++index) {
            if (source[index] != m_key) destination[index] = source[index];
        }
    }

private:
    uint8_t m_key;
};

// Copies one byte of each 4-byte pixel to the same byte of the matching pixel. The other bands of
// the destination are not touched.
class BandOfPixel final : public LmSpanCopier {
public:
    BandOfPixel(int32_t count, int32_t bandOffset)
        : LmSpanCopier(count), m_bandOffset(bandOffset) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        for (int64_t index = first; index < first + length; ++index) {
            destination[index * kPixelBytes + m_bandOffset] =
                source[index * kPixelBytes + m_bandOffset];
        }
    }

private:
    int32_t m_bandOffset;
};

// The opposite of StridedPixels: consecutive source pixels go down a destination column, one every
// `stride` bytes. Reversing turns the destination walk round, not the source, so `destination`
// must then be the lowest place of the column.
template <typename Pixel>
class ScatteredPixels final : public LmSpanCopier {
public:
    ScatteredPixels(int32_t count, bool reversed, int32_t stride)
        : LmSpanCopier(count), m_step(int64_t{stepOf(reversed)} * stride) {}
    void copyRun(const uint8_t* source, int32_t, uint8_t* destination, int32_t, int32_t first,
                 int32_t length) override {
        constexpr auto size = static_cast<int64_t>(sizeof(Pixel));
        for (int64_t index = first; index < first + length; ++index) {
            storePixel(destination + index * m_step, loadPixel<Pixel>(source + index * size));
        }
    }

private:
    int64_t m_step;
};

// Writes a row of bits down a column. destinationBit is the same for each row, and setBit keeps
// the other seven bits of every byte it touches.
class ScatteredBits final : public LmSpanCopier {
public:
    ScatteredBits(int32_t count, bool reversed, int32_t stride)
        : LmSpanCopier(count), m_step(int64_t{stepOf(reversed)} * stride) {}
    void copyRun(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                 int32_t destinationBit, int32_t first, int32_t length) override {
        for (int64_t index = first; index < first + length; ++index) {
            setBit(destination + index * m_step, destinationBit,
                   bitAt(source, int64_t{sourceBit} + index));
        }
    }

private:
    int64_t m_step;
};

// Passes on only the parts of a run that lie inside the outlines. It owns the inner copier but
// only refers to the spans, which must outlive it.
class Outlined final : public LmSpanCopier {
public:
    Outlined(int32_t count, LmPolygonSpans& spans, std::unique_ptr<LmSpanCopier> inner)
        : LmSpanCopier(count), m_spans(spans), m_inner(std::move(inner)) {}
    void copyRun(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                 int32_t destinationBit, int32_t first, int32_t length) override {
        // The spans are not positioned here: they must already stand at pixel `first` of the right
        // row, through moveTo. Since each pass advances them, the runs of a row have to follow one
        // another from left to right without gaps.
        int32_t done = 0;
        while (done < length) {
            const int32_t left = length - done;
            const int32_t skip = m_spans.nextSkip();
            // For a run of 10, a skip of 3, a copy of 4 and then no edge left, the inner copier
            // gets one run of 4 at first + 3, and the last 3 pixels are passed over.
            if (skip != 0) {
                // Outside: up to the next edge, or the rest of the row when none is left.
                const int32_t skipped = skip < 0 ? left : std::min(skip, left);
                m_spans.advance(skipped);
                done += skipped;
                continue;
            }
            const int32_t inside = m_spans.nextCopy();
            // Cutting the piece to what is left keeps the spans in step when an inside stretch
            // goes on past this run; the next run then continues inside it.
            const int32_t copied = inside < 0 ? left : std::min(inside, left);
            m_inner->copyRun(source, sourceBit, destination, destinationBit, first + done, copied);
            m_spans.advance(copied);
            done += copied;
        }
    }
    // Needed because the inner copier may be the one with the column cache.
    void forget() override { m_inner->forget(); }

private:
    LmPolygonSpans& m_spans;
    std::unique_ptr<LmSpanCopier> m_inner;
};

}  // namespace

std::unique_ptr<LmSpanCopier> LmSpanCopier::straight(int32_t count, int32_t bits, bool reversed) {
    switch (bits) {
        case 1:
            return std::make_unique<StraightBits>(count, reversed);
        case kByteBits:
            return std::make_unique<StraightPixels<uint8_t>>(count, reversed);
        case kPixelBits:
            return std::make_unique<StraightPixels<uint32_t>>(count, reversed);
        // Sizes without a class, 24 bits for instance, give null, so the caller has to test the
        // result before using it.
        default:
            return nullptr;
    }
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::strided(int32_t count, int32_t bits, bool reversed,
                                                    int32_t stride, int32_t bandCount) {
    switch (bits) {
        case 1:
            return std::make_unique<StridedBits>(count, reversed, stride, bandCount);
        case kByteBits:
            return std::make_unique<StridedPixels<uint8_t>>(count, reversed, stride);
        case kPixelBits:
            return std::make_unique<StridedPixels<uint32_t>>(count, reversed, stride);
        default:
            return nullptr;
    }
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::stridedBand(int32_t count, int32_t bandOffset,
                                                        bool reversed, int32_t stride) {
    // The mask keeps the offset within a 4-byte pixel: 5 becomes 1.
    return std::make_unique<StridedBand>(count, bandOffset & 3, reversed, stride);
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::band(int32_t count, int32_t bitsIn, int32_t bitsOut,
                                                 int32_t bandOffset, bool reversed) {
    // Only the pairs 8 to 32 and 32 to 8 bits are served; equal sizes give null as well.
    if (bitsIn == kByteBits && bitsOut == kPixelBits) {
        return std::make_unique<BandIntoPixels>(count, bandOffset & 3, reversed);
    }
    if (bitsIn == kPixelBits && bitsOut == kByteBits) {
        return std::make_unique<BandOutOfPixels>(count, bandOffset & 3, reversed);
    }
    return nullptr;
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::keyed(int32_t count, uint8_t key) {
    return std::make_unique<KeyedBytes>(count, key);
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::bandOfPixel(int32_t count, int32_t bandOffset) {
    return std::make_unique<BandOfPixel>(count, bandOffset & 3);
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::scattered(int32_t count, int32_t bits, bool reversed,
                                                      int32_t stride) {
    switch (bits) {
        case 1:
            return std::make_unique<ScatteredBits>(count, reversed, stride);
        case kByteBits:
            return std::make_unique<ScatteredPixels<uint8_t>>(count, reversed, stride);
        case kPixelBits:
            return std::make_unique<ScatteredPixels<uint32_t>>(count, reversed, stride);
        default:
            return nullptr;
    }
}

std::unique_ptr<LmSpanCopier> LmSpanCopier::outlined(int32_t count, LmPolygonSpans& spans,
                                                     std::unique_ptr<LmSpanCopier> inner) {
    // Lets the result of another factory be passed straight in: its null for an unsupported size
    // comes out as null here too.
    if (!inner) return nullptr;
    return std::make_unique<Outlined>(count, spans, std::move(inner));
}
