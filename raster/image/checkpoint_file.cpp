/*
 * Pages data out to a temporary file in fixed power-of-two blocks and reads it back. Opening makes
 * a private folder and a file in it; a caller then reserves blocks for a byte count, writes and
 * reads through that reservation, and releases it. Reserving and releasing touch only the
 * in-memory bitmap, apart from the truncation when the last block is freed, while writing and
 * reading touch only the file. A failed transfer turns checkpointing off but leaves the descriptor
 * open.
 */
#include "raster/image/checkpoint_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/system/paths.h"
#include "raster/image/color_library.h"

namespace {

constexpr char kWriteError[] = "Checkpoint file write error - disabling checkpointing";
constexpr char kReadError[] = "Checkpoint file read error - disabling checkpointing.";
constexpr char kFolderPattern[] = "lmc-XXXXXX";
constexpr char kFilePattern[] = "lmcXXXXXX";

constexpr std::uint32_t kBitsPerWord = 32;
constexpr std::uint32_t kAllFree = 0xFFFFFFFFu;
/// The bitmap grows by at least this many words, and by as many more for each 2,048 extra blocks.
constexpr std::uint32_t kGrowthWords = 64;
constexpr std::uint32_t kGrowthStepShift = 11;

// Block 0 is the top bit, so counting leading zeros in a word finds its lowest-numbered free
// block. Block 35 is bit 28 of word 1.
std::uint32_t bitOf(std::uint32_t block) {
    return 1u << (kBitsPerWord - 1 - block % kBitsPerWord);
}

/// The power of two that holds `blockSize`, as a shift.
std::uint32_t log2Above(std::uint64_t blockSize) {
    std::uint32_t shift = 0;
    while ((std::uint64_t{1} << shift) < blockSize) ++shift;
    return shift;
}

// Null and empty paths count as no folder, and the error code overload keeps a failed lookup from
// throwing.
bool isFolder(const char* path) {
    std::error_code error;
    return path && *path && std::filesystem::is_directory(path, error);
}

/// Moves all `bytes` at `offset`; false when the file moved fewer.
bool moveAll(int descriptor, std::uint8_t* data, std::size_t bytes, off_t offset, bool writing) {
    // A single call may move fewer bytes than asked, so the loop carries on from where it stopped.
    while (bytes > 0) {
        const ssize_t moved = writing ? ::pwrite(descriptor, data, bytes, offset)
                                      : ::pread(descriptor, data, bytes, offset);
        if (moved < 0 && errno == EINTR) continue;
        // Zero on a read means the end of the file; without this exit the loop would never finish.
        if (moved <= 0) return false;
        data += moved;
        bytes -= static_cast<std::size_t>(moved);
        offset += moved;
    }
    return true;
}

}  // namespace

LmCheckpointFile::~LmCheckpointFile() {
    close();
}

std::int32_t LmCheckpointFile::open(std::uint64_t blockSize, const char* directory,
                                    bool releaseWhenEmpty) {
    // A file that is already open keeps its block size, because the offsets of reserved blocks
    // depend on it.
    if (exists()) return 1;
    m_releaseWhenEmpty = releaseWhenEmpty;
    if (blockSize == 0) return 1;
    // Blocks lie at multiples of a power of two; a block size between two of them would make
    // neighbouring blocks overlap, so it is taken up to the next one.
    m_log2 = log2Above(blockSize);
    // A request for 20000 gives shift 15 and blocks of 32768; 16384 is already a power of two and
    // stays.
    m_blockSize = std::uint64_t{1} << m_log2;
    if (!makePrivateFolder(directory) || !createFile()) {
        // The folder may exist even though the file could not be created, so both are cleaned up.
        removeFile();
        return 0;
    }
    m_on = true;
    return 1;
}

bool LmCheckpointFile::makePrivateFolder(const char* directory) {
    std::string base = isFolder(directory) ? std::string(directory) : platform::cacheFolder();
    std::error_code error;
    std::filesystem::create_directories(base, error);
    if (!isFolder(base.c_str())) return false;
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string. The member is
    // set only on success, which keeps removeFile from touching a folder that was not made here.
    std::string pattern = platform::joinPath(base, kFolderPattern);
    if (!::mkdtemp(pattern.data())) return false;  // made for the user alone (0700)
    m_folder = pattern;
    return true;
}

bool LmCheckpointFile::createFile() {
    std::string pattern = platform::joinPath(m_folder, kFilePattern);
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);  // created exclusively, 0600
    if (descriptor < 0) return false;
    m_descriptor = descriptor;
    m_fileName = pattern;
    return true;
}

// Copes with a half-finished open, since each step is skipped when its part was never made. The
// file goes before the folder because rmdir removes only an empty one.
void LmCheckpointFile::removeFile() {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_fileName.empty()) ::unlink(m_fileName.c_str());
    if (!m_folder.empty()) ::rmdir(m_folder.c_str());
    m_fileName.clear();
    m_folder.clear();
}

void LmCheckpointFile::close() {
    removeFile();
    m_on = false;
    m_bitmap.clear();
    m_bitmap.shrink_to_fit();
    m_firstFreeWord = 0;
    m_blocksInUse = 0;
}

std::uint64_t LmCheckpointFile::fileSize() const {
    struct stat status {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &status) != 0) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

// Adds at least extraBlocks + 1 free bits: 64 words hold 2048 blocks, so 5000 extra blocks add 2 *
// 64 + 64 = 192 words, or 6144 bits.
void LmCheckpointFile::growBitmap(std::uint32_t extraBlocks) {
    const std::uint32_t words = (extraBlocks >> kGrowthStepShift) * kGrowthWords + kGrowthWords;
    m_bitmap.insert(m_bitmap.end(), words, kAllFree);
}

