// TIFF files read and written by the library, with libtiff as the oracle: files that libtiff and
// its tiffcp code are read as libtiff reads them, and files that we code libtiff reads back.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/read_context.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "raster/image/page_source.h"
#include "raster/image/tile.h"
#include "raster/plugins/tests/raster_session.h"
#include "tests/support/scratch_folder.h"

namespace test {
namespace {

// The tag values of one test file. The name also becomes the file name and labels failures; it is
// a plain pointer, so the string behind it must outlive the shape.
struct TiffShape {
    const char* name;
    uint16_t bits;
    uint16_t samples;
    uint16_t photometric;
    uint16_t compression;
    bool tiled = false;
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};

// Neither size fits the units of storage, so partial ones are tested too. A 1-bit row ends 5 bits
// into its tenth byte, 45 rows leave a last strip of 5 rows after five of 8, and tiles of 16 make
// a grid of 5 by 3 whose last column and row hold 13 pixels.
constexpr uint32_t kWidth = 77;
constexpr uint32_t kHeight = 45;

/// The sample values of a pattern of stripes, rings and noise that every coding must keep.
uint8_t sampleAt(uint32_t x, uint32_t y, uint32_t band, uint16_t bits) {
    // The sum wraps at 256, and smaller depths keep its high bits. For x = 10, y = 2, band 1 it is
    // 70 + 26 + 50 + 20 % 17 = 149, which gives 9 at 4 bits and 1 at 1 bit.
    const uint32_t value = (x * 7 + y * 13 + band * 50 + (x * y) % 17) & 0xFF;
    if (bits == 8) return static_cast<uint8_t>(value);
    return static_cast<uint8_t>(value >> (8 - bits));
}

// Packs the samples without gaps, highest bit first, whatever fill order the shape names. The
// width is a parameter because the tile writer asks for rows wider than the image.
std::vector<uint8_t> rowOf(const TiffShape& shape, uint32_t width, uint32_t y) {
    const size_t bitsPerPixel = size_t{shape.bits} * shape.samples;
    std::vector<uint8_t> row((width * bitsPerPixel + 7) / 8, 0);
    for (uint32_t x = 0; x < width; ++x) {
        for (uint32_t band = 0; band < shape.samples; ++band) {
            const uint32_t value = sampleAt(x, y, band, shape.bits);
            // Position of the sample's top bit in the row. At 4 bits and one sample, x = 3 starts
            // at bit 12, the low half of byte 1; in 8-bit RGB, x = 2 and band 1 start at bit 56,
            // which is byte 7.
            const size_t bit = x * bitsPerPixel + band * shape.bits;
            for (uint16_t b = 0; b < shape.bits; ++b) {
                if ((value >> (shape.bits - 1 - b)) & 1) {
                    row[(bit + b) / 8] |= static_cast<uint8_t>(0x80 >> ((bit + b) % 8));
                }
            }
        }
    }
    return row;
}

// A TIFF colour map has 16-bit entries, one for each value of the depth: 16 at 4 bits, 256 at 8.
// Multiplying by 257 repeats the byte in both halves (37 becomes 0x2525), so the high byte gives
// the 8-bit level back. The odd factors 37, 11 and 91 keep the levels of a channel distinct, so a
// wrong index shows up in the colours.
void setColourMap(TIFF* tiff, uint16_t bits) {
    const size_t entries = size_t{1} << bits;
    std::vector<uint16_t> red(entries), green(entries), blue(entries);
    for (size_t entry = 0; entry < entries; ++entry) {
        red[entry] = static_cast<uint16_t>((entry * 37 % 256) * 257);
        green[entry] = static_cast<uint16_t>((255 - entry * 11 % 256) * 257);
        blue[entry] = static_cast<uint16_t>((entry * 91 % 256) * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

/// A file that libtiff writes in the shape.
std::string writeWithLibtiff(const ScratchFolder& folder, const TiffShape& shape) {
    // The shape's name is the file name, so writing a shape again in the same folder replaces the
    // earlier file.
    const std::string path = folder.file(std::string(shape.name) + ".tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    // The tags must all be set before the first tile or scanline is written, because libtiff
    // derives its buffer sizes and the coder from them.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, shape.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, shape.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, shape.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, shape.compression);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, shape.fillOrder);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, shape.orientation);
    // RGB accounts for three samples; the fourth has to be declared as an extra one. Marking it as
    // unassociated alpha says that the colours are not multiplied by it, which the comparison in
    // ReadAsLibtiffReadsThem depends on.
    if (shape.samples == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    // libtiff works out the length of the three map arrays from the bits per sample, so that tag
    // has to be set by now.
    if (shape.photometric == PHOTOMETRIC_PALETTE) setColourMap(tiff, shape.bits);
    // The quality belongs to the JPEG coder and is known to libtiff only once the compression tag
    // has selected that coder.
    if (shape.compression == COMPRESSION_JPEG) TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 90);
    if (shape.tiled) {
        constexpr uint32_t kTile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        // Both tile sizes come from the tags above, so they are asked for only after the tile
        // dimensions are set.
        std::vector<uint8_t> tile(TIFFTileSize(tiff));
        const size_t tileRowBytes = TIFFTileRowSize(tiff);
        for (uint32_t ty = 0; ty < kHeight; ty += kTile) {
            for (uint32_t tx = 0; tx < kWidth; tx += kTile) {
                // One buffer serves all tiles. Clearing it keeps the part beyond the image at zero
                // instead of showing pixels of the previous tile.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t row = 0; row < kTile && ty + row < kHeight; ++row) {
                    // The extra 16 columns keep the reads of an edge tile inside the row: the tile
                    // at tx = 64 goes through columns 64 to 79, past the image's last column 76.
                    const std::vector<uint8_t> whole = rowOf(shape, kWidth + kTile, ty + row);
                    const size_t bitsPerPixel = size_t{shape.bits} * shape.samples;
                    for (size_t bit = 0; bit < kTile * bitsPerPixel; ++bit) {
                        const size_t from = tx * bitsPerPixel + bit;
                        // Copies bit by bit so that one loop serves all depths. The column of the
                        // bit is tx + bit / bitsPerPixel, and bits of columns from 77 on stay
                        // clear.
                        const bool set = tx + bit / bitsPerPixel < kWidth &&
                                         ((whole[from / 8] >> (7 - from % 8)) & 1);
                        if (set) tile[row * tileRowBytes + bit / 8] |= 0x80 >> (bit % 8);
                    }
                }
                TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
            }
        }
    } else {
        // The value goes through a variable argument list, where its type is not converted to the
        // tag's 32-bit unsigned one; hence the suffix. 45 rows make six strips.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8u);
        for (uint32_t y = 0; y < kHeight; ++y) {
            std::vector<uint8_t> row = rowOf(shape, kWidth, y);
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
    }
    TIFFClose(tiff);
    return path;
}

// What readWithLibtiff returns: one colour and one alpha for each pixel, row by row from the top,
// the same order as coloursOf and alphaOf use.
struct LibtiffPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Rgb> colours;
    std::vector<uint8_t> alpha;
};

/// The page as libtiff reads it, upright.
LibtiffPicture readWithLibtiff(const std::string& path) {
    LibtiffPicture picture;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    // A file that libtiff cannot open gives an empty picture, which then fails the size check in
    // expectNear.
    if (!tiff) return picture;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &picture.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &picture.height);
    std::vector<uint32_t> rgba(size_t{picture.width} * picture.height);
    // The upper left origin is asked for because libtiff otherwise puts the bottom row first in
    // this buffer.
    TIFFReadRGBAImageOriented(tiff, picture.width, picture.height, rgba.data(), ORIENTATION_TOPLEFT,
                              0);
    // libtiff packs the four channels into one 32-bit value; its macros take them out
    // independently of the machine's byte order.
    for (const uint32_t pixel : rgba) {
        picture.colours.push_back({static_cast<uint8_t>(TIFFGetR(pixel)),
                                   static_cast<uint8_t>(TIFFGetG(pixel)),
                                   static_cast<uint8_t>(TIFFGetB(pixel))});
        picture.alpha.push_back(static_cast<uint8_t>(TIFFGetA(pixel)));
    }
    TIFFClose(tiff);
    return picture;
}

/// The library's orientation code of each TIFF orientation.
constexpr int32_t kCodeOfTiffOrientation[] = {1, 7, 3, 5, 8, 4, 6, 2};

/// Where the stored pixel (column, row) of a page in TIFF orientation 1 to 8 stands upright.
void uprightPlace(uint16_t orientation, uint32_t width, uint32_t height, uint32_t column,
                  uint32_t row, uint32_t& x, uint32_t& y) {
    // Width and height are those of the stored page. In orientations 5 to 8 x comes from the row
    // and y from the column, so the upright page is as wide as the stored one is high. With 77 by
    // 45 stored and ORIENTATION_RIGHTTOP, pixel (0, 0) goes to x = 44, y = 0, the upper right
    // corner.
    switch (orientation) {
        case ORIENTATION_TOPRIGHT:
            x = width - 1 - column, y = row;
            break;
        case ORIENTATION_BOTRIGHT:
            x = width - 1 - column, y = height - 1 - row;
            break;
        case ORIENTATION_BOTLEFT:
            x = column, y = height - 1 - row;
            break;
        case ORIENTATION_LEFTTOP:
            x = row, y = column;
            break;
        case ORIENTATION_RIGHTTOP:
            x = height - 1 - row, y = column;
            break;
        case ORIENTATION_RIGHTBOT:
            x = height - 1 - row, y = width - 1 - column;
            break;
        case ORIENTATION_LEFTBOT:
            x = row, y = width - 1 - column;
            break;
        default:
            x = column, y = row;
            break;
    }
}

/// The stored pixels of our read, turned upright by the page's orientation.
std::vector<Rgb> upright(const Picture& picture, uint16_t orientation) {
    const std::vector<Rgb> stored = coloursOf(picture);
    // The four orientations that swap rows and columns have the highest codes, 5 to 8, so one
    // comparison finds them.
    const bool turned = orientation >= ORIENTATION_LEFTTOP;
    // The row length of the upright page, needed for the index below: a stored page of 77 by 45
    // that is turned has upright rows of 45 pixels.
    const uint32_t width = turned ? picture.height : picture.width;
    std::vector<Rgb> placed(stored.size());
    for (uint32_t row = 0; row < static_cast<uint32_t>(picture.height); ++row) {
        for (uint32_t column = 0; column < static_cast<uint32_t>(picture.width); ++column) {
            uint32_t x = 0;
            uint32_t y = 0;
            uprightPlace(orientation, picture.width, picture.height, column, row, x, y);
            // uprightPlace sends different stored pixels to different places, so each slot of the
            // result is filled exactly once.
            placed[y * width + x] = stored[row * picture.width + column];
        }
    }
    return placed;
}

// Opens the file a second time, since a Picture does not carry the orientation. Without a page
// reader the answer is 0, a code that kCodeOfTiffOrientation does not contain, so the comparison
// fails as it should.
int32_t orientationCodeOf(const std::string& path) {
    LmFileDesc* file = lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead);
    const int32_t code = file->pageReader() ? file->pageReader()->orientation() : 0;
    delete file;
    return code;
}

// Finds the largest difference in a single channel over the whole picture and checks it once, so a
// bad picture gives one failure and not one for each pixel. The size assertion ends only this
// helper; the calling test goes on.
void expectNear(const std::vector<Rgb>& ours, const std::vector<Rgb>& theirs, int tolerance,
                const std::string& what) {
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    int worst = 0;
    for (size_t index = 0; index < ours.size(); ++index) {
        // The 8-bit channels are promoted to int before the subtraction, so a negative difference
        // is kept and abs gets it right.
        worst = std::max({worst, std::abs(ours[index].red - theirs[index].red),
                          std::abs(ours[index].green - theirs[index].green),
                          std::abs(ours[index].blue - theirs[index].blue)});
    }
    EXPECT_LE(worst, tolerance) << what;
}

// Takes the colours by value and changes that copy. The alpha list must be at least as long as the
// colours.
std::vector<Rgb> premultiplied(std::vector<Rgb> colours, const std::vector<uint8_t>& alpha) {
    for (size_t index = 0; index < colours.size(); ++index) {
        const auto times = [&](uint8_t value) {
            // Adding 127 rounds to the nearest level: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. The product is computed as int and fits there.
            return static_cast<uint8_t>((value * alpha[index] + 127) / 255);
        };
        colours[index] = {times(colours[index].red), times(colours[index].green),
                          times(colours[index].blue)};
    }
    return colours;
}

/// The pattern as written, in the order of the file's rows.
std::vector<Rgb> storedPattern(uint32_t width, uint32_t height) {
    // Built from 8-bit samples of bands 0 to 2, so it matches only files of the 8-bit RGB shapes,
    // and only before any turning.
    std::vector<Rgb> pattern;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            pattern.push_back({sampleAt(x, y, 0, 8), sampleAt(x, y, 1, 8), sampleAt(x, y, 2, 8)});
        }
    }
    return pattern;
}

// The codings here lose nothing, so these files can be compared exactly; JPEG has a test of its
// own with a tolerance. LibtiffReadsWhatWeCode looks shapes up by name, so the names must stay
// unique and a renamed shape must be renamed there too.
const TiffShape kShapes[] = {
    {"g4", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4},
    {"g4-lsb", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, false, FILLORDER_LSB2MSB},
    {"g4-tiles", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, true},
    {"g3", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3},
    {"rle", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTRLE},
    {"bits-packbits", 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS},
    {"bits-none", 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE},
    {"nibbles-white", 4, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE},
    {"nibbles-palette", 4, 1, PHOTOMETRIC_PALETTE, COMPRESSION_LZW},
    {"gray-lzw", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW},
    {"gray-deflate", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE},
    {"gray-packbits", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS},
    {"gray-tiles", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, true},
    {"palette", 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE},
    {"rgb", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE},
    {"rgb-tiles", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, true},
    {"rgb-lzw-tiles", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, true},
    {"rgb-packbits", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS},
    {"rgba", 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE},
};

TEST(TiffFiles, ReadAsLibtiffReadsThem) {
    RasterSession session;
    ScratchFolder folder;
    for (const TiffShape& shape : kShapes) {
        const std::string path = writeWithLibtiff(folder, shape);
        bool opened = false;
        const Picture ours = readPicture(path, opened);
        ASSERT_TRUE(opened) << shape.name;
        const LibtiffPicture theirs = readWithLibtiff(path);
        if (shape.samples == 4) {
            // The alpha is compared exactly first, so a wrong alpha cannot hide in the multiplied
            // colours. The tolerance of 1 below leaves room for a different rounding of that
            // product.
            EXPECT_EQ(alphaOf(ours), theirs.alpha) << shape.name;
            // libtiff's colour reader multiplies colour by an alpha that is not associated.
            expectNear(premultiplied(coloursOf(ours), alphaOf(ours)), theirs.colours, 1,
                       shape.name);
        } else {
            expectNear(coloursOf(ours), theirs.colours, 0, shape.name);
        }
        // Taking the reports empties the list in each round, so a message is charged to the shape
        // that caused it.
        EXPECT_TRUE(session.takeReports().empty()) << shape.name;
    }
}

TEST(TiffFiles, JpegPagesReadWithinTheDecodersRounding) {
    RasterSession session;
    ScratchFolder folder;
    const TiffShape shape{"rgb-jpeg", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_JPEG};
    const std::string path = writeWithLibtiff(folder, shape);
    bool opened = false;
    const Picture ours = readPicture(path, opened);
    ASSERT_TRUE(opened);
    // JPEG does not keep the pattern exactly, so our pixels are held against libtiff's decoding of
    // the same file and not against the samples written. Two decoders may round differently, by up
    // to 3 levels here.
    expectNear(coloursOf(ours), readWithLibtiff(path).colours, 3, shape.name);
}

TEST(TiffFiles, EveryOrientationComesOutUpright) {
    RasterSession session;
    ScratchFolder folder;
    // Runs through the TIFF codes 1 to 8, which are consecutive.
    for (uint16_t orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT;
         ++orientation) {
        // The shape below keeps only a pointer to this string, so it has to live as long as the
        // shape does.
        const std::string name = "turned-" + std::to_string(orientation);
        const TiffShape shape{
            name.c_str(),      8,          3, PHOTOMETRIC_RGB, COMPRESSION_NONE, false,
            FILLORDER_MSB2LSB, orientation};
        const std::string path = writeWithLibtiff(folder, shape);
        bool opened = false;
        const Picture ours = readPicture(path, opened);
        ASSERT_TRUE(opened) << name;
        // The table starts at TIFF orientation 1, hence the index one lower: ORIENTATION_RIGHTTOP,
        // 6, finds the code 4.
        EXPECT_EQ(orientationCodeOf(path), kCodeOfTiffOrientation[orientation - 1]) << name;
        // The page gives the rows as stored; its orientation turns them upright. libtiff's colour
        // reader only flips, so the four turned orientations are checked against the pattern.
        expectNear(coloursOf(ours), storedPattern(kWidth, kHeight), 0, name);
        if (orientation < ORIENTATION_LEFTTOP) {
            expectNear(upright(ours, orientation), readWithLibtiff(path).colours, 0, name);
        }
    }
}

TEST(TiffFiles, LibtiffReadsWhatWeCode) {
    RasterSession session;
    ScratchFolder folder;
    // Each pair is a shape to convert and the library's own name of the compression to write. None
    // of these codings loses anything, so the comparison allows no difference.
    const struct {
        const char* source;
        const char* compression;
    } cases[] = {
        {"g4", "CCITT G4 2D"},
        {"g4", "CCITT G3 1D EOL LEAD-EOL"},
        {"g4", "CCITT G3 1D BYTE-ALIGN"},
        {"g4", "MACPAINT PACKBITS"},
        {"gray-lzw", "MACPAINT PACKBITS"},
        {"gray-lzw", "UNCOMPRESSED"},
        {"palette", "LZW"},
        {"rgb", "DEFLATE"},
        {"rgb", "MACPAINT PACKBITS"},
        {"rgba", "UNCOMPRESSED"},
    };
    for (const auto& [source, compression] : cases) {
        // A source must be the name of an entry in kShapes, as the search below is all that sets
        // this pointer.
        const TiffShape* shape = nullptr;
        for (const TiffShape& candidate : kShapes) {
            if (std::string(candidate.name) == source) shape = &candidate;
        }
        const std::string from = writeWithLibtiff(folder, *shape);
        // The name holds the source but not the compression, so the four g4 cases write to the
        // same path in turn. Each result is checked before the next round replaces it.
        const std::string to = folder.file(std::string("ours-") + source + ".tif");
        const std::string what = std::string(source) + " as " + compression;
        ASSERT_TRUE(convertFile(from, to, "TIFF", compression)) << what;
        // libtiff reads both the source and the result. The conversion goes through our reader and
        // our writer, and an error in either one shows as a difference from the source.
        const LibtiffPicture original = readWithLibtiff(from);
        const LibtiffPicture written = readWithLibtiff(to);
        expectNear(written.colours, original.colours, 0, what);
        EXPECT_EQ(written.alpha, original.alpha) << what;
    }
}

TEST(TiffFiles, WeReadWhatTiffcpCodes) {
    RasterSession session;
    ScratchFolder folder;
    // The sources are uncompressed, so the coding under test is entirely the work of tiffcp.
    const TiffShape bits{"plain-bits", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE};
    const TiffShape colour{"plain-colour", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE};
    const std::string plainBits = writeWithLibtiff(folder, bits);
    const std::string plainColour = writeWithLibtiff(folder, colour);
    // The tolerance is 0 for the lossless codings and 3 for JPEG, the same as in
    // JpegPagesReadWithinTheDecodersRounding.
    const struct {
        const std::string* source;
        const char* coding;
        int tolerance;
    } cases[] = {
        {&plainBits, "g4", 0},         {&plainBits, "g3", 0},    {&plainBits, "packbits", 0},
        {&plainColour, "lzw", 0},      {&plainColour, "zip", 0}, {&plainColour, "jpeg", 3},
        {&plainColour, "packbits", 0},
    };
    for (const auto& [source, coding, tolerance] : cases) {
        const std::string coded = folder.file(std::string("tiffcp-") + coding + ".tif");
        // JPEG strips hold whole blocks of 16 rows.
        const std::string command =
            "tiffcp -r 16 -c " + std::string(coding) + " '" + *source + "' '" + coded + "'";
        // The shell must find tiffcp on its path. A status other than 0 ends the test here, before
        // a missing or partial file is read.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        bool opened = false;
        const Picture ours = readPicture(coded, opened);
        ASSERT_TRUE(opened) << coding;
        expectNear(coloursOf(ours), readWithLibtiff(coded).colours, tolerance, coding);
    }
}

TEST(TiffFiles, ACutStripEndsWithAnErrorAndZeros) {
    RasterSession session;
    ScratchFolder folder;
    const TiffShape shape{"cut", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4};
    const std::string path = writeWithLibtiff(folder, shape);
    // Zero the second half of every strip: the codes stop being codes.
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    // The places of the strips are collected through libtiff first, and the file is closed again
    // before its bytes are changed.
    std::vector<std::pair<uint64_t, uint64_t>> strips;
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
        strips.emplace_back(TIFFGetStrileOffset(tiff, strip), TIFFGetStrileByteCount(tiff, strip));
    }
    TIFFClose(tiff);
    // Opening for both input and output keeps the existing contents; output alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [offset, count] : strips) {
        // For a strip of 7 bytes this keeps 3 and zeroes 4. The zeros take the place of the old
        // bytes exactly, so the file's length and the other strips stay as they were.
        file.seekp(static_cast<std::streamoff>(offset + count / 2));
        file << std::string(count - count / 2, '\0');
    }
    file.close();
    bool opened = false;
    const Picture ours = readPicture(path, opened);
    // The directory is untouched, so the file still opens and readPicture gets its full number of
    // rows; the damage shows in the reports and in the rows themselves.
    ASSERT_TRUE(opened);
    EXPECT_FALSE(session.takeReports().empty());
    // The last row of the page lies at the end of the last strip, behind the point where the codes
    // stop, and is expected as zero bytes.
    EXPECT_EQ(ours.rows.back(), std::vector<uint8_t>(ours.rows.back().size(), 0));
}

