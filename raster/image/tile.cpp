/*
 * Keeps each tile of an image in one or more forms: raw pixels, a compressed buffer, a single fill
 * value, or a copy in the source file or checkpoint file. Locking a tile picks its best form
 * through state() and turns it into raw pixels, while pageOut goes the other way and gives memory
 * back. m_compressedSize is shared by the compressed buffer and the outside copy, and zero there
 * marks an outside copy as raw. Changes to buffers, locks or the busy flag are followed by
 * updateFreeable, which keeps the instance's list of freeable tiles in step. Grid headers and
 * tiles are both counted and delete themselves when their count runs out.
 */
#include "raster/image/tile.h"

#include <algorithm>
#include <cstring>

#include "raster/image/instance.h"
#include "raster/image/tile_source.h"

namespace {

// Stored as the fill value once a 1-bit tile with a nonzero fill has been expanded: a fill of 1
// becomes 255, while zero stays zero.
constexpr std::uint32_t kSetBitValue = 255;

}  // namespace

// The grid header

LmTileGridHeader::LmTileGridHeader(std::int32_t imageWidth, std::int32_t imageHeight,
                                   std::int32_t widthOfTile, std::int32_t heightOfTile,
                                   std::int32_t bits)
    : width(imageWidth),
      height(imageHeight),
      tilesAcross(widthOfTile > 0 ? (imageWidth + widthOfTile - 1) / widthOfTile : 0),
      tilesDown(heightOfTile > 0 ? (imageHeight + heightOfTile - 1) / heightOfTile : 0),
      tileWidth(widthOfTile),
      tileHeight(heightOfTile),
      tileRowBytes(static_cast<std::int32_t>(lmRowBytes(bits, widthOfTile))),
      tileBytes(static_cast<std::size_t>(tileRowBytes) * static_cast<std::size_t>(heightOfTile)),
      bitsPerPixel(bits) {}

LmTileGridHeader::~LmTileGridHeader() = default;

// The header deletes itself here, so it has to live on the heap, and a caller must not touch it
// after giving up its reference.
void LmTileGridHeader::dropReference() {
    if (--refCount <= 0) delete this;
}

// Making and destroying tiles

LmTile::LmTile(LmTileGridHeader& header, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1)
    : m_instance(lmInstance()), m_header(&header), m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1) {
    // Paired with dropReference at the end of the destructor, so the header outlives its tiles.
    header.addReference();
    if (m_instance) lmRingInsert(*m_instance, *this);
}

LmTile::LmTile(LmTileGridHeader& header, std::uint8_t* external, bool callerOwned)
    : LmTile(header, 0, 0, header.width - 1, header.height - 1) {
    // The single tile covers the whole image, with inclusive corners: a 100 by 50 image gives 0, 0
    // to 99, 49.
    m_external = true;
    m_callerOwned = callerOwned;
    m_raw = external;
    // This standing lock keeps the outside buffer attached: while it is held, setConstant writes
    // the value into the buffer and discard leaves the buffer in place.
    m_lockCount = 1;
}

LmTile::LmTile(LmTileGridHeader& header, const LmTile& original)
    : LmTile(header, original.m_x0, original.m_y0, original.m_x1, original.m_y1) {
    // The fill value is copied but not the constant flag, so the new tile starts out empty;
    // copyForWriting sets the flag when the original is constant.
    m_fillValue = original.m_fillValue;
}

LmTile::~LmTile() {
    // Buffers go first because their release needs both the instance and the header's tileBytes.
    // Each release also calls updateFreeable, which may list the tile again, so leaving the lists
    // comes afterwards and dropping the header last.
    releaseRaw();
    releaseCompressed();
    releaseReservation();
    if (m_instance) {
        lmFreeableRemove(*m_instance, *this);
        lmRingRemove(*m_instance, *this);
    }
    m_header->dropReference();
}

void LmTile::drop() {
    if (--m_shareCount <= 0) delete this;
}

