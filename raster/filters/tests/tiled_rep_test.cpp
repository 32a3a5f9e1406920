/*
 * Copies a small filter into a tiled image and reads it back through readers that walk it by rows
 * or by columns, in either direction. A reader works on the image it came from, so the image must
 * outlive it unless the reader has adopted it.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/image_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/instance.h"

namespace {

class TiledRep : public ColorSpaces {
protected:
    // This hides any SetUpTestSuite of the base class, so csInit is called here, before lmEnter
    // opens the instance with a 128 MiB budget.
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }
};

/// A 3 x 2 gray image whose pixel (x, y) is 10 y + x, copied into tiles.
LmTiledRep* smallImage() {
    auto* source = new RowsFilter({{0, 1, 2}, {10, 11, 12}}, 3, LmPixTyp(LmPixTyp::Byte), csGray);
    auto* rep = new LmTiledRep();
    EXPECT_TRUE(rep->initFromFilter(source->castToReadContext()));
    delete source;
    return rep;
}

TEST_F(TiledRep, AFilterCopiedIntoTilesReadsBackInEveryWalk) {
    LmTiledRep* rep = smallImage();
    // The right and bottom edges are inclusive: 0 to 2 is three columns.
    const LmRect whole{0, 0, 2, 1};
    const struct {
        // The second and third flags stay tied to the axes in both walks: first means downwards,
        // second means rightwards. Walking by columns swaps width and height.
        bool rowMajor;
        bool first;
        bool second;
        Rows expected;
    } cases[] = {
        {true, true, true, {{0, 1, 2}, {10, 11, 12}}},
        {true, false, true, {{10, 11, 12}, {0, 1, 2}}},
        {true, true, false, {{2, 1, 0}, {12, 11, 10}}},
        {false, true, true, {{0, 10}, {1, 11}, {2, 12}}},
        {false, false, true, {{10, 0}, {11, 1}, {12, 2}}},
        {false, true, false, {{2, 12}, {1, 11}, {0, 10}}},
    };
    for (auto const& [rowMajor, first, second, expected] : cases) {
        LmImageReader* reader =
            rep->makeReader(whole, LmPixTyp(LmPixTyp::Byte), csGray, rowMajor, first, second, -1);
        ASSERT_NE(reader, nullptr);
        const auto width = static_cast<int32_t>(expected[0].size());
        EXPECT_EQ(reader->size(), LmSize(width, static_cast<int32_t>(expected.size())));
        EXPECT_EQ(pullAll(*reader, width), expected) << rowMajor << first << second;
        delete reader;
    }
    delete rep;
}

TEST_F(TiledRep, AnAdoptingReaderDeletesItsImage) {
    LmTiledRep* rep = smallImage();
    LmImageReader* reader =
        rep->makeReader(LmRect{1, 0, 2, 1}, LmPixTyp(LmPixTyp::Byte), csGray, true, true, true, -1);
    // From here on the reader owns rep; deleting rep as well would free it twice.
    reader->adoptSource(rep);
    EXPECT_EQ(pullAll(*reader, 2), (Rows{{1, 2}, {11, 12}}));
    delete reader;
}

}  // namespace
