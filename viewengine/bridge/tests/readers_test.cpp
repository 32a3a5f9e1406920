/*
 * Loads small drawings from DXF group text, or appends entities through the database classes, and
 * checks the engine records that ScopedEntity opens by id. The ids come from a walk with
 * dwgEntFirst and dwgEntNext. The caller holds no position of its own in that walk, since
 * dwgEntNext takes nothing but the drawing, so one walk has to end before another begins. The last
 * two tests use no drawing: they check the meeting of plane lines and a list of names.
 */
#include "database/include/dimension_kinds.h"
#include "viewengine/bridge/converters/line_2d.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/loading/xref_name_list.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/include/extended_data.h"

using namespace test;
using tarvos::ScopedEntity;

namespace {

using Readers = BridgeTest;

/// The ids of the entities of model space, in the order of the walk.
std::vector<DwgEntId> idsIn(const Drawing& dwg) {
    std::vector<DwgEntId> ids;
    // An id of 0 ends the walk, so a drawing without entities gives an empty list. Collecting the
    // ids first lets a test open entities by position after the walk is over.
    for (DwgEntId id = dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg.get()))
        ids.push_back(id);
    return ids;
}

TEST_F(Readers, EachClassFillsTheRecordOfItsKind) {
    const std::string longText(300, 'x');
    const Drawing dwg = loadDxf(
        "0=SOLID 8=0 10=0 20=0 11=4 21=0 12=0 22=3 13=4 23=3 210=0 220=0 230=-1 "
        "0=TRACE 8=0 10=0 20=0 11=4 21=0 12=0 22=3 13=4 23=3 210=0 220=0 230=-1 "
        "0=3DFACE 8=0 10=0 20=0 11=1 21=0 12=1 22=1 13=0 23=1 70=2 "
        "0=TEXT 8=0 10=1 20=2 40=1 1=" +
        longText +
        " 0=POLYLINE 8=0 66=1 70=64 71=3 72=1 10=0 20=0 "
        "0=VERTEX 8=0 10=0 20=0 70=192 0=VERTEX 8=0 10=1 20=0 70=192 "
        "0=VERTEX 8=0 10=0 20=1 70=192 0=VERTEX 8=0 10=0 20=0 70=128 71=1 72=-2 73=3 0=SEQEND "
        "0=POLYLINE 8=0 66=1 70=13 75=6 10=0 20=0 0=VERTEX 8=0 10=0 20=0 70=32 0=SEQEND");
    ASSERT_TRUE(dwg);
    const std::vector<DwgEntId> ids = idsIn(dwg);
    ASSERT_EQ(ids.size(), 14u);

    const ScopedEntity solid(dwg.get(), ids[0]);
    const ScopedEntity trace(dwg.get(), ids[1]);
    // A SOLID is given the type of a TRACE, so code that switches on the type needs one case for
    // both.
    EXPECT_EQ(solid.header.type, DWG_ENT_TRACE);
    for (int i = 0; i < 4; ++i) {
        EXPECT_THAT(solid.trace.corners[i], isAt(trace.trace.corners[i])) << i;
    }
    // The normal is (0, 0, -1), whose plane has its x axis along world -x. The corner stays at x =
    // 4 as in the file; in world coordinates it would be -4.
    EXPECT_THAT(solid.trace.corners[1], isAt({4, 0, 0}));

    EXPECT_EQ(ScopedEntity(dwg.get(), ids[2]).face.invisibleEdges, 2);
    // Of the 300 characters the record keeps the first 255.
    EXPECT_EQ(std::string(ScopedEntity(dwg.get(), ids[3]).text.text), longText.substr(0, 255));

    // The mesh header is at 4, after the four single entities, and its three position vertices are
    // at 5 to 7, so the face record is at 8. The file gives it three corners: the fourth index
    // repeats the third, and the minus sign of an invisible edge is kept.
    const ScopedEntity face(dwg.get(), ids[8]);
    EXPECT_EQ(face.header.type, DWG_ENT_FACE_RECORD);
    EXPECT_THAT(face.vertex.indices, testing::ElementsAre(1, -2, 3, 3));

    // The SEQEND of the mesh is at 9, so the second polyline is at 10. Its flags in the file are
    // 13 = 8 + 4 + 1: 3D, spline fit and closed.
    const ScopedEntity spatial(dwg.get(), ids[10]);
    EXPECT_EQ(spatial.polyline.flags, DWG_PLINE_3D | DWG_PLINE_SPLINE_FIT | DWG_PLINE_CLOSED);
}

