#pragma once

#include <array>
#include <cstdint>

#include "database/include/handle.h"
#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;

/// One section of a drawing file's object map: handles with the positions of their records.
class KxDbObjectMapSection {
public:
    static constexpr int kCapacity = 2048;

    void resetForWrite();
    /// Goes to the first entry.
    void rewind();
    Ozra::ErrorStatus read(KxDbDwgFiler* filer);
    /// Takes a section as a file holds it: its length, its entries and its checksum.
    void loadSection(const uint8_t* bytes, int count);

private:
    static constexpr int kLengthSize = 2;
    static constexpr int kChecksumSize = 2;

    std::array<uint8_t, kCapacity + kChecksumSize> m_bytes = {};
    int m_usedLength = kLengthSize;
    int m_readPosition = -1;
    KxDbHandle m_lastHandle;
    uint32_t m_lastOffset = 0;
};
