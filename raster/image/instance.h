#pragma once

// The raster library's state for the process that uses it, and the library object `lmRep` through
// which hosts reach the services that belong to no image: the memory budget of the tiles, the
// checkpoint file, statistics, default tile sizes, the progress callback, plug-in modules and the
// version. `lmEnter` starts the library for the process and `lmExit` stops it.

#include <cstddef>
#include <cstdint>

#include "raster/image/allocator.h"
#include "raster/image/bitmap_info.h"
#include "raster/image/checkpoint_file.h"
#include "raster/image/pixel_types.h"

class LmCodecHandle;
class LmCodecRegistry;
class LmFileDesc;
class LmModuleEntry;
class LmModuleList;
class LmTile;

/// Called before each step of a long loop with the steps still to come after it; a non-zero
/// answer stops the loop, leaving its work half done.
using LmProgressCallback = std::int32_t (*)(std::int32_t stepsLeft);

/// Codes of `LmLibrary::memoryStatistic`. "Shared" means held by more than one image.
enum LmMemoryStatistic : std::int32_t {
    kLmStatInMemory = 0,              ///< tile bytes in memory, raw plus compressed
    kLmStatInMemoryShared = 1,        ///< as 0, a shared tile divided by its holders
    kLmStatInMemoryUnshared = 2,      ///< as 0, unshared tiles only
    kLmStatCheckpointed = 3,          ///< bytes that tiles hold in the checkpoint file
    kLmStatCheckpointedShared = 4,    ///< as 3, a shared tile divided by its holders
    kLmStatCheckpointedUnshared = 5,  ///< as 3, unshared tiles only
    kLmStatBudgetInUse = 16,          ///< the tile memory charged to the budget
    kLmStatInSourceFile = 17,         ///< bytes that tiles can read back from their source file
    kLmStatCheckpointUsed = 18,       ///< as 3
    kLmStatAllCopies = 19,            ///< raw plus compressed size of every tile
};

/// The header and colour table of window painting, with what the last paint set up.
struct LmPaintHeader {
    LmBitmapInfo info;
    bool tableSet = false;  ///< a colour table was given by `lmWinSetDIBPalette`
    LmColorUsage usage = kLmPalColors;
    std::int32_t rowBytes = 0;
};

/// The state of one process. Owns everything it holds but the tiles, which belong to their grids
/// and are only linked into the ring.
struct LmInstance {
    static constexpr std::size_t kScratchBytes = 8192;
    static constexpr std::size_t kCompressionBytes = 8192;
    static constexpr std::size_t kFileAccessNameBytes = 16;
    static constexpr std::uint64_t kInitialLimitUnits = 0x800000;
    static constexpr std::uint64_t kInitialHighWaterUnits = 0xC00000;

    LmInstance* previous = nullptr;  ///< the process list
    LmInstance* next = nullptr;
    std::int32_t useCount = 0;

    // The budget, in 4-byte units.
    std::uint64_t memoryInUse = 0;
    std::uint64_t memoryLimit = kInitialLimitUnits;
    std::uint64_t highWater = kInitialHighWaterUnits;
    /// A freeing pass freed nothing; cleared whenever a tile's lock count drops to zero.
    bool exhausted = false;
    /// A freeing pass is running: allocations inside it start none of their own.
    bool freeingPassRunning = false;

    /// The ring of every tile of the process: a new tile goes in after the cursor and becomes it.
    LmTile* ringCursor = nullptr;
    std::uint32_t ringCount = 0;
    /// The tiles that hold memory a freeing pass could take, in the order in which passes visit
    /// them; the cursor is the next to be visited.
    LmTile* freeableCursor = nullptr;
    std::uint32_t freeableCount = 0;

    LmOwned<std::uint8_t> scratch;
    /// The default codec pair of 1-bit tiles ("CCITT G4 2D", bitonal), or null without it.
    LmCodecHandle* defaultEncoder = nullptr;
    LmCodecHandle* defaultDecoder = nullptr;
    LmOwned<std::uint8_t> compressionBuffer;
    std::size_t compressionBytes = 0;

    LmCheckpointFile checkpoint;

    LmProgressCallback progressCallback = nullptr;
    char defaultFileAccess[kFileAccessNameBytes] = "win32io";
    std::int32_t keepFilesOpen = 0;

    LmCodecRegistry* codecRegistry = nullptr;
    LmModuleList* modules = nullptr;
    const char** readerFormatNames = nullptr;
    const char** writerFormatNames = nullptr;

    LmPaintHeader paintHeader;

    LmSize defaultTileSize[kLmPixTypCount];
    std::int32_t byteBudget[kLmPixTypCount] = {};

    std::int64_t processId = 0;
};

/// The library object. Every operation acts on the calling process's instance, which must exist.
class LmLibrary {
public:
    LmLibrary() = default;
    LmLibrary(const LmLibrary&) = delete;
    LmLibrary& operator=(const LmLibrary&) = delete;
    virtual ~LmLibrary() = default;

