/*
 * Exercises tile grids through the whole life of their pixels: locked, shared, compressed, paged
 * out to a checkpoint file and read back under a small memory budget. The fixtures enter the color
 * library and then the tile library; the second fixture also turns the checkpoint file on. Most
 * paging tests write a seeded pattern, force tiles out with freeMemory, look at their states and
 * lock them again to compare the bytes. A successful lock is paired with an unlock, since a locked
 * tile stays in memory. Tests that leave the library themselves enter it again before the
 * fixture's own exit.
 */
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/image/allocator.h"
#include "raster/image/color_library.h"
#include "raster/image/color_space.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"
#include "raster/image/tile_source.h"

namespace {

constexpr std::uint64_t kEightMegabytes = 0x800000;
constexpr std::uint64_t kOneMegabyte = 1 << 20;

// The tile library is entered after the color library and left before it. The zero block size
// passed to lmEnter leaves this fixture without a checkpoint file, so tiles cannot be paged out.
class Tiles : public testing::Test {
protected:
    void SetUp() override {
        csInit();
        lmEnter(kEightMegabytes, 0, 0);
    }
    void TearDown() override {
        lmExit();
        csExit();
    }

    // Dereferences the current instance, which is null after the library has been left, so it may
    // be called only between enter and exit.
    static LmInstance& instance() { return *lmInstance(); }
};

using GridPointer = std::unique_ptr<LmTileGrid>;

// The returned pointer owns the grid. A grid local to a test is therefore destroyed before
// TearDown leaves the library.
GridPointer planeGrid(std::int32_t width, std::int32_t height, std::int32_t bits,
                      std::int32_t tileWidth, std::int32_t tileHeight) {
    return GridPointer(lmNewPlaneGrid(nullptr, width, height, bits, LmTileGrid::kLayoutTiles,
                                      tileWidth, tileHeight));
}

/// Writes a pattern of its own into every tile, and checks it back.
void writePattern(LmTileGrid& grid, std::uint32_t seed) {
    for (std::int32_t i = 0; i < grid.tileCount(); ++i) {
        LmTile* tile = grid.tileAt(i);
        // Passing true promises that every pixel will be written, so the old contents need not be
        // kept.
        std::uint8_t* pixels = tile->lockForWrite(true);
        ASSERT_NE(pixels, nullptr);
        // Each tile gets its own seed, so a tile paged back into the wrong place fails the check.
        // expectPattern must be given the same seed.
        std::minstd_rand random(seed + i);
        for (std::size_t b = 0; b < tile->header().tileBytes; ++b) pixels[b] = random() & 0xFF;
        tile->unlock();
    }
}

void expectPattern(LmTileGrid& grid, std::uint32_t seed) {
    for (std::int32_t i = 0; i < grid.tileCount(); ++i) {
        LmTile* tile = grid.tileAt(i);
        const std::uint8_t* pixels = tile->lockForRead();
        ASSERT_NE(pixels, nullptr);
        std::minstd_rand random(seed + i);
        // Mismatches are counted and reported once per tile; a check per byte would print
        // thousands of lines for one bad tile.
        std::size_t wrong = 0;
        for (std::size_t b = 0; b < tile->header().tileBytes; ++b) {
            if (pixels[b] != (random() & 0xFF)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << "tile " << i;
        tile->unlock();
    }
}

TEST_F(Tiles, TheFirstEnterSetsTheBudgetAndLaterOnesOnlyCount) {
    // The limits are kept in 4-byte words: 8388608 bytes / 4 = 2097152, and the high-water mark is
    // one and a half times that, 3145728.
    EXPECT_EQ(instance().memoryLimit, 2097152u);
    EXPECT_EQ(instance().highWater, 3145728u);
    EXPECT_EQ(lmRep->setMemoryLimit(kEightMegabytes), 3145728u);
    // The second enter asks for a smaller budget and for a checkpoint file, and gets neither; it
    // only raises the use count.
    lmEnter(kOneMegabyte, 16384, 0);
    EXPECT_EQ(lmRep->useCount(), 2);
    EXPECT_EQ(instance().memoryLimit, 2097152u);
    EXPECT_FALSE(instance().checkpoint.exists());
    EXPECT_EQ(lmRep->defaultTileSize(LmPixTyp::Bitonal), LmSize(512, 512));
    EXPECT_EQ(lmRep->defaultTileSize(LmPixTyp::Rgb), LmSize(128, 128));
}

TEST_F(Tiles, ExitWithoutAnInstanceDoesNothing) {
    lmExit();
    EXPECT_EQ(lmRep, nullptr);
    lmExit();
    EXPECT_EQ(lmInstance(), nullptr);
    // TearDown leaves the library once more, so the test puts an instance back first.
    lmEnter(kEightMegabytes, 0, 0);
    EXPECT_NE(lmRep, nullptr);
}

TEST_F(Tiles, LoadingIsEstimatedFromRowsAndTheUnusedBudget) {
    std::uint64_t estimate = 0;
    std::uint64_t available = 0;
    char drive = 0;
    // With the last argument 0 the unused budget is not counted, so nothing is available and the
    // load is refused.
    EXPECT_EQ(lmRep->canLoad(LmPixTyp::Bitonal, {1000, 1000}, estimate, available, drive, 0), 0);
    EXPECT_EQ(estimate, 137u);
    EXPECT_EQ(available, 0u);
    EXPECT_EQ(lmRep->canLoad(LmPixTyp::Bitonal, {1000, 1000}, estimate, available, drive, 1), 1);
    // Sizes are in kilobytes: the whole 8 MB budget is 8192.
    EXPECT_EQ(available, 8192u);
    // Even at three bytes a pixel this image takes 48000000 bytes, about 46875 KB, far over the
    // 8192 available.
    EXPECT_EQ(lmRep->canLoad(LmPixTyp::Rgb, {4000, 4000}, estimate, available, drive, 1), 0);
}

TEST_F(Tiles, TheDefaultFileAccessKeepsFifteenCharacters) {
    // Null changes nothing and only returns the current name.
    EXPECT_STREQ(lmRep->setDefaultFileAccess(nullptr), "win32io");
    EXPECT_STREQ(instance().defaultFileAccess, "win32io");
    // The result is the previous name, and it must still read so after the new one has been
    // stored. The new name is cut to fifteen characters, which the next call shows.
    EXPECT_STREQ(lmRep->setDefaultFileAccess("a-name-of-twenty-chars"), "win32io");
    EXPECT_STREQ(lmRep->setDefaultFileAccess("io"), "a-name-of-twent");
}

TEST_F(Tiles, TileSizesResolveByTheRequest) {
    const struct {
        LmSize size;
        std::int32_t type;
        LmSize requested;
        bool adjust;
        LmSize resolved;
    } cases[] = {
        {{1000, 1000}, LmPixTyp::Byte, lmSizeAny, false, {128, 128}},
        {{1000, 1000}, LmPixTyp::Rgb, {0, -1}, false, {1000, 16}},
        {{1000, 1000}, LmPixTyp::Rgb, {0, 0}, false, {1000, 1000}},
        {{1000, 1000}, LmPixTyp::Rgb, {0, 8}, false, {1000, 8}},
        {{100, 50}, LmPixTyp::Byte, {300, 300}, false, {100, 50}},
        {{2000, 2000}, LmPixTyp::Byte, {2000, 2000}, true, {128, 128}},
        {{2000, 2000}, LmPixTyp::Bitonal, {2000, 8}, true, {512, 512}},
        {{500, 500}, LmPixTyp::Byte, {500, 500}, true, {500, 500}},
    };
    // A requested 0 takes the image's own extent, and a height of -1 gives strips of 16 rows.
    // Requests larger than the image are cut to it, so 300 x 300 becomes 100 x 50. With adjust
    // set, the 2000 x 2000 tile and the 2000 x 8 strip fall back to the default for their type,
    // while 500 x 500 is kept.
    for (const auto& [size, type, requested, adjust, resolved] : cases) {
        EXPECT_EQ(lmResolveTileSize(size, type, requested, adjust), resolved)
            << requested.width << " x " << requested.height;
    }
    // Changed only after the loop, whose byte cases expect the default of 128 x 128.
    EXPECT_EQ(lmImgSetDefaultTileSize(LmPixTyp::Byte, {64, 32}, 4096), 4096);
    EXPECT_EQ(lmImgDefaultTileSize(LmPixTyp::Byte), LmSize(64, 32));
}

TEST_F(Tiles, TheBudgetCountsWholeWords) {
    const std::uint64_t before = lmRep->memoryStatistic(kLmStatBudgetInUse);
    void* odd = lmChargeAllocate(instance(), 5);
    // Five bytes are charged as two 4-byte words. The release passes the same five, so that the
    // same eight come off again.
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatBudgetInUse) - before, 8u);
    lmChargeRelease(instance(), odd, 5);

    GridPointer grid = planeGrid(128, 128, 32, 128, 128);
    ASSERT_NE(grid->tileAt(0)->lockForRead(), nullptr);
    // One tile of 128 * 128 * 4 = 65536 bytes, charged without any overhead for the grid itself.
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatBudgetInUse) - before, 65536u);
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatInMemory), 65536u);
    grid->tileAt(0)->unlock();
    // An unknown statistic number gives zero.
    EXPECT_EQ(lmRep->memoryStatistic(99), 0u);
}

