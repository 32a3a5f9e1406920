/*
 * Keeps one instance of library state per process id, with a memory budget, two circular tile
 * lists and the checkpoint file. lmEnter builds the shared objects first and then the process's
 * instance; lmExit tears them down in reverse, dropping the shared part with the last instance.
 * Pixel memory is charged through lmChargeAllocate, which may start a pass over the freeable list
 * in which tiles page themselves out. The ring serves walks over the instance's tiles, for
 * checkpoints and statistics. LmLibrary's methods find their instance through requireInstance, so
 * lmEnter has to come first.
 */
#include "raster/image/instance.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/message.h"
#include "raster/image/codec_registry.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/dib.h"
#include "raster/image/image.h"
#include "raster/image/plugin_modules.h"
#include "raster/image/tile.h"

LmLibrary* lmRep = nullptr;

namespace {

constexpr char kVersionBanner[] = "LM raster image library 1.0";
constexpr char kAboutCaption[] = "About LM";
constexpr std::uint32_t kBoxAnswerOk = 1;
// The budget fields memoryInUse, memoryLimit and highWater count units of this many bytes. Byte
// counts are converted where they enter or leave, so a raw byte count must not be added to these
// fields.
constexpr std::uint64_t kBytesPerUnit = 4;
constexpr std::uint64_t kKilobyte = 1024;
constexpr char kBitonalTileCodec[] = "CCITT G4 2D";

/// The tile sizes and byte budgets that `lmEnter` gives each pixel type.
const LmSize kStaticTileSize[kLmPixTypCount] = {
    {0, 0}, {512, 512}, {128, 128}, {128, 128}, {128, 128}};
// Index for index, these match the bytes of one tile from the table above: 512 × 512 / 8 = 32768,
// 128 × 128 = 16384 and 128 × 128 × 4 = 65536.
constexpr std::int32_t kStaticByteBudget[kLmPixTypCount] = {0, 32768, 16384, 65536, 65536};

struct ProcessList {
    LmInstance* first = nullptr;
    LmInstance* last = nullptr;
    std::int32_t count = 0;
};

ProcessList* g_processes = nullptr;
// The result of the last lmInstance lookup, kept as a pair: a null instance beside a real process
// id means that the process is known to have none. Code that adds or deletes an instance must
// update the pair, or lmInstance answers from stale data.
std::int64_t g_cachedProcessId = -1;
LmInstance* g_cachedInstance = nullptr;
LmOwned<std::uint8_t> g_paintRowBuffer;
char g_previousFileAccess[LmInstance::kFileAccessNameBytes] = "";

std::int64_t currentProcessId() {
    return static_cast<std::int64_t>(::getpid());
}

// The instance's own next link is not set here. It must already be null, since lmInstance walks
// the list until it meets a null.
void appendInstance(LmInstance* instance) {
    instance->previous = g_processes->last;
    if (g_processes->last)
        g_processes->last->next = instance;
    else
        g_processes->first = instance;
    g_processes->last = instance;
    ++g_processes->count;
}

void removeInstance(LmInstance* instance) {
    if (instance->previous)
        instance->previous->next = instance->next;
    else
        g_processes->first = instance->next;
    if (instance->next)
        instance->next->previous = instance->previous;
    else
        g_processes->last = instance->previous;
    --g_processes->count;
}

/// A caller without an instance is told, and its call acts on an instance that holds nothing, so
/// that it cannot crash the process.
LmInstance& requireInstance() {
    // The fallback below is static, so the reference stays good after the call; callers need no
    // null check.
    LmInstance* instance = lmInstance();
    if (instance) return *instance;
    lmAssertTrap("an instance of the raster library", __FILE__, __LINE__);
    static LmInstance absent;
    return absent;
}

/// The codec registry and the module list, and the codec pair of 1-bit tiles when the registry
/// has one.
void startServices(LmInstance& instance) {
    // Comes first because the codec registry used below is reached through the instance. The
    // instance is passed along since it is not yet in the process list, where lmInstance could
    // find it.
    lmStartFileServices(instance);
    std::unique_ptr<LmCodecHandle> decoder =
        instance.codecRegistry->cloneDecoder(kBitonalTileCodec);
    std::unique_ptr<LmCodecHandle> encoder =
        instance.codecRegistry->cloneEncoder(kBitonalTileCodec);
    if (decoder) decoder->prepare(csBitonal, LmPixTyp::Bitonal, nullptr);
    if (encoder) encoder->prepare(csBitonal, LmPixTyp::Bitonal, nullptr);
    // The instance takes over the raw pointers and stopServices deletes them. Either may be null
    // when the registry has no such codec, so users have to check.
    instance.defaultDecoder = decoder.release();
    instance.defaultEncoder = encoder.release();
}

void stopServices(LmInstance& instance) {
    delete instance.defaultDecoder;
    delete instance.defaultEncoder;
    instance.defaultDecoder = nullptr;
    instance.defaultEncoder = nullptr;
    lmStopFileServices(instance);
}

LmInstance* makeInstance() {
    auto* instance = new LmInstance();
    instance->scratch.reset(static_cast<std::uint8_t*>(lmAllocate(LmInstance::kScratchBytes)));
    instance->compressionBuffer.reset(
        static_cast<std::uint8_t*>(lmAllocate(LmInstance::kCompressionBytes)));
    // The size follows the outcome of the allocation. After a failure it is 0, so
    // lmGrowCompressionBuffer tries again at the next request for a positive size.
    instance->compressionBytes = instance->compressionBuffer ? LmInstance::kCompressionBytes : 0;
    instance->processId = currentProcessId();
    startServices(*instance);
    appendInstance(instance);
    // The lookup in lmEnter has just cached "no instance" for this process id. Without overwriting
    // that pair, lmInstance would go on answering null although the instance is now listed.
    g_cachedProcessId = instance->processId;
    g_cachedInstance = instance;
    return instance;
}

/// The tiles stay with their images; they only leave the ring.
void detachTiles(LmInstance& instance) {
    // The loop ends only when the cursor becomes null, so it relies on detachFromInstance taking
    // the tile out of the ring. Tiles outlive the instance and must not keep links into it once it
    // is deleted.
    while (instance.ringCursor) {
        LmTile* tile = instance.ringCursor;
        tile->detachFromInstance();
    }
}

void destroyInstance(LmInstance* instance) {
    detachTiles(*instance);
    stopServices(*instance);
    removeInstance(instance);
    if (g_cachedInstance == instance) g_cachedInstance = nullptr;
    delete instance;
}

// The colour library's memory callback. It ignores the requested size and forces a visit to the
// whole freeable list, answering 1 if anything was given up. The checks come first because a
// process without an instance would otherwise reach the assertion in requireInstance.
std::int32_t freeForAllocator(std::size_t) {
    if (!lmRep || !lmInstance()) return 0;
    return lmRep->freeMemory(0, 1) != 0;
}

void startLibrary() {
    g_processes = new ProcessList();
    lmRep = new LmLibrary();
    g_paintRowBuffer.reset(static_cast<std::uint8_t*>(lmAllocate(kLmPaintRowBufferBytes)));
    // stopLibrary leaves the null image and null bitmap alone, so a later start finds their
    // representations still there and keeps them.
    if (!lmImgNull.rep()) lmImgNull = LmImg(new LmImgRep());
    if (!lmDIBNull.rep()) lmDIBNull = LmDIB(new LmDIBRep());
}

void stopLibrary() {
    g_paintRowBuffer.reset();
    delete lmRep;
    lmRep = nullptr;
    delete g_processes;
    g_processes = nullptr;
    g_cachedProcessId = -1;
    g_cachedInstance = nullptr;
}

void installFreeingCallback() {
    if (!csRep) return;
    // The current callback is learned by replacing it. If there was one it is put back, so ours
    // stays only where none was set. On later lmEnter calls the one put back may be our own.
    const CsMemoryCallback previous = csRep->setMemoryCallback(freeForAllocator);
    if (previous) csRep->setMemoryCallback(previous);
}

/// One visit of the freeing order: the next tile is asked to give up memory. Answers the units it
/// gave.
std::uint64_t visitNextFreeable(LmInstance& instance, bool force) {
    LmTile* tile = instance.freeableCursor;
    // The cursor moves on before the tile pages out, because paging out may unlink the tile. For a
    // list of one, the next tile is the tile itself, and lmFreeableRemove then sets the cursor to
    // null.
    instance.freeableCursor = tile->freeableNext;
    const std::uint64_t before = instance.memoryInUse;
    tile->pageOut(LmTile::kEveryTile, force);
    return before > instance.memoryInUse ? before - instance.memoryInUse : 0;
}

// Visits at most as many tiles as were listed at the start, stopping once use is within the limit.
// Tiles are forced only while use is above the high water mark. If the limit is still exceeded at
// the end, exhausted is set, which keeps lmChargeAllocate from repeating a fruitless pass on each
// allocation.
void automaticFreeingPass(LmInstance& instance) {
    instance.freeingPassRunning = true;
    const std::uint32_t visits = instance.freeableCount;
    std::uint32_t visited = 0;
    while (visited < visits && instance.freeableCursor &&
           instance.memoryLimit < instance.memoryInUse) {
        visitNextFreeable(instance, instance.highWater < instance.memoryInUse);
        ++visited;
    }
    if (instance.memoryLimit < instance.memoryInUse) instance.exhausted = true;
    instance.freeingPassRunning = false;
}

// Rounds up to whole units: 10 bytes are (10 + 3) / 4 = 3 units.
std::uint64_t unitsOf(std::size_t bytes) {
    return (bytes + 3) / kBytesPerUnit;
}

}  // namespace