/// A gray, uncompressed TIFF in strips of `stripRows` rows, with its directory before the pixels,
/// so that cutting the file short keeps the directory and loses the last strips.
std::string writeGrayDirectoryFirst(const ScratchFolder& folder, uint16_t width, uint16_t height,
                                    uint16_t stripRows,
                                    uint16_t orientation = ORIENTATION_TOPLEFT) {
    // Rounds up: 64 rows in strips of 16 make 4 strips, and in strips of 64 just one.
    const uint32_t strips = (height + stripRows - 1u) / stripRows;
    // Used as the byte count of every strip, the last one included. That holds when the height is
    // a multiple of stripRows, as it is in the calls here.
    const uint32_t stripBytes = uint32_t{width} * stripRows;
    // Must equal the number of entry calls below, since the position of everything after the
    // directory is computed from it.
    constexpr uint16_t kEntries = 9;
    constexpr uint32_t kDirectoryAt = 8;
    // The directory is a 2-byte count, 12 bytes for each entry and a 4-byte link, so the offsets
    // start at 8 + 2 + 108 + 4 = 122. With 4 strips the byte counts follow at 138 and the pixels
    // at 154.
    const uint32_t offsetsAt = kDirectoryAt + 2 + kEntries * 12 + 4;
    const uint32_t countsAt = offsetsAt + 4u * strips;
    const uint32_t pixelsAt = countsAt + 4u * strips;
    // The length is given because the literal contains a zero byte, at which a plain string
    // conversion would stop. The two letters announce little-endian numbers, and the helpers below
    // write the low byte first to match.
    std::string bytes("II*\0", 4);
    const auto put16 = [&bytes](uint32_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    const auto put32 = [&put16](uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    // Writes the 12 bytes of one directory entry. A 16-bit value may go out as 32 bits, because
    // with the low byte first it lands in the first half of the field, where TIFF expects it.
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put16(tag);
        put16(type);
        put32(count);
        put32(value);
    };
    constexpr uint16_t kShort = 3;
    constexpr uint16_t kLong = 4;
    put32(kDirectoryAt);
    put16(kEntries);
    // TIFF wants the entries in ascending order of their tags, so a new one has to go in at its
    // place and not at the end.
    entry(TIFFTAG_IMAGEWIDTH, kShort, 1, width);
    entry(TIFFTAG_IMAGELENGTH, kShort, 1, height);
    entry(TIFFTAG_BITSPERSAMPLE, kShort, 1, 8);
    entry(TIFFTAG_COMPRESSION, kShort, 1, COMPRESSION_NONE);
    entry(TIFFTAG_PHOTOMETRIC, kShort, 1, PHOTOMETRIC_MINISBLACK);
    // A single value stands in the entry itself.
    entry(TIFFTAG_STRIPOFFSETS, kLong, strips, strips == 1 ? pixelsAt : offsetsAt);
    entry(TIFFTAG_ORIENTATION, kShort, 1, orientation);
    entry(TIFFTAG_ROWSPERSTRIP, kShort, 1, stripRows);
    entry(TIFFTAG_STRIPBYTECOUNTS, kLong, strips, strips == 1 ? stripBytes : countsAt);
    // The link to the next directory; zero says that this is the only page.
    put32(0);
    // Both arrays are written even for a single strip, whose values stand in the entries. That
    // keeps the pixels where pixelsAt says: 122 + 4 + 4 = 130.
    for (uint32_t strip = 0; strip < strips; ++strip) put32(pixelsAt + strip * stripBytes);
    for (uint32_t strip = 0; strip < strips; ++strip) put32(stripBytes);
    // Each row is filled with its own level, 0x80 for row 0 up to 0xBF for row 63. None of them is
    // zero, so a sound row cannot be taken for a lost one that reads as zeros.
    for (uint32_t row = 0; row < height; ++row) bytes.append(width, static_cast<char>(0x80 + row));
    // The name is fixed, so a second call in the same folder replaces the file; the callers make a
    // new folder for each case.
    const std::string path = folder.file("first.tif");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a caller asks for its size and cuts it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(TiffFiles, AnImageOfACutFileKeepsTheFailureOfTheTilesItCouldNotRead) {
    // Strips that the image takes as its tiles, and strips too wide for that, which it copies.
    const struct {
        uint16_t width;
        bool fileBacked;
    } cases[] = {{64, true}, {128, false}};
    // Hides the 45 rows of the outer constant: in this test 64 rows make exactly four strips of
    // 16.
    constexpr uint16_t kHeight = 64;
    constexpr uint16_t kStripRows = 16;
    for (const auto& shape : cases) {
        RasterSession session;
        ScratchFolder folder;
        const std::string path = writeGrayDirectoryFirst(folder, shape.width, kHeight, kStripRows);
        // Half of the pixel bytes: at width 64 that is 2048, the last two strips. The first two
        // strips and the directory stay whole.
        const auto lowerHalf = static_cast<uintmax_t>(shape.width) * kHeight / 2;
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - lowerHalf);
        std::unique_ptr<LmFileDesc> descriptor(
            lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
        ASSERT_TRUE(descriptor && descriptor->isOpen());
        LmImg image(lmImgRepConstructor7(*descriptor, 0, lmSizeAny));
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image->isFileBacked(), shape.fileBacked) << shape.width;
        const int32_t right = shape.width - 1;
        const std::unique_ptr<Lmf> reader(image->newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
        ASSERT_TRUE(reader);
        // Pulls every row so that the lost strips have been tried before the image is asked about
        // failed reads.
        for (int32_t row = 0; row < kHeight; ++row) reader->getNextRow();
        // The rectangles are given by their first and last column and row, both included, hence
        // the ends at width - 1 and height - 1.
        EXPECT_TRUE(image->hasFailedRead({0, 0, right, kHeight - 1})) << shape.width;
        EXPECT_TRUE(image->hasFailedRead({0, kHeight - 1, right, kHeight - 1})) << shape.width;
        // A copy's tiles are its own, and may hold sound rows beside the lost ones.
        if (shape.fileBacked) {
            EXPECT_FALSE(image->hasFailedRead({0, 0, right, kHeight / 2 - 1}));
        }
        // A rectangle entirely to the right of the image touches no tile and so reports no
        // failure, even in a cut file.
        EXPECT_FALSE(image->hasFailedRead({shape.width, 0, shape.width + 5, 5})) << shape.width;
        EXPECT_FALSE(session.takeReports().empty()) << shape.width;
    }
}

TEST(TiffFiles, AnImageOfASingleStripCutShortKeepsTheRowsThatWereRead) {
    // One strip for the whole image, which the image takes as its one tile, or copies when it is
    // too wide for that; the file ends halfway down, and a few bytes into a row.
    constexpr uint16_t kHeight = 64;
    constexpr uint16_t kSoundRows = kHeight / 2;
    constexpr uintmax_t kBytesIntoARow = 5;
    for (const uint16_t width : {uint16_t{64}, uint16_t{128}}) {
        RasterSession session;
        ScratchFolder folder;
        const std::string path = writeGrayDirectoryFirst(folder, width, kHeight, kHeight);
        // At width 64 this is 64 * 32 - 5 = 2043 bytes, so the file keeps rows 0 to 31 and the
        // first 5 bytes of row 32.
        const auto lost = uintmax_t{width} * (kHeight - kSoundRows) - kBytesIntoARow;
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - lost);
        std::unique_ptr<LmFileDesc> descriptor(
            lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
        ASSERT_TRUE(descriptor && descriptor->isOpen());
        LmImg image(lmImgRepConstructor7(*descriptor, 0, lmSizeAny));
        ASSERT_TRUE(image.isValid());
        const std::unique_ptr<Lmf> reader(image->newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
        ASSERT_TRUE(reader);
        for (int32_t row = 0; row < kHeight; ++row) {
            const auto* pixels = static_cast<const uint8_t*>(reader->getNextRow());
            ASSERT_TRUE(pixels) << width << " row " << row;
            // Row 32 is expected as zero from its first pixel, although its first 5 bytes are
            // still in the file: a row that is only partly read counts as lost as a whole.
            const uint8_t expected = row < kSoundRows ? static_cast<uint8_t>(0x80 + row) : 0;
            EXPECT_EQ(pixels[0], expected) << width << " row " << row;
            EXPECT_EQ(pixels[width - 1], expected) << width << " row " << row;
        }
        const int32_t right = width - 1;
        // Sound and lost rows share one strip here, so the failure has to be known by row and not
        // by strip. The next check pins the boundary to row 32 exactly.
        EXPECT_FALSE(image->hasFailedRead({0, 0, right, kSoundRows - 1})) << width;
        EXPECT_TRUE(image->hasFailedRead({0, kSoundRows, right, kSoundRows})) << width;
        EXPECT_TRUE(image->hasFailedRead({0, 0, right, kHeight - 1})) << width;
        EXPECT_FALSE(session.takeReports().empty()) << width;
    }
}

TEST(TiffFiles, TheFailedPartOfATurnedCutFileIsWhereTheImageShowsIt) {
    // Stored 48 pixels wide and 64 rows high in strips of 16 rows, of which the last two are
    // lost: the lost rows show at the side of the image that the orientation turns them to.
    constexpr uint16_t kStoredWidth = 48;
    constexpr uint16_t kStoredHeight = 64;
    constexpr uint16_t kStripRows = 16;
    // The half of the upright image in which the lost rows end up.
    enum class Side { kBottom, kTop, kLeft, kRight };
    // The sides follow from uprightPlace. With ORIENTATION_RIGHTTOP x is 63 - row, so the lost
    // rows 32 to 63 land on columns 31 to 0, the left half; with ORIENTATION_LEFTTOP x is the row
    // itself, and they land on the right.
    const struct {
        uint16_t orientation;
        Side lost;
    } cases[] = {
        {ORIENTATION_TOPLEFT, Side::kBottom}, {ORIENTATION_BOTRIGHT, Side::kTop},
        {ORIENTATION_BOTLEFT, Side::kTop},    {ORIENTATION_LEFTTOP, Side::kRight},
        {ORIENTATION_RIGHTTOP, Side::kLeft},  {ORIENTATION_LEFTBOT, Side::kRight},
    };
    for (const auto& [orientation, lost] : cases) {
        RasterSession session;
        ScratchFolder folder;
        const std::string path =
            writeGrayDirectoryFirst(folder, kStoredWidth, kStoredHeight, kStripRows, orientation);
        // Cuts 48 * 64 / 2 = 1536 bytes, two whole strips of 768, so the boundary of the loss
        // falls on a strip boundary.
        std::filesystem::resize_file(
            path, std::filesystem::file_size(path) - kStoredWidth * kStoredHeight / 2);
        std::unique_ptr<LmFileDesc> descriptor(
            lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
        ASSERT_TRUE(descriptor && descriptor->isOpen());
        LmImg image(lmImgRepConstructor7(*descriptor, 0, lmSizeAny));
        ASSERT_TRUE(image.isValid());
        // Required for the check of the sound half: the tiles of a copy may hold sound rows beside
        // lost ones and would blur the boundary.
        ASSERT_TRUE(image->isFileBacked());
        // The size is that of the image as shown: 64 by 48 where the orientation swaps rows and
        // columns, 48 by 64 otherwise.
        const int32_t width = image->size().width;
        const int32_t height = image->size().height;
        const std::unique_ptr<Lmf> reader(image->newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
        ASSERT_TRUE(reader);
        for (int32_t row = 0; row < height; ++row) reader->getNextRow();
        // Both sizes are even, so the halves meet without sharing a row or column; one shared line
        // would make the sound half report a failure.
        const LmRect top{0, 0, width - 1, height / 2 - 1};
        const LmRect bottom{0, height / 2, width - 1, height - 1};
        const LmRect left{0, 0, width / 2 - 1, height - 1};
        const LmRect right{width / 2, 0, width - 1, height - 1};
        // True when the loss divides the image into top and bottom, false for left and right.
        const bool upright = lost == Side::kTop || lost == Side::kBottom;
        const LmRect& lostHalf =
            upright ? (lost == Side::kTop ? top : bottom) : (lost == Side::kLeft ? left : right);
        const LmRect& soundHalf =
            upright ? (lost == Side::kTop ? bottom : top) : (lost == Side::kLeft ? right : left);
        // The two checks belong together: the first alone would pass if the image marked
        // everything as failed, the second alone if it marked nothing.
        EXPECT_TRUE(image->hasFailedRead(lostHalf)) << orientation;
        EXPECT_FALSE(image->hasFailedRead(soundHalf)) << orientation;
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

/// The pixels of an image that its reader of orientation 0 gets wrong: each should be the stored
/// pixel of the pattern that the page's TIFF orientation puts there.
int32_t misplacedPixels(LmImg& image, uint16_t orientation) {
    std::unique_ptr<Lmf> reader(image->newReader(lmSizeFull, lmOffsetOrigin, 0, -1));
    // Without a reader the result is -1, which differs from the 0 that the test expects and so
    // counts as a failure.
    if (!reader) return -1;
    const LmSize size = reader->size();
    std::vector<uint32_t> shown;
    for (int32_t y = 0; y < size.height; ++y) {
        // Each pixel is read as one 32-bit value. The row is appended to the list before the next
        // one is asked for, because the check below jumps between rows.
        const auto* row = static_cast<const uint32_t*>(reader->getNextRow());
        shown.insert(shown.end(), row, row + size.width);
    }
    int32_t misplaced = 0;
    for (uint32_t row = 0; row < kHeight; ++row) {
        for (uint32_t column = 0; column < kWidth; ++column) {
            uint32_t x = 0;
            uint32_t y = 0;
            uprightPlace(orientation, kWidth, kHeight, column, row, x, y);
            // The index is right only if the reader's size is that of the upright page, which the
            // test compares before it calls this.
            const uint32_t pixel = shown[y * static_cast<uint32_t>(size.width) + x];
            // Red is in the low byte, then green and blue; the top byte is left out of the
            // comparison because the pattern has three bands.
            const bool same = (pixel & 0xFF) == sampleAt(column, row, 0, 8) &&
                              ((pixel >> 8) & 0xFF) == sampleAt(column, row, 1, 8) &&
                              ((pixel >> 16) & 0xFF) == sampleAt(column, row, 2, 8);
            if (!same) ++misplaced;
        }
    }
    return misplaced;
}

TEST(TiffFiles, ATurnedPageReadsUprightFromTheFileAndFromACopy) {
    RasterSession session;
    ScratchFolder folder;
    for (uint16_t orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT;
         ++orientation) {
        const std::string name = "copied-" + std::to_string(orientation);
        // Tiles that the image can take as they are stored.
        const TiffShape shape{
            name.c_str(),      8,          3, PHOTOMETRIC_RGB, COMPRESSION_NONE, true,
            FILLORDER_MSB2LSB, orientation};
        const std::string path = writeWithLibtiff(folder, shape);
        // The images hold uses of the descriptor and go first.
        std::unique_ptr<LmFileDesc> file(
            lmFileDescConstructor2(path.c_str(), nullptr, kLmModeRead));
        ASSERT_TRUE(file && file->isOpen()) << name;
        // The argument 0 lets the image use the tiles of the file, and the 1 below makes it a
        // copy, as the isFileBacked check confirms. Both images share one descriptor.
        LmImg onFile(lmImgRepConstructor7(*file, 0, lmSizeAny));
        LmImg copied(lmImgRepConstructor7(*file, 1, lmSizeAny));
        ASSERT_TRUE(onFile.isValid() && copied.isValid()) << name;
        EXPECT_TRUE(onFile->isFileBacked() && !copied->isFileBacked()) << name;
        const bool turned = orientation >= ORIENTATION_LEFTTOP;
        // A turned page of 77 by 45 has to come out 45 wide and 77 high.
        const LmSize upright = turned ? LmSize(kHeight, kWidth) : LmSize(kWidth, kHeight);
        EXPECT_EQ(onFile->size(), upright) << name;
        EXPECT_EQ(copied->size(), upright) << name;
        // Both images are checked against the written pattern and not against each other, so an
        // error common to the two ways of reading is found as well.
        EXPECT_EQ(misplacedPixels(onFile, orientation), 0) << name;
        EXPECT_EQ(misplacedPixels(copied, orientation), 0) << name;
    }
}

}  // namespace
}  // namespace test