TEST_F(Tiles, GridsRoundTheirTilesAndClipThemAtTheEdges) {
    // Widths are raised until a row fills whole 4-byte words: 100 one-bit pixels become 128, 10
    // bytes become 12, and 32-bit pixels need no padding.
    EXPECT_EQ(planeGrid(1000, 10, 1, 100, 10)->tileWidth(), 128);
    EXPECT_EQ(planeGrid(1000, 10, 8, 10, 10)->tileWidth(), 12);
    EXPECT_EQ(planeGrid(1000, 10, 32, 10, 10)->tileWidth(), 10);

    GridPointer grid = planeGrid(1000, 700, 32, 128, 128);
    // Partial tiles count: seven tiles cover 896 of the 1000 columns, so an eighth is needed, and
    // five cover 640 of the 700 rows.
    EXPECT_EQ(grid->tilesAcross(), 8);
    EXPECT_EQ(grid->tilesDown(), 6);
    const LmTile* corner = grid->tile(7, 5);
    EXPECT_EQ(corner->x0(), 896);
    // The corners are inclusive and clipped to the image, but the tile's memory is not: it keeps
    // the full 128 x 128 pixels, so all tiles of a grid have the same size in bytes.
    EXPECT_EQ(corner->x1(), 999);
    EXPECT_EQ(corner->y0(), 640);
    EXPECT_EQ(corner->y1(), 699);
    EXPECT_EQ(corner->header().tileBytes, 128u * 128u * 4u);
    EXPECT_EQ(grid->tileIndexOf({999, 641}), LmSize(7, 5));

    // Without the tiles layout the requested 16 x 16 is ignored and one tile covers the image, its
    // width still padded from 50 to 52.
    GridPointer whole(lmNewPlaneGrid(nullptr, 50, 40, 8, 0, 16, 16));
    EXPECT_EQ(whole->tileCount(), 1);
    EXPECT_EQ(whole->tileWidth(), 52);
}

