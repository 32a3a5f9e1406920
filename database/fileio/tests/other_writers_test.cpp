// Release-14 files as other programs write them: the format allows more than our writer uses.

#include <algorithm>
#include <functional>
#include <ranges>
#include "database/core/handle_table.h"
#include "database/core/stub.h"

#include "database/fileio/tests/file_fixture.h"
#include "database/include/ellipse.h"
#include "database/include/hatch.h"
#include "database/include/line.h"
#include "database/include/memory.h"
#include "database/include/mtext.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/ray.h"
#include "database/include/resbuf.h"
#include "database/include/rx_class.h"
#include "database/include/spline.h"

namespace {

using OtherWriters = FileTest;

/// The groups with `inserted` before every group that is `before`.
std::string withGroupsBefore(std::string groups, const std::string& before,
                             const std::string& inserted) {
    // The spaces on both sides make this match whole groups only, so 100=KxDbSymbolTable does not
    // match 100=KxDbSymbolTableRecord. A group at the very start or end of the text, with no space
    // beyond it, is not found.
    const std::string found = " " + before + " ";
    // The search goes on at the space that closes the group just handled. With 330=0 put before
    // 100=A at place 0, that is 0 + 5 + 7 = 12. Starting earlier would find the same group again
    // without end; starting later would miss a repeat that shares the space.
    for (size_t at = groups.find(found); at != std::string::npos;
         at = groups.find(found, at + inserted.size() + found.size())) {
        groups.insert(at + 1, inserted + " ");
    }
    return groups;
}

/// Owners and the lists of an application, as other programs give every object.
std::string withOwnersAndApplicationLists(const std::string& groups) {
    std::string owned = withGroupsBefore(groups, "100=KxDbSymbolTable", "330=0");
    // The list of the application holds a 330 of its own, ahead of the owner's 330. The reader has
    // to tell the two apart by the 102 groups around the first.
    owned = withGroupsBefore(owned, "100=KxDbSymbolTableRecord", "102={OTHER 330=9 102=} 330=9");
    owned = withGroupsBefore(owned, "100=KxDbEntity", "102={OTHER 360=3 102=} 330=16");
    return withGroupsBefore(owned, "100=KxDbDictionary", "330=A");
}

// Steps on by one character, so overlapping finds count too: "aa" is in "aaa" twice.
size_t timesIn(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The three lines differ in handle and markers but share their end point, so one check fits
// whichever of them a case uses. None gives a z, which then reads as 0.
const std::string kLine = dxfEntity("LINE", "30", "WALL", "Line", "10=0 20=0 11=10 21=10");
const std::string kOtherLine = dxfEntity("LINE", "32", "WALL", "Line", "10=0 20=0 11=10 21=10");
const std::string kUnmarkedLine = "0=LINE 5=31 8=0 10=0 20=0 11=10 21=10 ";

/// A release-14 drawing whose OBJECTS section starts with these objects.
std::string withObjectsFirst(const std::string& objects) {
    // The drawing has to have an OBJECTS section, as the place found is used unchecked. The
    // objects go right behind the section's name, ahead of the root dictionary.
    std::string groups = release14Groups(kLine);
    const std::string section = "2=OBJECTS ";
    return groups.insert(groups.find(section) + section.size(), objects);
}

/// A release-14 drawing with no other table than its layers, and no OBJECTS section.
const std::string kOnlyLayers =
    "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=TABLES " +
    dxfTable("LAYER", "100", dxfRecord("LAYER", "101", "Layer", "2=WALL 70=0 62=1")) +
    "0=ENDSEC 0=SECTION 2=ENTITIES " + kLine + "0=ENDSEC 0=EOF";

/// A release-14 drawing whose handles start at 1, below its seed, where the reader would put the
/// tables that it makes for itself.
const std::string kLowHandles =
    "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 9=$HANDSEED 5=2 0=ENDSEC 0=SECTION 2=TABLES " +
    dxfTable("LAYER", "1", dxfRecord("LAYER", "2", "Layer", "2=WALL 70=0 62=1")) +
    dxfTable("LTYPE", "3") + "0=ENDSEC 0=SECTION 2=ENTITIES " +
    dxfEntity("LINE", "4", "WALL", "Line", "10=0 20=0 11=10 21=10") + "0=ENDSEC 0=EOF";

// Each case names the entities that must reach the model space and a part of one message. Cases
// may share a drawing and look for different messages in it, as the first two do.
TEST_F(OtherWriters, FilesThatTheFormatAllowsAreRead) {
    const struct {
        const char* rule;
        std::string groups;
        size_t entities;
        const char* message;  ///< Said once.
    } cases[] = {
        {"owners", withOwnersAndApplicationLists(release14Groups(kLine)), 1, "owners' handles"},
        {"application lists", withOwnersAndApplicationLists(release14Groups(kLine)), 1,
         "application OTHER"},
        {"owners and application lists without markers",
         release14Groups("0=LINE 5=31 102={OTHER 1=x 102=} 330=16 8=0 10=0 20=0 11=10 21=10 "
                         "0=LINE 5=32 330=16 8=0 10=0 20=0 11=10 21=10 "),
         2, "application OTHER"},
        {"no subclass markers",
         "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=ENTITIES 0=LINE 8=0 10=0 "
         "20=0 11=10 21=10 0=LINE 8=0 10=0 20=0 11=10 21=10 0=ENDSEC 0=EOF",
         2, "no subclass markers"},
        {"no markers beside marked entities", release14Groups(kLine + kUnmarkedLine + kOtherLine),
         3, "no subclass markers"},
        {"no handles",
         release14Groups("0=LINE 100=KxDbEntity 8=0 100=KxDbLine 10=0 20=0 11=10 21=10 " +
                         kUnmarkedLine + "0=LINE 8=0 10=0 20=0 11=10 21=10 "),
         3, "given new handles"},
        {"groups of later releases",
         "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 9=$LWDISPLAY 290=0 9=$LTSCALE 40=1 0=ENDSEC "
         "0=SECTION 2=ENTITIES 0=LINE 8=0 370=-1 420=255 430=red 10=0 20=0 11=10 21=10 "
         "0=LINE 8=0 370=-3 10=0 20=0 11=10 21=10 0=ENDSEC 0=EOF",
         2, "code 370 are not used"},
        {"unknown objects before the root dictionary",
         withObjectsFirst("0=WIDGETDATA 5=90 1=x 0=WIDGETDATA 5=91 1=y "), 1,
         "WIDGETDATA is an unknown type"},
        {"standard tables missing", kOnlyLayers, 1, "no VIEW table"},
        {"handles below the seed", kLowHandles, 1, ""},
        {"standard dictionaries missing", kOnlyLayers, 1, "no OZRA_GROUP"},
    };
    for (const auto& [rule, groups, entities, message] : cases) {
        // Stops the whole test on a failed read, since the checks below need the drawing.
        ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << rule << "\n"
                                                       << groups << "\n"
                                                       << messages;
        const std::vector<KxDbObjectId> space = modelSpace();
        ASSERT_EQ(space.size(), entities) << rule;
        for (const KxDbObjectId id : space) {
            EXPECT_EQ(kxdbPeek<KxDbLine>(id)->endPoint(), KxGePoint3d(10, 10, 0)) << rule;
            // Also holds for entities whose file gave no handle: the reader has to have made one.
            EXPECT_FALSE(id.handle().isNull()) << rule;
        }
        // The links back answer those forward, whatever handles the reader gave.
        std::vector<KxDbObjectId> backwards;
        KxDbEntitySpaceIterator walk;
        // Starts at the last entity and steps back, so three lines a, b, c must come as c, b, a. A
        // broken link back would not show in a walk forward.
        walk.startOnMember(kxdbPeek(db->imp()->modelSpaceBlockId())->imp()->entitySpace(), true,
                           false);
        for (; !walk.done(); walk.step(true)) backwards.push_back(walk.current());
        EXPECT_TRUE(std::ranges::equal(backwards, space | std::views::reverse)) << rule;
        // An empty message means that the case expects none in particular. It has to be skipped,
        // because an empty text is found at every place of the messages.
        if (*message) {
            // Exactly once, even where several entities give cause for it, as in the case with
            // three lines that need handles.
            EXPECT_EQ(timesIn(messages, message), 1u) << rule << "\n" << messages;
        }
    }
}

TEST_F(OtherWriters, TheFileKeepsItsHandlesAndWhatTheReaderMakesTakesOthers) {
    ASSERT_EQ(readDxf(dxfText(kLowHandles)), Ozra::eOk) << messages;
    ASSERT_EQ(modelSpace().size(), 1u);
    // The line and the layer table keep 4 and 1 although the file's seed is 2, so objects that the
    // reader makes cannot simply count on from that seed.
    EXPECT_EQ(modelSpace().front().handle(), KxDbHandle(4));
    EXPECT_EQ(db->imp()->header().tableIds().layer.handle(), KxDbHandle(1));

    KxDbHandle seed;
    db->imp()->handseed(seed);
    size_t stubs = 0;
    for (const KxDbStub* stub : db->imp()->makeHandleTable()) {
        // Strictly below, because the seed is the next handle to be given out. A seed left at the
        // file's 2 would fail on the line's own handle, 4.
        EXPECT_LT(stub->ownHandle().value(), seed.value());
        ++stubs;
    }
    // Keeps the loop from passing on a table that is nearly empty.
    EXPECT_GT(stubs, 10u) << "the standard tables and records are made";

    // The drawing is saved before the read replaces it, so this reads back what the first read
    // made, tables and all.
    ASSERT_EQ(readDxf(savedDxf()), Ozra::eOk) << messages;
    EXPECT_EQ(modelSpace().size(), 1u);
}

std::string contentsOf(const KxDbMText& text) {
    // The caller owns this string, so it is copied before it is released. The layer's name below
    // is handled in the same way.
    char* contents = text.contents();
    std::string copy = contents;
    delString(contents);
    return copy;
}

std::string layerOf(const KxDbEntity& entity) {
    char* name = entity.layer();
    std::string copy = name;
    delString(name);
    return copy;
}

/// The entities of types that release 12 does not know have no form of it to fall back to.
TEST_F(OtherWriters, EntitiesOfLaterTypesWithoutMarkersAreReadByTheirClasses) {
    // Each check is given only the first entity of the model space. Those that follow in a case
    // show that the reader stops at the right group: the first of two texts must say "a", not "b".
    const struct {
        const char* type;
        std::string entities;
        std::function<bool(const KxDbEntity&)> holds;
    } cases[] = {
        {"MTEXT", "0=MTEXT 5=30 8=WALL 62=3 10=10 20=20 40=5 1=plan 1001=OZRA 1000=note",
         [](const KxDbEntity& entity) {
             const auto& text = *KxDbMText::cast(&entity);
             const bool isOnWall = layerOf(entity) == "WALL";
             // The chain belongs to the caller, and the deleter frees it on return. It is null
             // where the entity has no data of that application, which makes the check fail.
             const std::unique_ptr<resbuf, KxDbResBufChainDeleter> data(entity.xData("OZRA"));
             return contentsOf(text) == "plan" && isOnWall && entity.colorIndex() == 3 && data;
         }},
        {"MTEXT", "0=MTEXT 5=30 102={OTHER 1=x 102=} 330=16 8=0 10=10 20=20 40=5 1=plan",
         [](const KxDbEntity& entity) { return contentsOf(*KxDbMText::cast(&entity)) == "plan"; }},
        {"MTEXT", "0=MTEXT 5=30 8=0 10=1 20=2 40=5 1=a 0=MTEXT 5=31 8=0 10=3 20=4 40=5 1=b",
         [](const KxDbEntity& entity) { return contentsOf(*KxDbMText::cast(&entity)) == "a"; }},
        {"LWPOLYLINE",
         "0=LWPOLYLINE 5=40 8=0 90=3 70=0 10=0 20=0 10=5 20=0 10=5 20=5 " + kLine + kUnmarkedLine,
         [](const KxDbEntity& entity) { return KxDbPolyline::cast(&entity)->numVerts() == 3; }},
        {"ELLIPSE", "0=ELLIPSE 5=30 8=0 10=1 20=2 30=0 11=4 21=0 31=0 40=0.5 41=0 42=1",
         [](const KxDbEntity& entity) {
             return KxDbEllipse::cast(&entity)->center() == KxGePoint3d(1, 2, 0);
         }},
        {"RAY", "0=RAY 5=30 8=0 10=1 20=1 30=0 11=1 21=0 31=0",
         [](const KxDbEntity& entity) {
             return KxDbRay::cast(&entity)->basePoint() == KxGePoint3d(1, 1, 0);
         }},
        {"SPLINE",
         "0=SPLINE 5=30 8=0 70=8 71=3 72=8 73=4 74=0 40=0 40=0 40=0 40=0 40=1 40=1 40=1 40=1 "
         "10=0 20=0 30=0 10=1 20=1 30=0 10=2 20=1 30=0 10=3 20=0 30=0",
         [](const KxDbEntity& entity) {
             // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, which is what groups 71
             // to 73 announce and the eight 40 groups give.
             return KxDbSpline::cast(&entity)->numControlPoints() == 4;
         }},
        // Group 92 of a boundary is the hatch's, although the entity's class has one of that code.
        {"HATCH",
         "0=HATCH 5=30 8=0 10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=1 92=1 93=4 "
         "72=1 10=0 20=0 11=1 21=0 72=1 10=1 20=0 11=1 21=1 72=1 10=1 20=1 11=0 21=1 "
         "72=1 10=0 20=1 11=0 21=0 97=0 75=0 76=1 98=0",
         [](const KxDbEntity& entity) { return KxDbHatch::cast(&entity)->numLoops() == 1; }},
    };
    for (const auto& [type, entities, holds] : cases) {
        // The added space parts the case's last group from what the drawing puts after it.
        ASSERT_EQ(readDxf(dxfText(release14Groups(entities + " "))), Ozra::eOk) << entities << "\n"
                                                                                << messages;
        const std::vector<KxDbObjectId> space = modelSpace();
        ASSERT_FALSE(space.empty()) << entities;
        const auto* entity = kxdbPeek<KxDbEntity>(space.front());
        // Has to come before the check of the case, which casts to the class and uses the result
        // at once; for an entity of another class the cast would give null.
        ASSERT_STREQ(entity->isA()->dxfName(), type) << entities;
        EXPECT_TRUE(holds(*entity)) << entities;
        // Said once for the file, not for each entity: the case of two texts without markers has
        // one such message too.
        EXPECT_EQ(timesIn(messages, "given to their classes by code"), 1u) << entities << "\n"
                                                                           << messages;
    }
}

TEST_F(OtherWriters, APointKeepsTheThicknessThatItsFileGivesWhereverTheGroupStands) {
    // The reader takes group 39 among every entity's common groups, also after the point's own
    // marker; a point that took none of them as its own would lose every thickness.
    const std::string points =
        dxfEntity("POINT", "30", "0", "Point", "10=1 20=2 30=3 39=1.5") +
        "0=POINT 5=31 100=KxDbEntity 8=0 39=2.5 100=KxDbPoint 10=1 20=2 30=3 " +
        dxfEntity("POINT", "32", "0", "Point", "10=1 20=2 30=3");
    ASSERT_EQ(readDxf(dxfText(release14Groups(points))), Ozra::eOk) << messages;
    const std::vector<KxDbObjectId> space = modelSpace();
    ASSERT_EQ(space.size(), 3u);
    // In the order of the file: 39 after the point's own marker, 39 among the common groups before
    // it, and none. The third must read as 0 and not take over the 2.5 of the point before it.
    const double thicknesses[] = {1.5, 2.5, 0};
    for (size_t i = 0; i < space.size(); ++i)
        EXPECT_EQ(kxdbPeek<KxDbPoint>(space[i])->thickness(), thicknesses[i]) << i;
}

}  // namespace