// The process's instance

LmInstance* lmInstance() {
    // Null before the first lmEnter and after the last lmExit. Otherwise the process id is
    // compared on each call, so a forked child does not pick up its parent's cached instance.
    if (!g_processes) return nullptr;
    const std::int64_t processId = currentProcessId();
    if (processId == g_cachedProcessId) return g_cachedInstance;
    LmInstance* found = g_processes->first;
    while (found && found->processId != processId) found = found->next;
    g_cachedProcessId = processId;
    g_cachedInstance = found;
    return found;
}

std::uint8_t* lmPaintRowBuffer() {
    return g_paintRowBuffer.get();
}

void lmEnter(std::uint64_t memoryLimit, std::uint64_t checkpointBlockSize,
             std::int32_t loadBuiltInPlugIns) {
    if (!lmRep) startLibrary();
    LmInstance* instance = lmInstance();
    if (!instance) {
        instance = makeInstance();
        // The limit, checkpoint, plug-in and tile size settings apply only when the instance is
        // made. Later calls in the same process ignore their arguments and just raise the use
        // count.
        lmRep->setMemoryLimit(memoryLimit);
        if (checkpointBlockSize != 0) lmRep->setCheckpoint(checkpointBlockSize, nullptr, 0);
        if (loadBuiltInPlugIns) lmLoadBuiltInModules();
        for (std::int32_t type = 0; type < kLmPixTypCount; ++type) {
            lmRep->setDefaultTileSize(type, kStaticTileSize[type], kStaticByteBudget[type]);
        }
    }
    installFreeingCallback();
    ++instance->useCount;
}