TEST_F(Tiles, ConstantTilesExpandByTheirDepth) {
    GridPointer bits = planeGrid(64, 2, 1, 64, 2);
    LmTile* tile = bits->tileAt(0);
    // At one bit a pixel the value 1 has to become 0xFF in each byte. The tile has 64 / 8 * 2 = 16
    // bytes, so index 15 is the last.
    tile->setConstant(1);
    EXPECT_EQ(tile->state(), LmTile::kConstant);
    const std::uint8_t* pixels = tile->lockForRead();
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[15], 0xFF);
    EXPECT_EQ(tile->fillValue(), 255u);
    tile->unlock();

    GridPointer words = planeGrid(4, 4, 32, 4, 4);
    // At 32 bits the value is repeated as a whole word; a fill by single bytes would lose its
    // upper three.
    words->tileAt(0)->setConstant(0x11223344);
    const auto* word = reinterpret_cast<const std::uint32_t*>(words->tileAt(0)->lockForRead());
    EXPECT_EQ(word[15], 0x11223344u);
    words->tileAt(0)->unlock();
}

TEST_F(Tiles, ASharedTileIsCopiedBeforeItIsWritten) {
    GridPointer original = planeGrid(256, 128, 8, 128, 128);
    writePattern(*original, 7);
    // Sharing copies no pixels: both grids point to the same tile objects, which count their
    // holders.
    GridPointer shared(lmShareGrid(nullptr, *original));
    EXPECT_EQ(original->tileAt(0)->shareCount(), 2);

    // The shared grid gets a tile of its own in place of the common one, and the original's count
    // drops back to 1. Writing through tileAt instead would change both grids.
    LmTile* mine = shared->privateTile(0, 0, true);
    ASSERT_NE(mine, original->tileAt(0));
    EXPECT_EQ(original->tileAt(0)->shareCount(), 1);
    // Passing false keeps the pixels, so the private tile must start out with the original's
    // contents.
    std::uint8_t* pixels = mine->lockForWrite(false);
    EXPECT_EQ(pixels[3], original->tileAt(0)->lockForRead()[3]);
    original->tileAt(0)->unlock();
    pixels[3] ^= 0xFF;
    mine->unlock();
    expectPattern(*original, 7);
    // Only the requested tile was separated; its neighbour is still the same object in both grids.
    EXPECT_EQ(shared->tileAt(1), original->tileAt(1));
}

