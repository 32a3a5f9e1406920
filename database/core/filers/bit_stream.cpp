/*
 * Holds bits in one byte vector and moves them in and out at any bit position, so that a value
 * need not begin on a byte boundary. The methods share a position, the furthest bit written and
 * one status, which reads and writes check before they touch the bytes. A write makes room first,
 * and putBits relies on it, since it stores a window of eight bytes whatever the count. Filling
 * leaves the position at the end, so the constructor and assign go back to the start for the
 * reader.
 */
#include "database/core/filers/bit_stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "database/core/filers/bit_stream_filer.h"

namespace {

constexpr size_t kKeptBytes = 4096;
constexpr size_t kBlockBytes = 4096;

}  // namespace

// Copies pages in until an empty one or a failure. The closing fail records an error of the
// source, and changes nothing when the status is eOk or the stream itself has failed.
KxDbBitStream::KxDbBitStream(KxDbPageSource& source) {
    platform::ByteView page;
    Ozra::ErrorStatus status = source.firstPage(page);
    while (status == Ozra::eOk && !page.empty()) {
        status = writeBytes(page.data(), page.size());
        if (status == Ozra::eOk) status = source.nextPage(page);
    }
    m_position = 0;
    fail(status);
}

// Unlike fail, this can replace an earlier failure or bring the stream back to eOk.
void KxDbBitStream::setStatus(Ozra::ErrorStatus status) {
    if (m_status != Ozra::eOutOfMemory) m_status = status;
}

Ozra::ErrorStatus KxDbBitStream::fail(Ozra::ErrorStatus status) {
    if (m_status == Ozra::eOk) m_status = status;
    return m_status;
}

uint32_t KxDbBitStream::refuseRead() {
    fail(Ozra::eOutOfRange);
    return 0;
}