void LmTile::detachFromInstance() {
    if (!m_instance) return;
    // The instance's codec pair goes with it: the tile's compressed copy can no longer be read.
    if (m_header->decoder == m_instance->defaultDecoder) m_header->decoder = nullptr;
    // The header is shared by the whole grid, so this takes the encoder from its other tiles too.
    // A codec that is not the instance's default stays.
    if (m_header->encoder == m_instance->defaultEncoder) m_header->encoder = nullptr;
    // Must run while m_instance is still set, since the blocks are handed back through the
    // instance's checkpoint file.
    releaseReservation();
    lmFreeableRemove(*m_instance, *this);
    lmRingRemove(*m_instance, *this);
    m_instance = nullptr;
}

// Buffers

bool LmTile::allocateRaw() {
    // While busy, pageOut will not free the compressed buffer, which fillRaw may be about to
    // decompress into the memory allocated here.
    m_busy = true;
    updateFreeable();
    const std::size_t bytes = m_header->tileBytes;
    void* buffer = m_instance ? lmChargeAllocate(*m_instance, bytes) : lmAllocate(bytes);
    m_raw = static_cast<std::uint8_t*>(buffer);
    // A tile's pixels are read, expanded or written whole, and the budget counts them whole.
    if (m_raw) lmBringInPages(m_raw, bytes);
    m_busy = false;
    updateFreeable();
    return m_raw != nullptr;
}

void LmTile::releaseRaw() {
    if (!m_raw) return;
    // A caller-owned buffer is merely let go of; its memory is left to the caller.
    if (!m_callerOwned) {
        if (m_instance)
            lmChargeRelease(*m_instance, m_raw, m_header->tileBytes);
        else
            lmRelease(m_raw);
    }
    // Cleared before updateFreeable, which looks at this pointer to decide whether the tile still
    // has memory to give.
    m_raw = nullptr;
    updateFreeable();
}

// Null data leaves the new buffer unfilled for the caller to read into, as fillRaw does. The old
// compressed buffer is gone even when the allocation fails.
bool LmTile::setCompressed(const std::uint8_t* data, std::size_t bytes) {
    releaseCompressed();
    void* buffer = m_instance ? lmChargeAllocate(*m_instance, bytes) : lmAllocate(bytes);
    if (!buffer) return false;
    m_compressed = static_cast<std::uint8_t*>(buffer);
    if (data) std::memcpy(m_compressed, data, bytes);
    m_compressedSize = bytes;
    updateFreeable();
    return true;
}

// m_compressedSize is left as it is, because it may still describe a compressed copy in the file
// or checkpoint.
void LmTile::releaseCompressed() {
    if (!m_compressed) return;
    if (m_instance)
        lmChargeRelease(*m_instance, m_compressed, m_compressedSize);
    else
        lmRelease(m_compressed);
    m_compressed = nullptr;
    updateFreeable();
}

void LmTile::releaseReservation() {
    if (m_reservation.isReserved() && m_instance) m_instance->checkpoint.release(m_reservation);
    m_reservation = LmCheckpointBlocks();
    m_inCheckpoint = false;
}

// Called when the pixels change, which makes the other copies stale. The in-memory compressed
// buffer goes as well, but raw pixels stay. New pixels may compress where the old ones did not, so
// m_incompressible is cleared too.
void LmTile::forgetOutsideCopies() {
    releaseCompressed();
    releaseReservation();
    m_inCheckpoint = false;
    m_fileTileIndex = kNotInFile;
    m_compressedSize = 0;
    m_compressedFromFile = false;
    m_incompressible = false;
}

// States

bool LmTile::hasCopyOutside() const {
    return m_fileTileIndex >= 0 || m_inCheckpoint;
}

bool LmTile::copyOutsideIsCompressed() const {
    return hasCopyOutside() && m_compressedSize != 0;
}

// The order of the tests ranks the copies, cheapest to use first. A tile with raw pixels and file
// index 3 is kRaw; once the raw buffer is freed, the same tile becomes kInFileRaw if
// m_compressedSize is 0, or kInFileCompressed if it is 500.
LmTile::State LmTile::state() const {
    if (m_constant) return kConstant;
    if (m_external) return kExternal;
    if (m_raw) return kRaw;
    if (m_compressed) return kCompressed;
    if (m_fileTileIndex >= 0) return m_compressedSize != 0 ? kInFileCompressed : kInFileRaw;
    if (m_inCheckpoint) return m_compressedSize != 0 ? kInCheckpointCompressed : kInCheckpointRaw;
    return kEmpty;
}

