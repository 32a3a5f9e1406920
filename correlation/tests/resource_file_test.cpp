#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "correlation/record/layout_swap.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/resource_path.h"
#include "platform/system/bytes.h"
#include "platform/system/files.h"

namespace palcorr {
namespace {

class ResourceFile : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder / "res"); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("resource_" + std::to_string(::getpid()));
    std::vector<BoundaryEntry> m_boundaries;
};

CorrelationRecord placed(int32_t kind) {
    CorrelationRecord record;
    record.kind = kind;
    record.insertionX = 12.5;
    record.insertionY = -3;
    record.scaleX = 2;
    record.scaleY = 2;
    record.densityX = 4;
    record.width = 30;
    record.height = 20;
    record.displayColour = {10, 20, 30, 0};
    return record;
}

struct StoredEntry {
    uint16_t type;
    uint16_t byteOrder;
    platform::Bytes data;
};

/// A version-1 file of the entries, their data after the directory in the same order.
platform::Bytes version1File(const std::vector<StoredEntry>& entries) {
    platform::Bytes bytes = {'Q', 'Z', 'V', ' ', 'R', 'E', 'S', 'O',  'U',  'R',
                             'C', 'E', ' ', 'F', 'I', 'L', 'E', '\r', 0x1A, '\r'};
    bytes.resize(26, 0);
    platform::appendLittle(bytes, uint16_t{0x4949});
    platform::appendLittle(bytes, uint16_t{1});
    platform::appendLittle(bytes, uint16_t(entries.size()));
    platform::appendLittle(bytes, uint32_t{40});
    platform::appendLittle(bytes, uint32_t{16});
    uint32_t dataAt = uint32_t(40 + 16 * entries.size());
    for (const StoredEntry& entry : entries) {
        platform::appendLittle(bytes, entry.type);
        platform::appendLittle(bytes, uint16_t{0});
        platform::appendLittle(bytes, entry.byteOrder);
        platform::appendLittle(bytes, uint16_t{1});
        platform::appendLittle(bytes, dataAt);
        platform::appendLittle(bytes, uint32_t(entry.data.size()));
        dataAt += uint32_t(entry.data.size());
    }
    for (const StoredEntry& entry : entries) {
        bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    }
    return bytes;
}

platform::Bytes namedPlacementBytes(const std::string& name, double x) {
    ImagePlacement placement;
    placement.x = x;
    placement.density = 2;
    placement.scale = 1;
    placement.name = name;
    const auto stored = storePlacement(placement);
    return {stored.begin(), stored.end()};
}

/// One rectangle boundary record from (0, 0) to (10, 5).
platform::Bytes rectangleBytes() {
    platform::Bytes bytes(BoundaryRecord::kSize, 0);
    platform::storeLittle(bytes.data() + 8 + 2 * 8, 10.0);
    platform::storeLittle(bytes.data() + 8 + 3 * 8, 5.0);
    return bytes;
}

TEST(ResourceScrambling, IsUndone) {
    std::array<uint8_t, kResourceBlockSize> block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
    const auto original = block;
    scrambleBlock(block);
    EXPECT_NE(block, original);
    unscrambleBlock(block);
    EXPECT_EQ(block, original);
}

TEST_F(ResourceFile, BothVersionsRoundTrip) {
    for (const int32_t kind : {0, 1}) {
        const std::string file = path("plan.res");
        ASSERT_EQ(writeResourceFile(file, placed(kind)), 1);
        EXPECT_EQ(resourcePresent(file), 1);
        CorrelationRecord read;
        read.kind = kind;
        read.width = 30;
        read.height = 20;
        ASSERT_EQ(readResourceFile(file, "/plan.tif", 0, read, m_boundaries), 1) << kind;
        EXPECT_EQ(read.insertionX, 12.5);
        EXPECT_EQ(read.insertionY, -3);
        EXPECT_EQ(read.scaleX, 2);
        if (kind == 1) {
            EXPECT_EQ(read.densityX, 4);
        } else {
            EXPECT_EQ(read.hasDisplay, 1);
            EXPECT_EQ(read.displayColour, (std::array<uint8_t, 4>{10, 20, 30, 0}));
        }
        std::vector<std::string> names = {"x"};
        EXPECT_EQ(listResourceNames(file, names), 1);
        std::filesystem::remove(file);
    }
}

TEST_F(ResourceFile, DamagedFilesAreRefused) {
    const std::string file = path("plan.res");
    ASSERT_EQ(writeResourceFile(file, placed(1)), 1);
    const auto good = *platform::readFile(file);
    const struct {
        std::size_t at;
        uint8_t value;
    } damage[] = {{0, 'X'}, {30, 0xFF}, {48, 0xFF}, {28, 9}};
    for (const auto& [at, value] : damage) {
        auto bytes = good;
        bytes[at] = value;
        bytes[at + 1] = value == 'X' ? bytes[at + 1] : value;
        ASSERT_FALSE(platform::replaceFile(file, platform::ByteView(bytes)));
        CorrelationRecord record;
        EXPECT_EQ(readResourceFile(file, "", 0, record, m_boundaries), 0) << at;
    }
    auto truncated = good;
    truncated.resize(60);
    ASSERT_FALSE(platform::replaceFile(file, platform::ByteView(truncated)));
    CorrelationRecord record;
    EXPECT_EQ(resourcePresent(file), 1);
    EXPECT_EQ(readResourceFile(file, "", 0, record, m_boundaries), 0);
    EXPECT_EQ(resourcePresent(path("missing.res")), 0);
}