TEST_F(Tiles, FreeingWithNothingToFreeSetsTheExhaustedFlag) {
    GridPointer grid = planeGrid(256, 256, 32, 128, 128);
    writePattern(*grid, 1);
    // Without a checkpoint file these noise tiles have nowhere to go, so nothing is freed and the
    // flag is raised. Locking a tile afterwards clears it.
    EXPECT_EQ(lmRep->freeMemory(0, 1), 0u);
    EXPECT_TRUE(instance().exhausted);
    grid->tileAt(0)->lockForRead();
    grid->tileAt(0)->unlock();
    EXPECT_FALSE(instance().exhausted);
}

// Runs with a budget of 1 MB and a checkpoint file of 16384-byte blocks, small enough for the
// grids below to overflow. TearDown is inherited.
class CheckpointedTiles : public Tiles {
protected:
    void SetUp() override {
        csInit();
        lmEnter(kOneMegabyte, 16384, 0);
    }
};

TEST_F(CheckpointedTiles, ReservationsTakeWholeBlocks) {
    LmCheckpointFile& file = instance().checkpoint;
    ASSERT_TRUE(file.isOn());
    const struct {
        std::uint64_t bytes;
        std::uint32_t blocks;
        std::uint32_t inLastBlock;
    } cases[] = {{40000, 3, 7232}, {16384, 1, 16384}, {16385, 2, 1}, {1, 1, 1}};
    for (const auto& [bytes, blocks, inLastBlock] : cases) {
        LmCheckpointBlocks reservation;
        ASSERT_TRUE(file.reserve(bytes, reservation));
        EXPECT_EQ(reservation.extraBlocks + 1, blocks) << bytes;
        EXPECT_EQ(reservation.bytesInLastBlock, inLastBlock) << bytes;
        EXPECT_EQ(file.blocksInUse(), blocks);
        file.release(reservation);
        EXPECT_EQ(file.blocksInUse(), 0u);
    }
    EXPECT_EQ(file.bitmapWords(), 64u);
}

TEST_F(CheckpointedTiles, TheBitmapGrowsForLargeReservations) {
    LmCheckpointFile& file = instance().checkpoint;
    LmCheckpointBlocks reservation;
    ASSERT_TRUE(file.reserve(std::uint64_t{4097} * 16384, reservation));
    EXPECT_EQ(reservation.extraBlocks, 4096u);
    // At 32 blocks a word, 128 words cover 4096 blocks, one too few, so the bitmap goes on to 192.
    EXPECT_EQ(file.bitmapWords(), 192u);
    // The list runs from the highest block to the lowest, so the first block of the file stands at
    // the back.
    EXPECT_EQ(reservation.blocks.back(), 0u);
    EXPECT_EQ(reservation.blocks.front(), 4096u);
    std::vector<std::uint8_t> data(std::uint64_t{4097} * 16384, 0x5A);
    EXPECT_TRUE(file.write(reservation, data.data()));
    std::vector<std::uint8_t> back(data.size());
    EXPECT_TRUE(file.read(reservation, back.data()));
    EXPECT_EQ(back, data);
    file.release(reservation);
}

TEST_F(CheckpointedTiles, TilesPagedOutReadBackAndTheBudgetHolds) {
    // 4 MB of 32-bit tiles under a 1 MB budget.
    GridPointer grid = planeGrid(1024, 1024, 32, 128, 128);
    writePattern(*grid, 11);
    // The high-water mark is in words and the statistic in bytes.
    const std::uint64_t highWaterBytes = instance().highWater * 4;
    EXPECT_LE(lmRep->memoryStatistic(kLmStatBudgetInUse), highWaterBytes);
    EXPECT_GT(lmRep->memoryStatistic(kLmStatCheckpointed), 0u);
    // Reading back is a second test of the budget: each tile brought in pushes others out again.
    expectPattern(*grid, 11);
    EXPECT_LE(lmRep->memoryStatistic(kLmStatBudgetInUse), highWaterBytes);
}

