// Files of every format, made by ImageMagick from a pattern of our own, read as ImageMagick reads
// them; and what our writers make, read back by us and by ImageMagick alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "raster/plugins/tests/raster_session.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// Sizes that fill no whole bytes or words, so that mistakes in row padding show: 61 one-bit pixels
// take 8 bytes with 3 bits to spare, and 61 pixels of three bytes are 183 bytes, one short of a
// multiple of four.
constexpr int32_t kWidth = 61;
constexpr int32_t kHeight = 37;

// What a pattern holds; it has to suit the ImageMagick options of its case, or the conversion
// itself would change the pixels.
enum class Kind { kBits, kGray, kPalette, kColour, kColourAlpha };

// A pure function of position and kind, so a failing case gives the same pixels again at each run.
Rgb patternColour(int32_t x, int32_t y, Kind kind) {
    // The sum reaches 540 + 180 + 12 at most and wraps into a byte. At x = 10, y = 3 it is 90 + 15
    // + 30 % 13 = 109. The product term keeps rows from being mere shifted copies of each other.
    const auto level = static_cast<uint8_t>((x * 9 + y * 5 + (x * y) % 13) & 0xFF);
    switch (kind) {
        case Kind::kBits: {
            // Blocks three pixels wide and two high alternate between black and white, with a
            // black diagonal across them: at x = y = 2 the block sum is 0 + 1, which would be
            // white, but the diagonal makes it black.
            const uint8_t bit = ((x / 3 + y / 2) % 2 == 0 || x == y) ? 0 : 255;
            return {bit, bit, bit};
        }
        case Kind::kGray:
            return {level, level, level};
        // Few colours, so that a palette holds them all.
        case Kind::kPalette:
            // Eight steps across, five down and three along the diagonals give 8 × 5 × 3 = 120
            // colours, fewer than the 256 of an 8-bit palette. The last red step, 7 × 40 = 280,
            // wraps to 24, which is still a red of its own.
            return {static_cast<uint8_t>((x / 8) * 40), static_cast<uint8_t>((y / 8) * 50),
                    static_cast<uint8_t>(((x + y) % 3) * 100)};
        default:
            // Both colour kinds come here. Red and green mirror each other and blue follows x
            // alone, up to 60 × 4 = 240, so swapped channels change the picture.
            return {level, static_cast<uint8_t>(255 - level), static_cast<uint8_t>(x * 4)};
    }
}

uint8_t patternAlpha(int32_t x, int32_t y) {
    // Runs through the whole range: 0 at the top left corner, 255 at x = 15 in the top row.
    return static_cast<uint8_t>((x * 17 + y * 3) % 256);
}

/// The pattern as a PAM file, which ImageMagick turns into every other format.
std::string writePattern(const ScratchFolder& folder, Kind kind) {
    const std::string path = folder.file("pattern.pam");
    const bool alpha = kind == Kind::kColourAlpha;
    // Binary mode, because samples that happen to equal a line end must be written unchanged.
    std::ofstream file(path, std::ios::binary);
    // The header is text up to ENDHDR; the samples follow at once as raw bytes, three or four a
    // pixel. DEPTH and TUPLTYPE have to agree with what the loop below puts out.
    file << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight << "\nDEPTH " << (alpha ? 4 : 3)
         << "\nMAXVAL 255\nTUPLTYPE " << (alpha ? "RGB_ALPHA" : "RGB") << "\nENDHDR\n";
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const Rgb colour = patternColour(x, y, kind);
            file.put(static_cast<char>(colour.red));
            file.put(static_cast<char>(colour.green));
            file.put(static_cast<char>(colour.blue));
            if (alpha) file.put(static_cast<char>(patternAlpha(x, y)));
        }
    }
    return path;
}

// True when the shell command ends with status 0. Its error output is dropped, so a failing
// conversion shows as a failed expectation without ImageMagick's own message.
bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

