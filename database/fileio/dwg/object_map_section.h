#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "database/include/handle.h"
#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;

/// One section of a drawing file's object map: handles with the positions of their records, each
/// as its difference from the one before.
class KxDbObjectMapSection {
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kChecksumSize = 2;

    KxDbObjectMapSection() = default;
    /// Works in the caller's buffer, which must have kChecksumSize bytes beyond `capacity`.
    KxDbObjectMapSection(char* buffer, int capacity)
        : m_bytes(reinterpret_cast<uint8_t*>(buffer)), m_capacity(capacity) {}
    KxDbObjectMapSection(const KxDbObjectMapSection&) = delete;
    KxDbObjectMapSection& operator=(const KxDbObjectMapSection&) = delete;

    void resetForWrite();
    /// False when the section is full.
    bool appendEntry(const KxDbHandle& handle, uint32_t offset);
    /// The length and the entries.
    std::span<const uint8_t> finishForWrite();
    Ozra::ErrorStatus write(KxDbDwgFiler* filer);

    Ozra::ErrorStatus read(KxDbDwgFiler* filer);
    /// Takes a section as a file holds it: its length, its entries and its checksum.
    void loadSection(const uint8_t* bytes, int count);
    /// The same after a read or a write.
    std::span<const uint8_t> storedBytes() const {
        return {m_bytes, static_cast<size_t>(m_usedLength + kChecksumSize)};
    }

    /// Goes to the first entry.
    void rewind();
    /// Answers eEndOfObject after the last.
    Ozra::ErrorStatus readEntry(KxDbHandle& handle, uint32_t& offset);
    bool atEnd() const { return m_readPosition < 0 ? isEmpty() : m_readPosition >= m_usedLength; }
    /// An empty section ends the map.
    bool isEmpty() const { return m_usedLength <= kLengthSize; }

private:
    static constexpr int kLengthSize = 2;

    void appendNumber(uint64_t magnitude, int lastBits, uint8_t sign);
    bool readNumber(int maxBytes, uint64_t& magnitude, bool* isNegative);
    uint16_t checksum() const;

    std::array<uint8_t, kCapacity + kChecksumSize> m_ownBytes = {};
    uint8_t* m_bytes = m_ownBytes.data();
    int m_capacity = kCapacity;
    int m_usedLength = kLengthSize;
    int m_readPosition = -1;
    KxDbHandle m_lastHandle;
    uint32_t m_lastOffset = 0;
};
