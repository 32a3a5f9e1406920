#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "correlation/sources/resource_file.h"
#include "correlation/sources/resource_path.h"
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
