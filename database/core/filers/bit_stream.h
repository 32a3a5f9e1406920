#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/foundation/error_status.h"
#include "platform/system/bytes.h"

class KxDbBitStreamFiler;
class KxDbDwgFiler;

/// Gives a bit stream its bytes, piece by piece. An empty page ends them.
class KxDbPageSource {
public:
    virtual ~KxDbPageSource() = default;
    virtual Ozra::ErrorStatus firstPage(platform::ByteView& page) = 0;
    virtual Ozra::ErrorStatus nextPage(platform::ByteView& page) = 0;
};

/// A growing run of bits with a position. Bits fill a byte from the most significant down.
///
/// The first failure sticks: from then on reads give zero and writes do nothing. A read beyond
/// the furthest bit ever written fails with eOutOfRange.
class KxDbBitStream {
public:
    static constexpr int kByteBits = 8;

    KxDbBitStream() = default;

    /// Holds the source's bytes, and stands at the first.
    explicit KxDbBitStream(KxDbPageSource& source);

    Ozra::ErrorStatus status() const { return m_status; }

    /// Never replaces eOutOfMemory.
    void setStatus(Ozra::ErrorStatus status);

    /// Sets the status unless a failure has, and answers it.
    Ozra::ErrorStatus fail(Ozra::ErrorStatus status);

    int64_t bitPosition() const { return m_position; }
    int64_t bitSize() const { return m_size; }
    int64_t bitsLeft() const { return m_size > m_position ? m_size - m_position : 0; }

    /// In bytes; one that is partly used counts.
    int64_t tell() const { return bytesFor(m_position); }
    int64_t byteSize() const { return bytesFor(m_size); }
    platform::ByteView bytes() const { return {m_bytes.data(), static_cast<size_t>(byteSize())}; }

    /// Goes to a byte; `method` is a KxDb::SeekMethod. A refused seek leaves the status alone.
    Ozra::ErrorStatus seek(int64_t offset, int method);
    Ozra::ErrorStatus seekBit(int64_t position);

    /// Empties the stream, but keeps room for a small record.
    void reset();

    /// Replaces the contents and goes to their start.
    Ozra::ErrorStatus assign(platform::ByteView bytes);

    /// Gives back unused room and goes to the start.
    void trimToUsed();

    /// Up to 32 bits, the first of them the most significant.
    uint32_t readBits(int count) {
        if (m_status != Ozra::eOk || count > m_size - m_position) return refuseRead();
        const uint64_t window = windowAt(m_position) << (m_position % kByteBits);
        m_position += count;
        return static_cast<uint32_t>(window >> kHalfWindowBits >> (kHalfWindowBits - count));
    }
    Ozra::ErrorStatus writeBits(uint32_t bits, int count) {
        if (count != 0 && hasRoomFor(count)) {
            putBits(bits, count);
            return Ozra::eOk;
        }
        return writeBitsGrowing(bits, count);
    }

    /// A failed read leaves the bytes as they were.
    Ozra::ErrorStatus readBytes(void* bytes, size_t count);
    Ozra::ErrorStatus writeBytes(const void* bytes, size_t count);

    /// A number as its little-endian bytes.
    template <platform::Field T>
    T readRaw() {
        T value{};
        readBytes(&value, sizeof value);
        return value;
    }
    template <platform::Field T>
    Ozra::ErrorStatus writeRaw(T value) {
        return writeBytes(&value, sizeof value);
    }

    /// Writes the bits from `first` up to `end` into another stream. The position stays.
    Ozra::ErrorStatus copyBitsTo(KxDbBitStream& target, int64_t first, int64_t end) const;

    /// Writes the whole stream, to the bit, into a filer's.
    Ozra::ErrorStatus writeToFiler(KxDbBitStreamFiler* target) const;

    /// Writes bytes(). The second form puts their number before them, which must fit 16 bits.
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dwgOutWithLength(KxDbDwgFiler* filer) const;

    /// Writes `count` bytes from the filer at the position. The count may be one from a file.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer, int64_t count);

private:
    static constexpr int kHalfWindowBits = 32;
    static constexpr int kWindowBits = 64;
    /// Bytes kept beyond the last one used, so that a window of eight bytes can always be read.
    static constexpr size_t kSlackBytes = sizeof(uint64_t);

    static int64_t bytesFor(int64_t bits) { return (bits + kByteBits - 1) / kByteBits; }

    /// The eight bytes from the one that holds this bit. There is always slack for them.
    uint64_t windowAt(int64_t bit) const {
        if (m_bytes.empty()) return 0;
        return __builtin_bswap64(platform::loadLittle<uint64_t>(m_bytes.data() + bit / kByteBits));
    }

    uint32_t refuseRead();
    /// True where the stream is sound and its bytes already hold `bits` more at the position.
    bool hasRoomFor(int64_t bits) const {
        const auto needed = static_cast<size_t>(bytesFor(m_position + bits)) + kSlackBytes;
        return m_status == Ozra::eOk && needed <= m_bytes.size();
    }
    bool makeRoom(int64_t bits);
    /// writeBits where the stream must grow first, or has failed.
    Ozra::ErrorStatus writeBitsGrowing(uint32_t bits, int count);
    /// Writes up to 32 bits where makeRoom has made room for them.
    void putBits(uint32_t bits, int count) {
        const int shift = kWindowBits - count - static_cast<int>(m_position % kByteBits);
        const uint64_t mask = ((uint64_t{1} << count) - 1) << shift;
        const uint64_t window = (windowAt(m_position) & ~mask) | ((uint64_t{bits} << shift) & mask);
        platform::storeLittle(m_bytes.data() + m_position / kByteBits, __builtin_bswap64(window));
        advanceWrite(count);
    }
    void putUnalignedBytes(const uint8_t* source, size_t count);
    void advanceWrite(int64_t bits) {
        m_position += bits;
        m_size = std::max(m_size, m_position);
    }

    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    int64_t m_size = 0;
    Ozra::ErrorStatus m_status = Ozra::eOk;
};
