/*
 * Builds small DWF streams in memory with ZT_Writer, imports them through the Vecload calls and
 * compares a text description of the resulting database with expected lines. planStream is the
 * shared sample, and build runs one import and hands back its result, status and database; tests
 * that stop, go on or append drive a Reading themselves. The Vecload calls share one last status
 * that belongs to no handle, so it is read right after the call it concerns. Expected coordinates
 * follow from halfUnits, which halves a logical position and adds (100, 200).
 */
#include <gtest/gtest.h>

#include <memory>

#include "database/include/database.h"
#include "database/include/entity.h"
#include "database/include/opened.h"
#include "database/include/viewport_table.h"
#include "dwfimport/reader/actions.h"
#include "dwfimport/tests/dwf_fixture.h"

namespace test {
namespace {

/// Units, layers, a colour map, an RGB colour, a URL and a strip of five points.
ZT_Writer planStream() {
    ZT_Writer writer;
    // Gives the scale and offset the expected numbers rest on: logical (1000, 600) becomes 500 +
    // 100 and 300 + 200, so (600, 500). The stream has just one units object, because a second one
    // would send what follows into a block.
    writer.units(halfUnits());
    writer.view({{{0, 0}, {2000, 1000}}});
    writer.named_view({ZT_String(u"NORTH"), {{0, 500}, {1000, 1000}}});
    // Indexes count from 0, so index 1 is 0xFF0000, which comes out as drawing colour 1, and index
    // 2 is 0x00FF00, which comes out as colour 3.
    writer.color_map(ZT_Color_Map({0x0000FF, 0xFF0000, 0x00FF00}));
    writer.layer({1, true, ZT_String(u"WALLS"), true});
    writer.color_index(1);
    writer.line_weight(4);
    const ZT_Logical_Point wall[] = {{0, 0}, {1000, 0}, {1000, 600}};
    writer.polyline(ZT_Polyline(3, wall, true));
    // The last field switches the layer off. The text and the ellipse that follow are still
    // expected on it, so an off layer does not drop its objects.
    writer.layer({2, true, ZT_String(u"NOTES"), false});
    writer.color_rgb(0x00FFFF);
    writer.url("https://example.org/room");
    ZT_Font font;
    font.m_has_name = true;
    font.m_name = "Sans";
    font.m_height = 100;
    font.m_rotation = 32768;
    writer.font(font);
    writer.text({{200, 300}, ZT_String(u"ROOM\u4E2D")});
    writer.url("");
    writer.ellipse({{400, 400}, 100, 50, 0, 0, 65536});
    // Goes back to the first layer by number alone, without a name. The reader has to remember
    // that 1 stands for WALLS for the strip and the marker to land there.
    writer.layer({1, false, {}, true});
    writer.color_index(2);
    const ZT_Logical_Point strip[] = {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}};
    writer.polytriangle(ZT_Polytriangle(5, strip, true));
    writer.marker_symbol(1);
    const ZT_Logical_Point marker[] = {{0, 50}};
    writer.polymarker(ZT_Polymarker(1, marker, true));
    writer.end_of_dwf();
    return writer;
}

// Outcome of one import: the return value of VecloadMakeDatabase, the status read straight after
// it, and the database, which is owned here and can be present even when the import failed.
struct Built {
    int result = 0;
    int status = 0;
    std::unique_ptr<KxDbDatabase> database;
};

Built build(const std::vector<uint8_t>& bytes) {
    Reading reading(bytes);
    Built built;
    // Starts as null so that the owner below holds null, and not a stray pointer, should the call
    // leave it alone.
    KxDbDatabase* database = nullptr;
    built.result = VecloadMakeDatabase(reading.handle(), &database);
    // Taken before any other Vecload call can replace it, since the status is asked for without a
    // handle. The database is then kept beyond the reading, which ends with this function.
    built.status = VecloadGetLastStatus();
    built.database.reset(database);
    return built;
}

TEST(Import, TranslatesEveryKindOfObject) {
    const Built built = build(planStream().bytes());
    ASSERT_EQ(built.result, 1);
    EXPECT_EQ(built.status, eVecloadOk);
    const std::string text = describe(*built.database);
    // The weight of 4 logical units is 2 in the drawing's, and the red of the map is colour 1.
    EXPECT_NE(text.find("KxDb2dPolyline layer WALLS colour 1 (100.000 200.000) (600.000 200.000) "
                        "(600.000 500.000)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("layer NOTES off"), std::string::npos) << text;
    EXPECT_NE(text.find("view NORTH"), std::string::npos) << text;
    EXPECT_NE(text.find("style STYLE0"), std::string::npos) << text;
    // An RGB colour is the standard colour nearest to it; the URL goes with it.
    EXPECT_NE(text.find("KxDbText layer NOTES colour 4 \"ROOM\\U+4E2D\" at (200.000 350.000) "
                        "height 50.000"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("url https://example.org/room"), std::string::npos) << text;
    // The strip's outline is p1, p3, p4, p2, p0, filled solid in the layer that became current.
    EXPECT_NE(text.find("KxDbPolyline layer WALLS colour 3 (100.000 250.000) (150.000 250.000) "
                        "(200.000 200.000) (150.000 200.000) (100.000 200.000)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("KxDbHatch layer WALLS colour 3 pattern SOLID"), std::string::npos) << text;
    // After the strip nothing is filled: the marker's two strokes have no hatch.
    const std::size_t marker = text.find("(100.000 225.000) (100.500 225.000) to");
    // Has to hold before the next check: that one searches from this offset to the end for a
    // hatch, and with the marker missing it would start from npos and find nothing.
    EXPECT_NE(marker, std::string::npos) << text;
    EXPECT_EQ(text.find("KxDbHatch", marker), std::string::npos) << text;
}

TEST(Import, WidthAndEllipseAxesFollowTheUnits) {
    const Built built = build(planStream().bytes());
    const std::string text = describe(*built.database);
    // A full ellipse of radii 50 and 25 about (300, 400).
    EXPECT_NE(text.find("KxDbEllipse layer NOTES colour 4 (350.000 400.000)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("extents (250.000 375.000)(350.000 425.000)"), std::string::npos) << text;
}

/// Answers stop for every entity, and counts them.
int stopEach(KxDbEntity*, void* count) {
    ++*static_cast<int*>(count);
    return kVecloadStop;
}

TEST(Import, StoppingAtEveryEntityAndGoingOnGivesTheSameDrawing) {
    const std::vector<uint8_t> bytes = planStream().bytes();
    const std::string whole = describe(*build(bytes).database);

    // One reading serves the whole test, since the place where it stopped lives behind its handle.
    // A new reading would start again from the first object.
    Reading reading(bytes);
    int count = 0;
    VecloadSetEntityCallback(reading.handle(), stopEach, &count);
    KxDbDatabase* made = nullptr;
    EXPECT_EQ(VecloadMakeDatabase(reading.handle(), &made), 0);
    // Owns the database while the raw pointer goes on being passed to the append calls below.
    const std::unique_ptr<KxDbDatabase> database(made);
    EXPECT_EQ(VecloadGetLastStatus(), eVecloadStopped);
    EXPECT_EQ(count, 1);
    // Counts the calls that ended in a stop, beginning with the one above. The last append answers
    // 1 and is not counted.
    int rounds = 1;
    while (VecloadAppendToDatabase(reading.handle(), made) == 0) {
        ASSERT_EQ(VecloadGetLastStatus(), eVecloadStopped);
        // Ends the test if the import keeps stopping without getting further, which would
        // otherwise loop for good.
        ASSERT_LT(++rounds, 100);
    }
    EXPECT_EQ(describe(*database), whole);
    // The marker's two strokes come from one object, and stop once.
    EXPECT_EQ(rounds, count - 1);
}

TEST(Import, EveryCutGivesWhatWasReadAndAFailure) {
    const ZT_Writer writer = planStream();
    const std::vector<uint8_t>& bytes = writer.bytes();
    // Tries prefixes from the empty one up to the one that lacks two bytes. Adding 1 on the left
    // avoids subtracting from an unsigned size. Each cut must fail as a read error and still hand
    // over a database.
    for (std::size_t size = 0; size + 1 < bytes.size(); ++size) {
        const Built built =
            build({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)});
        EXPECT_EQ(built.result, 0) << size;
        EXPECT_EQ(built.status, eVecloadReadFailed) << size;
        EXPECT_NE(built.database, nullptr) << size;
    }
}

TEST(Import, ValidationKnowsADwfByItsStart) {
    const std::string text = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n";
    const std::vector<uint8_t> dwf = planStream().bytes();
    // The first nine bytes of a stream are enough to be recognised, while DXF-like text and empty
    // input are not. The answer 0 is no error: the status stays eVecloadOk in all four cases.
    const struct {
        std::vector<uint8_t> bytes;
        int valid;
    } cases[] = {
        {dwf, 1},
        {{dwf.begin(), dwf.begin() + 9}, 1},
        {{text.begin(), text.end()}, 0},
        {{}, 0},
    };
    for (const auto& [bytes, valid] : cases) {
        Reading reading(bytes);
        EXPECT_EQ(VecloadValidate(reading.handle()), valid) << bytes.size();
        EXPECT_EQ(VecloadGetLastStatus(), eVecloadOk);
        // Once seen, the header stays seen.
        EXPECT_EQ(VecloadValidate(reading.handle()), valid);
    }
}

TEST(Import, AReaderWithoutAFileIsRefused) {
    // Opening with no file still yields a handle; the refusal shows only when the handle is used.
    VecloadHandle reader = VecloadOpenUsing(nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(VecloadValidate(reader), 0);
    KxDbDatabase* made = nullptr;
    EXPECT_EQ(VecloadMakeDatabase(reader, &made), 0);
    // Ownership of whatever was made passes to the caller even after a failure, and deleting null
    // does nothing.
    delete made;
    EXPECT_EQ(VecloadGetLastStatus(), eVecloadReadFailed);
    // Closing sets the caller's handle to null, which is what lets the second close below pass
    // without touching a closed reader.
    VecloadClose(&reader);
    EXPECT_EQ(reader, nullptr);
    VecloadClose(&reader);
}

TEST(Import, ALayerNeverDefinedEndsTheReading) {
    ZT_Writer writer;
    writer.layer({7, false, {}, true});
    // The temporary vector lives until the end of the whole statement, so the pointer from data()
    // holds while the polyline is made and written.
    writer.polyline(ZT_Polyline(1, std::vector<ZT_Logical_Point>{{1, 1}}.data(), true));
    writer.end_of_dwf();
    const Built built = build(writer.bytes());
    EXPECT_EQ(built.result, 0);
    EXPECT_EQ(built.status, eVecloadReadFailed);
    EXPECT_EQ(describe(*built.database).find("KxDb2dPolyline"), std::string::npos);
}

TEST(Import, AReadingThatGoesOnAfterAFailedObjectKeepsItsLayerBlockAndColours) {
    ZT_Writer writer;
    writer.units(halfUnits());
    // The second units object opens the block VIEWPORT1, so that the test can see whether the
    // reading is still in it after the failure.
    writer.units(halfUnits());
    writer.color_map(ZT_Color_Map({0x0000FF, 0x00FF00}));
    writer.layer({1, true, ZT_String(u"WALLS"), true});
    writer.color_index(1);
    writer.fill({true});
    const ZT_Logical_Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    writer.polygon(ZT_Polygon(4, square, true));
    // Layer 7 was never given a name, so the first call fails here. The append that follows goes
    // on behind it with the same reading, and the second square keeps WALLS as its layer.
    writer.layer({7, false, {}, true});
    writer.polygon(ZT_Polygon(4, square, true));
    writer.end_of_dwf();

    Reading reading(writer.bytes());
    KxDbDatabase* made = nullptr;
    EXPECT_EQ(VecloadMakeDatabase(reading.handle(), &made), 0);
    const std::unique_ptr<KxDbDatabase> database(made);
    EXPECT_EQ(VecloadGetLastStatus(), eVecloadReadFailed);
    EXPECT_EQ(VecloadAppendToDatabase(reading.handle(), made), 1);
    const std::string text = describe(*database);
    // Both squares are green, on WALLS, filled, and in the block of the second units.
    const std::string outline = "KxDb2dPolyline layer WALLS colour 3";
    const std::string fill = "KxDbHatch layer WALLS colour 3";
    const std::size_t block = text.find("VIEWPORT1");
    ASSERT_NE(block, std::string::npos) << text;
    // The first outline after the block's heading must differ from the last one in the text, which
    // takes at least two of them. Were there none, both searches would give npos and the check
    // would fail.
    EXPECT_NE(text.find(outline, block), text.rfind(outline)) << text;
    EXPECT_NE(text.find(fill, block), text.rfind(fill)) << text;
}

TEST(Import, ASecondUnitsObjectPutsWhatFollowsInABlock) {
    ZT_Writer writer;
    writer.units(halfUnits());
    ZT_Units doubled;
    ZT_Matrix matrix;
    matrix(0, 0) = 2;
    matrix(1, 1) = 2;
    doubled.set_dwf_to_application_adjoint_transform(matrix);
    writer.units(doubled);
    const ZT_Logical_Point line[] = {{0, 0}, {10, 0}};
    writer.polyline(ZT_Polyline(2, line, true));
    writer.end_of_dwf();
    const Built built = build(writer.bytes());
    ASSERT_EQ(built.result, 1);
    const std::string text = describe(*built.database);
    // In the block the line is in the second units; the reference brings it to the first.
    EXPECT_NE(text.find("block VIEWPORT1\n  "), std::string::npos) << text;
    EXPECT_NE(text.find("(0.000 0.000) (20.000 0.000)"), std::string::npos) << text;
    // Ten logical units are 20 in the block and 5 in the first units, so the reference shrinks by
    // four: x runs from 100 to 105.
    EXPECT_NE(text.find("KxDbBlockReference layer 0 colour 256 extents (100.000 200.000)(105.000 "
                        "200.000)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("extents (100.000 200.000)(105.000 200.000)\n"), std::string::npos) << text;
}

TEST(Import, EllipsesAreMadeWithTheLongerAxisAsMajor) {
    ZT_Writer writer;
    // The second radius, 40, is the longer one, so the major axis must become the vertical one.
    // The end angle 16384 is a quarter of the 65536 that make a full turn.
    writer.ellipse({{100, 100}, 10, 40, 0, 0, 16384});
    // A radius of 0 yields no entity, yet the import still succeeds; the last check finds no
    // second ellipse.
    writer.ellipse({{100, 100}, 0, 40, 0, 0, 65536});
    writer.end_of_dwf();
    const Built built = build(writer.bytes());
    ASSERT_EQ(built.result, 1);
    const std::string text = describe(*built.database);
    // A quarter from the old major axis: from (110, 100) to (100, 140).
    EXPECT_NE(text.find("KxDbEllipse layer 0 colour 7 (110.000 100.000)"), std::string::npos)
        << text;
    EXPECT_NE(text.find("to (100.000 140.000) extents (100.000 100.000)(110.000 140.000)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("KxDbEllipse", text.find("KxDbEllipse") + 1), std::string::npos) << text;
}

TEST(Import, MarkersStayInTheLogicalSpace) {
    ZT_Writer writer;
    writer.marker_symbol(1);
    // The largest 32-bit signed value for y, where one more would overflow. The stroke expected
    // for symbol 4 therefore runs from 2147483646 up to the corner and not past it.
    const ZT_Logical_Point corner[] = {{0, 2147483647}};
    writer.polymarker(ZT_Polymarker(1, corner, true));
    writer.marker_symbol(4);
    writer.polymarker(ZT_Polymarker(1, corner, true));
    writer.end_of_dwf();
    const Built built = build(writer.bytes());
    ASSERT_EQ(built.result, 1);
    const std::string text = describe(*built.database);
    EXPECT_NE(text.find("(0.000 2147483647.000) (1.000 2147483647.000) to"), std::string::npos)
        << text;
    EXPECT_NE(text.find("(0.000 2147483646.000) (0.000 2147483647.000) to"), std::string::npos)
        << text;
}

TEST(Import, BuildingIntoADrawingReusesItsRecords) {
    const std::vector<uint8_t> bytes = planStream().bytes();
    KxDbDatabase target;
    for (int round = 0; round < 2; ++round) {
        // A fresh reading each round starts the same bytes from the beginning, while the target
        // keeps the records of the round before.
        Reading reading(bytes);
        EXPECT_EQ(VecloadAppendToDatabase(reading.handle(), &target), 1);
    }
    const std::string text = describe(target);
    // Entities name their layer too, as in "layer WALLS colour 1", so the search from the end
    // includes the line break to match the record alone. Equal positions mean that the first
    // mention is also the last record.
    EXPECT_EQ(text.find("layer WALLS"), text.rfind("layer WALLS\n"));
    EXPECT_EQ(text.find("view NORTH"), text.rfind("view NORTH"));
}

TEST(Import, EachViewReplacesTheActiveViewport) {
    ZT_Writer writer;
    writer.units(halfUnits());
    // This box would give a viewport 200 wide and 100 high, so the sizes checked below can come
    // only from the second view.
    writer.view({{{0, 0}, {400, 200}}});
    writer.view({{{0, 0}, {2000, 1000}}});
    writer.end_of_dwf();
    const Built built = build(writer.bytes());
    ASSERT_EQ(built.result, 1);
    const KxDbOpened<KxDbViewportTable> table(built.database->viewportTableId(), KxDb::kForRead);
    KxDbObjectId id;
    // Asserted and not just expected, because the id is used to open the record right after.
    ASSERT_EQ(table->getAt("*ACTIVE", id), Ozra::eOk);
    const KxDbOpened<KxDbViewportTableRecord> active(id, KxDb::kForRead);
    ASSERT_TRUE(active);
    // The box of the last view, in the drawing's units: 100..1100 by 200..700.
    EXPECT_EQ(active->centerPoint(), KxGePoint2d(600, 450));
    EXPECT_DOUBLE_EQ(active->width(), 1000);
    EXPECT_DOUBLE_EQ(active->height(), 500);
}

TEST(Text, WideCharactersAreEscaped) {
    const std::u16string text = u"A\u00E9\u4E2DZ";
    // A character that fits in one byte is kept as that byte; a wider one becomes a
    // seven-character escape, so the whole text takes 10 characters.
    EXPECT_EQ(toEscapedText(text.data(), text.size(), SIZE_MAX), "A\xE9\\U+4E2DZ");
    // With a limit of 9 the full 10 characters do not fit. The wide character shrinks to a
    // question mark and the Z after it is kept.
    EXPECT_EQ(toEscapedText(text.data(), text.size(), 9), "A\xE9?Z");
    EXPECT_EQ(toEscapedText(text.data(), 2, SIZE_MAX), "A\xE9");
    // Joined from pieces because a string made from a plain literal would end at the zero. The
    // size passed is 4, yet the conversion stops at the zero.
    const std::u16string stopped = std::u16string(u"AB") + char16_t{0} + u"C";
    EXPECT_EQ(toEscapedText(stopped.data(), stopped.size(), SIZE_MAX), "AB");
}

}  // namespace
}  // namespace test