TEST_F(CheckpointedTiles, ALockedTileKeepsItsPixelsThroughAForcedFreeing) {
    GridPointer grid = planeGrid(256, 128, 32, 128, 128);
    writePattern(*grid, 3);
    LmTile* locked = grid->tileAt(0);
    ASSERT_NE(locked->lockForRead(), nullptr);
    // The second argument forces tiles out. The locked one must stay where it is, since the caller
    // still holds a pointer to its pixels.
    lmRep->freeMemory(0, 1);
    EXPECT_TRUE(locked->isInMemory());
    EXPECT_FALSE(grid->tileAt(1)->isInMemory());
    EXPECT_EQ(grid->tileAt(1)->state(), LmTile::kInCheckpointRaw);
    locked->unlock();
    expectPattern(*grid, 3);
}

TEST_F(CheckpointedTiles, BitonalTilesAreCompressedBeforeTheyArePaged) {
    ASSERT_NE(instance().defaultEncoder, nullptr);
    GridPointer grid = planeGrid(1024, 512, 1, 512, 512);
    LmTile* drawing = grid->tileAt(0);
    LmTile* noise = grid->tileAt(1);
    const std::size_t bytes = drawing->header().tileBytes;
    std::uint8_t* pixels = drawing->lockForWrite(true);
    std::fill(pixels, pixels + bytes, 0);
    // A row is 512 / 8 = 64 bytes, so this draws a solid bar 160 pixels wide and 40 rows high,
    // which compresses well.
    for (std::size_t row = 100; row < 140; ++row) std::fill_n(pixels + row * 64 + 10, 20, 0xFF);
    const std::vector<std::uint8_t> written(pixels, pixels + bytes);
    drawing->unlock();
    writePattern(*grid, 0);  // the noise tile, and the drawing again below
    pixels = drawing->lockForWrite(true);
    std::copy(written.begin(), written.end(), pixels);
    drawing->unlock();

    // An unforced freeing compresses first. The drawing shrinks and stays in memory; noise gains
    // nothing from compression and is paged out raw.
    lmRep->freeMemory(0, 0);
    EXPECT_EQ(drawing->state(), LmTile::kCompressed);
    EXPECT_EQ(noise->state(), LmTile::kInCheckpointRaw);
    EXPECT_LE(lmRep->memoryStatistic(kLmStatInMemory), bytes / 4);
    // A forced freeing also pages out the compressed form, so the lock below has to read and then
    // decode it.
    lmRep->freeMemory(0, 1);
    EXPECT_EQ(drawing->state(), LmTile::kInCheckpointCompressed);
    const std::uint8_t* back = drawing->lockForRead();
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + bytes), written);
    drawing->unlock();
    // Tile 1 was written with seed 0 + 1, so byte 5 is the sixth number drawn from that generator.
    EXPECT_EQ(noise->lockForRead()[5], [] {
        std::minstd_rand random(1);
        for (int i = 0; i < 5; ++i) random();
        return static_cast<std::uint8_t>(random() & 0xFF);
    }());
    noise->unlock();
}

/// A page of 8-bit tiles whose bytes are their tile number plus the byte's offset. The tile
/// `failing` names, while it is non-negative, cannot be read (a file cut short).
class CountingPage : public LmTileSource {
public:
    // Both values are held by reference, so a test can count reads and change the failing tile
    // after the grid has taken the page over; the variables must outlive the grid. The default
    // refers to a static constant, since a plain -1 would bind to a temporary that is gone after
    // construction.
    explicit CountingPage(int& reads, const int& failing = kNoFailure)
        : m_reads(reads), m_failing(failing) {}
    static constexpr int kNoFailure = -1;