// A negative index means no file copy, and the size is then ignored: (-1, 500) stores size 0.
// Index 7 with size 0 means raw pixels in the file.
void LmTile::setFileTile(std::int32_t index, std::size_t compressedSize) {
    m_fileTileIndex = index;
    m_compressedSize = index >= 0 ? compressedSize : 0;
    m_compressedFromFile = index >= 0 && compressedSize != 0;
}

// Locking

void LmTile::expandConstant() {
    const std::size_t bytes = m_header->tileBytes;
    switch (m_header->bitsPerPixel) {
        case 1:
            std::memset(m_raw, m_fillValue != 0 ? 0xFF : 0x00, bytes);
            if (m_fillValue != 0) m_fillValue = kSetBitValue;
            break;
        case 8:
            std::memset(m_raw, static_cast<int>(m_fillValue & 0xFF), bytes);
            break;
        default: {
            // Other depths are filled with whole 32-bit words, so m_fillValue must already hold
            // the complete repeating pattern.
            const std::size_t words = bytes / sizeof(std::uint32_t);
            auto* word = reinterpret_cast<std::uint32_t*>(m_raw);
            std::fill(word, word + words, m_fillValue);
            break;
        }
    }
    m_constant = false;
}

bool LmTile::readFromSource(std::uint8_t* into, std::size_t bytes, std::int32_t& soundRows) {
    // Set first, so that a grid without a source reports no sound rows.
    soundRows = 0;
    LmTileSource* source = m_header->source.get();
    return source && source->readTile(m_header->page, m_header->subPage, m_fileTileIndex, into,
                                      bytes, soundRows);
}

/// Brings the pixels of the tile's best copy, of state `from`, into the raw buffer, which has just
/// been allocated.
bool LmTile::fillRaw(State from, std::int32_t& soundRows) {
    soundRows = 0;
    const std::size_t bytes = m_header->tileBytes;
    switch (from) {
        case kConstant:
            expandConstant();
            return true;
        case kCompressed:
            return decompress(decoderFor(m_compressedFromFile));
        case kInFileCompressed:
            if (!setCompressed(nullptr, m_compressedSize)) return false;
            // Remembered because a later lock may find this buffer still in memory and must choose
            // the same decoder for it.
            m_compressedFromFile = true;
            if (!readFromSource(m_compressed, m_compressedSize, soundRows)) {
                // Nothing has been decoded yet, so whatever part of the compressed data was read
                // gives no usable pixel rows.
                soundRows = 0;
                return false;
            }
            return decompress(decoderFor(true));
        case kInCheckpointCompressed:
            if (!setCompressed(nullptr, m_compressedSize)) return false;
            m_compressedFromFile = false;
            if (!m_instance || !m_instance->checkpoint.read(m_reservation, m_compressed)) {
                return false;
            }
            return decompress(decoderFor(false));
        case kInFileRaw:
            return readFromSource(m_raw, bytes, soundRows);
        case kInCheckpointRaw:
            return m_instance && m_instance->checkpoint.read(m_reservation, m_raw);
        default:
            // An empty tile reads as zeros rather than as whatever the memory held.
            std::memset(m_raw, 0, bytes);
            return true;
    }
}

// Data from the source file needs the source's own decoder; data compressed in memory, or read
// back from the checkpoint, uses the header's.
LmCodecHandle* LmTile::decoderFor(bool fromFile) const {
    if (fromFile && m_header->source) return m_header->source->tileDecoder();
    return m_header->decoder;
}

