#pragma once

// The copiers that move the pixels of one span between a tile and an image row. A row source or
// row writer chooses its copiers once, for the span lengths of its first, middle and last tiles,
// its pixel size and its walk, and then makes one copy per tile and row.

#include <cstdint>
#include <memory>

class LmPolygonSpans;

/// Moves the pixels of one span of `count()` pixels. A place is a byte and, for 1-bit data, the
/// bit counted from that byte's most significant end (0 to 7); 8- and 32-bit data ignore it.
/// Destination pixel i comes from source pixel i, or from source pixel -i for a reversed copier;
/// the strided copiers find source pixel i i tile rows away instead of i pixels away.
class LmSpanCopier {
public:
    explicit LmSpanCopier(int32_t count) : m_count(count) {}
    virtual ~LmSpanCopier() = default;
    LmSpanCopier(const LmSpanCopier&) = delete;
    LmSpanCopier& operator=(const LmSpanCopier&) = delete;

    int32_t count() const { return m_count; }

    /// Copies the whole span.
    void copy(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
              int32_t destinationBit) {
        copyRun(source, sourceBit, destination, destinationBit, 0, m_count);
    }
    /// Copies only the span's pixels first ... first + length - 1, from the same places as copy.
    virtual void copyRun(const uint8_t* source, int32_t sourceBit, uint8_t* destination,
                         int32_t destinationBit, int32_t first, int32_t length) = 0;
    /// Forgets what it keeps of earlier sources, whose memory may now hold other pixels. A copier
    /// that keeps nothing does nothing.
    virtual void forget() {}

    /// Pixels of 1, 8 or 32 bits one after the other; null for another size.
    static std::unique_ptr<LmSpanCopier> straight(int32_t count, int32_t bits, bool reversed);
    /// Gathers one pixel of 1, 8 or 32 bits from each of `count` tile rows `stride` bytes apart
    /// (upwards when reversed) into consecutive pixels. A 1-bit copier with a band count keeps
    /// the columns of that many tiles gathered eight at a time, so that the seven columns next to
    /// one it was asked for cost a copy of whole bytes; forget() drops them.
    static std::unique_ptr<LmSpanCopier> strided(int32_t count, int32_t bits, bool reversed,
                                                 int32_t stride, int32_t bandCount);
    /// Gathers byte `bandOffset` of one 32-bit pixel from each of `count` tile rows into bytes.
    static std::unique_ptr<LmSpanCopier> stridedBand(int32_t count, int32_t bandOffset,
                                                     bool reversed, int32_t stride);
    /// 8 to 32 bits: each source byte into byte `bandOffset` of a 32-bit pixel, the other bytes
    /// kept. 32 to 8 bits: byte `bandOffset` of each 32-bit pixel. Null for other sizes.
    static std::unique_ptr<LmSpanCopier> band(int32_t count, int32_t bitsIn, int32_t bitsOut,
                                              int32_t bandOffset, bool reversed);
    /// Bytes that differ from `key`; a byte equal to it leaves the destination as it was.
    static std::unique_ptr<LmSpanCopier> keyed(int32_t count, uint8_t key);
    /// Byte `bandOffset` of each 32-bit source pixel into the same byte of the destination pixel,
    /// the other bytes kept.
    static std::unique_ptr<LmSpanCopier> bandOfPixel(int32_t count, int32_t bandOffset);
    /// Consecutive pixels of 1, 8 or 32 bits into one pixel of each of `count` tile rows `stride`
    /// bytes apart (upwards when reversed): a row writer's column.
    static std::unique_ptr<LmSpanCopier> scattered(int32_t count, int32_t bits, bool reversed,
                                                   int32_t stride);
    /// Copies through `inner` only the pixels that `spans` finds inside the valid-data outlines.
    /// The iterator must stand at the destination's first pixel of the row; each copy advances it
    /// across the span. `spans` must outlive the copier.
    static std::unique_ptr<LmSpanCopier> outlined(int32_t count, LmPolygonSpans& spans,
                                                  std::unique_ptr<LmSpanCopier> inner);

private:
    int32_t m_count;
};