    bool tileLayout(std::int32_t, std::int32_t, LmTileLayout& layout) override {
        // Two by two tiles of 128 x 64 cover the 256 x 100 page; the lower ones reach past its
        // last row.
        layout = {256, 100, 128, 64, 2, 2, LmTileGrid::kLayoutTiles, 8};
        return true;
    }
    std::int32_t tileNumber(std::int32_t, std::int32_t, std::int32_t tx, std::int32_t ty) override {
        // Tiles are numbered row by row, so tile (1, 1) is number 3.
        return tx + 2 * ty;
    }
    std::size_t compressedTileSize(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    bool readTile(std::int32_t, std::int32_t, std::int32_t number, std::uint8_t* into,
                  std::size_t bytes, std::int32_t& soundRows) override {
        soundRows = 0;
        ++m_reads;
        if (number == m_failing) {
            // Half the tile is filled before the failure while no row is reported as sound, so a
            // reader that showed these bytes would be caught.
            std::memset(into, 0xAB, bytes / 2);
            return false;
        }
        for (std::size_t b = 0; b < bytes; ++b) into[b] = static_cast<std::uint8_t>(number + b);
        return true;
    }
    LmCodecHandle* tileDecoder() override { return nullptr; }

private:
    int& m_reads;
    const int& m_failing;
};

TEST_F(CheckpointedTiles, ATileThatCouldNotBeReadKeepsItsFailureUntilReadWholeOrWritten) {
    int reads = 0;
    int failing = 3;
    GridPointer grid(
        lmNewTileSourceGrid(nullptr, std::make_unique<CountingPage>(reads, failing), 0, 0));
    ASSERT_NE(grid, nullptr);
    LmTile* cut = grid->tile(1, 1);
    LmTile* sound = grid->tile(0, 1);

    const std::uint8_t* pixels = cut->lockForRead();
    // A failed read still gives a valid pointer. The pixels are blank, not the 0xAB left behind by
    // the source, and only readFailed tells the difference.
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(cut->readFailed());
    EXPECT_EQ(pixels[0], 0);
    cut->unlock();
    EXPECT_EQ(sound->lockForRead()[0], 2);
    EXPECT_FALSE(sound->readFailed());
    sound->unlock();

    // Kept through a page-out, the failure is found again by the next read of the file.
    lmRep->freeMemory(0, 0);
    EXPECT_TRUE(cut->readFailed());
    cut->lockForRead();
    EXPECT_TRUE(cut->readFailed());
    cut->unlock();

    // A write that keeps the blank keeps the failure; one that gives every pixel ends it.
    cut->lockForWrite(false)[0] = 7;
    cut->unlock();
    EXPECT_TRUE(cut->readFailed());
    cut->lockForWrite(true);
    cut->unlock();
    EXPECT_FALSE(cut->readFailed());

    // Once the file reads whole, so does the tile.
    LmTile* other = grid->tile(1, 0);
    // Takes effect at once through the reference held by the page; tile (1, 0) is number 1.
    failing = 1;
    other->lockForRead();
    other->unlock();
    EXPECT_TRUE(other->readFailed());
    failing = CountingPage::kNoFailure;
    // The blank tile has to be dropped first, or the next lock would find it in memory and not
    // read the file again.
    lmRep->freeMemory(0, 0);
    EXPECT_EQ(other->lockForRead()[0], 1);
    EXPECT_FALSE(other->readFailed());
    other->unlock();
}

TEST_F(CheckpointedTiles, TilesOfTheSourceFileAreDroppedAndReadAgain) {
    int reads = 0;
    GridPointer grid(lmNewTileSourceGrid(nullptr, std::make_unique<CountingPage>(reads), 0, 0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->tileCount(), 4);
    EXPECT_EQ(grid->tile(1, 1)->state(), LmTile::kInFileRaw);
    // Building the grid reads nothing; a tile is read when it is first locked.
    EXPECT_EQ(reads, 0);
    // The lower tiles count in full although the page ends inside them: 4 * 8192 = 32768 bytes.
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatInSourceFile), 4u * 128 * 64);

