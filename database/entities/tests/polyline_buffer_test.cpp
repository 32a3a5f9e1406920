/*
 * Exercises a polyline vertex buffer that keeps points together with optional bulge and width
 * lists, each either dense (one entry per vertex) or sparse (entries for some vertices). A flag
 * word records which lists and properties exist, so many tests check both the value read and the
 * flags behind it. Lists appear when a value needs them and go when a constant replaces them or
 * the buffer is compacted. Questions about content, such as whether there are bulges, can
 * therefore differ from what the flags say about storage. A long random run finally holds a dense
 * and a sparse buffer against each other.
 */
#include <gtest/gtest.h>

#include <random>

#include "database/include/polyline_buffer.h"

namespace {

using namespace Ozra;
using Buffer = KxDbPolylineBuffer;

// These bits belong to the owner of the buffer but share the flag word with the buffer's own bits,
// so the two sets must not overlap.
constexpr uint32_t kClosed = 0x200;
constexpr uint32_t kPlinegen = 0x100;

/// A buffer with a vertex at x = 0, 1, ... count - 1, in the lists the arguments ask for.
Buffer withVertices(unsigned count, bool sparse = false) {
    // The arguments are the room for vertices, bulges and widths, then whether the bulges and the
    // widths are sparse. A length of 0 means no such list, so withVertices(3) has both lists from
    // the start.
    Buffer buffer(count, count, count, sparse, sparse);
    for (unsigned i = 0; i < count; ++i) buffer.addVertexAt(i, {double(i), 0}, 0);
    return buffer;
}

double bulgeAt(const Buffer& buffer, unsigned index) {
    // The start value of -99 is one no test stores, so a getter that reports success without
    // writing shows up.
    double bulge = -99;
    EXPECT_EQ(buffer.getBulgeAt(index, bulge), eOk);
    return bulge;
}

std::pair<double, double> widthsAt(const Buffer& buffer, unsigned index) {
    std::pair<double, double> widths{-99, -99};
    EXPECT_EQ(buffer.getVariableWidth(index, widths.first, widths.second), eOk);
    return widths;
}

TEST(PolylineBuffer, StartsWithNothingButItsDefaults) {
    const Buffer buffer(100, 0, 0, false, false);
    EXPECT_EQ(buffer.flags(), 0u);
    EXPECT_FALSE(buffer.hasBulges());
    EXPECT_FALSE(buffer.hasWidth());
    EXPECT_TRUE(buffer.hasConstantWidth());
    double width = -1;
    EXPECT_EQ(buffer.getConstantWidth(width), eOk);
    EXPECT_EQ(width, 0);
    KxGeVector3d normal;
    buffer.getNormal(normal);
    EXPECT_EQ(normal, KxGeVector3d::kZAxis);

    // Asking for room is enough to switch a list and its flag on, even with no vertices yet.
    const Buffer withLists(4, 4, 4, true, false);
    EXPECT_EQ(withLists.flags(),
              Buffer::kHasBulgeList | Buffer::kSparseBulges | Buffer::kHasWidthList);
}

// A full buffer grows to 1.2 times its capacity, rounded down: 100, 120, 144, then 172 from 172.8.
// Smaller capacities count as a hundred, so both 0 and 7 jump straight to 120.
TEST(PolylineBuffer, GrowsByAFifthFromAHundred) {
    const struct {
        unsigned initial;
        unsigned added;
        size_t capacity;
    } cases[] = {{100, 100, 100}, {100, 101, 120}, {100, 121, 144},
                 {100, 145, 172}, {0, 1, 120},     {7, 8, 120}};
    for (const auto& [initial, added, capacity] : cases) {
        Buffer buffer(initial, 0, 0, false, false);
        for (unsigned i = 0; i < added; ++i) buffer.addVertexAt(i, {double(i), 0}, 0);
        EXPECT_EQ(buffer.points().capacity(), capacity) << initial << " " << added;
        // A copy keeps the spare room as well, not just the points.
        EXPECT_EQ(Buffer(buffer).points().capacity(), capacity);
    }
}

// Inserting accepts the vertex count itself as an index, which appends; reading, setting and
// removing stop one short of it. With three vertices, 3 would still be valid for an insertion, so
// the refused insertions use 4.
TEST(PolylineBuffer, RefusesIndicesPastTheEnd) {
    Buffer buffer = withVertices(2);
    EXPECT_EQ(buffer.addVertexAt(2, {5, 5}, 0), eOk);
    EXPECT_EQ(buffer.points().back(), KxGePoint2d(5, 5));
    EXPECT_EQ(buffer.addVertexAt(4, {6, 6}, 0), eInvalidIndex);
    EXPECT_EQ(buffer.addVertexWithVariableWidth(4, {6, 6}, 0, 1, 1), eInvalidIndex);
    EXPECT_EQ(buffer.numVerts(), 3u);

    KxGePoint2d point;
    double value = 0;
    EXPECT_EQ(buffer.getPointAt(3, point), eInvalidIndex);
    EXPECT_EQ(buffer.setPointAt(3, point), eInvalidIndex);
    EXPECT_EQ(buffer.getBulgeAt(3, value), eInvalidIndex);
    EXPECT_EQ(buffer.setBulgeAt(3, 1), eInvalidIndex);
    EXPECT_EQ(buffer.setVariableWidth(3, 1, 1), eInvalidIndex);
    EXPECT_EQ(buffer.removeVertexAt(3), eInvalidIndex);
    EXPECT_EQ(buffer.numVerts(), 3u);
}

TEST(PolylineBuffer, KeepsABulgeListOnlyForBulgesThatCount) {
    Buffer buffer(0, 0, 0, false, false);
    for (unsigned i = 0; i < 3; ++i) buffer.addVertexAt(i, {double(i), 0}, 0);
    // Without a list, a bulge this small counts as zero, so none is created and the value is lost.
    buffer.setBulgeAt(1, 5e-7);
    EXPECT_EQ(buffer.flags() & Buffer::kHasBulgeList, 0u);
    EXPECT_EQ(bulgeAt(buffer, 1), 0);

    // The first bulge that counts creates a dense list, with zeros for the vertices before and
    // after it.
    buffer.setBulgeAt(1, 0.5);
    EXPECT_EQ(buffer.flags() & (Buffer::kHasBulgeList | Buffer::kSparseBulges),
              Buffer::kHasBulgeList);
    EXPECT_EQ(bulgeAt(buffer, 0), 0);
    EXPECT_EQ(bulgeAt(buffer, 1), 0.5);
    EXPECT_EQ(bulgeAt(buffer, 2), 0);

    // A dense list stores what it is given; only compacting drops a list that bends nothing.
    buffer.setBulgeAt(1, 5e-7);
    EXPECT_EQ(bulgeAt(buffer, 1), 5e-7);
    EXPECT_FALSE(buffer.hasBulges());
    EXPECT_NE(buffer.flags() & Buffer::kHasBulgeList, 0u);
    EXPECT_EQ(buffer.minimizeMemoryUsage(), eOk);
    EXPECT_EQ(buffer.flags() & Buffer::kHasBulgeList, 0u);
    EXPECT_FALSE(buffer.hasBulges());
}

TEST(PolylineBuffer, ConstantWidthAndWidthListExcludeEachOther) {
    Buffer buffer = withVertices(3);
    buffer.setVariableWidth(1, 1, 2);
    // The refused negative width must leave the existing list alone. A valid constant width, even
    // 0, discards it.
    EXPECT_EQ(buffer.setConstantWidth(-1), eInvalidInput);
    EXPECT_EQ(widthsAt(buffer, 1), std::make_pair(1.0, 2.0));

    EXPECT_EQ(buffer.setConstantWidth(0), eOk);
    EXPECT_EQ(buffer.flags() & Buffer::kHasWidthList, 0u);
    EXPECT_EQ(widthsAt(buffer, 1), std::make_pair(0.0, 0.0));

    // A pair equal to the constant width needs no list; another one spreads it to every vertex.
    buffer.setConstantWidth(3);
    buffer.setVariableWidth(0, 3, 3);
    EXPECT_EQ(buffer.flags() & Buffer::kHasWidthList, 0u);
    // The widths 3 and 4 differ from the constant, so a list is created. The three earlier
    // vertices get (3, 3) in it, and the constant width flag goes.
    buffer.addVertexWithVariableWidth(3, {3, 0}, 0, 3, 4);
    EXPECT_EQ(buffer.flags() & (Buffer::kHasWidthList | Buffer::kHasConstantWidth),
              Buffer::kHasWidthList);
    EXPECT_EQ(widthsAt(buffer, 0), std::make_pair(3.0, 3.0));
    EXPECT_EQ(widthsAt(buffer, 3), std::make_pair(3.0, 4.0));
}

TEST(PolylineBuffer, EqualWidthsFoldIntoAConstantWidth) {
    for (const bool compacts : {false, true}) {
        Buffer buffer = withVertices(3);
        for (unsigned i = 0; i < 3; ++i) buffer.setVariableWidth(i, 2, 2);
        double width = 0;
        // While the list exists, the constant width cannot be read and the widths count as
        // variable, even though all three pairs are (2, 2).
        EXPECT_EQ(buffer.getConstantWidth(width), eInvalidInput);
        EXPECT_TRUE(buffer.hasVariableWidth());

        if (compacts) {
            EXPECT_EQ(buffer.minimizeMemoryUsage(), eOk);
        } else {
            // Asking is not a plain query: when all pairs agree it replaces the list by the
            // constant, which is why the same read succeeds below. Compacting has that effect too.
            EXPECT_TRUE(buffer.hasConstantWidth());
        }
        EXPECT_EQ(buffer.getConstantWidth(width), eOk);
        EXPECT_EQ(width, 2);
        EXPECT_FALSE(buffer.hasVariableWidth());
        EXPECT_TRUE(buffer.hasWidth());
    }

    Buffer uneven = withVertices(2);
    uneven.setVariableWidth(1, 2, 3);
    EXPECT_FALSE(uneven.hasConstantWidth());
    EXPECT_NE(uneven.flags() & Buffer::kHasWidthList, 0u);

    // An empty list is a constant width as it stands, and only compacting frees it.
    Buffer empty(0, 0, 4, false, false);
    EXPECT_TRUE(empty.hasConstantWidth());
    double width = 0;
    // Unlike the equal pairs above, the empty list is not folded by the question, so this read
    // still fails until the buffer is compacted.
    EXPECT_EQ(empty.getConstantWidth(width), eInvalidInput);
    empty.minimizeMemoryUsage();
    EXPECT_EQ(empty.getConstantWidth(width), eOk);
}

// With a constant width the index is not checked, so vertex 7 of two answers 1.5. Once a list
// exists, the same index is refused.
TEST(PolylineBuffer, WidthsOfAnyIndexWithoutAList) {
    Buffer buffer = withVertices(2);
    buffer.setConstantWidth(1.5);
    EXPECT_EQ(widthsAt(buffer, 7), std::make_pair(1.5, 1.5));

    buffer.setVariableWidth(0, 1, 2);
    double start = 0;
    double end = 0;
    EXPECT_EQ(buffer.getVariableWidth(7, start, end), eInvalidIndex);
}

TEST(PolylineBuffer, StoresOnlyPropertiesAwayFromTheirDefaults) {
    // One buffer serves all rows, so their order matters: the refused normal in the third row must
    // leave the (0, 0, -1) of the second. Any length along +Z counts as the default, while (0, 3,
    // 4) is stored at its length of 5.
    Buffer buffer;
    const struct {
        KxGeVector3d normal;
        ErrorStatus status;
        KxGeVector3d stored;
    } normals[] = {
        {{0, 0, 5}, eOk, KxGeVector3d::kZAxis},
        {{0, 0, -1}, eOk, {0, 0, -1}},
        {{0, 0, 1e-11}, eInvalidInput, {0, 0, -1}},
        {{0, 3, 4}, eOk, {0, 3, 4}},
    };
    for (const auto& [normal, status, stored] : normals) {
        EXPECT_EQ(buffer.setNormal(normal), status) << normal.z;
        KxGeVector3d read;
        buffer.getNormal(read);
        EXPECT_EQ(read, stored) << normal.z;
    }

    buffer.setElevation(2);
    // A thickness of 1e-11 counts as zero and sets no flag. Setting the elevation back to 0 below
    // clears its flag again.
    buffer.setThickness(1e-11);
    EXPECT_EQ(buffer.flags(), Buffer::kHasNormal | Buffer::kHasElevation);
    buffer.setThickness(-4);
    buffer.setElevation(0);
    double value = 0;
    buffer.getThickness(value);
    EXPECT_EQ(value, -4);
    EXPECT_EQ(buffer.flags(), Buffer::kHasNormal | Buffer::kHasThickness);

    buffer.makeDefaultProperties();
    EXPECT_EQ(buffer.flags(), 0u);
}

TEST(PolylineBuffer, SparseEntriesAreRenumberedWithTheirVertices) {
    Buffer buffer = withVertices(3, true);
    buffer.setBulgeAt(1, 0.5);
    buffer.setVariableWidth(2, 1, 1);

    // Sparse entries carry their vertex index, so inserting in front moves the bulge from 1 to 2
    // and the widths from 2 to 3. Removing vertex 1, which has no entry, moves them back.
    buffer.addVertexAt(0, {-1, 0}, 0);
    EXPECT_EQ(bulgeAt(buffer, 2), 0.5);
    EXPECT_EQ(widthsAt(buffer, 3), std::make_pair(1.0, 1.0));
    EXPECT_EQ(widthsAt(buffer, 0), std::make_pair(0.0, 0.0));

    buffer.removeVertexAt(1);
    EXPECT_EQ(bulgeAt(buffer, 1), 0.5);
    EXPECT_EQ(widthsAt(buffer, 2), std::make_pair(1.0, 1.0));

    // A zero value removes its entry, and the list stays sparse.
    buffer.setBulgeAt(1, 0);
    EXPECT_FALSE(buffer.hasBulges());
    EXPECT_NE(buffer.flags() & Buffer::kSparseBulges, 0u);
}

TEST(PolylineBuffer, SparseListsSearchLongListsAlike) {
    constexpr unsigned kCount = 300;
    Buffer buffer = withVertices(kCount, true);
    // Every even vertex i gets the bulge 1 + i, giving 150 entries. Removing vertex 0 drops its
    // entry and shifts the rest down, so odd indices now hold 2 + i: old vertex 2 with bulge 3
    // becomes index 1.
    for (unsigned i = 0; i < kCount; i += 2) buffer.setBulgeAt(i, 1 + i);
    buffer.removeVertexAt(0);
    for (unsigned i = 0; i + 1 < kCount; ++i) {
        EXPECT_EQ(bulgeAt(buffer, i), i % 2 == 1 ? 2.0 + i : 0) << i;
    }
}

TEST(PolylineBuffer, SparseAndDenseListsAnswerAlike) {
    constexpr int kSteps = 2000;
    constexpr double kBulges[] = {0, 5e-7, 0.5, -1};
    constexpr double kWidths[] = {0, 1, 2};
    Buffer dense(0, 0, 0, false, false);
    Buffer sparse(0, 1, 1, true, true);
    // A fixed seed repeats the same steps on every run with the same standard library, so the step
    // number printed on failure can be reproduced.
    std::mt19937 random(7);
    const auto pick = [&](unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    };

    for (int step = 0; step < kSteps; ++step) {
        const unsigned count = dense.numVerts();
        // The index may equal the count. That appends for the insertions and is refused by the
        // other operations, which must then leave both buffers unchanged.
        const unsigned index = pick(count + 1);
        const double bulge = kBulges[pick(std::size(kBulges))];
        const double start = kWidths[pick(std::size(kWidths))];
        const double end = kWidths[pick(std::size(kWidths))];
        // Below three vertices the step is an insertion. After that two of five operations insert
        // and one removes, so the buffers tend to grow.
        const unsigned operation = count < 3 ? 0 : pick(5);
        for (Buffer* buffer : {&dense, &sparse}) {
            switch (operation) {
                case 0:
                    buffer->addVertexAt(index, {double(step), 0}, bulge);
                    break;
                case 1:
                    buffer->addVertexWithVariableWidth(index, {double(step), 1}, bulge, start, end);
                    break;
                case 2:
                    buffer->removeVertexAt(index);
                    break;
                case 3:
                    buffer->setBulgeAt(index, bulge);
                    break;
                default:
                    buffer->setVariableWidth(index, start, end);
                    break;
            }
        }
        // Stops at the first difference, because later indices are drawn from the dense count and
        // would mean different things to the two buffers.
        ASSERT_EQ(dense.numVerts(), sparse.numVerts()) << step;
    }
    ASSERT_GT(dense.numVerts(), 10u);
    EXPECT_NE(sparse.flags() & Buffer::kSparseBulges, 0u);
    EXPECT_EQ(dense.hasBulges(), sparse.hasBulges());
    EXPECT_EQ(dense.hasWidth(), sparse.hasWidth());
    for (unsigned i = 0; i < dense.numVerts(); ++i) {
        // A dense list keeps a bulge of 5e-7 where a sparse one may hold no entry and answer 0, so
        // the values are compared within the tolerance for a zero bulge.
        EXPECT_NEAR(bulgeAt(dense, i), bulgeAt(sparse, i), Buffer::kZeroBulge) << i;
        EXPECT_EQ(widthsAt(dense, i), widthsAt(sparse, i)) << i;
        EXPECT_EQ(dense.points()[i], sparse.points()[i]) << i;
    }
}

TEST(PolylineBuffer, ResizingKeepsOwnerBitsOnlyWithTheProperties) {
    for (const bool keeps : {false, true}) {
        Buffer buffer = withVertices(3);
        buffer.setOwnerFlags(kClosed | kPlinegen);
        buffer.setElevation(5);
        buffer.setBulgeAt(0, 1);

        // Resizing drops the vertices in either case. The bulge list goes because its new length
        // is 0, and the dense width list is replaced by a sparse one.
        EXPECT_EQ(buffer.resizeArrays(keeps, 10, 0, 10, false, true), eOk);
        EXPECT_EQ(buffer.numVerts(), 0u);
        const uint32_t kept = keeps ? kClosed | kPlinegen | Buffer::kHasElevation : 0;
        EXPECT_EQ(buffer.flags(), kept | Buffer::kHasWidthList | Buffer::kSparseWidths);
        EXPECT_EQ(buffer.points().capacity(), 10u);
    }
}

TEST(PolylineBuffer, CopiesAreDeep) {
    Buffer source = withVertices(3);
    source.setBulgeAt(1, 0.25);
    source.setVariableWidth(2, 1, 2);
    source.setThickness(3);

    Buffer copy(source);
    Buffer assigned;
    assigned = source;
    const Buffer& same = assigned;
    // Self-assignment through a reference must leave the contents intact.
    assigned = same;
    // The dense lists of the source are overwritten in place, so a copy sharing storage with it
    // would read the new zeros.
    source.setBulgeAt(1, 0);
    source.setVariableWidth(2, 0, 0);
    source.setThickness(0);
    for (const Buffer* buffer : {&copy, &assigned}) {
        EXPECT_EQ(bulgeAt(*buffer, 1), 0.25);
        EXPECT_EQ(widthsAt(*buffer, 2), std::make_pair(1.0, 2.0));
        double thickness = 0;
        buffer->getThickness(thickness);
        EXPECT_EQ(thickness, 3);
    }
}

}  // namespace