// Takes the lowest free blocks first, which keeps the file short and tends to give consecutive
// runs that transfer can move in one go.
bool LmCheckpointFile::takeBlocks(std::uint32_t count, std::vector<std::uint32_t>& blocks) {
    blocks.assign(count, 0);
    std::uint32_t taken = 0;
    std::uint32_t firstWordTaken = m_firstFreeWord;
    for (std::uint32_t word = m_firstFreeWord; word < m_bitmap.size() && taken < count; ++word) {
        while (m_bitmap[word] != 0 && taken < count) {
            const std::uint32_t bit = static_cast<std::uint32_t>(__builtin_clz(m_bitmap[word]));
            m_bitmap[word] &= ~(1u << (kBitsPerWord - 1 - bit));
            if (taken == 0) firstWordTaken = word;
            // The lowest block goes into the last element, the highest into the first.
            blocks[count - 1 - taken] = word * kBitsPerWord + bit;
            ++taken;
        }
    }
    // No word below this one has a free bit. The word itself may now be full; the next search then
    // just passes over it.
    m_firstFreeWord = firstWordTaken;
    return taken == count;
}

bool LmCheckpointFile::reserve(std::uint64_t bytes, LmCheckpointBlocks& reservation) {
    if (bytes == 0) bytes = 1;
    // Subtracting 1 keeps an exact multiple from taking an empty block. With 16384-byte blocks,
    // 40000 bytes give 2 extra blocks and 7232 bytes in the last; 16384 bytes give 0 extra and a
    // full last block.
    const std::uint64_t extra = (bytes - 1) >> m_log2;
    if (extra + 1 + m_blocksInUse > UINT32_MAX / 2) return false;
    reservation.extraBlocks = static_cast<std::uint32_t>(extra);
    reservation.bytesInLastBlock = static_cast<std::uint32_t>(bytes - (extra << m_log2));
    m_blocksInUse += reservation.extraBlocks + 1;
    // The count already includes this request, so the bitmap grows before the search whenever it
    // has too few bits.
    if (m_bitmap.size() * kBitsPerWord < m_blocksInUse) growBitmap(reservation.extraBlocks);
    if (!takeBlocks(reservation.extraBlocks + 1, reservation.blocks)) {
        // Cannot happen while the bitmap holds more bits than blocks in use; undo what was taken.
        release(reservation);
        return false;
    }
    return true;
}

void LmCheckpointFile::release(LmCheckpointBlocks& reservation) {
    if (!reservation.isReserved()) return;
    std::uint32_t lowestWord = m_firstFreeWord;
    for (const std::uint32_t block : reservation.blocks) {
        const std::uint32_t word = block / kBitsPerWord;
        // Closing drops the bitmap, so a reservation that outlives it can name words that are
        // gone.
        if (word >= m_bitmap.size()) continue;
        m_bitmap[word] |= bitOf(block);
        lowestWord = std::min(lowestWord, word);
    }
    m_blocksInUse -= std::min(m_blocksInUse, reservation.extraBlocks + 1);
    m_firstFreeWord = lowestWord;
    // An emptied reservation is no longer reserved, so releasing it again does nothing.
    reservation = LmCheckpointBlocks();
    if (m_releaseWhenEmpty && m_blocksInUse == 0 && exists()) {
        // The descriptor stays open after truncation, and later writes lengthen the file again.
        if (::ftruncate(m_descriptor, 0) != 0) {
            removeFile();
            m_on = false;
        }
    }
}

// For the 40000 bytes above in blocks {7, 4, 3}, blocks 3 and 4 form one run of 32768 bytes at
// offset 49152, then block 7 takes 7232 bytes at offset 114688.
bool LmCheckpointFile::transfer(const LmCheckpointBlocks& reservation, std::uint8_t* data,
                                bool writing) {
    if (m_descriptor < 0 || !reservation.isReserved()) return false;
    // Chunks go to the blocks from the last element down; a run of consecutive blocks is one
    // transfer.
    const std::uint32_t chunks = reservation.extraBlocks + 1;
    std::uint32_t chunk = 0;
    while (chunk < chunks) {
        const std::uint32_t firstBlock = reservation.blocks[chunks - 1 - chunk];
        std::uint32_t runLength = 1;
        while (chunk + runLength < chunks &&
               reservation.blocks[chunks - 1 - chunk - runLength] == firstBlock + runLength) {
            ++runLength;
        }
        // Only the run with the final chunk can end in a partly filled block.
        const bool runHasLast = chunk + runLength == chunks;
        const std::uint64_t bytes =
            (runHasLast ? (runLength - 1) * m_blockSize + reservation.bytesInLastBlock
                        : runLength * m_blockSize);
        const off_t offset = static_cast<off_t>(std::uint64_t{firstBlock} << m_log2);
        if (!moveAll(m_descriptor, data, bytes, offset, writing)) return false;
        data += bytes;
        chunk += runLength;
    }
    return true;
}

void LmCheckpointFile::fail(bool writing) {
    m_on = false;
    lmReportError(writing ? kWriteError : kReadError);
}

bool LmCheckpointFile::write(const LmCheckpointBlocks& reservation, const void* data) {
    if (!m_on) return false;
    const bool written =
        transfer(reservation, static_cast<std::uint8_t*>(const_cast<void*>(data)), true);
    if (!written) fail(true);
    return written;
}

bool LmCheckpointFile::read(const LmCheckpointBlocks& reservation, void* data) {
    const bool wasRead = transfer(reservation, static_cast<std::uint8_t*>(data), false);
    if (!wasRead) fail(false);
    return wasRead;
}