    EXPECT_EQ(grid->tile(1, 1)->lockForRead()[5], 3 + 5);
    grid->tile(1, 1)->unlock();
    lmRep->freeMemory(0, 0);
    // An unchanged tile can be read from its source again, so it is dropped without using the
    // checkpoint file.
    EXPECT_EQ(grid->tile(1, 1)->state(), LmTile::kInFileRaw);
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatCheckpointed), 0u);
    EXPECT_EQ(grid->tile(1, 1)->lockForRead()[7], 3 + 7);
    grid->tile(1, 1)->unlock();
    // One read for each of the two locks: freeing between them really dropped the pixels.
    EXPECT_EQ(reads, 2);

    // Once written, the tile is the only copy of its pixels and goes to the checkpoint file.
    grid->tile(0, 1)->lockForWrite(false)[0] = 99;
    grid->tile(0, 1)->unlock();
    lmRep->freeMemory(0, 0);
    EXPECT_EQ(grid->tile(0, 1)->state(), LmTile::kInCheckpointRaw);
    EXPECT_EQ(grid->tile(0, 1)->lockForRead()[0], 99);
    grid->tile(0, 1)->unlock();
}

TEST_F(CheckpointedTiles, TilesThatOutliveTheLibraryAreFreedSafely) {
    // One tile compresses, the other goes to the checkpoint file.
    GridPointer grid = planeGrid(1024, 512, 1, 512, 512);
    writePattern(*grid, 0);
    std::uint8_t* pixels = grid->tileAt(0)->lockForWrite(true);
    std::fill(pixels, pixels + grid->tileAt(0)->header().tileBytes, 0xFF);
    grid->tileAt(0)->unlock();
    lmRep->freeMemory(0, 0);
    ASSERT_EQ(grid->tileAt(0)->state(), LmTile::kCompressed);
    ASSERT_EQ(grid->tileAt(1)->state(), LmTile::kInCheckpointRaw);
    lmExit();
    // Their codec and the checkpoint file went with the library: the pixels read as zeros.
    csRep->setPrintCallback([](const char*) { return std::int32_t{1}; });
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(grid->tileAt(i)->lockForRead()[0], 0);
        grid->tileAt(i)->unlock();
    }
    // Released while no instance exists, which is the case under test; the library is entered
    // again only afterwards.
    grid.reset();
    lmEnter(kOneMegabyte, 0, 0);
}

#if defined(__x86_64__) && defined(MADV_POPULATE_WRITE)
// Even the branch that if constexpr discards is compiled here, as this is not a template, so both
// builds must define the function below.
constexpr bool kCanRefusePagesBroughtIn = true;

/// From now on this process's system answers `error` to every call that would bring a block's
/// pages in at once, as a system without that call (EINVAL) or short of memory (ENOMEM) does.
bool refusePagesBroughtIn(int error) {
    // The architecture is checked first, because call numbers mean something only within one. Then
    // a call that is not madvise skips three rules to the final allow, and a madvise with other
    // advice skips one. The jumps count instructions, so adding a rule means adjusting them.
    sock_filter rules[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_madvise, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, MADV_POPULATE_WRITE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(rules)), rules};
    // An unprivileged process may install a filter only after giving up new privileges. The filter
    // cannot be removed again, so this belongs in a child process.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) return false;
    // The rule must really answer, or the test would prove nothing.
    std::vector<std::uint8_t> probe(std::size_t{1} << 20);
    errno = 0;
    return madvise(probe.data(), 4096, MADV_POPULATE_WRITE) != 0 && errno == error;
}
#else
constexpr bool kCanRefusePagesBroughtIn = false;

bool refusePagesBroughtIn(int) {
    return false;
}
#endif

/// 8 MB of 32-bit tiles of 256 KB, whose pages are brought in at once, under a 1 MB budget:
/// written, paged out to the checkpoint file and read back in.
void pageLargeTilesOutAndIn() {
    // Thirty-two tiles of 256 * 256 * 4 = 262144 bytes, of which four fill the budget.
    GridPointer grid = planeGrid(2048, 1024, 32, 256, 256);
    writePattern(*grid, 17);
    EXPECT_LE(lmRep->memoryStatistic(kLmStatBudgetInUse), kOneMegabyte);
    EXPECT_GT(lmRep->memoryStatistic(kLmStatCheckpointed), 0u);
    expectPattern(*grid, 17);
    EXPECT_LE(lmRep->memoryStatistic(kLmStatBudgetInUse), kOneMegabyte);
}