std::uint8_t* LmTile::lockForRead() {
    // Counted before allocating, so that the raw buffer cannot be paged out between its allocation
    // and its use.
    ++m_lockCount;
    updateFreeable();
    if (m_raw) return m_raw;
    // Taken before allocateRaw, because once m_raw is set state() would answer kRaw for most tiles
    // and the real source of the pixels would be lost.
    const State from = state();
    if (!allocateRaw()) {
        unlock();
        return nullptr;
    }
    // Pixels that cannot be had read as zeros; the failure has been reported, and the tile keeps
    // the rows it lost so that whoever draws from it can tell a blank from a picture, and can
    // still draw the rows that were read.
    std::int32_t soundRows = 0;
    if (fillRaw(from, soundRows)) {
        clearReadFailure();
    } else {
        keepFailureAfter(soundRows);
    }
    return m_raw;
}

// For a tile covering rows 128 to 191 with 32 bytes a row and 10 sound rows, the first 320 bytes
// stay, the rest become zeros, and rows 138 to 191 are marked as failed.
void LmTile::keepFailureAfter(std::int32_t soundRows) {
    const std::int32_t kept = std::clamp(soundRows, 0, rows());
    const std::size_t soundBytes =
        std::min(m_header->tileBytes, static_cast<std::size_t>(kept) * m_header->tileRowBytes);
    std::memset(m_raw + soundBytes, 0, m_header->tileBytes - soundBytes);
    clearReadFailure();
    if (kept < rows()) markReadFailedRows(m_y0 + kept, m_y1);
}

void LmTile::clearReadFailure() {
    m_failedFirstRow = 0;
    m_failedLastRow = -1;
}

// Rows are image rows, clipped to the tile. One range is kept, so marking 160 to 191 after 138 to
// 150 gives 138 to 191, including the rows between.
void LmTile::markReadFailedRows(std::int32_t firstRow, std::int32_t lastRow) {
    const std::int32_t first = std::max(firstRow, m_y0);
    const std::int32_t last = std::min(lastRow, m_y1);
    if (first > last) return;
    if (!readFailed()) {
        m_failedFirstRow = first;
        m_failedLastRow = last;
        return;
    }
    m_failedFirstRow = std::min(m_failedFirstRow, first);
    m_failedLastRow = std::max(m_failedLastRow, last);
}

bool LmTile::readFailedWithin(std::int32_t firstRow, std::int32_t lastRow) const {
    return readFailed() && m_failedFirstRow <= lastRow && m_failedLastRow >= firstRow;
}

// With discard set, the old pixels are not fetched and a new buffer holds arbitrary bytes, so the
// caller must write all of it. Otherwise lockForRead takes the lock. Null means that no lock is
// held.
std::uint8_t* LmTile::lockForWrite(bool discard) {
    std::uint8_t* pixels = nullptr;
    if (discard) {
        ++m_lockCount;
        if (!m_raw && !allocateRaw()) {
            unlock();
            return nullptr;
        }
        pixels = m_raw;
        // The writer gives every pixel: none is left of what could not be read.
        clearReadFailure();
    } else {
        pixels = lockForRead();
        if (!pixels) return nullptr;
    }
    // Needed on the discard path, where a constant tile was not expanded: state() tests this flag
    // first and would hide the written pixels.
    m_constant = false;
    forgetOutsideCopies();
    updateFreeable();
    return pixels;
}

void LmTile::unlock() {
    if (m_lockCount > 0) --m_lockCount;
    if (m_lockCount == 0 && m_instance) m_instance->exhausted = false;
    updateFreeable();
}

void LmTile::setConstant(std::uint32_t value) {
    m_fillValue = value;
    clearReadFailure();
    forgetOutsideCopies();
    // A lock holder may still be using the pixel pointer, so the buffer is filled in place.
    // Without a lock it is freed and the value alone is kept.
    if (m_lockCount > 0 && m_raw) {
        expandConstant();
    } else {
        m_constant = true;
        releaseRaw();
    }
    updateFreeable();
}

void LmTile::discard() {
    // A locked tile keeps its buffer and pixels, since a holder may still point into them; an
    // unlocked one ends up empty.
    if (m_lockCount == 0) releaseRaw();
    clearReadFailure();
    forgetOutsideCopies();
    m_constant = false;
    updateFreeable();
}

// Checkpointing and paging out