TEST_F(ResourceFile, APrimaryEntryIsAddedFirstAndTheOthersKept) {
    const std::string file = path("plan.res");
    const platform::Bytes original = version1File({
        {0x104, 0x4949, namedPlacementBytes("north", 7)},
        {0x105, 0x4949, rectangleBytes()},
        {0x10F, 0x4949, {}},
    });
    ASSERT_FALSE(platform::replaceFile(file, platform::ByteView(original)));
    EXPECT_EQ(resourcePresent(file), 0);
    ASSERT_EQ(writeResourceFile(file, placed(1)), 1);

    const platform::Bytes written = *platform::readFile(file);
    EXPECT_EQ(written.size(), original.size() + 16 + 208);
    EXPECT_EQ(platform::loadLittle<uint16_t>(&written[30]), 4);
    EXPECT_EQ(platform::loadLittle<uint16_t>(&written[40]), 0x102);
    EXPECT_EQ(resourcePresent(file), 1);
    CorrelationRecord primary;
    ASSERT_EQ(readResourceFile(file, "/plan.tif", 0, primary, m_boundaries), 1);
    EXPECT_EQ(primary.insertionX, 12.5);
    ASSERT_EQ(primary.boundaryCount, 1);
    EXPECT_EQ(primary.boundaries[0].vertices[1].x, 10);
    CorrelationRecord named;
    named.entryName = "north";
    ASSERT_EQ(readResourceFile(file, "/plan.tif", 0, named, m_boundaries), 1);
    EXPECT_EQ(named.insertionX, 7);

    ASSERT_EQ(writeResourceFile(file, placed(0)), 1);
    EXPECT_EQ(platform::readFile(file)->size(), 174u);
}

TEST_F(ResourceFile, AReversedPrimaryBlockIsReadAfterUnscrambling) {
    CorrelationRecord record = placed(1);
    auto block = storePlacementBlock(record, 0x4D4D, 0, {});
    platform::storeLittle(block.data() + 8 + 40 + 2 * 2, int16_t{1});
    ASSERT_TRUE(swapRecord(block, 2));
    scrambleBlock(block);
    const std::string file = path("plan.res");
    const platform::Bytes bytes =
        version1File({{0x102, 0x4D4D, platform::Bytes(block.begin(), block.end())}});
    ASSERT_FALSE(platform::replaceFile(file, platform::ByteView(bytes)));
    // The quarter turn stays only for orientation code 4.
    for (const auto& [code, rotation] : {std::pair{0, 0.0}, std::pair{4, 90.0}}) {
        CorrelationRecord read;
        read.width = 30;
        read.height = 20;
        ASSERT_EQ(readResourceFile(file, "", code, read, m_boundaries), 1);
        EXPECT_EQ(read.densityX, 4);
        EXPECT_EQ(read.scaleX, 2);
        EXPECT_EQ(read.rotation, rotation);
    }
}

TEST_F(ResourceFile, ADirectoryThatRunsPastTheEndIsReadAsFarAsItGoes) {
    const std::string file = path("plan.res");
    ASSERT_EQ(writeResourceFile(file, placed(1)), 1);
    auto bytes = *platform::readFile(file);
    platform::storeLittle(&bytes[30], uint16_t{50});
    ASSERT_FALSE(platform::replaceFile(file, platform::ByteView(bytes)));
    EXPECT_EQ(resourcePresent(file), 1);
    CorrelationRecord record;
    EXPECT_EQ(readResourceFile(file, "", 0, record, m_boundaries), 0);
    std::vector<std::string> names;
    EXPECT_EQ(listResourceNames(file, names), 0);
    // The primary entry comes before the end: its block is written in place.
    ASSERT_EQ(writeResourceFile(file, placed(1)), 1);
    EXPECT_EQ(platform::readFile(file)->size(), bytes.size());
}

TEST_F(ResourceFile, AFileTooLargeToReadIsNotReplacedByAShortForm) {
    const std::string file = path("plan.res");
    {
        std::ofstream large(file, std::ios::binary);
        large.seekp(std::streamoff(kLargestResourceFile));
        large.put('x');
    }
    EXPECT_EQ(writeResourceFile(file, placed(1)), 0);
    EXPECT_EQ(std::filesystem::file_size(file), kLargestResourceFile + 1);
}

TEST_F(ResourceFile, PathsFollowTheSearchOrder) {
    const std::string image = path("plan.tif");
    const ResourcePlaces besideFirst{path("res") + "/", 0};
    const ResourcePlaces directoryFirst{path("res") + "/", 1};
    EXPECT_EQ(resourcePathForWriting(image, {"", 1}), path("plan.res"));
    EXPECT_EQ(resourcePathForWriting(image, directoryFirst), path("res/plan.res"));
    EXPECT_EQ(resourcePathForReading(image, besideFirst), "");
    std::ofstream(path("res/plan.res")) << "x";
    std::ofstream(path("PLAN.RES")) << "x";
    EXPECT_EQ(resourcePathForReading(image, besideFirst), path("PLAN.RES"));
    EXPECT_EQ(resourcePathForReading(image, directoryFirst), path("res/plan.res"));
}

}  // namespace
}  // namespace palcorr
