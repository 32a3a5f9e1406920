/*
 * Checks the correlation context against small image files that are built byte by byte in a
 * temporary folder. Two builders return the bytes of a TIFF, the fixture writes them to disk and
 * opens a context over them, and the tests then ask for sources, placements and entry names
 * through the context's get and set commands. The order matters: a file must be written before its
 * context is opened. The last test works without the fixture and loads the plug-in as a shared
 * library.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "correlation/plugin/correlation_context.h"
#include "raster/image/color_space.h"
#include "raster/image/file_access.h"
#include "raster/image/instance.h"
#include "raster/image/plugin_modules.h"

namespace palcorr {
namespace {

using Names = std::vector<std::string>;

// Appends the low bytes of the value in the given order: 42 in two bytes is 00 2A big-endian and
// 2A 00 little-endian. The width must not exceed 8, since a shift by 64 bits is undefined.
void put(std::vector<uint8_t>& bytes, uint64_t value, int32_t width, bool bigEndian) {
    for (int32_t index = 0; index < width; ++index) {
        const int32_t shift = bigEndian ? 8 * (width - 1 - index) : 8 * index;
        bytes.push_back(uint8_t(value >> shift));
    }
}

void putDouble(std::vector<uint8_t>& bytes, double value, bool bigEndian) {
    uint64_t bits = 0;
    // Copies the bit pattern; passing the double straight to put would convert it to an integer
    // and lose its fraction.
    std::memcpy(&bits, &value, sizeof bits);
    put(bytes, bits, 8, bigEndian);
}

/// A TIFF directory with ModelPixelScale and ModelTiepoint of `tiepoints` values; no pixels.
std::vector<uint8_t> geoTiff(std::vector<double> scale, std::vector<double> tiepoints,
                             bool bigEndian, uint16_t scaleType = 12) {
    std::vector<uint8_t> bytes = {uint8_t(bigEndian ? 'M' : 'I'), uint8_t(bigEndian ? 'M' : 'I')};
    put(bytes, 42, 2, bigEndian);
    put(bytes, 8, 4, bigEndian);
    // The header, the entry count, two entries and the offset of the next directory take 38 bytes,
    // so the scales start at 38. With three scales the tiepoints follow at 38 + 24 = 62.
    const uint32_t dataStart = 8 + 2 + 2 * 12 + 4;
    put(bytes, 2, 2, bigEndian);
    put(bytes, 33550, 2, bigEndian);
    // Changes the declared type only. The scales are written as doubles in any case, so a value of
    // 11 makes a file whose type does not fit its data.
    put(bytes, scaleType, 2, bigEndian);
    // The counts come from the vectors, so a test makes an incomplete file simply by passing fewer
    // values.
    put(bytes, scale.size(), 4, bigEndian);
    put(bytes, dataStart, 4, bigEndian);
    put(bytes, 33922, 2, bigEndian);
    put(bytes, 12, 2, bigEndian);
    put(bytes, tiepoints.size(), 4, bigEndian);
    put(bytes, dataStart + 8 * scale.size(), 4, bigEndian);
    // An offset of 0 says that no further directory follows.
    put(bytes, 0, 4, bigEndian);
    for (const double value : scale) putDouble(bytes, value, bigEndian);
    for (const double value : tiepoints) putDouble(bytes, value, bigEndian);
    return bytes;
}

/// A little-endian TIFF whose tag 33535 points at a private directory with a colour table and a
/// primary view of display level `level`, contrast factor `factor` and colour index `index`.
std::vector<uint8_t> privateTiff(int16_t level, double factor, int16_t index) {
    std::vector<uint8_t> bytes = {'I', 'I'};
    put(bytes, 42, 2, false);
    put(bytes, 8, 4, false);
    // The main directory has one entry, so the private one starts at 26. Its count and two entries
    // put the table at 52, and the table's 2 + 256 bytes put the view at 310. These sums must
    // match what is appended below, or the offsets point at the wrong bytes.
    const uint32_t directoryAt = 8 + 2 + 12 + 4;
    const uint32_t tableAt = directoryAt + 2 + 2 * 12;
    const uint32_t viewAt = tableAt + 258;
    put(bytes, 1, 2, false);
    put(bytes, 33535, 2, false);
    put(bytes, 4, 2, false);
    put(bytes, 1, 4, false);
    put(bytes, directoryAt, 4, false);
    put(bytes, 0, 4, false);
    put(bytes, 2, 2, false);
    for (const auto& [type, at] : {std::pair{12u, tableAt}, std::pair{14u, viewAt}}) {
        put(bytes, type, 2, false);
        put(bytes, 0, 2, false);
        put(bytes, 1, 4, false);
        put(bytes, at, 4, false);
    }
    put(bytes, 1, 2, false);
    // Entry i holds 255 - i, so a colour differs from its index and a reader that returned the
    // index itself would be caught.
    for (int32_t entry = 0; entry < 256; ++entry) bytes.push_back(uint8_t(255 - entry));
    put(bytes, 0, 8, false);
    for (const double value : {30.0, 40.0, 1.0, 2.0, 0.0, factor}) putDouble(bytes, value, false);
    for (const int16_t value :
         {level, int16_t(0), int16_t(0), int16_t(0x10), int16_t(0), index, int16_t(0)}) {
        put(bytes, uint16_t(value), 2, false);
    }
    // The view holds 8 + 48 + 14 = 70 bytes so far; zeros fill it up to 264, which makes the file
    // 574 bytes long.
    bytes.resize(viewAt + 264, 0);
    return bytes;
}

// Gives a test its own folder and at most one open context at a time. contextFor replaces the file
// access before the context over it, so a test that opens several contexts closes each one first.
class CorrelationContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that happen at the same time out of each
        // other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("correlation_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        // The context was made over the file access, so it is closed and freed first, and the
        // folder is removed last. A test that opened no image has no context here.
        if (m_context) m_context->close();
        m_context.reset();
        m_file.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the image is opened. It also truncates an older file of that name, which the
        // loops over several cases rely on.
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    /// A context over the image, opened, with the format and the path set.
    CorrelationContext& contextFor(const std::string& name, const char* format) {
        m_file.reset(newLmFileAccess("io"));
        m_file->setPath(path(name).c_str());
        m_context.reset(m_analyzer.newContext(m_file.get()));
        EXPECT_EQ(m_context->open(kLmModeRead), 1);
        // These two calls hand a value in although they go through get; the casts are there
        // because its argument is not const.
        m_context->get(kCommandFormatName, const_cast<char*>(format));
        m_context->get(kCommandImagePath, const_cast<char*>(path(name).c_str()));
        return *m_context;
    }

    std::filesystem::path m_folder;
    CorrelationAnalyzer m_analyzer;
    std::unique_ptr<LmFileAccess> m_file;
    std::unique_ptr<CorrelationContext> m_context;
};

TEST_F(CorrelationContextTest, AnalyzerAnswersItsService) {
    // The service name is matched with its case, so the lower-case spelling gets 0, as does a null
    // name.
    EXPECT_EQ(m_analyzer.serviceLevel("Correlation"), 2);
    EXPECT_EQ(m_analyzer.serviceLevel("correlation"), 0);
    EXPECT_EQ(m_analyzer.serviceLevel(nullptr), 0);
    Names names;
    EXPECT_EQ(m_analyzer.command(65001, &names), 1);
    EXPECT_EQ(names, (Names{"Image File", "Resource File", "World File"}));
    EXPECT_EQ(m_analyzer.command(65002, &names), 0);
    EXPECT_STREQ(m_analyzer.vendor(), "Strenly");
    EXPECT_STREQ(m_analyzer.description(), "Image Correlation");
}

TEST_F(CorrelationContextTest, CommandsNeedAFormatName) {
    // This image is a GeoTIFF that can be read under the name "TIFF", so the zeros below come from
    // the empty format name and not from the file.
    write("plan.tif", geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0}, false));
    CorrelationContext& context = contextFor("plan.tif", "");
    Names* present = nullptr;
    CorrelationRecord record;
    Names names;
    EXPECT_EQ(context.get(kCommandSources, &present), 0);
    EXPECT_EQ(context.get(kCommandCorrelation, &record), 0);
    EXPECT_EQ(context.get(kGetEntryNames, &names), 0);
    EXPECT_EQ(context.set(kCommandSources, &names), 0);
    EXPECT_EQ(context.set(kCommandCorrelation, &record), 0);
    EXPECT_EQ(context.set(kSetCanWriteQuietly, &record), 0);
    // The image's path and the option do not depend on the format name, so these calls still
    // succeed.
    std::string source = "Image File";
    EXPECT_EQ(context.set(kSetSourcePath, &source), 1);
    EXPECT_EQ(source, path("plan.tif"));
    EXPECT_EQ(context.get(12345, &names), 0);
    EXPECT_EQ(context.get(kCommandFormatName, nullptr), 0);
    EXPECT_EQ(context.set(kSetSourcePath, nullptr), 0);
    int32_t option = 7;
    EXPECT_EQ(context.set(kSetOption257, &option), 1);
    EXPECT_EQ(context.option257(), 7);
}

TEST_F(CorrelationContextTest, ReadsGeoTiffOfEitherByteOrder) {
    for (const bool bigEndian : {true, false}) {
        // Pixel (10, 20) lies at (1000, 2000) and a pixel measures 0.5 by 0.25. The left edge is
        // 1000 - 10 * 0.5 = 995, and the lower edge of 80 rows is 2000 + 20 * 0.25 - 80 * 0.25 =
        // 1985. The densities are the reciprocals, 2 and 4.
        write("plan.tif", geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0}, bigEndian));
        CorrelationContext& context = contextFor("plan.tif", "TIFF");
        Names* present = nullptr;
        ASSERT_EQ(context.get(kCommandSources, &present), 1);
        ASSERT_NE(present, nullptr);
        EXPECT_EQ(*present, Names{"Image File"});
        CorrelationRecord record;
        record.sourceName = "Image File";
        record.width = 100;
        // The lower edge is counted from the top, so the insertion point depends on this height.
        record.height = 80;
        ASSERT_EQ(context.get(kCommandCorrelation, &record), 1) << bigEndian;
        EXPECT_DOUBLE_EQ(record.densityX, 2);
        EXPECT_DOUBLE_EQ(record.densityY, 4);
        EXPECT_DOUBLE_EQ(record.insertionX, 995);
        EXPECT_DOUBLE_EQ(record.insertionY, 1985);
        context.close();
    }
}

TEST_F(CorrelationContextTest, ReadsThePrivateDirectoryOfATiff) {
    const struct {
        int16_t index;
        int32_t answer;
    } cases[] = {{3, 1}, {256, 0}, {-1, 0}};
    // The table has 256 entries: 3 lies inside it, 256 is the first index past its end and -1 lies
    // before its start.
    for (const auto& [index, answer] : cases) {
        write("plan.tif", privateTiff(0, 1.0, index));
        CorrelationContext& context = contextFor("plan.tif", "TIFF");
        Names* present = nullptr;
        // The image is listed as a source in all three cases; a bad colour index only shows when
        // the placement is read.
        ASSERT_EQ(context.get(kCommandSources, &present), 1);
        EXPECT_EQ(*present, Names{"Image File"});
        CorrelationRecord record;
        record.sourceName = "Image File";
        record.height = 10;
        ASSERT_EQ(context.get(kCommandCorrelation, &record), answer) << index;
        context.close();
        if (answer == 0) continue;
        EXPECT_EQ(record.insertionX, 30);
        EXPECT_EQ(record.densityY, 2);
        EXPECT_EQ(record.hasDisplay, 1);
        // Index 3 selects the table value 255 - 3 = 252, which is used for red, green and blue
        // alike.
        EXPECT_EQ(record.displayColour, (std::array<uint8_t, 4>{252, 252, 252, 0}));
        EXPECT_EQ(record.brightness, 50);
        EXPECT_EQ(record.contrast, 50);
    }
}

TEST_F(CorrelationContextTest, RefusesGeoTiffItCannotPlace) {
    // In turn: two tiepoints instead of one, scales declared as FLOAT, a tiepoint with five of its
    // six values, and no tiepoint at all.
    const std::vector<uint8_t> files[] = {
        geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0, 1, 2, 0, 3, 4, 0}, false),
        geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0}, false, 11),
        geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000}, false),
        geoTiff({0.5, 0.25, 0}, {}, false),
    };
    for (const auto& bytes : files) {
        write("plan.tif", bytes);
        CorrelationContext& context = contextFor("plan.tif", "TIFF");
        Names* present = nullptr;
        ASSERT_EQ(context.get(kCommandSources, &present), 1);
        CorrelationRecord record;
        record.sourceName = "Image File";
        record.height = 80;
        EXPECT_EQ(context.get(kCommandCorrelation, &record), 0);
        context.close();
    }
}

TEST_F(CorrelationContextTest, ListsTheNamedViewsOfATiff) {
    std::vector<uint8_t> farDirectory = privateTiff(0, 1.0, 3);
    // The value field of the first entry starts at 18: the header, the entry count, then the tag,
    // type and count of the entry.
    const std::size_t privateTagValue = 8 + 2 + 8;
    // The last byte is the highest in a little-endian file, so the offset 26 becomes 0x7F00001A,
    // far beyond the end.
    farDirectory[privateTagValue + 3] = 0x7F;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t answer;
    } cases[] = {
        {"private directory", privateTiff(0, 1.0, 3), 1},
        {"directory past the end", farDirectory, 0},
        {"geotiff", geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0}, false), 1},
    };
    for (const auto& [name, bytes, answer] : cases) {
        write("plan.tif", bytes);
        CorrelationContext& context = contextFor("plan.tif", "TIFF");
        Names* present = nullptr;
        ASSERT_EQ(context.get(kCommandSources, &present), 1);
        // The list carries the source name in and the entry names out. It must come back empty
        // even when the answer is 0, so a caller never takes the source name for an entry.
        Names entries = {"Image File"};
        EXPECT_EQ(context.get(kGetEntryNames, &entries), answer) << name;
        EXPECT_TRUE(entries.empty()) << name;
        context.close();
    }
}

TEST_F(CorrelationContextTest, OnlyIIMarksALittleEndianTiff) {
    std::vector<uint8_t> bytes = geoTiff({0.5, 0.25, 0}, {10, 20, 0, 1000, 2000, 0}, false);
    // The rest of the file stays little-endian. Read as big-endian, the directory offset 08 00 00
    // 00 becomes 134217728, past the end of the file, so the image is not listed.
    bytes[1] = 'M';
    write("plan.tif", bytes);
    CorrelationContext& context = contextFor("plan.tif", "TIFF");
    Names* present = nullptr;
    ASSERT_EQ(context.get(kCommandSources, &present), 1);
    EXPECT_TRUE(present->empty());
}

TEST_F(CorrelationContextTest, WorldFilesAreFoundWrittenAndListed) {
    write("plan.tif", geoTiff({1, 1, 0}, {0, 0, 0, 0, 0, 0}, false));
    CorrelationContext& context = contextFor("plan.tif", "TIFF");
    Names writable;
    ASSERT_EQ(context.set(kCommandSources, &writable), 1);
    // The image is missing here although it can be read: a placement is written only to a file
    // beside it.
    EXPECT_EQ(writable, (Names{"Resource File", "World File"}));

    CorrelationRecord written;
    written.sourceName = "World File";
    written.height = 100;
    written.densityX = 2;
    written.densityY = 2;
    written.insertionX = 100;
    written.insertionY = 150;
    ASSERT_EQ(context.set(kCommandCorrelation, &written), 1);
    EXPECT_TRUE(std::filesystem::exists(path("plan.tfw")));

    Names* present = nullptr;
    ASSERT_EQ(context.get(kCommandSources, &present), 1);
    // The second call is deliberate. The list grows with each call instead of starting afresh, so
    // both sources appear twice.
    ASSERT_EQ(context.get(kCommandSources, &present), 1);
    EXPECT_EQ(*present, (Names{"Image File", "World File", "Image File", "World File"}));
    CorrelationRecord read;
    read.sourceName = "World File";
    // Must equal the height used for writing. The file stores y for the upper-left pixel, 150 +
    // 99.5 * 0.5 = 199.75, and reading takes the same 49.75 off again.
    read.height = 100;
    ASSERT_EQ(context.get(kCommandCorrelation, &read), 1);
    // The numbers pass through text with 14 decimals, so the comparison allows a small difference.
    EXPECT_NEAR(read.insertionX, 100, 1e-9);
    EXPECT_NEAR(read.insertionY, 150, 1e-9);

    Names entries = {"World File"};
    EXPECT_EQ(context.get(kGetEntryNames, &entries), 1);
    EXPECT_TRUE(entries.empty());
    std::string source = "World File";
    EXPECT_EQ(context.set(kSetSourcePath, &source), 1);
    EXPECT_EQ(source, path("plan.tfw"));
    source = "Nowhere";
    EXPECT_EQ(context.set(kSetSourcePath, &source), 0);
    // An unknown source name must be left as it was, not cleared.
    EXPECT_EQ(source, "Nowhere");
    EXPECT_EQ(context.set(kSetCanWriteQuietly, &read), 0);
}

TEST_F(CorrelationContextTest, ResourceFilesAreReadWhenTheOrientationIsNot) {
    // A CALS header is 2048 bytes: this image's orientation cannot be read.
    write("sheet.cal", std::vector<uint8_t>(100, ' '));
    CorrelationContext& context = contextFor("sheet.cal", "CALS1");
    CorrelationRecord written;
    written.sourceName = "Resource File";
    // Kind 1 stands for a version-1 resource file, so the record that reads it back below asks for
    // the same kind.
    written.kind = 1;
    written.insertionX = 12;
    written.densityX = 4;
    ASSERT_EQ(context.set(kCommandCorrelation, &written), 1);

    Names* present = nullptr;
    ASSERT_EQ(context.get(kCommandSources, &present), 1);
    // The image holds nothing but 100 blanks and is not listed itself, yet that must not keep its
    // resource file from being found.
    EXPECT_EQ(*present, Names{"Resource File"});
    CorrelationRecord read;
    read.sourceName = "Resource File";
    read.kind = 1;
    ASSERT_EQ(context.get(kCommandCorrelation, &read), 1);
    EXPECT_EQ(read.insertionX, 12);
    EXPECT_EQ(read.densityX, 4);
}

TEST(CorrelationModule, LoadsAsAFileServiceOfTheRasterLibrary) {
    // The libraries are started before the module is loaded and ended in reverse order after it is
    // unloaded. The entry and its analyzer are used only in between.
    csInit();
    lmEnter(uint64_t{8} << 20, 0, 0);
    LmModuleEntry* entry = lmLoadModule("libpalcorr.so", 1);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->analyzer, nullptr);
    EXPECT_STREQ(entry->kind, kLmFileReaderWriter);
    EXPECT_STREQ(entry->analyzer->formatName(), "Correlation");
    // The probe answers to the service name alone here, with a null first argument, and gives the
    // same level 2 as serviceLevel.
    EXPECT_EQ(entry->analyzer->probe(nullptr, "Correlation"), 2);
    lmUnloadModule(entry);
    lmExit();
    csExit();
}

}  // namespace
}  // namespace palcorr