TEST_F(Readers, AnOrdinateDimensionTellsItsAxisAndAMovedText) {
    const Drawing dwg = loadDxf("");
    ASSERT_TRUE(dwg);
    {
        // The braces end the current database setting and the block opened for write before the
        // walk below reads the same drawing.
        const tarvos::CurrentDatabase current(dwg->database);
        const auto space = tarvos::openBlock(*dwg, tarvos::kModelSpaceName, KxDb::kForWrite);
        for (const bool isMoved : {false, true}) {
            const KxDbOpened<KxDbOrdinateDimension> dimension(new KxDbOrdinateDimension);
            dimension->setDatabaseDefaults(dwg->database);
            dimension->useXAxis();
            dimension->setOrigin({0, 0, 0});
            dimension->setDefiningPoint({5, 2, 0});
            dimension->setLeaderEndPoint({5, 8, 0});
            if (isMoved) {
                dimension->setTextPosition({6, 9, 0});
                dimension->useSetTextPosition();
            }
            EXPECT_EQ(space->appendKxDbEntity(dimension.get()), Ozra::eOk);
        }
    }
    const std::vector<DwgEntId> ids = idsIn(dwg);
    ASSERT_EQ(ids.size(), 2u);
    const ScopedEntity atItsPlace(dwg.get(), ids[0]);
    const ScopedEntity moved(dwg.get(), ids[1]);
    // Kind 6 is an ordinate dimension and 64 marks the x axis, which gives 70. A text moved by the
    // user adds 128, which gives 198.
    EXPECT_EQ(atItsPlace.dimension.kind, 70);
    EXPECT_EQ(moved.dimension.kind, 198);
    // The defining point arrives as point2 and the end of the leader as point3.
    EXPECT_THAT(moved.dimension.point2, isAt({5, 2, 0}));
    EXPECT_THAT(moved.dimension.point3, isAt({5, 8, 0}));
}

// For the normal (1, 0, 0) the x axis of the plane is world y and its y axis is world z. The point
// (0, 5, 6) thus lies 5 along z and 6 along x, at (6, 0, 5) in the world. Code that handles both
// kinds must not treat their insertion points alike.
TEST_F(Readers, AnAttributeIsReadInItsPlaneAndItsDefinitionInTheWorld) {
    const std::string block =
        "0=BLOCK 2=TAGGED 70=2 10=0 20=0 0=ATTDEF 8=0 10=0 20=5 30=6 40=1 1=d 2=T 3=p 70=0 "
        "210=1 220=0 230=0 0=ENDBLK ";
    std::string groups = release12Groups(
        "0=INSERT 8=0 66=1 2=TAGGED 10=0 20=0 0=ATTRIB 8=0 10=0 20=5 30=6 40=1 1=v 2=T 70=0 "
        "210=1 220=0 230=0 0=SEQEND");
    // The block goes in just before the end of the section that precedes ENTITIES. The marker must
    // occur in the text, because insert throws when find returns npos.
    groups.insert(groups.find("0=ENDSEC 0=SECTION 2=ENTITIES"), block);
    const Drawing dwg(dxfLoad(folder.write("tagged.dxf", dxfText(groups)).c_str(), nullptr, 0));
    ASSERT_TRUE(dwg);

    const std::vector<DwgEntId> ids = idsIn(dwg);
    ASSERT_GE(ids.size(), 2u);
    const ScopedEntity attribute(dwg.get(), ids[1]);
    ASSERT_EQ(attribute.header.type, DWG_ENT_ATTRIB);
    EXPECT_THAT(attribute.attribute.value.insertion, isAt({0, 5, 6}));

    int blockIndex = -1;
    ASSERT_EQ(dwgBlockFind(dwg.get(), "TAGGED", &blockIndex), DWG_OK);
    // This call only places the walk on the BLOCK record that opens the block; the next step gives
    // the definition.
    dwgEntFirst(dwg.get(), blockIndex);
    const ScopedEntity definition(dwg.get(), dwgEntNext(dwg.get()));
    ASSERT_EQ(definition.header.type, DWG_ENT_ATTDEF);
    // The point in the world whose coordinates in the plane of the normal (1, 0, 0) are (0, 5, 6).
    EXPECT_THAT(definition.attribute.value.insertion, isAt({6, 0, 5}));
}

