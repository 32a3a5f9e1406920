/*
 * Feeds LmPageSource from services and channels held in memory and checks the rows, strips and
 * outlines that come out. Each test gives a page an AnsweringService and a GrayChannel, calls
 * setUp, and then pulls rows through rowsFromTheTop, reads a strip, or lays an LmTiledRep over the
 * page. The channel answers from its public fields, so these are filled before setUp. Services
 * stand on the stack ahead of the pages that point to them; channels come from new, and no test
 * deletes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "raster/filters/image_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/file_service.h"
#include "raster/image/packbits_codec.h"
#include "raster/image/page_source.h"
#include "raster/plugins/tests/raster_session.h"

namespace {

using Bytes = std::vector<uint8_t>;

// With 8 bits a pixel, a stored row is also kWidth bytes long, which lets the code below use it as
// a byte count.
constexpr int32_t kWidth = 4;
constexpr int32_t kGrayBits = 8;

/// A service that answers only the queries it is given.
class AnsweringService final : public LmFileAnalyzer {
public:
    explicit AnsweringService(std::map<int32_t, int32_t> answers) : m_answers(std::move(answers)) {}

    int32_t probe(LmFileAccess*, const char*) override { return 0; }
    const char* formatName() const override { return "Answering"; }

    int32_t query(int32_t code, LmTagValue& answer) override {
        const auto found = m_answers.find(code);
        // A code that is not in the map is left unanswered, and the answer is not touched.
        if (found == m_answers.end()) return 0;
        answer.integer = found->second;
        return 1;
    }

private:
    std::map<int32_t, int32_t> m_answers;
};

/// A channel of one 8-bit gray page of `kWidth` pixels, its rows given as they are stored, in
/// strips of `rowsPerStrip` rows; `strips` replaces the stored bytes of the strips when given.
class GrayChannel final : public LmFileChannel {
public:
    // Each stored row needs kWidth bytes at least, and their number must be a multiple of
    // rowsPerStrip, because readStrip gathers whole strips.
    GrayChannel(std::vector<Bytes> storedRows, int32_t rowsPerStrip)
        : m_rows(std::move(storedRows)), m_rowsPerStrip(rowsPerStrip) {}

    // Further tags by code. The fixed tags in getTag come first, so an entry here cannot replace
    // the width, the height, the bits, the strip length or the byte counts.
    std::map<int32_t, int32_t> integers;
    std::vector<Bytes> strips;
    // The stored bytes of each strip, answered as a tag; while empty, the tag is not answered.
    std::vector<int64_t> counts;
    // Makes the channel offer PackBits codecs of its own.
    bool ownDecoder = false;

    int32_t begin(int32_t) override { return 1; }

    int32_t getTag(int32_t code, LmTagValue& answer) override {
        switch (code) {
            case kLmTagWidth:
                answer.integer = kWidth;
                return 1;
            case kLmTagHeight:
                answer.integer = static_cast<int32_t>(m_rows.size());
                return 1;
            case kLmTagBitsPerSample:
                answer.integer = kGrayBits;
                return 1;
            case kLmTagTileLength:
                answer.integer = m_rowsPerStrip;
                return 1;
            case kLmTagByteCounts:
                if (counts.empty()) return 0;
                // Hands out a pointer into the vector, which must not be changed while the page
                // may still use it.
                answer.counts = counts.data();
                answer.length = static_cast<int32_t>(counts.size());
                return 1;
            default:
                break;
        }
        const auto found = integers.find(code);
        if (found == integers.end()) return 0;
        answer.integer = found->second;
        return 1;
    }

    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override {
        // Checked before the copy, so a refused row leaves the buffer as it was.
        if (row < 0 || row >= static_cast<int32_t>(m_rows.size()) || capacity < kWidth) return 0;
        std::memcpy(buffer, m_rows[row].data(), kWidth);
        return 1;
    }

    int32_t readStrip(int32_t strip, uint8_t* buffer, int32_t capacity) override {
        // With strips given, an index past their end yields no bytes and still succeeds.
        Bytes stored = strip < static_cast<int32_t>(strips.size()) ? strips[strip] : Bytes{};
        if (strips.empty()) {
            // Rows are joined in stored order: with two rows a strip, strip 1 is made of rows 2
            // and 3.
            for (int32_t row = strip * m_rowsPerStrip; row < (strip + 1) * m_rowsPerStrip; ++row) {
                stored.insert(stored.end(), m_rows[row].begin(), m_rows[row].end());
            }
        }
        // A strip too large for the buffer is refused whole and not cut short; the test of the
        // unreadable strip rests on this.
        if (stored.size() > static_cast<size_t>(capacity)) return 0;
        std::memcpy(buffer, stored.data(), stored.size());
        return 1;
    }

    LmCodec* decoder() override {
        // Each call makes a new codec and gives up its ownership to the caller.
        return ownDecoder ? newPackBitsCodec(kLmDecoder).release() : nullptr;
    }
    LmCodec* encoder() override {
        return ownDecoder ? newPackBitsCodec(kLmEncoder).release() : nullptr;
    }

private:
    std::vector<Bytes> m_rows;
    int32_t m_rowsPerStrip;
};

/// The page's rows from the top, as its filter pulls them.
std::vector<Bytes> rowsFromTheTop(LmPageSource& page, int32_t height) {
    std::vector<Bytes> rows;
    // The page's rows may be longer than the pixels in them, so the buffer has the page's row
    // length and each result is cut to kWidth. rowBytes is asked here, after the test has called
    // setUp.
    Bytes row(page.rowBytes());
    for (int32_t y = 0; y < height; ++y) {
        page.readNextRow(row.data());
        rows.emplace_back(row.begin(), row.begin() + kWidth);
    }
    return rows;
}

Bytes grayRow(uint8_t value) {
    return Bytes(kWidth, value);
}

TEST(PageSource, ABottomUpPageWhoseStoredRowsFitComesOutUpright) {
    test::RasterSession session;
    // Here the service, not the channel, says that the rows are stored bottom row first; the
    // stored row of 10s is thus the lowest of the picture.
    AnsweringService bottomUp({{kLmTagOrientation, kLmStoredBottomUp}});
    auto* channel = new GrayChannel({grayRow(10), grayRow(20), grayRow(30), grayRow(40)}, 2);
    // The stored rows have the library's layout: the channel offers them as they are.
    channel->integers[kLmCodeStoredRowBytes] = kWidth;
    LmPageSource page(nullptr, &bottomUp, channel);
    ASSERT_TRUE(page.setUp(-1));
    EXPECT_TRUE(page.isBottomUp());
    const std::vector<Bytes> upright = {grayRow(40), grayRow(30), grayRow(20), grayRow(10)};
    EXPECT_EQ(rowsFromTheTop(page, 4), upright);

    // Strip 0 of the tiled image holds the top rows.
    Bytes strip(2 * page.rowBytes());
    // The top rows lie in the channel's last strip, stored as 30, 40. The page has to take the
    // strips from the end and also turn the rows round within the strip, which gives 40, 30.
    ASSERT_TRUE(page.readStrip(0, strip.data(), static_cast<int64_t>(strip.size())));
    EXPECT_EQ(Bytes(strip.begin(), strip.begin() + kWidth), grayRow(40));
    // Rows in a strip are rowBytes apart, not kWidth.
    EXPECT_EQ(Bytes(strip.begin() + page.rowBytes(), strip.begin() + page.rowBytes() + kWidth),
              grayRow(30));
}

TEST(PageSource, AChannelsOwnDecoderForAnUnnamedCompressionDecodesTheStrips) {
    test::RasterSession session;
    AnsweringService plain({});
    // The plain rows are zeros, so the 7s and 9s expected below can come from nowhere but the
    // decoded strip. No compression is answered, as the channel has no entry for one.
    auto* channel = new GrayChannel({grayRow(0), grayRow(0)}, 2);
    channel->ownDecoder = true;
    // Two rows of PackBits: four 7s, then four 9s.
    channel->strips = {Bytes{0xFD, 7, 0xFD, 9}};
    // As a signed byte 0xFD is -3, and PackBits then repeats the next byte 1 + 3 = 4 times. Two
    // such pairs make the 4 bytes of the strip.
    channel->counts = {4};
    LmPageSource page(nullptr, &plain, channel);
    ASSERT_TRUE(page.setUp(-1));
    EXPECT_TRUE(page.decodesThroughCodec());
    ASSERT_NE(page.decoder(), nullptr);
    const std::vector<Bytes> decoded = {grayRow(7), grayRow(9)};
    EXPECT_EQ(rowsFromTheTop(page, 2), decoded);
}

TEST(PageSource, AStripThatCannotBeReadIsToldOnceAndGivesZeros) {
    test::RasterSession session;
    AnsweringService plain({});
    auto* channel = new GrayChannel({grayRow(0), grayRow(0)}, 2);
    channel->ownDecoder = true;
    // The channel holds more than the byte count says: it refuses the read.
    channel->strips = {Bytes(64, 0xFD)};
    // 4 bytes are promised, while the strip holds 64.
    channel->counts = {4};
    LmPageSource page(nullptr, &plain, channel);
    ASSERT_TRUE(page.setUp(-1));
    // Takes away what came before, so that the count at the end covers the reading alone.
    session.takeReports();
    const std::vector<Bytes> zeros = {grayRow(0), grayRow(0)};
    EXPECT_EQ(rowsFromTheTop(page, 2), zeros);
    // Both rows lie in the one strip that failed, and the second must not report it again.
    EXPECT_EQ(session.takeReports().size(), 1u);
}

/// A page that knows where it holds data.
class OutlinedPage final : public LmPageSource {
public:
    using LmPageSource::LmPageSource;

    // Public, so that the test can fill it before an image is laid over the page.
    LmPolygonSet outlines;
    const LmPolygonSet& validDataOutlines() const override { return outlines; }
};

TEST(PageSource, AnImageOverAPageTakesItsOutlinesAndReadsFromTheirBoundingBox) {
    test::RasterSession session;
    AnsweringService plain({});
    const std::vector<Bytes> rows = {grayRow(10), grayRow(20), grayRow(30), grayRow(40)};
    // A page described by its tags lists no outlines: the image's valid data is the whole page.
    auto* tagged = new LmPageSource(nullptr, &plain, new GrayChannel(rows, 2));
    // The test holds a use of its own, so the page is still there when the image goes at the end
    // of its block; release gives this use back.
    ++tagged->useCount();
    ASSERT_TRUE(tagged->setUp(-1));
    EXPECT_TRUE(tagged->validDataOutlines().isEmpty());
    {
        LmTiledRep image;
        ASSERT_TRUE(image.initFromFilePage(tagged, 0));
        EXPECT_TRUE(image.outlines().isEmpty());
        // The right and bottom edges are the last pixels themselves: four columns and four rows
        // end at 3.
        EXPECT_EQ(image.validRect(), (LmRect{0, 0, kWidth - 1, 3}));
    }
    tagged->release();

    auto* outlined = new OutlinedPage(nullptr, &plain, new GrayChannel(rows, 2));
    ++outlined->useCount();
    ASSERT_TRUE(outlined->setUp(-1));
    const LmPolygonPoint triangle[] = {{1, 1}, {3, 1}, {3, 2}};
    // Added before initFromFilePage, which takes the outlines over into the image.
    outlined->outlines.addRing(triangle, 3);
    {
        LmTiledRep image;
        ASSERT_TRUE(image.initFromFilePage(outlined, 0));
        EXPECT_EQ(image.outlines().ringCount(), 1);
        // The triangle's corners run from 1 to 3 across and from 1 to 2 down, and this box is the
        // valid rectangle.
        EXPECT_EQ(image.validRect(), (LmRect{1, 1, 3, 2}));
        // Rectangles are placed from the valid rectangle's corner: row 0 is the page's row 1.
        std::unique_ptr<LmImageReader> reader(image.makeReader(
            {0, 0, 2, 1}, image.pixTyp(), image.colorSpace(), true, true, true, -1));
        ASSERT_NE(reader, nullptr);
        // The rectangle asked for is three pixels by two rows, and moved by the corner (1, 1) it
        // covers columns 1 to 3 of the page's rows 1 and 2, which hold 20 and 30.
        for (const uint8_t value : {20, 30}) {
            const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
            EXPECT_EQ(Bytes(row, row + 3), Bytes(3, value));
        }
    }
    outlined->release();
}

}  // namespace
