// Damaged georeferences: the world files, GeoSPOT headers, resource files, overlay trailers and
// GeoTIFF tags from which images are placed. Each damaged case answers 0 or a placement.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "correlation/record/correlation_record.h"
#include "correlation/sources/geospot_header.h"
#include "correlation/sources/geotiff.h"
#include "correlation/sources/overlay_trailer.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/world_file.h"
#include "platform/system/files.h"
#include "raster/image/file_access.h"
#include "tests/damaged/tests/damage.h"

namespace {

using palcorr::CorrelationRecord;

/// Cases of each kind in a normal run; BRISCA_DAMAGED_CASES and BRISCA_DAMAGED_FIRST change the
/// round as they do for the drawings.
constexpr int64_t kCasesOfEachKind = 300;
/// Kinds of their own in the campaign's seeds, apart from the drawing kinds.
constexpr int kFirstSideFileKind = 100;

// One kind of side file: a maker of an intact sample and a reader that tries any version of it.
// The test runs the reader on the intact sample first and then on damaged copies.
struct SideFileKind {
    const char* name;
    test::FileStyle style;
    // Gets the test's own folder because some samples are made by writing a real file there and
    // reading it back; the others ignore it.
    std::function<std::string(const std::string& folder)> sample;
    /// Reads the damaged file at the path; the answer must be 0 or 1.
    std::function<int32_t(const std::string& path, CorrelationRecord& record)> read;
};

std::string contentOf(const std::string& path) {
    return std::string(platform::asText(*platform::readFile(path)));
}

// Opens the file for a reader that works on an LmFileAccess. A failed open answers 0, the same as
// a reader's refusal, so it counts as a case without a placement. The file is closed before the
// next case replaces it on disk.
int32_t readThroughFileAccess(const std::string& path,
                              const std::function<int32_t(LmFileAccess&)>& reader) {
    std::unique_ptr<LmFileAccess> file(newLmFileAccess("io"));
    file->setPath(path.c_str());
    if (file->open(kLmModeRead) == 0) return 0;
    const int32_t answer = reader(*file);
    file->close();
    return answer;
}

// An unset or empty variable gives the fallback. The text is read as decimal, and text that does
// not begin with a number gives 0.
int64_t numberFromEnvironment(const char* name, int64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

// Copies the value as it lies in memory, so the bytes are little-endian on a little-endian host.
// The type of the argument sets the width written, which is why callers cast: int16_t(count) adds
// two bytes where a plain int would usually add four.
template <typename T>
void appendLittle(std::string& bytes, T value) {
    char stored[sizeof value];
    std::memcpy(stored, &value, sizeof value);
    bytes.append(stored, sizeof value);
}

/// A polygon of twelve vertices: a record of ten and its continuation of two.
std::string boundaryRecords() {
    std::string bytes;
    // The first record states the count of the whole polygon, 12, and the one with flag 6 states
    // only the remainder, 2.
    for (const auto& [flag, count] : {std::pair{0, 12}, std::pair{6, 2}}) {
        bytes.push_back(char(1));
        bytes.push_back(char(flag));
        appendLittle(bytes, int16_t(count));
        bytes.append(4, '\0');
        // Both records carry all 20 doubles, however many they use. Each is therefore 1 + 1 + 2 +
        // 4 + 160 = 168 bytes, the size rlcSample gives in its boundary entry.
        for (int value = 0; value < 20; ++value) appendLittle(bytes, double(value));
    }
    return bytes;
}

/// A view of display level 10 and contrast factor 1.5 that takes colour 3.
std::string viewRecord(const std::string& name) {
    std::string bytes;
    // Six doubles and seven 16-bit values take 48 + 14 = 62 bytes; the resize below pads them with
    // zeros up to byte 112, where the name begins.
    for (const double value : {1.0, 2.0, 1.0, 2.0, 0.0, 1.5}) appendLittle(bytes, value);
    for (const int16_t value : {10, 0, 0, 0x10, 0, 3, 0}) appendLittle(bytes, int16_t(value));
    bytes.resize(112, '\0');
    bytes.append(name);
    bytes.resize(palcorr::ImageView::kSize, '\0');
    return bytes;
}

/// A colour table in use, its entry i holding 255 - i.
std::string colourTable() {
    // The table takes 2 + 256 = 258 bytes. Both rlcSample and privateTiffSample use that number as
    // a literal, so a change of layout here must be made there too.
    std::string bytes;
    appendLittle(bytes, uint16_t{1});
    for (int entry = 0; entry < 256; ++entry) bytes.push_back(char(255 - entry));
    return bytes;
}

// Builds an overlay file from the front: 64 bytes of raster, then the blocks, then the trailer
// that points at them. Each offset is taken from the size of the string just before its block is
// appended, so the order of these statements is the layout of the file.
std::string rlcSample() {
    std::string bytes(64, '\x11');
    palcorr::ImagePlacement placement;
    placement.density = 2;
    placement.scale = 1;
    placement.name = "named";
    const auto stored = palcorr::storePlacement(placement);
    const uint32_t blockAt = uint32_t(bytes.size());
    // The primary placement has eight bytes in front of it and the named one has none, hence the
    // lengths 208 and 200 in the trailer. The primary and named views differ in the same way, with
    // 264 and 256.
    bytes.append(8, '\0');
    bytes.append(stored.begin(), stored.end());
    const uint32_t namedAt = uint32_t(bytes.size());
    bytes.append(stored.begin(), stored.end());
    const uint32_t boundariesAt = uint32_t(bytes.size());
    bytes.append(boundaryRecords());
    const uint32_t tableAt = uint32_t(bytes.size());
    bytes.append(colourTable());
    const uint32_t viewAt = uint32_t(bytes.size());
    bytes.append(8, '\0');
    bytes.append(viewRecord(""));
    const uint32_t namedViewAt = uint32_t(bytes.size());
    bytes.append(viewRecord("named"));
    palcorr::OverlayTrailer trailer;
    // Must equal the number of entries filled in below.
    trailer.entryCount = 7;
    // The last two values of an entry are its offset and its length in bytes. With the lengths
    // given here the blocks start at 64, 272, 472, 808, 1066 and 1330.
    trailer.entries[0] = {palcorr::kEntryRasterData, 2, 2, 0, 0, 64};
    trailer.entries[1] = {palcorr::kEntryPrimaryPlacement, 0, 2, 1, blockAt, 208};
    trailer.entries[2] = {palcorr::kEntryNamedPlacements, 0, 2, 1, namedAt, 200};
    trailer.entries[3] = {palcorr::kEntryBoundaries, 0, 2, 2, boundariesAt, 2 * 168};
    trailer.entries[4] = {palcorr::kEntryColourTable, 0, 2, 1, tableAt, 258};
    trailer.entries[5] = {palcorr::kEntryPrimaryView, 0, 2, 1, viewAt, 264};
    trailer.entries[6] = {palcorr::kEntryNamedViews, 0, 2, 1, namedViewAt, 256};
    // Stored last, since the trailer can be filled in only when all offsets are known.
    const auto tail = palcorr::storeOverlayTrailer(trailer);
    bytes.append(tail.begin(), tail.end());
    return bytes;
}

/// A little-endian TIFF directory whose tag 33535 points at a private directory with a colour
/// table, a primary view and one named view; no pixels.
std::string privateTiffSample(const std::string&) {
    // The terms are the header, the entry count, one entry and the offset of the next directory: 8
    // + 2 + 12 + 4 = 26. The offsets that follow come to 64 for the table, 322 for the primary
    // view and 586 for the named view, and the appends below must keep to that order and those
    // sizes.
    constexpr uint32_t kDirectoryAt = 8 + 2 + 12 + 4;
    constexpr uint32_t kTableAt = kDirectoryAt + 2 + 3 * 12;
    constexpr uint32_t kViewAt = kTableAt + 258;
    constexpr uint32_t kNamedAt = kViewAt + 264;
    std::string bytes = {'I', 'I', 42, 0, 8, 0, 0, 0};
    appendLittle(bytes, uint16_t{1});
    // One directory entry written as words: the tag in the low half and field type 4 in the high
    // half of the first, then a count of 1 and the offset of the private directory. The closing 0
    // says that no further directory follows.
    for (const uint32_t value : {uint32_t{33535} | 4u << 16, 1u, kDirectoryAt, 0u}) {
        appendLittle(bytes, value);
    }
    appendLittle(bytes, uint16_t{3});
    // Each private entry is three words, 12 bytes: its type, a 1 and the offset of its block. That
    // is the 3 * 12 in kTableAt.
    for (const auto& [type, at] :
         {std::pair{12u, kTableAt}, std::pair{14u, kViewAt}, std::pair{18u, kNamedAt}}) {
        appendLittle(bytes, type);
        appendLittle(bytes, 1u);
        appendLittle(bytes, at);
    }
    bytes.append(colourTable());
    bytes.append(8, '\0');
    bytes.append(viewRecord(""));
    bytes.append(viewRecord("named"));
    return bytes;
}

std::string geoTiffSample(const std::string& folder) {
    // A little-endian directory with a pixel scale and a tiepoint, and no pixels.
    std::string bytes = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0};
    // Writes the low byte first by shifting, so the result does not depend on the byte order of
    // the host.
    auto put = [&](uint64_t value, int width) {
        for (int index = 0; index < width; ++index) bytes.push_back(char(value >> (8 * index)));
    };
    // Tag 33550, the pixel scale: three values of type 12, double. They start at 38, after the
    // 8-byte header, the 2-byte count, two entries of 12 bytes and the 4-byte offset of the next
    // directory.
    put(33550, 2);
    put(12, 2);
    put(3, 4);
    put(38, 4);
    // Tag 33922, the tiepoint: six doubles, which start at 62 = 38 + 3 * 8, right after the scale.
    put(33922, 2);
    put(12, 2);
    put(6, 4);
    put(62, 4);
    put(0, 4);
    // The first three are the scale and the other six tie pixel (10, 20) to the point (1000,
    // 2000). At 0.5 and 0.25 a pixel, and with rows running down, pixel (0, 0) lies at 995, 2005.
    for (const double value : {0.5, 0.25, 0.0, 10.0, 20.0, 0.0, 1000.0, 2000.0, 0.0}) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits, 8);
    }
    (void)folder;
    return bytes;
}