/// The pixels as ImageMagick reads them: red, green, blue and, when asked, alpha.
/// `coder` names the format for ImageMagick, which cannot tell every format by its bytes.
std::vector<uint8_t> magickPixels(const std::string& coder, const std::string& path, bool alpha,
                                  const ScratchFolder& folder) {
    // The raw file has neither header nor size: its bytes are the samples in the order that the
    // layout names.
    const std::string raw = folder.file("magick.raw");
    const std::string layout = alpha ? "rgba:" : "rgb:";
    // ImageMagick keeps a file's corner order as a property: it is applied here.
    if (!run("convert " + coder + "'" + path + "' -auto-orient -depth 8 " + layout + "'" + raw +
             "'")) {
        // No pixels at all: against a picture that has some, worstDifference sees unequal sizes
        // and answers 256, so the failure cannot pass for a match.
        return {};
    }
    std::ifstream file(raw, std::ios::binary);
    // Reads byte by byte from the stream buffer, which skips no white space as formatted input
    // would.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Lays our pixels out as magickPixels does, three bytes a pixel or four with alpha, so that the
// two can be compared byte by byte.
std::vector<uint8_t> ourPixels(const Picture& picture, bool alpha) {
    std::vector<uint8_t> pixels;
    const std::vector<Rgb> colours = coloursOf(picture);
    // Without alpha the 255s are a filler that never reaches the result.
    const std::vector<uint8_t> alphas =
        alpha ? alphaOf(picture) : std::vector<uint8_t>(colours.size(), 255);
    for (size_t index = 0; index < colours.size(); ++index) {
        pixels.insert(pixels.end(),
                      {colours[index].red, colours[index].green, colours[index].blue});
        if (alpha) pixels.push_back(alphas[index]);
    }
    return pixels;
}

int worstDifference(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs) {
    // Two bytes differ by 255 at most, so 256 lies above any real difference and no tolerance in
    // the table lets it through.
    if (ours.size() != theirs.size()) return 256;
    int worst = 0;
    for (size_t index = 0; index < ours.size(); ++index) {
        // The bytes are promoted to int before the subtraction, so 3 - 5 is -2 and does not wrap.
        worst = std::max(worst, std::abs(ours[index] - theirs[index]));
    }
    return worst;
}

// One row of the table below. The name serves for the test's name and for its two files; the
// format is what convertFile is asked to write.
struct FormatCase {
    const char* name;
    const char* format;     ///< ours
    const char* extension;  ///< with ImageMagick's coder prefix
    const char* options;
    Kind kind;
    // The most that one sample may differ between two readers of the same file; 0 also asks that
    // our own copy keeps each sample.
    int tolerance = 0;
    /// The coder prefix with which ImageMagick reads the format back.
    const char* reader = "";
};

const FormatCase kCases[] = {
    {"bmp-colour", "BMP", "BMP3:", "-type TrueColor", Kind::kColour},
    {"bmp-palette", "BMP", "BMP3:", "-type Palette", Kind::kPalette},
    {"bmp-gray", "BMP", "BMP3:", "-type Grayscale", Kind::kGray},
    {"bmp-bits", "BMP", "BMP3:", "-type Bilevel", Kind::kBits},
    {"bmp-rle", "BMP", "BMP3:", "-type Palette -compress RLE", Kind::kPalette},
    {"png-colour", "PNG", "PNG24:", "", Kind::kColour},
    {"png-alpha", "PNG", "PNG32:", "", Kind::kColourAlpha},
    {"png-palette", "PNG", "PNG8:", "", Kind::kPalette},
    {"png-gray", "PNG", "PNG:", "-type Grayscale", Kind::kGray},
    {"png-bits", "PNG", "PNG:", "-type Bilevel", Kind::kBits},
    {"png-interlaced", "PNG", "PNG24:", "-interlace PNG", Kind::kColour},
    {"jpeg-colour", "JFIF", "JPEG:", "-quality 92", Kind::kColour, 1},
    {"jpeg-gray", "JFIF", "JPEG:", "-type Grayscale", Kind::kGray, 1},
    {"tga-colour", "TGA", "TGA:", "-type TrueColor", Kind::kColour, 0, "TGA:"},
    {"tga-alpha", "TGA", "TGA:", "-type TrueColorAlpha", Kind::kColourAlpha, 0, "TGA:"},
    {"tga-rle", "TGA", "TGA:", "-type TrueColor -compress RLE", Kind::kColour, 0, "TGA:"},
    {"tga-palette", "TGA", "TGA:", "-type Palette", Kind::kPalette, 0, "TGA:"},
    {"tga-gray", "TGA", "TGA:", "-type Grayscale", Kind::kGray, 0, "TGA:"},
    {"pcx-colour", "PCX", "PCX:", "-type TrueColor", Kind::kColour},
    {"pcx-palette", "PCX", "PCX:", "-type Palette", Kind::kPalette},
    {"pcx-bits", "PCX", "PCX:", "-type Bilevel", Kind::kBits},
    {"cals-bits", "CALS1", "CAL:", "-type Bilevel", Kind::kBits},
};

class FormatFiles : public testing::TestWithParam<FormatCase> {};

// ImageMagick turns the pattern into the format, and both sides read that file and must agree.
// Then our writer copies it, and both sides read the copy. The pattern itself is never compared,
// so what ImageMagick changes in making the file does not matter.
TEST_P(FormatFiles, ReadAsImageMagickReadsThemAndWriteWhatItReads) {
    const FormatCase& format = GetParam();
    RasterSession session;
    ScratchFolder folder;
    const bool alpha = format.kind == Kind::kColourAlpha;
    const std::string pattern = writePattern(folder, format.kind);
    // The extension is the same in all cases, and readPicture gets no format name with it.
    const std::string path = folder.file(std::string(format.name) + ".image");
    ASSERT_TRUE(run("convert '" + pattern + "' " + format.options + " " + format.extension + "'" +
                    path + "'"));

    // Fatal when false, as the comparisons below would mean nothing without a picture.
    bool opened = false;
    const Picture ours = readPicture(path, opened);
    ASSERT_TRUE(opened) << format.name;
    EXPECT_EQ(ours.width, kWidth);
    EXPECT_EQ(ours.height, kHeight);
    const std::string coder = format.reader;
    EXPECT_LE(worstDifference(ourPixels(ours, alpha), magickPixels(coder, path, alpha, folder)),
              format.tolerance);

    const std::string written = folder.file(std::string(format.name) + "-ours.image");
    // The copy is made from the file, not from the picture in memory, so reading and writing are
    // tested in one go.
    ASSERT_TRUE(convertFile(path, written, format.format, nullptr));
    bool reopened = false;
    const Picture again = readPicture(written, reopened);
    ASSERT_TRUE(reopened);
    // A lossy format loses again on the way: only what it keeps is compared.
    if (format.tolerance == 0) {
        EXPECT_EQ(ourPixels(again, alpha), ourPixels(ours, alpha));
    }
    // This holds for a lossy format too, since both sides decode the same written file.
    EXPECT_LE(worstDifference(magickPixels(coder, written, alpha, folder), ourPixels(again, alpha)),
              format.tolerance);
    // Reading and writing sound files must leave no report behind.
    EXPECT_TRUE(session.takeReports().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFiles, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest takes no hyphen in a parameter's name: bmp-colour becomes bmp_colour.
    for (char& letter : name) {
        if (letter == '-') letter = '_';
    }
    return name;
});

TEST(FormatFiles, FlicAndPictFilesAreRefusedCleanly) {
    RasterSession session;
    ScratchFolder folder;
    const std::string pict = folder.write("a.pict", std::string(512, '\0') + "\x00\x11\x02\xFF");
    // Starts as true, so the refusal has to change it.
    bool opened = true;
    readPicture(pict, opened, "PICT");
    EXPECT_FALSE(opened);
    // The length is given because the literal holds zero bytes, at which it would otherwise end.
    const std::string flic = folder.write("a.flc", std::string("\x10\x00\x00\x00\x12\xAF", 6));
    readPicture(flic, opened);
    EXPECT_FALSE(opened);
    // A refusal must also be told: one report at least from the two readings.
    EXPECT_FALSE(session.takeReports().empty());
}

/// The Group 4 data of a file that fuzzing found: its rows are read in a moment.
constexpr uint8_t kFuzzedGroup4Data[] = {
    0x65, 0xd9, 0x77, 0xff, 0xff, 0xeb, 0xe6, 0xd9, 0xb6, 0x6d, 0x9b, 0x66, 0xd9, 0xb7, 0xff,
    0xff, 0xfe, 0x4d, 0x59, 0xb6, 0x6d, 0x9b, 0x66, 0xd9, 0xb7, 0xff, 0xff, 0xff, 0xcd, 0xb3,
    0x6c, 0x11, 0xac, 0xbb, 0x2e, 0xfe, 0xbf, 0xff, 0xf9, 0x35, 0x66, 0xd9, 0xb4, 0x11, 0xec,
    0xbb, 0x2e, 0xcb, 0xbf, 0x7f, 0xfe, 0xbf, 0xcd, 0xb3, 0x7a, 0x2a, 0xcb, 0xb2, 0xec, 0xbb,
    0xf4, 0xbf, 0xfb, 0xff, 0x93, 0x56, 0x6e, 0x06, 0x5d, 0x97, 0x65, 0xd9, 0x77, 0xd1, 0x1d,
    0x7f, 0xfa, 0x5f, 0xf9, 0xb6, 0x19, 0x76, 0x5d, 0x97, 0x65, 0xde, 0xbf, 0xfa, 0x23, 0xaf,
    0xfc, 0x9a, 0xa6, 0x5d, 0x97, 0x65, 0xd9, 0x76, 0x5d, 0xff, 0xfe, 0xbf, 0xf8, 0x91, 0xd9,
    0xb6, 0x6d, 0x9b, 0x66, 0xd9, 0xb7, 0xff, 0xff, 0xfe, 0x00, 0x20, 0x02};

/// A CALS header of the size record, each record in its 128 bytes, and the fuzzed Group 4 data.
std::string calsFile(const std::string& size) {
    const std::string records[] = {"srcdocid: NONE", "dstdocid: NONE",   "txtfilid: NONE",
                                   "figid: NONE",    "srcgph: NONE",     "docls: NONE",
                                   "rtype: 1",       "rorient: 000,270", size,
                                   "rdensty: 0200",  "notes: NONE"};
    constexpr size_t kRecordBytes = 128;
    constexpr size_t kHeaderBytes = 2048;
    std::string file;
    for (const std::string& record : records) {
        // Pads with spaces to the record's length. A record longer than 128 bytes would make the
        // subtraction wrap round to a huge count, so the size passed in must stay within that.
        file += record + std::string(kRecordBytes - record.size(), ' ');
    }
    // The eleven records fill 11 × 128 = 1408 bytes; spaces fill the rest, so the data starts at
    // byte 2048.
    file.resize(kHeaderBytes, ' ');
    // Built from a pair of iterators, as the data holds a zero byte that would end a C string.
    return file + std::string(std::begin(kFuzzedGroup4Data), std::end(kFuzzedGroup4Data));
}

TEST(FormatFiles, ACalsFileOfMoreRowsThanItsDataCanHoldIsRefused) {
    RasterSession session;
    ScratchFolder folder;
    // With 800033 rows in 117 bytes, a reading took seconds. Each row takes one bit at least.
    const struct {
        // The record gives the width, then the rows. The data is 117 bytes, which are 117 × 8 =
        // 936 bits: 936 rows are the most that can be accepted, and 937 are already one too many.
        const char* size;
        bool opens;
    } cases[] = {
        {"rpelcnt: 00040,0800033", false},
        {"rpelcnt: 00040,000937", false},
        {"rpelcnt: 00040,000936", true},
    };
    for (const auto& [size, opens] : cases) {
        const std::string path = folder.write("a.cal", calsFile(size));
        // Starts as the opposite of what is expected, so the case passes only if readPicture sets
        // it.
        bool opened = !opens;
        readPicture(path, opened, "CALS1");
        EXPECT_EQ(opened, opens) << size;
    }
}

}  // namespace
}  // namespace test
