/*
 * Reads and writes the list of gaps in a drawing file. The section itself holds a few totals and,
 * for each size class, a limit and the position of a block; the rest of a block's data lies at
 * that position. dwgIn binds the filer that dwgOut and fileSize then use, until unbind or
 * initialize drops it.
 */
#include "database/fileio/dwg/free_space.h"

namespace {

constexpr uint32_t kClassLimits[] = {50, 100, 512, UINT32_MAX};
constexpr uint32_t kZero = 0;
constexpr int kBlockTailSize = 2 * sizeof(uint32_t);

}  // namespace

KxDbDwgFreeSpaceSection::KxDbDwgFreeSpaceSection(KxDbDwgFiler* filer,
                                                 const KxDbDwgFileHeader* header) {
    // Sets up the default size classes even when dwgIn returns early for a null argument. The
    // status of dwgIn is dropped here, so a caller who needs it must call dwgIn itself.
    initialize();
    dwgIn(filer, header);
}

void KxDbDwgFreeSpaceSection::initialize() {
    m_filer = nullptr;
    firstCount = 0;
    handleCount = 0;
    firstObjectOffset = 0;
    objectMapOffset = 0;
    notedFileSize = 0;
    sizeClasses.clear();
    for (const uint32_t limit : kClassLimits) sizeClasses.push_back({limit});
}

Ozra::ErrorStatus KxDbDwgFreeSpaceSection::dwgIn(KxDbDwgFiler* filer,
                                                 const KxDbDwgFileHeader* header) {
    if (!filer || !header) return Ozra::eNullObjectPointer;
    initialize();
    // Must follow initialize(), which clears the filer.
    m_filer = filer;
    objectMapOffset = header->sectionOffset(KxDbDwgFileHeader::kObjectMap);
    const uint32_t offset = header->sectionOffset(KxDbDwgFileHeader::kFreeSpace);
    // An absent section is no error: the filer stays bound and the default classes remain.
    if (offset == 0) return Ozra::eOk;
    const Ozra::ErrorStatus status = filer->seek(offset, KxDb::kSeekStart);
    return status == Ozra::eOk ? dwgInFields() : status;
}

Ozra::ErrorStatus KxDbDwgFreeSpaceSection::dwgInFields() {
    m_filer->read(firstCount, handleCount, updateDate, firstObjectOffset);
    sizeClasses.assign(m_filer->next<uint8_t>(), {});
    // All pairs are read before any block is visited, because the seeks below would lose the place
    // in the list.
    for (auto& [limit, block] : sizeClasses) m_filer->read(limit, block.position);
    for (auto& [limit, block] : sizeClasses) {
        if (block.position == 0 || m_filer->seek(block.position, KxDb::kSeekStart) != Ozra::eOk)
            continue;
        // Skips the word that dwgOut writes as zero ahead of the links.
        m_filer->next<uint32_t>();
        m_filer->read(block.links[0], block.links[1], block.size);
    }
    fileSize();
    return m_filer->filerStatus();
}

Ozra::ErrorStatus KxDbDwgFreeSpaceSection::dwgOut(int64_t& position, int64_t& size) const {
    if (!m_filer) return Ozra::eFilerError;
    position = m_filer->tell();
    m_filer->write(firstCount, handleCount, updateDate, firstObjectOffset,
                   static_cast<uint8_t>(sizeClasses.size()));
    for (const auto& [limit, block] : sizeClasses) m_filer->write(limit, block.position);
    // Measured before the blocks are written, so the size covers the list alone.
    size = m_filer->tell() - position;

    for (const auto& [limit, block] : sizeClasses) {
        if (block.position == 0) continue;
        m_filer->seek(block.position, KxDb::kSeekStart);
        m_filer->write(kZero, block.links[0], block.links[1], block.size);
        // The block's tail fills its last 8 bytes. For position 1000 and size 64 it starts at
        // 1056. The sum is made in 64 bits so that it cannot wrap.
        m_filer->seek(int64_t{block.position} + block.size - kBlockTailSize, KxDb::kSeekStart);
        m_filer->write(block.position, kZero);
    }
    // Goes back to the end of the list, where the caller's next section can follow.
    return m_filer->isOk() ? m_filer->seek(position + size, KxDb::kSeekStart)
                           : m_filer->filerStatus();
}

int64_t KxDbDwgFreeSpaceSection::fileSize() {
    if (!m_filer) return notedFileSize;
    const int64_t position = m_filer->tell();
    m_filer->seek(0, KxDb::kSeekEnd);
    notedFileSize = m_filer->tell();
    m_filer->seek(position, KxDb::kSeekStart);
    return notedFileSize;
}
