// The frame in which a drawing file holds its header and its classes.

#include <algorithm>
#include <array>

#include "database/core/filers/bit_stream_filer.h"
#include "database/include/library.h"

namespace {

using Sentinel = KxDbBitStreamFiler::Sentinel;
using SentinelBytes = std::array<uint8_t, KxDbBitStreamFiler::kSentinelSize>;

// The end sentinel is the start sentinel with every bit flipped: 0xCF becomes 0x30.
SentinelBytes complementOf(Sentinel sentinel) {
    SentinelBytes complement;
    std::ranges::transform(sentinel, complement.begin(), std::bit_not<uint8_t>());
    return complement;
}

Ozra::ErrorStatus readSentinel(KxDbDwgFiler* file, Sentinel expected) {
    SentinelBytes found;
    const Ozra::ErrorStatus status = file->readBytes(found.data(), found.size());
    if (status != Ozra::eOk) return status;
    return std::ranges::equal(found, expected) ? Ozra::eOk : Ozra::eDwgSentinelDoesNotMatch;
}

}  // namespace

Ozra::ErrorStatus KxDbBitStreamFiler::writeSection(KxDbDwgFiler* file, Sentinel sentinel,
                                                   bool withCrc, bool checkStatus) {
    // The section is filled from this filer's own stream, so it cannot also be the destination.
    if (file == this) return Ozra::eInvalidInput;
    if (checkStatus && !isOk()) return filerStatus();

    file->writeBytes(sentinel.data(), sentinel.size());
    // Started after the sentinel, so that the checksum covers the length and the content only.
    // readSection starts at the same point.
    if (withCrc) file->controller().startCrc();
    file->writeUInt32(static_cast<uint32_t>(m_stream.byteSize()));
    const platform::ByteView content = m_stream.bytes();
    file->writeBytes(content.data(), content.size());
    if (withCrc) file->writeUInt16(file->controller().crc());

    const SentinelBytes end = complementOf(sentinel);
    return file->writeBytes(end.data(), end.size());
}

Ozra::ErrorStatus KxDbBitStreamFiler::readSection(KxDbDwgFiler* file, Sentinel sentinel,
                                                  bool withCrc) {
    if (file == this) return Ozra::eInvalidInput;
    Ozra::ErrorStatus status = readSentinel(file, sentinel);
    if (status != Ozra::eOk) return status;

    const bool checksCrc = withCrc && kxdbCrcCheckOption();
    if (checksCrc) file->controller().startCrc();
    // Earlier content is dropped, so a failure from here on does not bring it back.
    m_stream.reset();
    status = m_stream.dwgIn(file, file->next<uint32_t>());
    if (status != Ozra::eOk) return status;

    // Taken before the stored checksum is read, so that those two bytes do not count.
    const uint16_t computed = file->controller().crc();
    // Read even when checking is switched off. Otherwise the end sentinel would be sought two
    // bytes too early.
    const uint16_t stored = withCrc ? file->next<uint16_t>() : 0;
    if (!file->isOk()) return file->filerStatus();
    if (checksCrc && stored != computed) return Ozra::eDwgCRCDoesNotMatch;

    status = readSentinel(file, complementOf(sentinel));
    return status == Ozra::eOk ? m_stream.seekBit(0) : status;
}
