/*
 * Runs the drawing comparison on small drawings and checks its status, its counts and the entities
 * of the result drawing. A test fills a and b, calls prepare for a job, adjusts the job where
 * needed and then calls run. Entities are paired by handle, so two drawings that use the same
 * handle give one pair. A changed pair counts as one difference but leaves two entities in the
 * result, one from each drawing. Several later tests work on the handle index itself: its filters,
 * its file and its path.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

#include "platform/desktop/pending_input.h"
#include "platform/system/bytes.h"
#include "viewer/markup/tests/compare_fixture.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Line 1 stays, line 2 moves, line 3 is only in A and line 4 only in B. The two drawings list
/// their linetypes in different orders.
class FourLines : public CompareTest {
protected:
    // DASHED is added first in a but second in b, so its index differs between them. An index
    // carried over unchanged could name the wrong linetype in the result.
    void SetUp() override {
        a = handledDrawing();
        b = handledDrawing();
        const int dashedA = addLinetype(a, "DASHED");
        addLinetype(a, "CENTER");
        addLinetype(b, "CENTER");
        const int dashedB = addLinetype(b, "DASHED");
        const int wallA = addLayer(a, "WALL", dashedA);
        const int wallB = addLayer(b, "WALL", dashedB);
        add(a, handled(line({0, 0, 0}, {10, 0, 0}), 0x21, wallA));
        add(b, handled(line({0, 0, 0}, {10, 0, 0}), 0x21, wallB));
        add(a, handled(line({0, 5, 0}, {10, 5, 0}), 0x22, wallA));
        add(b, handled(line({0, 6, 0}, {10, 6, 0}), 0x22, wallB));
        add(a, handled(line({0, 9, 0}, {10, 9, 0}), 0x23));
        add(b, handled(line({0, 12, 0}, {10, 12, 0}), 0x24));
    }
};

TEST_F(FourLines, EachEntityGoesToTheLayerOfItsCategory) {
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.totalCount, 4u);
    EXPECT_EQ(job.differenceCount, 3u);
    EXPECT_EQ(job.unchangedCount, 1u);
    EXPECT_EQ(job.unreadableCount, 0u);
    EXPECT_EQ(job.cancelled, 0);
    EXPECT_THAT(resultEntities(),
                UnorderedElementsAre("LINE on UNCHANGED DASHED", "LINE on CHANGED_A DASHED",
                                     "LINE on CHANGED_B DASHED", "LINE on ONLY_IN_A CONTINUOUS",
                                     "LINE on ONLY_IN_B CONTINUOUS"));
}

TEST_F(FourLines, TheLimitStopsTheRunAtTheFirstDifference) {
    QvCompareJob job = prepare();
    job.differenceLimit = 1;
    // A full run would find three differences, so a count of 1 shows that it ended early. Reaching
    // the limit has its own status and doesn't set cancelled.
    EXPECT_EQ(run(job), kCompareLimitReached);
    EXPECT_EQ(job.differenceCount, 1u);
    EXPECT_EQ(job.cancelled, 0);
}

TEST_F(FourLines, ACategorySwitchedOffIsNeitherCopiedNorCounted) {
    QvCompareJob job = prepare();
    job.categories[kCategoryOnlyInB].layer = -1;
    job.categories[kCategoryUnchanged].layer = -1;
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.differenceCount, 2u);
    EXPECT_EQ(job.unchangedCount, 0u);
    // The line only in B drops out of the total, but the unchanged line still counts here although
    // unchangedCount stays 0: 0x21, 0x22 and 0x23 make 3.
    EXPECT_EQ(job.totalCount, 3u);
    EXPECT_THAT(resultEntities(),
                UnorderedElementsAre("LINE on CHANGED_A DASHED", "LINE on CHANGED_B DASHED",
                                     "LINE on ONLY_IN_A CONTINUOUS"));
}

TEST_F(FourLines, EscapeCancelsALongRun) {
    // These 64 lines exist only in a. Fewer than 64 differences at the end therefore prove that
    // the run stopped partway.
    for (int handle = 0x100; handle < 0x140; ++handle) {
        add(a, handled(line({0, 0, 0}, {1, double(handle), 0}), handle));
    }
    // Only the merge over both indexes looks for a cancel.
    add(b, handled(line({0, 0, 0}, {2, 2, 0}), 0x200));
    QvCompareJob job = prepare();
    // Otherwise the difference limit could end the run before Escape does.
    job.limitEnabled = 0;
    const auto previous =
        desktop::setInputProbe([] { return desktop::PendingInput{.escape = true}; });
    const int status = run(job);
    // Restored before the checks, since a probe left in place would go on reporting Escape to
    // later runs.
    desktop::setInputProbe(previous);
    EXPECT_EQ(status, kCompareCancelled);
    EXPECT_EQ(job.cancelled, 1);
    EXPECT_LT(job.differenceCount, 64u);
}

class Pairs : public CompareTest {
protected:
    void SetUp() override {
        a = handledDrawing();
        b = handledDrawing();
    }

    /// The judgement of one pair of entities with the same handle.
    bool same(DwgEntRecord recordA, DwgEntRecord recordB, bool geometryOnly = false) {
        // The pair stays in a and b, so call this once per test; a second call would add another
        // pair with the same handle.
        add(a, handled(recordA, 0x30));
        add(b, handled(recordB, 0x30));
        QvCompareJob job = prepare(geometryOnly);
        EXPECT_EQ(run(job), kCompareCompleted);
        // A pair that was skipped would show no difference either, so one unchanged entity must be
        // counted as well.
        return job.differenceCount == 0 && job.unchangedCount == 1;
    }
};

TEST_F(Pairs, TheCommonHeaderCountsUnlessGeometryOnly) {
    DwgEntRecord other = line({0, 0, 0}, {1, 1, 0});
    other.header.colour = 3;
    EXPECT_FALSE(same(line({0, 0, 0}, {1, 1, 0}), other));
}

TEST_F(Pairs, GeometryOnlyLeavesTheHeaderOut) {
    DwgEntRecord other = line({0, 0, 0}, {1, 1, 0});
    other.header.colour = 3;
    EXPECT_TRUE(same(line({0, 0, 0}, {1, 1, 0}), other, true));
}

TEST_F(Pairs, DoublesCompareBitForBit) {
    // 0.0 == -0.0 holds in C++, but the sign bits differ, and that is enough for a difference.
    EXPECT_FALSE(same(line({0, 0, 0}, {1, 1, 0}), line({0, 0, 0}, {1, 1, -0.0})));
}

TEST_F(Pairs, TextsCompareUpToTheirTerminators) {
    auto text = [](const char* characters, char trailing) {
        return entity(DWG_ENT_TEXT, [&](DwgEntRecord& e) {
            std::strcpy(e.text.text, characters);
            // The terminator of "ROOM" is at index 4, so the records differ only in a byte that is
            // not part of the text.
            e.text.text[100] = trailing;
            e.text.height = 1;
        });
    };
    EXPECT_TRUE(same(text("ROOM", 'x'), text("ROOM", 'y')));
}

class Complex : public Pairs {};

TEST_F(Complex, VerticesWithoutWidthsTakeThePolylines) {
    DwgPolyline polyline{};
    polyline.startWidth = 2;
    polyline.endWidth = 3;
    auto widened = [](DwgEntRecord vertex, double start, double end) {
        vertex.vertex.startWidth = start;
        vertex.vertex.endWidth = end;
        return vertex;
    };
    const auto addTo = [&](const Drawing& dwg, double start, double end) {
        DwgEntRecord head =
            entity(DWG_ENT_POLYLINE, [&](DwgEntRecord& e) { e.polyline = polyline; });
        add(dwg, handled(head, 0x40));
        add(dwg, handled(widened(vertex(0, 0), start, end), 0x41));
        add(dwg, handled(widened(vertex(5, 0), start, end), 0x42));
        add(dwg, handled(entity(DWG_ENT_SEQEND), 0x43));
    };
    // The vertices of a spell out the widths 2 and 3; those of b store -1 and so take the same 2
    // and 3 from the polyline.
    addTo(a, 2, 3);
    addTo(b, -1, -1);
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.differenceCount, 0u);
    // Head, vertices and SEQEND are four records but count as one entity.
    EXPECT_EQ(job.unchangedCount, 1u);
    EXPECT_THAT(resultEntities(), ElementsAre("POLYLINE on UNCHANGED CONTINUOUS"));
}

TEST_F(Complex, AChangedAttributeTagIsADifference) {
    const auto addTo = [&](const Drawing& dwg, const char* tag) {
        const int block = addBlock(dwg, "TAG", {line({0, 0, 0}, {1, 0, 0})});
        DwgEntRecord insert = insertOf(block);
        // Marks the ATTRIB and SEQEND added next as part of this insert.
        insert.insert.attributesFollow = 1;
        add(dwg, handled(insert, 0x50));
        DwgEntRecord attribute = entity(DWG_ENT_ATTRIB, [&](DwgEntRecord& e) {
            std::strcpy(e.attribute.tag, tag);
            std::strcpy(e.attribute.value.text, "7");
        });
        add(dwg, handled(attribute, 0x51));
        add(dwg, handled(entity(DWG_ENT_SEQEND), 0x52));
    };
    addTo(a, "ROOM");
    addTo(b, "DOOR");
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    // The changed tag is charged to the insert, which is copied from both drawings; the attribute
    // is not counted by itself.
    EXPECT_EQ(job.differenceCount, 1u);
    EXPECT_THAT(resultEntities(), UnorderedElementsAre("INSERT on CHANGED_A CONTINUOUS",
                                                       "INSERT on CHANGED_B CONTINUOUS"));
}

TEST_F(Complex, NamedBlocksCompareByNameAndAnonymousOnesByContents) {
    // Both pairs have equal names and different contents. DOOR is judged by its name and passes as
    // unchanged, while *U1 is judged by its contents and differs. The result then holds one DOOR
    // and two anonymous blocks, one from each drawing.
    const int namedA = addBlock(a, "DOOR", {line({0, 0, 0}, {1, 0, 0})});
    const int namedB = addBlock(b, "DOOR", {line({0, 0, 0}, {2, 0, 0})});
    const int anonymousA = addBlock(a, "*U1", {line({0, 0, 0}, {1, 0, 0})}, DWG_BLOCK_ANONYMOUS);
    const int anonymousB = addBlock(b, "*U1", {line({0, 0, 0}, {2, 0, 0})}, DWG_BLOCK_ANONYMOUS);
    add(a, handled(insertOf(namedA), 0x60));
    add(b, handled(insertOf(namedB), 0x60));
    add(a, handled(insertOf(anonymousA), 0x61));
    add(b, handled(insertOf(anonymousB), 0x61));
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.unchangedCount, 1u);
    EXPECT_EQ(job.differenceCount, 1u);
    // Each anonymous copy has a block of its own.
    EXPECT_EQ(dwgBlockCount(result.get()), 3);
}

TEST_F(Complex, ABlockThatHoldsItselfIsWalkedOnce) {
    for (const Drawing* dwg : {&a, &b}) {
        DwgEntRecord begin = entity(DWG_ENT_BLOCK);
        std::strcpy(begin.block.name, "*U7");
        begin.block.flags = DWG_BLOCK_ANONYMOUS;
        const int block = dwgBlockCreate(dwg->get(), &begin);
        add(*dwg, line({0, 0, 0}, {1, 0, 0}), block);
        // Being anonymous, the block is compared by its contents, and there the walk meets an
        // insert of the same block. Following it again each time would never end.
        add(*dwg, insertOf(block), block);
        add(*dwg, entity(DWG_ENT_ENDBLK), block);
        add(*dwg, handled(insertOf(block), 0x70));
    }
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.unchangedCount, 1u);
    EXPECT_THAT(resultEntities(), ElementsAre("INSERT on UNCHANGED CONTINUOUS"));
}

TEST_F(Complex, TwoIdenticalDrawingsAreUnchangedThroughout) {
    for (const Drawing* dwg : {&a, &b}) {
        add(*dwg, handled(line({0, 0, 0}, {1, 0, 0}), 0x80));
        add(*dwg,
            handled(entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle.radius = 2; }), 0x81));
    }
    QvCompareJob job = prepare();
    job.categories[kCategoryUnchanged].layer = -1;
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.differenceCount, 0u);
    // With the category off this count stays 0 even for matching entities, so totalCount has to
    // show that both were visited.
    EXPECT_EQ(job.unchangedCount, 0u);
    EXPECT_EQ(job.totalCount, 2u);
    EXPECT_THAT(resultEntities(), IsEmpty());
}

TEST_F(Complex, AnEmptyDrawingMakesEveryEntityOfTheOtherADifference) {
    // Handles 0x90 to 0x94 exist only in b, so the merge begins with the index of a already at its
    // end.
    for (int handle = 0x90; handle < 0x95; ++handle)
        add(b, handled(line({0, 0, 0}, {1, 2, 3}), handle));
    QvCompareJob job = prepare();
    EXPECT_EQ(run(job), kCompareCompleted);
    EXPECT_EQ(job.differenceCount, 5u);
    EXPECT_EQ(resultEntities().size(), 5u);
}

TEST_F(Complex, ADrawingWithoutHandlesIsRefused) {
    const std::int16_t off = 0;
    // One drawing without handles is enough for the refusal, which comes while the indexes load
    // and before any run.
    dwgSetHeaderVar(b.get(), "HANDLING", &off);
    QvCompareJob job = prepare();
    EXPECT_EQ(QvCompareLoadIndexes(job), kCompareNoHandles);
}

TEST_F(Complex, ComputingAnIndexLeavesTheFiltersAsTheyWere) {
    dwgSetLayerFilter(a.get(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    // The index is computed on the caller's own drawing, so a filter left changed would affect
    // whatever reads that drawing next.
    const DwgFilters before = dwgSetFilters(a.get(), nullptr);
    EXPECT_EQ(QvPrepareDrawingIndex(a.get(), folder.file("a.dwg"), false, false, nullptr), 0);
    const DwgFilters after = dwgSetFilters(a.get(), nullptr);
    EXPECT_EQ(after.layerFilter, before.layerFilter);
    EXPECT_EQ(after.filtersOn, before.filtersOn);
    EXPECT_EQ(after.sequenceFilter, before.sequenceFilter);
}

// noteIndexMessage is a plain function that receives just the text, so it needs a global to store
// it in. The list outlives a test and must be cleared before use.
std::vector<std::string> g_indexMessages;

void noteIndexMessage(const char* text) {
    if (text) g_indexMessages.emplace_back(text);
}

/// A drawing whose entities stay on file keeps its index beside it, and finds it there next time.
TEST_F(Complex, ASavedIndexIsLoadedNextTime) {
    // Added in descending order, 0x30 down to 0x2D, so that an index left in the order of adding
    // would fail the sorting check.
    for (int handle = 0x30; handle > 0x2C; --handle)
        add(a, handled(line({0, 0, 0}, {1, 1, 0}), handle));
    const std::string path = folder.file("indexed.dwg");
    ASSERT_EQ(dwgSave(a.get(), path.c_str()), DWG_OK);
    const Drawing onFile = loadDrawing(path, 0);
    ASSERT_TRUE(onFile);
    const std::string indexPath = QvDrawingIndexPath(path);
    g_indexMessages.clear();

    ASSERT_EQ(QvPrepareDrawingIndex(onFile.get(), path, true, true, noteIndexMessage), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(indexPath));
    const auto entries = [&] {
        std::vector<std::pair<DwgEntId, int>> list;
        for (int i = 0; i < dwgHIXCount(onFile.get()); ++i) {
            DwgEntId id = 0;
            std::uint8_t handle[DWG_HANDLE_SIZE] = {};
            dwgHIXGet(onFile.get(), i, &id, handle);
            // The last byte is enough to tell the entries apart, as these handles all fit in one
            // byte.
            list.emplace_back(id, handle[DWG_HANDLE_SIZE - 1]);
        }
        return list;
    };
    const auto computed = entries();
    ASSERT_EQ(computed.size(), 4u);
    EXPECT_EQ(computed.front().second, 0x2D) << "sorted by handle";
    // Dropping the index in memory makes the next call fetch it again; the recorded messages then
    // show that it was loaded, not calculated.
    dwgHIXFree(onFile.get());

    ASSERT_EQ(QvPrepareDrawingIndex(onFile.get(), path, true, false, noteIndexMessage), 0);
    EXPECT_EQ(entries(), computed);
    EXPECT_THAT(g_indexMessages, ElementsAre("Calculating indices for drawing " + indexPath,
                                             "Loading drawing index file " + indexPath));
}

TEST_F(Complex, TheIndexFollowsTheDrawingsLayerFilter) {
    const int frozen = addLayer(a, "FROZEN", 0, DWG_LAYER_FROZEN);
    add(a, handled(line({0, 0, 0}, {1, 0, 0}), 0x40));
    add(a, handled(line({0, 1, 0}, {1, 1, 0}), 0x41, frozen));
    const struct {
        int layerFilter;
        int indexed;
    } cases[] = {{DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS, 1}, {0, 2}};
    // With both filters on, the line on the frozen layer is left out; with none, both lines are
    // indexed. The passes share one drawing, so an index kept from the first would fail the
    // second.
    for (const auto& [layerFilter, indexed] : cases) {
        dwgSetLayerFilter(a.get(), layerFilter);
        ASSERT_EQ(QvPrepareDrawingIndex(a.get(), folder.file("a.dwg"), false, false, nullptr), 0);
        EXPECT_EQ(dwgHIXCount(a.get()), indexed) << layerFilter;
    }
}

TEST_F(Complex, WhereBothDefineAStyleTheFirstDrawingsDefinitionStays) {
    const auto addStyle = [](const Drawing& dwg, double height) {
        DwgTstyle style{};
        dwgTstyleReset(&style);
        dwgTstyleSetup(&style, "ROOMS", "txt", "", 0, 0, height, 1, 0);
        dwgTstyleAdd(dwg.get(), &style, nullptr);
    };
    addStyle(a, 2);
    addStyle(b, 5);
    // Preparing the job already merges the text styles into the result, so no run is needed.
    prepare();
    int index = -1;
    ASSERT_EQ(dwgTstyleFind(result.get(), "ROOMS", &index), 1);
    DwgTstyle kept{};
    dwgTstyleGet(result.get(), index, &kept);
    EXPECT_EQ(kept.height, 2);
}

/// Dimension overrides are pairs of a variable's number and its value. The colours of the
/// dimension line (176), the extension lines (177) and the text (178) become by-layer; a value
/// that happens to equal a colour's number is a value all the same.
TEST_F(Complex, DimensionColourOverridesBecomeByLayer) {
    DwgAppid application{};
    std::strcpy(application.name, "OZRA");
    int applicationIndex = -1;
    // The engine's own drawings have the application already.
    dwgAppidAdd(a.get(), &application, &applicationIndex);
    ASSERT_GE(applicationIndex, 0);
    // Read in twos: 176 is 5, 75 is 177, 3 is 3 and 178 is 2. Code that looked at each number
    // alone would mistake the value 177 for a variable and overwrite the 3 behind it.
    const std::int16_t pairs[] = {176, 5, 75, 177, 3, 3, 178, 2};
    // The application tag and its 16-bit index fill 3 bytes, and each number adds a type byte and
    // a 16-bit value. Eight numbers make 27 bytes in all.
    std::vector<std::uint8_t> data{DWG_EED_APPLICATION};
    data.resize(data.size() + sizeof(std::int16_t));
    platform::storeLittle<std::int16_t>(data.data() + 1,
                                        static_cast<std::int16_t>(applicationIndex));
    for (const std::int16_t number : pairs) {
        data.push_back(DWG_EED_INT16);
        data.resize(data.size() + sizeof number);
        platform::storeLittle(data.data() + data.size() - sizeof number, number);
    }
    DwgEntRecord dimension{};
    dimension.header.type = DWG_ENT_DIMENSION;
    // The record only points into the buffer, so data must not grow from here on, as a
    // reallocation would leave the pointer dangling. The reset changes the bytes in place, which
    // is why the check reads data again.
    dimension.header.eed = data.data();
    dimension.header.eedSize = static_cast<std::uint16_t>(data.size());

    QvCompareResetDimColors(a.get(), dimension);

    std::vector<std::int16_t> values;
    for (std::size_t offset = 3; offset < data.size(); offset += 3) {
        values.push_back(platform::loadLittle<std::int16_t>(data.data() + offset + 1));
    }
    EXPECT_THAT(values, ElementsAre(176, 256, 75, 177, 3, 3, 178, 256));
}

// Only the part after the last dot is replaced, so "house.v2.dwg" keeps its ".v2"; a path without
// an extension gets one appended.
TEST(DrawingIndexPath, ReplacesTheExtension) {
    EXPECT_EQ(QvDrawingIndexPath("/plans/house.v2.dwg"), "/plans/house.v2.hix");
    EXPECT_EQ(QvDrawingIndexPath("/plans/house"), "/plans/house.hix");
}

}  // namespace
}  // namespace test
