#pragma once

// The checkpoint file: where tiles are paged when the budget is exceeded. The file is made of
// blocks of one power-of-two size; a bitmap keeps which are free. It lives in a folder of its own
// that only the user can enter, and both go when it is closed.

#include <cstdint>
#include <string>
#include <vector>

/// The blocks that hold one tile's data: the first `extraBlocks` blocks are full, the last holds
/// `bytesInLastBlock`. The blocks are in ascending order: `blocks[extraBlocks]` is the lowest and
/// takes the first chunk of the data; `blocks[0]` takes the last.
struct LmCheckpointBlocks {
    std::uint32_t bytesInLastBlock = 0;
    std::uint32_t extraBlocks = 0;
    std::vector<std::uint32_t> blocks;

    bool isReserved() const { return !blocks.empty(); }
};

class LmCheckpointFile {
public:
    static constexpr std::uint64_t kInitialBlockSize = 16384;
    static constexpr char kFilePrefix[] = "lmc";

    LmCheckpointFile() = default;
    LmCheckpointFile(const LmCheckpointFile&) = delete;
    LmCheckpointFile& operator=(const LmCheckpointFile&) = delete;
    ~LmCheckpointFile();

    /// `lmRep::setCheckpoint`: answers 1 when the file is open afterwards or block size 0 asked
    /// for none, 0 when it could not be made.
    std::int32_t open(std::uint64_t blockSize, const char* directory, bool releaseWhenEmpty);
    /// Closes the file and removes it and its folder; checkpointing is off and the bitmap gone.
    void close();

    bool isOn() const { return m_on; }
    bool exists() const { return m_descriptor >= 0; }
    const std::string& fileName() const { return m_fileName; }
    /// The file's length in bytes, 0 without one.
    std::uint64_t fileSize() const;
    std::uint64_t blockSize() const { return m_blockSize; }
    std::uint32_t blocksInUse() const { return m_blocksInUse; }
    std::size_t bitmapWords() const { return m_bitmap.size(); }

    /// Takes free blocks for `bytes` of data into `reservation`; false when the bitmap cannot grow.
    bool reserve(std::uint64_t bytes, LmCheckpointBlocks& reservation);
    /// Gives the blocks back. With release-when-empty, the last release empties the file.
    void release(LmCheckpointBlocks& reservation);
    /// Write and read a reservation's data; a short transfer reports the error and turns
    /// checkpointing off. Reading still works while the file is open.
    bool write(const LmCheckpointBlocks& reservation, const void* data);
    bool read(const LmCheckpointBlocks& reservation, void* data);

private:
    bool makePrivateFolder(const char* directory);
    bool createFile();
    void removeFile();
    bool takeBlocks(std::uint32_t count, std::vector<std::uint32_t>& blocks);
    void growBitmap(std::uint32_t extraBlocks);
    bool transfer(const LmCheckpointBlocks& reservation, std::uint8_t* data, bool writing);
    void fail(bool writing);

    std::uint64_t m_blockSize = kInitialBlockSize;
    std::uint32_t m_log2 = 14;
    bool m_releaseWhenEmpty = false;
    bool m_on = false;
    int m_descriptor = -1;
    std::string m_folder;
    std::string m_fileName;
    std::uint32_t m_blocksInUse = 0;
    /// A set bit is a free block; block n is bit 31 - n % 32 of word n / 32.
    std::vector<std::uint32_t> m_bitmap;
    std::uint32_t m_firstFreeWord = 0;
};