void lmExit() {
    LmInstance* instance = lmInstance();
    if (!instance) return;
    instance->checkpoint.close();
    destroyInstance(instance);
    if (g_processes->count > 0) return;
    stopLibrary();
}

// The budget

void* lmChargeAllocate(LmInstance& instance, std::size_t bytes) {
    const std::uint64_t old = instance.memoryInUse;
    const std::uint64_t units = unitsOf(bytes);
    const std::uint64_t charged = old + units;
    // Charged before allocating, so that the freeing pass sees the total including this request.
    // If the allocation fails, the charge is taken back below.
    instance.memoryInUse = charged;
    // Lets one more pass run after exhausted is set, at the moment use climbs over the high water
    // mark. With a limit of 1000 units and a mark of 1500, going from 1400 by 600 bytes (150
    // units) gives 1550: the pass runs, and it forces tiles.
    const bool crossesHighWater = old <= instance.highWater && instance.highWater < charged;
    const bool overLimit = instance.memoryLimit < charged;
    if (overLimit && (!instance.exhausted || crossesHighWater) && !instance.freeingPassRunning) {
        automaticFreeingPass(instance);
    }
    // The buffer is rounded up to whole units and gets 4 further bytes that are not charged: a
    // request for 10 bytes allocates 16 and is charged 3 units.
    void* buffer = lmAllocate(((bytes + 3) & ~std::size_t{3}) + kBytesPerUnit);
    if (!buffer) instance.memoryInUse -= std::min(instance.memoryInUse, units);
    return buffer;
}