TEST_F(Readers, ExtendedDataKeepsEveryApplicationInItsOwnItems) {
    const Drawing dwg = loadDxf(
        "0=LINE 8=0 10=0 20=0 11=1 21=1 1001=MINE 1000=link 1002={ 1003=WALL 1070=7 1040=2.5 "
        "1002=}");
    ASSERT_TRUE(dwg);
    const ScopedEntity line(dwg.get(), dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION));
    int mine = -1;
    int wall = -1;
    ASSERT_EQ(dwgAppidFind(dwg.get(), "MINE", &mine), DWG_OK);
    ASSERT_EQ(dwgLayerFind(dwg.get(), "WALL", &wall), DWG_OK);

    // Each item is a kind byte followed by its data. Applications and layers are stored as table
    // indexes, low byte first, and text as a length byte and its characters without a terminator.
    // A brace holds 0 to open and 1 to close. The real is compared as the raw bytes of the double.
    const double real = 2.5;
    const auto* realBytes = reinterpret_cast<const uint8_t*>(&real);
    std::vector<uint8_t> expected = {DWG_EED_APPLICATION,
                                     uint8_t(mine),
                                     uint8_t(mine >> 8),
                                     DWG_EED_TEXT,
                                     4,
                                     'l',
                                     'i',
                                     'n',
                                     'k',
                                     DWG_EED_BRACE,
                                     0,
                                     DWG_EED_LAYER,
                                     uint8_t(wall),
                                     uint8_t(wall >> 8),
                                     DWG_EED_INT16,
                                     7,
                                     0,
                                     DWG_EED_REAL};
    expected.insert(expected.end(), realBytes, realBytes + sizeof real);
    expected.insert(expected.end(), {DWG_EED_BRACE, 1});
    EXPECT_EQ(std::vector(line.header.eed, line.header.eed + line.header.eedSize), expected);
    EXPECT_NE(dwgEEDIndex(dwg.get(), &line, "MINE"), nullptr);
}

TEST(Line2d, VerticalAndSlopedLinesMeet) {
    // Line one is y = x and meets y = 2 - x at (1, 1); z = 5 comes from the first point and isn't
    // interpolated to 5.2. The next two are a vertical line and one so steep that x is 2.0000006
    // at y = 3, expected as 2. The last pair is parallel and gives (0, 0, 0).
    const struct {
        Vec3 from, to, other;
        double otherAngle;
        Vec3 meeting;
    } cases[] = {
        {{0, 0, 5}, {10, 10, 7}, {0, 2, 0}, -tarvos::kPi / 4, {1, 1, 5}},
        {{2, 0, 0}, {2, 5, 0}, {0, 1, 0}, 0, {2, 1, 0}},
        {{2, 0, 0}, {2.000001, 5, 0}, {0, 3, 0}, 0, {2, 3, 0}},
        {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, 0, {0, 0, 0}},
    };
    for (const auto& [from, to, other, otherAngle, meeting] : cases) {
        const Vec3 point =
            DwgLine2d::fromPoints(from, to).intersect(DwgLine2d::fromPointAngle(other, otherAngle));
        EXPECT_THAT(point, isAt(meeting)) << from.x << ' ' << to.x << ' ' << otherAngle;
    }
}

TEST(XrefNameList, NamesAreKeptOnceInAnyCase) {
    DwgXrefNameList names;
    EXPECT_TRUE(names.add("Part"));
    EXPECT_FALSE(names.add("PART"));
    // A null name is refused and takes no place, as does the repeated one, so "other" gets index
    // 1.
    EXPECT_FALSE(names.add(nullptr));
    EXPECT_TRUE(names.add("other"));
    EXPECT_EQ(names.indexOf("pArT"), 0);
    EXPECT_EQ(names.indexOf("OTHER"), 1);
    EXPECT_EQ(names.indexOf("absent"), -1);
}

}  // namespace
