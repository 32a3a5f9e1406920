/*
 * Packs pairs of handle and position into a byte buffer as differences, seven bits to a byte, and
 * unpacks them again. Writing goes from resetForWrite through appendEntry to finishForWrite or
 * write; reading goes from read or loadSection to readEntry, until that answers eEndOfObject. Both
 * directions share m_usedLength, which counts the two length bytes but not the checksum, and the
 * last handle and offset, to which the next difference applies.
 */
#include "database/fileio/dwg/object_map_section.h"

#include <algorithm>
#include <climits>

#include "database/include/dwg_filer.h"
#include "database/include/library.h"
#include "database/runtime/crc16.h"

namespace {

// An entry takes at most 15 bytes: ten for a 64-bit handle step, five for a 32-bit offset step
// with its sign. appendEntry tests the room once, before it writes, so this must not fall below
// that.
constexpr int kEntryRoom = 17;
constexpr int kGroupBits = 7;
constexpr uint8_t kMoreFollow = 0x80;
constexpr uint8_t kSignBit = 0x40;
constexpr int kMaxHandleBytes = 10;
constexpr int kMaxOffsetBytes = 5;

// Unlike everything else in a drawing file, the length and the checksum have their high byte first.

void storeBig(uint8_t* bytes, int value) {
    bytes[0] = static_cast<uint8_t>(value >> CHAR_BIT);
    bytes[1] = static_cast<uint8_t>(value);
}

int loadBig(const uint8_t* bytes) {
    return bytes[0] << CHAR_BIT | bytes[1];
}

}  // namespace

void KxDbObjectMapSection::resetForWrite() {
    rewind();
    m_usedLength = kLengthSize;
    m_readPosition = -1;
}

// Both running values return to zero, so the first entry of a section holds its handle and offset
// in full.
void KxDbObjectMapSection::rewind() {
    m_readPosition = kLengthSize;
    m_lastHandle = kNullHandle;
    m_lastOffset = 0;
}

// Low bits go first. `lastBits` is what fits into the last byte: 7, or 6 where the sign needs a
// bit. A handle step of 300 becomes AC 02; an offset step of 100 becomes E4 00, since 100 does not
// fit into 6 bits.
void KxDbObjectMapSection::appendNumber(uint64_t magnitude, int lastBits, uint8_t sign) {
    for (; magnitude >> lastBits != 0; magnitude >>= kGroupBits) {
        m_bytes[m_usedLength++] = static_cast<uint8_t>(magnitude) | kMoreFollow;
    }
    m_bytes[m_usedLength++] = static_cast<uint8_t>(magnitude) | sign;
}

bool KxDbObjectMapSection::appendEntry(const KxDbHandle& handle, uint32_t offset) {
    if (m_usedLength > m_capacity - kEntryRoom) return false;
    const bool goesBack = offset < m_lastOffset;
    appendNumber((handle - m_lastHandle).value(), kGroupBits, 0);
    appendNumber(goesBack ? m_lastOffset - offset : offset - m_lastOffset, kGroupBits - 1,
                 goesBack ? kSignBit : 0);
    m_lastHandle = handle;
    m_lastOffset = offset;
    return true;
}

std::span<const uint8_t> KxDbObjectMapSection::finishForWrite() {
    storeBig(m_bytes, m_usedLength);
    return storedBytes().first(m_usedLength);
}

uint16_t KxDbObjectMapSection::checksum() const {
    return kxdbCrc16(kCrc16Seed, m_bytes, m_usedLength);
}

Ozra::ErrorStatus KxDbObjectMapSection::write(KxDbDwgFiler* filer) {
    // The length must be in place before the checksum is taken, because the checksum covers it.
    finishForWrite();
    storeBig(m_bytes + m_usedLength, checksum());
    return filer->writeBytes(m_bytes, storedBytes().size());
}

Ozra::ErrorStatus KxDbObjectMapSection::read(KxDbDwgFiler* filer) {
    resetForWrite();
    if (filer->readBytes(m_bytes, kLengthSize) != Ozra::eOk) return filer->filerStatus();
    const int length = loadBig(m_bytes);
    if (length < kLengthSize || length > m_capacity) return Ozra::eDwgObjectImproperlyRead;
    // The length counts its own two bytes, so `length` further bytes are the entries and the two
    // bytes of checksum.
    if (filer->readBytes(m_bytes + kLengthSize, length) != Ozra::eOk) return filer->filerStatus();
    m_usedLength = length;
    return kxdbCrcCheckOption() && loadBig(m_bytes + length) != checksum()
               ? Ozra::eDwgCRCDoesNotMatch
               : Ozra::eOk;
}

void KxDbObjectMapSection::loadSection(const uint8_t* bytes, int count) {
    resetForWrite();
    if (count < kLengthSize + kChecksumSize || count > m_capacity + kChecksumSize) return;
    std::copy_n(bytes, count, m_bytes);
    m_usedLength = count - kChecksumSize;
}

/// A number has a sign if `isNegative` is given.
bool KxDbObjectMapSection::readNumber(int maxBytes, uint64_t& magnitude, bool* isNegative) {
    magnitude = 0;
    for (int count = 0; count < maxBytes && m_readPosition < m_usedLength; ++count) {
        uint8_t byte = m_bytes[m_readPosition++];
        const bool isLast = !(byte & kMoreFollow);
        if (isLast && isNegative) {
            *isNegative = byte & kSignBit;
            byte &= ~kSignBit;
        }
        magnitude |= static_cast<uint64_t>(byte & ~kMoreFollow) << (kGroupBits * count);
        if (isLast) return true;
    }
    return false;
}

Ozra::ErrorStatus KxDbObjectMapSection::readEntry(KxDbHandle& handle, uint32_t& offset) {
    if (m_readPosition < 0) rewind();
    if (atEnd()) return Ozra::eEndOfObject;
    uint64_t handleStep = 0;
    uint64_t offsetStep = 0;
    bool goesBack = false;
    if (!readNumber(kMaxHandleBytes, handleStep, nullptr) ||
        !readNumber(kMaxOffsetBytes, offsetStep, &goesBack)) {
        return Ozra::eDwgObjectImproperlyRead;
    }
    handle = m_lastHandle = m_lastHandle + handleStep;
    // Unsigned arithmetic wraps, so adding a negated step goes back: from 500, a step of 100 with
    // the sign gives 400.
    offset = m_lastOffset += static_cast<uint32_t>(goesBack ? -offsetStep : offsetStep);
    return Ozra::eOk;
}