std::string resourceSample(const std::string& folder, int32_t kind) {
    CorrelationRecord record;
    record.kind = kind;
    record.densityX = 2;
    record.width = 30;
    record.height = 20;
    const std::string path = folder + "/sample.res";
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    EXPECT_EQ(palcorr::writeResourceFile(path, record), 1);
    return contentOf(path);
}

// The position in this list decides the seeds of a kind, as the test counts kind numbers along it.
// A new kind put anywhere but at the end changes the damage done to those after it.
std::vector<SideFileKind> sideFileKinds() {
    return {
        {"world_file", test::FileStyle::kText,
         [](const std::string&) { return std::string("0.5\n0\n0\n-0.5\n100.25\n199.75\n"); },
         [](const std::string& path, CorrelationRecord& record) {
             return palcorr::readWorldFile(path, record);
         }},
        {"geospot_header", test::FileStyle::kText,
         [](const std::string&) {
             return std::string("ULXMAP 100\nULYMAP 500\nXDIM 0.5\nYDIM 2\nMAPUNITS meters\n");
         },
         [](const std::string& path, CorrelationRecord& record) {
             // The reader takes the path of the image, not of the header. Cutting four characters
             // turns case.hdr into case.bil, so the path given must end in a three-letter
             // extension; the test writes no image.
             const std::string image = path.substr(0, path.size() - 4) + ".bil";
             return palcorr::readGeoSpot(image, record);
         }},
        {"resource_short", test::FileStyle::kBinary,
         [](const std::string& folder) { return resourceSample(folder, 1); },
         [](const std::string& path, CorrelationRecord& record) {
             std::vector<palcorr::BoundaryEntry> boundaries;
             std::vector<std::string> names;
             // The listing runs on the same damaged bytes, but what it finds has no part in the
             // answer.
             palcorr::listResourceNames(path, names);
             return palcorr::readResourceFile(path, "", 4, record, boundaries);
         }},
        {"resource_tagged", test::FileStyle::kBinary,
         [](const std::string& folder) { return resourceSample(folder, 0); },
         [](const std::string& path, CorrelationRecord& record) {
             std::vector<palcorr::BoundaryEntry> boundaries;
             return palcorr::readResourceFile(path, "", 0, record, boundaries);
         }},
        {"overlay_trailer", test::FileStyle::kBinary,
         [](const std::string&) { return rlcSample(); },
         [](const std::string& path, CorrelationRecord& record) {
             return readThroughFileAccess(path, [&](LmFileAccess& file) {
                 std::vector<palcorr::BoundaryEntry> boundaries;
                 std::vector<std::string> names;
                 palcorr::listOverlayNames(file, "IGS", names);
                 // The named and the primary lookup both go over the damaged file. Their answers
                 // are dropped, and only the last read, with "RLC", decides whether the case
                 // counts as placed.
                 record.entryName = "named";
                 palcorr::readOverlay(file, "IGS", "", record, boundaries);
                 record.entryName.clear();
                 palcorr::readOverlay(file, "IGS", "", record, boundaries);
                 return palcorr::readOverlay(file, "RLC", "", record, boundaries);
             });
         }},
        {"tiff_private_directory", test::FileStyle::kBinary, privateTiffSample,
         [](const std::string& path, CorrelationRecord& record) {
             return readThroughFileAccess(path, [&](LmFileAccess& file) {
                 std::vector<std::string> names;
                 palcorr::listTiffNames(file, 0, names);
                 record.entryName = "named";
                 palcorr::readPrivateDirectory(file, "", record);
                 // Cleared so that the second read looks for the primary view instead of the named
                 // one; its answer is the one that counts.
                 record.entryName.clear();
                 return palcorr::readPrivateDirectory(file, "", record);
             });
         }},
        {"geotiff_tags", test::FileStyle::kBinary, geoTiffSample,
         [](const std::string& path, CorrelationRecord& record) {
             return readThroughFileAccess(path, [&](LmFileAccess& file) {
                 palcorr::TiffCorrelationTags tags;
                 palcorr::findTiffCorrelationTags(file, tags);
                 std::vector<std::string> names;
                 palcorr::listTiffNames(file, 0, names);
                 // The tag search, the listing and the private directory are run only to meet the
                 // damage. The answer comes from the GeoTIFF tags, which are all that this sample
                 // holds.
                 palcorr::readPrivateDirectory(file, "", record);
                 return palcorr::readGeoTiff(file, record);
             });
         }},
    };
}