/// In a child of its own: the pages refused with `error`, the large tiles still page out and in.
[[noreturn]] void pageLargeTilesWithPagesRefused(int error) {
    const bool refused = refusePagesBroughtIn(error);
    EXPECT_TRUE(refused);
    // The library's instance belongs to the process that entered it.
    lmEnter(kOneMegabyte, 16384, 0);
    if (refused) pageLargeTilesOutAndIn();
    lmExit();
    // _exit does not flush the stdio buffers, so the child's failure messages would be lost
    // without this.
    std::fflush(nullptr);
    // Failed expectations in the child do not reach the parent, so they are turned into an exit
    // code, which the parent compares with 0.
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST(Allocator, BringingPagesInKeepsWhatTheBlockHolds) {
    // Neither end on a page boundary, and more than enough pages to be brought in at once.
    constexpr std::size_t kBytes = (std::size_t{1} << 20) + 123;
    auto* block = static_cast<std::uint8_t*>(lmAllocate(kBytes));
    ASSERT_NE(block, nullptr);
    for (std::size_t b = 0; b < kBytes; ++b) block[b] = static_cast<std::uint8_t>(b * 13);
    // The range begins one byte into the block and ends one byte before its end. The comparison
    // covers the whole block, so bytes outside the range are checked as well.
    lmBringInPages(block + 1, kBytes - 2);
    std::size_t wrong = 0;
    for (std::size_t b = 0; b < kBytes; ++b) {
        if (block[b] != static_cast<std::uint8_t>(b * 13)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    lmRelease(block);
}

TEST_F(CheckpointedTiles, LargeTilesPageOutAndInWhetherOrNotTheSystemBringsTheirPagesIn) {
    pageLargeTilesOutAndIn();
    // Where the refusal cannot be staged (a build without the call, or another processor's
    // filter), the round above, on the system as it is, is the whole test.
    if constexpr (kCanRefusePagesBroughtIn) {
        // Each refusal runs in a child process, so the filter ends with it and the two errors do
        // not mix.
        EXPECT_EXIT(pageLargeTilesWithPagesRefused(EINVAL), testing::ExitedWithCode(0), "");
        EXPECT_EXIT(pageLargeTilesWithPagesRefused(ENOMEM), testing::ExitedWithCode(0), "");
    }
}

// The print callback is a plain function pointer and cannot carry state, so reports are collected
// in a global that a test clears before use.
std::vector<std::string> g_reports;

std::int32_t keepReport(const char* text) {
    g_reports.emplace_back(text);
    return 1;
}

/// Files of this process may grow no further than `bytes` while it lives.
class FileSizeLimit {
public:
    // The default action of SIGXFSZ ends the process; with the signal ignored, a write past the
    // limit fails with an error instead. Only the soft limit is lowered, as an unprivileged
    // process could not raise the hard one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(CheckpointedTiles, AFailedWriteIsReportedOnceAndKeepsThePixels) {
    g_reports.clear();
    csRep->setPrintCallback(keepReport);
    GridPointer grid = planeGrid(512, 512, 32, 128, 128);
    {
        // Room for exactly three of the sixteen tiles of 65536 bytes, so the fourth one paged out
        // fails. The inner scope lifts the limit before the results are checked.
        const FileSizeLimit limit(3 * 65536);
        writePattern(*grid, 21);
        lmRep->freeMemory(0, 1);
    }
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NE(g_reports[0].find("Checkpoint file write error - disabling checkpointing"),
              std::string::npos);
    EXPECT_FALSE(instance().checkpoint.isOn());
    // The failure stops further paging, but the three tiles already written stay in the file and
    // are read from there by expectPattern.
    EXPECT_EQ(lmRep->memoryStatistic(kLmStatCheckpointed), 3u * 65536);
    // With checkpointing off nothing more can be paged out. The tiles still in memory are kept,
    // since dropping them would lose their only copy.
    EXPECT_EQ(lmRep->freeMemory(0, 1), 0u);
    expectPattern(*grid, 21);
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(CheckpointedTiles, ExitRemovesTheFileAndItsPrivateFolder) {
    // Copied now, because the instance that holds the name is gone after lmExit.
    const std::filesystem::path file = instance().checkpoint.fileName();
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto folder = file.parent_path();
    // Only the owner may enter the folder, so other users cannot read the pixels paged out to it.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(folder.parent_path().filename(), "brisca");
    GridPointer grid = planeGrid(256, 256, 32, 128, 128);
    writePattern(*grid, 5);
    lmExit();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(lmRep, nullptr);
    // The grid outlives the library here, so its tiles are released without an instance.
    grid.reset();
    lmEnter(kOneMegabyte, 0, 0);
}

}  // namespace
