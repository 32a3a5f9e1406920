#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "correlation/sources/overlay_trailer.h"
#include "platform/system/bytes.h"
#include "raster/image/file_access.h"

namespace palcorr {
namespace {

constexpr int32_t kRasterBytes = 64;

std::vector<uint8_t> placementRecord(const std::string& name, double x) {
    ImagePlacement placement;
    placement.x = x;
    placement.y = 5;
    placement.scale = 1;
    placement.density = 2;
    placement.name = name;
    const auto bytes = storePlacement(placement);
    return {bytes.begin(), bytes.end()};
}

/// Raster bytes, a placement block, two named placements, then the trailer.
std::vector<uint8_t> rlcFile(uint16_t firstDataCode = 2) {
    std::vector<uint8_t> bytes(kRasterBytes, 0xAB);
    const uint32_t blockAt = uint32_t(bytes.size());
    std::vector<uint8_t> block(kBlockHeaderSize);
    const auto primary = placementRecord("", 100);
    block.insert(block.end(), primary.begin(), primary.end());
    bytes.insert(bytes.end(), block.begin(), block.end());
    const uint32_t namedAt = uint32_t(bytes.size());
    for (const auto& [name, x] : {std::pair{"north", 1.0}, std::pair{"south", 2.0}}) {
        const auto record = placementRecord(name, x);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    OverlayTrailer trailer;
    trailer.entryCount = 3;
    trailer.entries[0] = {kEntryRasterData, firstDataCode, 2, 0, 0, uint32_t(kRasterBytes)};
    trailer.entries[1] = {kEntryNamedPlacements, 0, 2, 2, namedAt, 400};
    trailer.entries[2] = {kEntryPrimaryPlacement, 0, 2, 1, blockAt, uint32_t(kPlacementBlockSize)};
    const auto stored = storeOverlayTrailer(trailer);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    return bytes;
}

class OverlayTrailerTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_file) m_file->close();
        TearDownDescriptor();
        std::filesystem::remove(m_path);
    }
    void TearDownDescriptor() {
        if (m_descriptor >= 0) ::close(m_descriptor);
        m_descriptor = -1;
    }
    /// The file of these bytes: opened by path for reading, or, for writing in place, attached
    /// to a descriptor open for reading and writing, since opening by path for writing truncates.
    LmFileAccess& fileOf(const std::vector<uint8_t>& bytes, bool inPlace = false) {
        if (m_file) m_file->close();
        TearDownDescriptor();
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        m_file.reset(newLmFileAccess("io"));
        if (inPlace) {
            m_descriptor = ::open(m_path.c_str(), O_RDWR);
            m_file->attach(LmSystemFile{m_descriptor, nullptr});
        } else {
            m_file->setPath(m_path.c_str());
        }
        EXPECT_NE(m_file->open(kLmModeStored), 0);
        return *m_file;
    }

    std::string m_path =
        (std::filesystem::temp_directory_path() / ("overlay_" + std::to_string(::getpid())))
            .string();
    std::unique_ptr<LmFileAccess> m_file;
    int m_descriptor = -1;
    std::vector<BoundaryEntry> m_boundaries;
};

TEST_F(OverlayTrailerTest, ReadsThePrimaryAndTheNamedPlacements) {
    LmFileAccess& file = fileOf(rlcFile());
    EXPECT_EQ(overlayPresent(file), 1);
    CorrelationRecord record;
    ASSERT_EQ(readOverlay(file, "RLC", "/img.rlc", record, m_boundaries), 1);
    EXPECT_EQ(record.insertionX, 100);
    EXPECT_EQ(record.densityX, 2);
    record.entryName = "south";
    ASSERT_EQ(readOverlay(file, "RLC", "/img.rlc", record, m_boundaries), 1);
    EXPECT_EQ(record.insertionX, 2);
    std::vector<std::string> names;
    ASSERT_EQ(listOverlayNames(file, "RLC", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"north", "south"}));
}

TEST_F(OverlayTrailerTest, DamagedTrailersAreRefused) {
    CorrelationRecord record;
    std::vector<std::string> names;
    LmFileAccess& unreadable = fileOf(rlcFile(3));
    EXPECT_EQ(overlayPresent(unreadable), 1);
    EXPECT_EQ(readOverlay(unreadable, "RLC", "", record, m_boundaries), 0);
    EXPECT_EQ(listOverlayNames(unreadable, "RLC", names), 0);

    LmFileAccess& tiny = fileOf(std::vector<uint8_t>(100));
    EXPECT_EQ(overlayPresent(tiny), 0);
    EXPECT_EQ(listOverlayNames(tiny, "RLC", names), 1);
    EXPECT_TRUE(names.empty());

    std::vector<uint8_t> farOffset = rlcFile();
    platform::storeLittle(farOffset.data() + farOffset.size() - kTrailerSize + 24 + 2 * 16 + 8,
                          uint32_t{0x7FFFFFF0});
    EXPECT_EQ(readOverlay(fileOf(farOffset), "RLC", "", record, m_boundaries), 0);
}

TEST_F(OverlayTrailerTest, WritingReplacesOnlyTheTail) {
    const std::vector<uint8_t> original = rlcFile();
    LmFileAccess& file = fileOf(original, true);
    CorrelationRecord record;
    record.insertionX = 7;
    record.insertionY = 8;
    record.densityX = 4;
    record.scaleX = 1;
    record.width = 10;
    record.height = 20;
    ASSERT_EQ(writeOverlay(file, "/img.rlc", record), 1);
    EXPECT_EQ(file.size(), int64_t(original.size()));
    CorrelationRecord read;
    ASSERT_EQ(readOverlay(file, "RLC", "/img.rlc", read, m_boundaries), 1);
    EXPECT_EQ(read.insertionX, 7);
    EXPECT_EQ(read.densityX, 4);

    std::vector<uint8_t> noTrailer(1000, 0x11);
    LmFileAccess& plain = fileOf(noTrailer, true);
    EXPECT_EQ(writeOverlay(plain, "/img.rlc", record), 0);
    std::vector<uint8_t> after(1000);
    ASSERT_TRUE(plain.readAt(0, after.data(), 1000));
    EXPECT_EQ(after, noTrailer);
}

TEST(OverlayGrey, IsClampedToAByte) {
    EXPECT_EQ(overlayGrey(200, 0, 2.0), 255);
    EXPECT_EQ(overlayGrey(10, 0, 0.5), 68);
    EXPECT_EQ(overlayGrey(0, -131, 1.0), 0);
}

}  // namespace
}  // namespace palcorr