// The byte count must be the one given to lmChargeAllocate, or the budget drifts. The subtraction
// stops at 0, so the unsigned total cannot wrap.
void lmChargeRelease(LmInstance& instance, void* buffer, std::size_t bytes) {
    instance.memoryInUse -= std::min(instance.memoryInUse, unitsOf(bytes));
    lmRelease(buffer);
}

// The old contents are not carried over, and pointers into the old buffer become invalid. After a
// failed allocation the buffer is null and its size 0.
void lmGrowCompressionBuffer(LmInstance& instance, std::size_t bytes) {
    if (instance.compressionBytes >= bytes) return;
    instance.compressionBuffer.reset(static_cast<std::uint8_t*>(lmAllocate(bytes)));
    instance.compressionBytes = instance.compressionBuffer ? bytes : 0;
}

// The lists of tiles

void lmRingInsert(LmInstance& instance, LmTile& tile) {
    // The new tile goes in just after the cursor and becomes the cursor. A lone tile links to
    // itself, so within the ring no link is null, and a null ringNext marks a tile outside it.
    LmTile* cursor = instance.ringCursor;
    if (!cursor) {
        tile.ringPrevious = &tile;
        tile.ringNext = &tile;
    } else {
        tile.ringPrevious = cursor;
        tile.ringNext = cursor->ringNext;
        cursor->ringNext->ringPrevious = &tile;
        cursor->ringNext = &tile;
    }
    instance.ringCursor = &tile;
    ++instance.ringCount;
}

void lmRingRemove(LmInstance& instance, LmTile& tile) {
    if (!tile.ringNext) return;
    if (instance.ringCursor == &tile) {
        // The cursor must leave the tile before the links are cleared. It becomes null only when
        // the tile was alone in the ring.
        instance.ringCursor = tile.ringNext == &tile ? nullptr : tile.ringNext;
    }
    tile.ringPrevious->ringNext = tile.ringNext;
    tile.ringNext->ringPrevious = tile.ringPrevious;
    tile.ringPrevious = nullptr;
    tile.ringNext = nullptr;
    --instance.ringCount;
}

void lmFreeableInsert(LmInstance& instance, LmTile& tile) {
    // Inserting a listed tile again does nothing, so it keeps its place in the visiting order and
    // the count stays right.
    if (tile.isFreeableLinked) return;
    LmTile* cursor = instance.freeableCursor;
    if (!cursor) {
        tile.freeablePrevious = &tile;
        tile.freeableNext = &tile;
        instance.freeableCursor = &tile;
    } else {
        // Just before the cursor: the last to be visited.
        tile.freeableNext = cursor;
        tile.freeablePrevious = cursor->freeablePrevious;
        cursor->freeablePrevious->freeableNext = &tile;
        cursor->freeablePrevious = &tile;
    }
    tile.isFreeableLinked = true;
    ++instance.freeableCount;
}

void lmFreeableRemove(LmInstance& instance, LmTile& tile) {
    if (!tile.isFreeableLinked) return;
    if (instance.freeableCursor == &tile) {
        instance.freeableCursor = tile.freeableNext == &tile ? nullptr : tile.freeableNext;
    }
    tile.freeablePrevious->freeableNext = tile.freeableNext;
    tile.freeableNext->freeablePrevious = tile.freeablePrevious;
    tile.freeablePrevious = nullptr;
    tile.freeableNext = nullptr;
    tile.isFreeableLinked = false;
    --instance.freeableCount;
}

// The library object

std::int32_t& LmLibrary::useCount() {
    return requireInstance().useCount;
}