Ozra::ErrorStatus KxDbBitStream::seek(int64_t offset, int method) {
    if (m_status != Ozra::eOk) return m_status;
    int64_t origin = 0;
    switch (method) {
        case KxDb::kSeekStart:
            break;
        case KxDb::kSeekCurrent:
            // Rounds down, where tell() rounds up: at bit 13 the origin is byte 1, though tell()
            // gives 2.
            origin = m_position / kByteBits;
            break;
        case KxDb::kSeekEnd:
            origin = byteSize();
            break;
        default:
            return Ozra::eInvalidInput;
    }
    // Compared without adding origin and offset, so that a huge offset cannot overflow. The end
    // itself is a valid target.
    if (offset < -origin || offset > byteSize() - origin) return Ozra::eOutOfRange;
    m_position = (origin + offset) * kByteBits;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStream::seekBit(int64_t position) {
    if (m_status != Ozra::eOk) return m_status;
    if (position < 0 || position > byteSize() * kByteBits) return Ozra::eOutOfRange;
    m_position = position;
    return Ozra::eOk;
}

void KxDbBitStream::reset() {
    if (m_status == Ozra::eOutOfMemory) return;
    m_bytes.clear();
    // The capacity outlives clear(), so one large record would otherwise hold its memory through
    // the small ones after it.
    if (m_bytes.capacity() > kKeptBytes) m_bytes.shrink_to_fit();
    m_position = 0;
    m_size = 0;
    m_status = Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStream::assign(platform::ByteView bytes) {
    reset();
    writeBytes(bytes.data(), bytes.size());
    m_position = 0;
    return m_status;
}

void KxDbBitStream::trimToUsed() {
    // The slack has to stay, as windowAt loads eight bytes even at the last one: 10 used bytes
    // keep 18. An empty stream needs none, since windowAt answers zero for it.
    m_bytes.resize(m_size == 0 ? 0 : static_cast<size_t>(byteSize()) + kSlackBytes);
    m_bytes.shrink_to_fit();
    m_position = 0;
}

bool KxDbBitStream::makeRoom(int64_t bits) {
    if (m_status != Ozra::eOk) return false;
    const size_t needed = static_cast<size_t>(bytesFor(m_position + bits)) + kSlackBytes;
    if (needed <= m_bytes.size()) return true;
    try {
        // Room at least doubles, so many small writes cause few moves. A first write of 3 bits
        // gets 1 + 8 = 9 bytes; 32 bits more need 13 and get 18.
        m_bytes.resize(std::max(needed, 2 * m_bytes.size()));
    } catch (const std::bad_alloc&) {
        m_status = Ozra::eOutOfMemory;
    }
    return m_status == Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStream::writeBitsGrowing(uint32_t bits, int count) {
    if (count == 0 || !makeRoom(count)) return m_status;
    putBits(bits, count);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStream::readBytes(void* bytes, size_t count) {
    // Dividing the bits left, instead of multiplying the count, keeps a huge count from
    // overflowing.
    if (count > static_cast<size_t>(bitsLeft() / kByteBits)) fail(Ozra::eOutOfRange);
    if (m_status != Ozra::eOk || count == 0) return m_status;

    const uint8_t* source = m_bytes.data() + m_position / kByteBits;
    auto* target = static_cast<uint8_t*>(bytes);
    const int used = static_cast<int>(m_position % kByteBits);
    if (used == 0) {
        std::memcpy(target, source, count);
    } else {
        for (size_t i = 0; i < count; ++i) {
            // Joins the low bits of one byte to the high bits of the next. With 3 bits used, 0xB6
            // and 0x5A give 0xB0 | 0x02 = 0xB2; the cast drops the bits already read.
            target[i] =
                static_cast<uint8_t>(source[i] << used | source[i + 1] >> (kByteBits - used));
        }
    }
    m_position += static_cast<int64_t>(count) * kByteBits;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStream::writeBytes(const void* bytes, size_t count) {
    const int64_t bits = static_cast<int64_t>(count) * kByteBits;
    if (count == 0 || !makeRoom(bits)) return m_status;

    const auto* source = static_cast<const uint8_t*>(bytes);
    if (m_position % kByteBits == 0) {
        std::memcpy(m_bytes.data() + m_position / kByteBits, source, count);
        advanceWrite(bits);
    } else {
        putUnalignedBytes(source, count);
    }
    return m_status;
}

void KxDbBitStream::putUnalignedBytes(const uint8_t* source, size_t count) {
    // Four bytes at a time, the first of them the most significant, as the bits are read back.
    constexpr size_t kWordBytes = sizeof(uint32_t);
    size_t done = 0;
    // 11 bytes go as two words and three single bytes. putBits checks no room, so the caller must
    // have made it for the whole run.
    for (; done + kWordBytes <= count; done += kWordBytes) {
        const uint32_t word = __builtin_bswap32(platform::loadLittle<uint32_t>(source + done));
        putBits(word, kHalfWindowBits);
    }
    for (; done < count; ++done) putBits(source[done], kByteBits);
}

Ozra::ErrorStatus KxDbBitStream::copyBitsTo(KxDbBitStream& target, int64_t first,
                                            int64_t end) const {
    if (m_status != Ozra::eOk) return m_status;
    if (&target == this) return Ozra::eInvalidInput;
    if (first < 0 || end > m_size) return Ozra::eOutOfRange;
    for (int64_t bit = first; bit < end; bit += kHalfWindowBits) {
        const int count = static_cast<int>(std::min<int64_t>(kHalfWindowBits, end - bit));
        // The shift drops at most 7 bits, so at least 57 good ones remain for the 32 taken. A
        // range of 70 bits goes as 32, 32 and 6.
        const uint64_t window = windowAt(bit) << (bit % kByteBits);
        target.writeBits(static_cast<uint32_t>(window >> (kWindowBits - count)), count);
    }
    return target.status();
}

Ozra::ErrorStatus KxDbBitStream::writeToFiler(KxDbBitStreamFiler* target) const {
    return copyBitsTo(target->stream(), 0, m_size);
}

Ozra::ErrorStatus KxDbBitStream::dwgOut(KxDbDwgFiler* filer) const {
    if (m_status != Ozra::eOk) return m_status;
    // A partly used last byte goes out whole. Its spare bits are zero, because new room is
    // zero-filled and putBits changes only the bits it is given.
    return filer->writeBytes(m_bytes.data(), static_cast<size_t>(byteSize()));
}

Ozra::ErrorStatus KxDbBitStream::dwgOutWithLength(KxDbDwgFiler* filer) const {
    if (m_status != Ozra::eOk) return m_status;
    if (byteSize() > std::numeric_limits<uint16_t>::max()) return Ozra::eOutOfRange;
    const auto length = static_cast<uint16_t>(byteSize());
    filer->writeBytes(&length, sizeof length);
    return dwgOut(filer);
}

Ozra::ErrorStatus KxDbBitStream::dwgIn(KxDbDwgFiler* filer, int64_t count) {
    if (!filer->checkCount(count, kByteBits)) return filer->filerStatus();
    // Block by block, so that a false count ends with the data and not with the memory.
    std::array<uint8_t, kBlockBytes> block;
    for (auto left = static_cast<size_t>(count); left > 0 && m_status == Ozra::eOk;) {
        const size_t length = std::min(left, block.size());
        const Ozra::ErrorStatus status = filer->readBytes(block.data(), length);
        // A failure of the filer is returned but not recorded in this stream, and the blocks
        // before it stay written.
        if (status != Ozra::eOk) return status;
        writeBytes(block.data(), length);
        left -= length;
    }
    return m_status;
}