TEST(DamagedSideFiles, EachCaseAnswersZeroOrAPlacement) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("damaged_side_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const int64_t first = numberFromEnvironment("BRISCA_DAMAGED_FIRST", 0);
    const int64_t cases = numberFromEnvironment("BRISCA_DAMAGED_CASES", kCasesOfEachKind);
    int kindNumber = kFirstSideFileKind;
    for (const SideFileKind& kind : sideFileKinds()) {
        const std::string sample = kind.sample(folder.string());
        // The same file serves all kinds and cases. Its extension matters to the geospot_header
        // reader, which derives the image path from it.
        const std::string path = (folder / "case.hdr").string();
        ASSERT_FALSE(platform::replaceFile(path, std::string_view(sample)));
        CorrelationRecord undamaged;
        undamaged.height = 20;
        // The intact sample has to be placed; otherwise refusals of its damaged copies would say
        // nothing about the damage.
        EXPECT_EQ(kind.read(path, undamaged), 1) << kind.name;
        int64_t placed = 0;
        // A first of 300 with 300 cases runs numbers 300 to 599, which continues a default round
        // without repeating it.
        for (int64_t number = first; number < first + cases; ++number) {
            test::Damage damage(test::caseSeed(kindNumber, number), kind.style);
            // The damage works on a copy, so each case starts from the intact sample and not from
            // the case before.
            ASSERT_FALSE(platform::replaceFile(path, std::string_view(damage.of(sample))));
            // A fresh record for each case, so that values read from one file cannot pass for
            // those of the next.
            CorrelationRecord record;
            record.height = 20;
            const int32_t answer = kind.read(path, record);
            // A failure here leaves the test at once, before the folder is removed, so the damaged
            // file stays on disk under the temporary directory.
            ASSERT_TRUE(answer == 0 || answer == 1) << kind.name << " case " << number;
            placed += answer;
        }
        // Some damage leaves the placement readable, and some does not.
        EXPECT_GT(placed, 0) << kind.name;
        // Both bounds are strict, so a round has to hold at least one placed and one refused case.
        EXPECT_LT(placed, cases) << kind.name;
        ++kindNumber;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