std::int32_t LmLibrary::setCheckpoint(std::uint64_t blockSize, const char* directory,
                                      std::int32_t releaseWhenEmpty) {
    return requireInstance().checkpoint.open(blockSize, directory, releaseWhenEmpty != 0);
}

std::int32_t LmLibrary::checkpointAll() {
    LmInstance& instance = requireInstance();
    if (!instance.checkpoint.isOn()) return 0;
    LmTile* tile = instance.ringCursor;
    // Bounded by the count since the ring has no end; with a count of 0 the null cursor is never
    // followed. The next tile is read before the checkpoint call, so the walk does not depend on
    // the tile's links afterwards.
    for (std::uint32_t i = 0; i < instance.ringCount; ++i) {
        LmTile* next = tile->ringNext;
        tile->checkpoint(LmTile::kEveryTile);
        tile = next;
    }
    return 1;
}

std::uint64_t LmLibrary::setMemoryLimit(std::uint64_t bytes) {
    LmInstance& instance = requireInstance();
    // Bytes become units of 4, and the high water mark is one and a half times the limit: 4000
    // bytes give a limit of 1000 and a mark of 1500. The answer is the mark in units, not bytes.
    instance.memoryLimit = bytes >> 2;
    instance.highWater = instance.memoryLimit * 3 / 2;
    return instance.highWater;
}

std::uint64_t LmLibrary::freeMemory(std::uint64_t bytes, std::int32_t force) {
    LmInstance& instance = requireInstance();
    // The scratch buffer is released here and allocated anew at the end, so pointers into it do
    // not survive this call, and it may be null afterwards.
    instance.scratch.reset();
    // A target of 0, which requests of 0 to 3 bytes give, means no early stop: the loop visits as
    // many tiles as were listed at the start.
    const std::uint64_t target = bytes / kBytesPerUnit;
    const std::uint32_t visits = instance.freeableCount;
    // While the flag is set, charges made during paging out start no pass of their own. The former
    // value is restored rather than cleared, in case this call came from inside a running pass.
    const bool wasRunning = instance.freeingPassRunning;
    instance.freeingPassRunning = true;
    std::uint64_t total = 0;
    for (std::uint32_t visited = 0; visited < visits && instance.freeableCursor; ++visited) {
        total += visitNextFreeable(instance, force != 0);
        if (target != 0 && total >= target) break;
    }
    instance.freeingPassRunning = wasRunning;
    if (total == 0) instance.exhausted = true;
    instance.scratch.reset(static_cast<std::uint8_t*>(lmAllocate(LmInstance::kScratchBytes)));
    return total * kBytesPerUnit;
}

std::int32_t LmLibrary::canLoad(const LmPixTyp& type, const LmSize& size, std::uint64_t& estimateKB,
                                std::uint64_t& availableKB, char& drive, std::int32_t countMemory) {
    LmInstance& instance = requireInstance();
    std::int64_t available = 0;
    const LmCheckpointFile& checkpoint = instance.checkpoint;
    // Without a checkpoint file, drive keeps the caller's value and disk space counts as 0.
    if (checkpoint.exists()) {
        drive = checkpoint.fileName().empty() ? '\0' : checkpoint.fileName()[0];
        struct statvfs disk {};
        const std::string folder =
            checkpoint.fileName().substr(0, checkpoint.fileName().rfind('/'));
        if (::statvfs(folder.c_str(), &disk) == 0) {
            const double freeBytes = static_cast<double>(disk.f_bavail) * disk.f_frsize;
            available = static_cast<std::int64_t>(freeBytes / kKilobyte);
        }
        const std::int64_t fileKB = static_cast<std::int64_t>(checkpoint.fileSize() / kKilobyte);
        const std::int64_t usedKB =
            static_cast<std::int64_t>(memoryStatistic(kLmStatCheckpointUsed) / kKilobyte);
        // Room inside the checkpoint file that is not in use counts as available too: 1000 KB free
        // on disk, a 400 KB file and 150 KB used give 1250 KB.
        available = std::max<std::int64_t>(available + fileKB - usedKB, 0);
    }
    if (countMemory) {
        // Signed, because use may exceed the limit; the overdraft then reduces the disk space
        // counted above, down to 0 at the least.
        const std::int64_t unused =
            static_cast<std::int64_t>(instance.memoryLimit * kBytesPerUnit) -
            static_cast<std::int64_t>(memoryStatistic(kLmStatBudgetInUse));
        available =
            std::max<std::int64_t>(available + unused / static_cast<std::int64_t>(kKilobyte), 0);
    }
    availableKB = static_cast<std::uint64_t>(available);
    const std::uint64_t rowBytes =
        static_cast<std::uint64_t>(lmRowBytes(type.bitsPerPixel(), std::max(size.width, 0)));
    // Ten percent is added to the whole kilobytes: 1000 rows of 3000 bytes are 2929 KB, plus 292
    // gives 3221. The comparison is strict, so with nothing available even an empty image is
    // refused.
    estimateKB = rowBytes * static_cast<std::uint64_t>(std::max(size.height, 0)) / kKilobyte;
    estimateKB += estimateKB / 10;
    return estimateKB < availableKB;
}

