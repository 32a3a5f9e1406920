/*
 * Builds the second header as a block in memory, patches its size into its first bytes, and then
 * sends it to the file between two sentinels, with a checksum and, for newer versions, an
 * enciphered check block. The detour through memory is needed because the size stands first but is
 * known last.
 */
#include "database/fileio/dwg/second_header.h"

#include "database/core/filers/bit_stream_filer.h"
#include "database/fileio/dwg/dwg_version.h"
#include "database/fileio/dwg/sentinel.h"
#include "database/runtime/block_cipher.h"
#include "database/tables/header/header.h"

namespace {

constexpr KxDbSentinel kSentinel = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                    0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
constexpr int kFirstMaintenanceWithCheckBlock = 6;
/// They follow the checksum in the check block: see docs/drawing-files.md.
constexpr uint16_t kCheckWords[] = {0x7242, 0x7369, 0x6163};

// Pairs compare by version first. At kEarlyRelease14, maintenance 5 gives no block and 6 gives
// one; a later version has one even with maintenance 0.
bool hasCheckBlock(const KxDbDwgFiler& filer) {
    KxDbDwgVersion version{};
    KxDb::MaintenanceReleaseVersion maintenance{};
    filer.dwgVersion(version, maintenance);
    return std::pair<int, int>(version, maintenance) >=
           std::pair<int, int>(KxDwgVersion::kEarlyRelease14, kFirstMaintenanceWithCheckBlock);
}

// Writes the number of records, then for each its byte count, its index and that many bytes of
// handle. The index is the place in this list: the handle seed is 0, the block table 1, the last
// dictionary 13. Inserting an entry in the middle would renumber those after it.
void kxdbWriteHandleRecords(KxDbDwgFiler& block, const KxDbImpHeader& variables) {
    const KxDbTableIds& tables = variables.tableIds();
    std::vector<KxDbHandle> handles = {variables.handseed()};
    for (const KxDbObjectId id : {tables.block, tables.layer, tables.textStyle, tables.linetype,
                                  tables.view, tables.ucs, tables.viewport, tables.regApp,
                                  tables.dimStyle, tables.vx, variables.namedObjectsDictionaryId(),
                                  variables.mLStyleDictionaryId(), variables.groupDictionaryId()}) {
        handles.push_back(id.handle());
    }

    block.writeUInt32(static_cast<uint32_t>(handles.size()));
    for (uint8_t index = 0; index < handles.size(); ++index) {
        uint8_t count = 0;
        uint8_t bytes[KxDbHandle::kMaxBytes];
        handles[index].getValueBytes(&count, bytes);
        block.writeBytes(&count, sizeof count);
        block.writeBytes(&index, sizeof index);
        block.writeBytes(bytes, count);
    }
}

// Four little-endian words, the checksum first, make 8 bytes, which are enciphered together in
// place.
void writeCheckBlock(KxDbDwgFiler* filer, uint16_t crc) {
    uint8_t bytes[kCipherBlockSize];
    uint8_t* place = bytes;
    for (const uint16_t word : {crc, kCheckWords[0], kCheckWords[1], kCheckWords[2]}) {
        platform::storeLittle(place, word);
        place += sizeof word;
    }
    kxdbStampEncipher(bytes);
    filer->writeBytes(bytes, sizeof bytes);
}

}  // namespace

Ozra::ErrorStatus kxdbWriteSecondHeader(KxDbDwgFiler* filer, const KxDbDwgFileHeader& fileHeader,
                                        const KxDbImpHeader& variables) {
    KxDbBitStreamFiler block;
    // Makes the block use the file's version, so that version-dependent parts come out alike.
    block.setVersionSource(filer);
    // Holds the place of the size, which is written over it below.
    block.writeRawUInt32(0);
    block.writeUInt32(static_cast<uint32_t>(filer->tell()));
    if (const auto status = fileHeader.dwgOut(&block, true); status != Ozra::eOk) return status;
    kxdbWriteHandleRecords(block, variables);

    // The size counts its own field, the block, the checksum and the check block, but not the
    // sentinels. It is measured before the seek back to the start.
    const int64_t size = block.stream().byteSize() + sizeof(uint16_t) +
                         (hasCheckBlock(*filer) ? kCipherBlockSize : 0);
    block.seek(0, KxDb::kSeekStart);
    if (block.writeRawUInt32(static_cast<uint32_t>(size)) != Ozra::eOk) return block.filerStatus();

    kxdbWriteSentinel(filer, kSentinel);
    // Started after the sentinel, so the checksum covers the block alone.
    filer->controller().startCrc();
    block.stream().dwgOut(filer);
    // Taken before it is written, since writing it would change the running value.
    const uint16_t crc = filer->controller().crc();
    filer->writeUInt16(crc);
    if (hasCheckBlock(*filer)) writeCheckBlock(filer, crc);
    return kxdbWriteSentinel(filer, kxdbComplementOf(kSentinel));
}
