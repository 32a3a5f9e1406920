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

/// A stored view of display level `level`, contrast factor `factor` and colour index 3, drawn
/// transparent.
std::vector<uint8_t> viewRecord(const std::string& name, double x, int16_t level, double factor) {
    std::vector<uint8_t> bytes(ImageView::kSize, 0);
    const double doubles[] = {x, 5, 1, 2, 0, factor};
    for (std::size_t index = 0; index < 6; ++index) {
        platform::storeLittle(bytes.data() + 8 * index, doubles[index]);
    }
    const int16_t shorts[] = {level, 0, 0, 0x10, 0, 3, 0};
    for (std::size_t index = 0; index < 7; ++index) {
        platform::storeLittle(bytes.data() + 48 + 2 * index, shorts[index]);
    }
    std::copy(name.begin(), name.end(), bytes.begin() + ImageView::kNameOffset);
    return bytes;
}

/// An IGS file: a colour table whose entry 3 is 100, a primary view, the named view "north" and
/// the named placement "south" (a view, as in every IGS file).
std::vector<uint8_t> igsFile(uint16_t tableWord, int16_t level, double factor) {
    std::vector<uint8_t> bytes(kRasterBytes, 0xAB);
    const uint32_t tableAt = uint32_t(bytes.size());
    bytes.resize(bytes.size() + kColourTableSize, 0);
    platform::storeLittle(bytes.data() + tableAt, tableWord);
    bytes[tableAt + 2 + 3] = 100;
    const uint32_t viewAt = uint32_t(bytes.size());
    bytes.resize(bytes.size() + kBlockHeaderSize, 0);
    const auto primary = viewRecord("", 100, level, factor);
    bytes.insert(bytes.end(), primary.begin(), primary.end());
    const uint32_t northAt = uint32_t(bytes.size());
    const auto north = viewRecord("north", 1, level, factor);
    bytes.insert(bytes.end(), north.begin(), north.end());
    const uint32_t southAt = uint32_t(bytes.size());
    const auto south = viewRecord("south", 2, level, factor);
    bytes.insert(bytes.end(), south.begin(), south.end());
    OverlayTrailer trailer;
    trailer.entryCount = 5;
    trailer.entries[0] = {kEntryRasterData, 2, 2, 0, 0, uint32_t(kRasterBytes)};
    trailer.entries[1] = {kEntryColourTable, 0, 2, 1, tableAt, uint32_t(kColourTableSize)};
    trailer.entries[2] = {kEntryPrimaryView, 0, 2, 1, viewAt, uint32_t(kViewBlockSize)};
    trailer.entries[3] = {kEntryNamedViews, 0, 2, 1, northAt, 256};
    trailer.entries[4] = {kEntryNamedPlacements, 0, 2, 1, southAt, 256};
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

TEST_F(OverlayTrailerTest, IgsViewsGiveTheDisplayColour) {
    // Level 10 and factor 2 turn the table's 100 into (100 - 117) * 2 + 127 = 93.
    const struct {
        const char* entryName;
        uint16_t tableWord;
        double insertionX;
        int32_t hasDisplay;
    } cases[] = {
        {"", 1, 100, 1},
        {"north", 1, 1, 1},
        {"south", 1, 2, 0},
        {"", 0, 100, 0},
    };
    for (const auto& [entryName, tableWord, insertionX, hasDisplay] : cases) {
        LmFileAccess& file = fileOf(igsFile(tableWord, 10, 2.0));
        CorrelationRecord record;
        record.entryName = entryName;
        ASSERT_EQ(readOverlay(file, "IGS", "/img.igs", record, m_boundaries), 1) << entryName;
        EXPECT_EQ(record.insertionX, insertionX) << entryName;
        EXPECT_EQ(record.hasDisplay, hasDisplay) << entryName << tableWord;
        if (hasDisplay == 1) {
            EXPECT_EQ(record.displayColour, (std::array<uint8_t, 4>{93, 93, 93, 0})) << entryName;
        }
    }
}

TEST(OverlayGrey, IsClampedToAByte) {
    EXPECT_EQ(overlayGrey(200, 0, 2.0), 255);
    EXPECT_EQ(overlayGrey(10, 0, 0.5), 68);
    EXPECT_EQ(overlayGrey(0, -131, 1.0), 0);
}

}  // namespace
}  // namespace palcorr