std::uint64_t LmLibrary::memoryStatistic(std::int32_t code) {
    LmInstance& instance = requireInstance();
    // Answered from the budget, in bytes. The codes in the two ranges below are summed over the
    // tiles of the ring, and other codes give 0.
    if (code == kLmStatBudgetInUse) return instance.memoryInUse * kBytesPerUnit;
    const bool summed = (code >= kLmStatInMemory && code <= kLmStatCheckpointedUnshared) ||
                        (code >= kLmStatInSourceFile && code <= kLmStatAllCopies);
    if (!summed) return 0;
    std::uint64_t total = 0;
    LmTile* tile = instance.ringCursor;
    for (std::uint32_t i = 0; i < instance.ringCount; ++i) {
        total += tile->statistic(code);
        tile = tile->ringNext;
    }
    return total;
}

LmProgressCallback LmLibrary::setProgressCallback(LmProgressCallback callback) {
    LmInstance& instance = requireInstance();
    const LmProgressCallback previous = instance.progressCallback;
    instance.progressCallback = callback;
    return previous;
}

const char* LmLibrary::setDefaultFileAccess(const char* name) {
    LmInstance& instance = requireInstance();
    // The answer points into one shared buffer that the next call overwrites, so a caller that
    // wants to keep the name must copy it. A null name changes nothing and only reads the current
    // one.
    std::memcpy(g_previousFileAccess, instance.defaultFileAccess, sizeof g_previousFileAccess);
    if (name) {
        // A longer name is cut to the 15 characters that the field holds.
        std::memset(instance.defaultFileAccess, 0, sizeof instance.defaultFileAccess);
        std::strncpy(instance.defaultFileAccess, name, sizeof instance.defaultFileAccess - 1);
    }
    return g_previousFileAccess;
}

void LmLibrary::setKeepFilesOpen(std::int32_t flag) {
    requireInstance().keepFilesOpen = flag;
}

std::int32_t LmLibrary::setDefaultTileSize(const LmPixTyp& type, const LmSize& tileSize,
                                           std::int32_t byteBudget) {
    LmInstance& instance = requireInstance();
    // Invalid types share one slot, so that the index stays within the tables; defaultTileSize
    // maps them the same way.
    const std::int32_t index = type.isValid() ? type.index() : LmPixTyp::Invalid;
    instance.defaultTileSize[index] = tileSize;
    instance.byteBudget[index] = byteBudget;
    return byteBudget;
}

const LmSize& LmLibrary::defaultTileSize(const LmPixTyp& type) {
    LmInstance& instance = requireInstance();
    // A reference into the instance's table: a later setDefaultTileSize for the type shows through
    // it, and it ends with the instance.
    return instance.defaultTileSize[type.isValid() ? type.index() : LmPixTyp::Invalid];
}

const char* LmLibrary::versionString() {
    return kVersionBanner;
}

std::int32_t LmLibrary::showAbout(void*) {
    platform::Message message;
    message.severity = platform::Severity::Information;
    message.title = kAboutCaption;
    message.text = kVersionBanner;
    message.buttons = platform::Buttons::Ok;
    platform::ask(message);
    // The answer is fixed and does not depend on what the message box returned.
    return kBoxAnswerOk;
}