    /// The hosts' use count of the process: raised by every `lmEnter`, lowered by the hosts, who
    /// call `lmExit` when it reaches 0.
    std::int32_t& useCount();
    /// Opens the checkpoint file in a private folder below `directory`, or below the cache folder
    /// without one. Answers 1 when the file exists afterwards or none was asked for (block size
    /// 0), 0 when it could not be made. A second call while a file is open changes nothing.
    std::int32_t setCheckpoint(std::uint64_t blockSize, const char* directory,
                               std::int32_t releaseWhenEmpty);
    /// With checkpointing on, every tile writes itself to the checkpoint file; answers non-zero
    /// when checkpointing is on.
    std::int32_t checkpointAll();
    /// The budget becomes `bytes`, the high-water mark one and a half times that; answers the
    /// high-water mark in 4-byte units. Nothing is freed until the next allocation.
    std::uint64_t setMemoryLimit(std::uint64_t bytes);
    /// Asks tiles to give up memory until `bytes` were freed (0: as much as they can); answers the
    /// bytes freed.
    std::uint64_t freeMemory(std::uint64_t bytes, std::int32_t force);
    /// Non-zero when an image of the type and size fits into the checkpoint file's free disk space
    /// and, with `countMemory`, the unused budget. The estimate and the space are in kilobytes;
    /// `drive` gets the first character of the checkpoint file's name.
    std::int32_t canLoad(const LmPixTyp& type, const LmSize& size, std::uint64_t& estimateKB,
                         std::uint64_t& availableKB, char& drive, std::int32_t countMemory);
    /// The same for the first page of a file; bitonal pages are held compressed, so their file
    /// size bounds the estimate.
    std::int32_t canLoadFile(const LmFileDesc& file, std::uint64_t& estimateKB,
                             std::uint64_t& availableKB, char& drive, std::int32_t countMemory);
    /// One of `LmMemoryStatistic`, in bytes; 0 for any other code.
    std::uint64_t memoryStatistic(std::int32_t code);
    /// Null removes it; answers the previous one.
    LmProgressCallback setProgressCallback(LmProgressCallback callback);
    /// Stores `name` (at most 15 characters) when it is not null; answers the previous name.
    const char* setDefaultFileAccess(const char* name);
    /// File descriptors made from now on keep read-only files open between accesses.
    void setKeepFilesOpen(std::int32_t flag);
    /// Answers `byteBudget`.
    std::int32_t setDefaultTileSize(const LmPixTyp& type, const LmSize& tileSize,
                                    std::int32_t byteBudget);
    const LmSize& defaultTileSize(const LmPixTyp& type);
    /// Null-terminated names of the formats that can be read (0) or written (1).
    const char* const* formatNames(std::int32_t which);
    /// Loads and registers a plug-in module; null when it is not one.
    LmModuleEntry* loadModule(const char* path, std::int32_t flag);
    void unloadModule(LmModuleEntry* module);
    const char* versionString();
    /// Shows the version in a box captioned "About LM"; answers the box's answer, 0 when no box
    /// can be shown.
    std::int32_t showAbout(void* owner);
};

/// Null before the first `lmEnter` and after the last `lmExit`.
extern LmLibrary* lmRep;

/// Starts the library for the calling process: the budget in bytes, the checkpoint block size (0
/// for none) and whether to load the built-in plug-ins. Only the first call of a process uses its
/// arguments; every call raises the use count. `csInit` must have run.
void lmEnter(std::uint64_t memoryLimit, std::uint64_t checkpointBlockSize,
             std::int32_t loadBuiltInPlugIns);
/// Stops the library for the calling process: removes its checkpoint file and destroys its
/// instance. Does nothing in a process without one.
void lmExit();

/// The calling process's instance, or null.
LmInstance* lmInstance();

/// The paint row buffer of window painting, null outside `lmEnter` … `lmExit`.
inline constexpr std::size_t kLmPaintRowBufferBytes = 65520;
std::uint8_t* lmPaintRowBuffer();

/// Allocates a tile buffer of `bytes` charged to the budget, first freeing tile memory when the
/// charge passes the limit. Null when there is no memory.
void* lmChargeAllocate(LmInstance& instance, std::size_t bytes);
/// Gives back a buffer of `lmChargeAllocate` with its charge.
void lmChargeRelease(LmInstance& instance, void* buffer, std::size_t bytes);
/// Makes the compression buffer hold at least `bytes`.
void lmGrowCompressionBuffer(LmInstance& instance, std::size_t bytes);

// The instance's lists of tiles, kept by the tiles themselves.

/// Links a new tile in after the ring's cursor and makes it the cursor.
void lmRingInsert(LmInstance& instance, LmTile& tile);
void lmRingRemove(LmInstance& instance, LmTile& tile);
/// A tile that holds memory a freeing pass could take joins the end of the freeing order.
void lmFreeableInsert(LmInstance& instance, LmTile& tile);
void lmFreeableRemove(LmInstance& instance, LmTile& tile);