bool LmTile::countAccess(Mode mode) {
    if (mode == kUnsharedOnly) return m_shareCount <= 1;
    if (mode == kOnceForAllHolders) {
        ++m_accessCount;
        return m_accessCount >= m_shareCount;
    }
    return true;
}

bool LmTile::writeToCheckpoint(const std::uint8_t* data, std::size_t bytes) {
    if (!m_instance || !m_instance->checkpoint.isOn()) return false;
    LmCheckpointFile& file = m_instance->checkpoint;
    // The reserved size in bytes. With blocks of 4096 bytes, 2 extra blocks and 808 bytes in the
    // last give 9000, so another 9000-byte write reuses the same blocks.
    const std::uint64_t capacity =
        m_reservation.isReserved() ? std::uint64_t{m_reservation.extraBlocks} * file.blockSize() +
                                         m_reservation.bytesInLastBlock
                                   : 0;
    if (capacity != bytes) {
        // A reservation of another size would not hold the data, or would read back too much.
        if (m_reservation.isReserved()) file.release(m_reservation);
        if (!file.reserve(bytes, m_reservation)) return false;
    }
    if (!file.write(m_reservation, data)) return false;
    m_inCheckpoint = true;
    return true;
}

void LmTile::checkpoint(Mode mode) {
    if (!countAccess(mode)) return;
    const bool hasData = m_raw != nullptr || m_compressed != nullptr;
    const bool checkpointOn = m_instance && m_instance->checkpoint.isOn();
    if (!hasData || m_external || m_lockCount > 0 || m_fileTileIndex >= 0 || m_inCheckpoint ||
        !checkpointOn) {
        return;
    }
    if (m_compressed) {
        writeToCheckpoint(m_compressed, m_compressedSize);
    } else {
        // Zero tells state() and pageOut that the checkpoint copy holds raw pixels.
        m_compressedSize = 0;
        writeToCheckpoint(m_raw, m_header->tileBytes);
    }
    m_accessCount = 0;
    updateFreeable();
}

// Frees what the combination of copies allows. Raw pixels stay while locked, the compressed buffer
// stays while busy, and a sole copy is freed only after it has been stored elsewhere. Force skips
// the holder count and also frees copies that a gentler call would keep for quick reuse.
void LmTile::pageOut(Mode mode, bool force) {
    if (!force && !countAccess(mode)) return;
    m_accessCount = 0;
    if (m_external) return;
    const bool locked = m_lockCount > 0;
    const bool hasEncoder = m_header->encoder != nullptr;
    const bool raw = m_raw != nullptr;
    const bool compressed = m_compressed != nullptr;
    const bool rawOutside = hasCopyOutside() && m_compressedSize == 0;
    const bool compressedOutside = copyOutsideIsCompressed();

    if (raw && compressed && compressedOutside) {
        if (!locked) releaseRaw();
        // An unforced call on an unlocked tile keeps the compressed buffer, having just freed the
        // raw one. When a lock holds the raw pixels, the compressed buffer is what can go.
        if ((force || locked) && !m_busy) releaseCompressed();
    } else if (raw && compressed) {
        if (!locked) releaseRaw();
        // No compressed copy exists outside yet, so the buffer is freed only if the checkpoint
        // write succeeds.
        if ((force || locked) && !m_busy && writeToCheckpoint(m_compressed, m_compressedSize)) {
            releaseCompressed();
        }
    } else if (raw && rawOutside) {
        if (!locked && (force || !hasEncoder)) releaseRaw();
    } else if (raw && compressedOutside) {
        if (!locked) releaseRaw();
    } else if (compressed && compressedOutside) {
        if (!m_busy) releaseCompressed();
    } else if (raw && !compressed && !hasCopyOutside()) {
        if (!locked) pageOutRawOnly();
    } else if (compressed && !raw && !hasCopyOutside()) {
        if ((hasEncoder || force) && !m_busy && writeToCheckpoint(m_compressed, m_compressedSize)) {
            releaseCompressed();
        }
    }
    updateFreeable();
}

/// The raw pixels are the only copy: they are compressed when the grid has an encoder, else
/// written to the checkpoint file, and then freed.
void LmTile::pageOutRawOnly() {
    if (m_header->encoder && !m_incompressible) {
        compress();
        // A missing buffer means compression gave nothing, and the raw pixels go to the checkpoint
        // instead. On success the compressed copy stays in memory, where a later pageOut can write
        // it out.
        if (m_compressed) {
            releaseRaw();
            return;
        }
    }
    m_compressedSize = 0;
    // If the write fails, the raw pixels are kept, as they are the last copy.
    if (writeToCheckpoint(m_raw, m_header->tileBytes)) releaseRaw();
}

// Copy on write

LmTile* LmTile::copyForWriting(bool withContents) {
    auto* copy = new (std::nothrow) LmTile(*m_header, *this);
    if (!copy) return nullptr;
    // The caller's share moves from this tile to the copy. This comes after the null check, so a
    // failed allocation leaves the count unchanged.
    --m_shareCount;
    if (!withContents) return copy;
    const State original = state();
    if (original == kConstant) {
        copy->m_constant = true;
        return copy;
    }
    if (original == kEmpty) return copy;
    m_busy = true;
    std::uint8_t* source = lockForRead();
    if (source && copy->allocateRaw()) {
        std::memcpy(copy->m_raw, source, m_header->tileBytes);
        // The copy covers the same rows, so the failed range carries over unchanged and its blank
        // rows are still known as unread.
        copy->m_failedFirstRow = m_failedFirstRow;
        copy->m_failedLastRow = m_failedLastRow;
    }
    if (source) unlock();
    m_busy = false;
    updateFreeable();
    return copy;
}

// Statistics

std::uint64_t LmTile::statistic(std::int32_t code) const {
    const std::uint64_t inMemory =
        (m_raw ? m_header->tileBytes : 0) + (m_compressed ? m_compressedSize : 0);
    const std::uint64_t inCheckpoint =
        m_inCheckpoint ? (m_compressedSize != 0 ? m_compressedSize : m_header->tileBytes) : 0;
    // At least 1, so the shared figures can divide by it: 8192 bytes among 4 holders count as 2048
    // each.
    const std::uint64_t holders = static_cast<std::uint64_t>(std::max(m_shareCount, 1));
    const bool unshared = m_shareCount <= 1;
    switch (code) {
        case kLmStatInMemory:
            return inMemory;
        case kLmStatInMemoryShared:
            return inMemory / holders;
        case kLmStatInMemoryUnshared:
            return unshared ? inMemory : 0;
        case kLmStatCheckpointed:
        case kLmStatCheckpointUsed:
            return inCheckpoint;
        case kLmStatCheckpointedShared:
            return inCheckpoint / holders;
        case kLmStatCheckpointedUnshared:
            return unshared ? inCheckpoint : 0;
        case kLmStatInSourceFile:
            if (m_fileTileIndex < 0) return 0;
            return m_compressedSize != 0 ? m_compressedSize : m_header->tileBytes;
        case kLmStatAllCopies:
            return m_header->tileBytes + m_compressedSize;
        default:
            return 0;
    }
}

// The freeing order

/// Whether a forced page-out could free memory of this tile now.
bool LmTile::canGiveUpMemory() const {
    // These tests mirror the branches of pageOut and have to change with them; otherwise tiles
    // that yield nothing are listed, or tiles that could yield memory are missed.
    if (m_external || !m_instance) return false;
    const bool checkpointOn = m_instance->checkpoint.isOn();
    if (m_raw && m_lockCount == 0) {
        if (hasCopyOutside() || m_compressed) return true;
        if (m_header->encoder && !m_incompressible) return true;
        if (checkpointOn) return true;
    }
    // No lock test here, because locks protect the raw pixels: pageOut can free the compressed
    // buffer of a locked tile.
    if (m_compressed && !m_busy) return copyOutsideIsCompressed() || checkpointOn;
    return false;
}

// Runs after nearly every change of state, so the list functions are often asked to insert a tile
// already listed or to remove one that is not.
void LmTile::updateFreeable() {
    if (!m_instance) return;
    if (canGiveUpMemory())
        lmFreeableInsert(*m_instance, *this);
    else
        lmFreeableRemove(*m_instance, *this);
}
