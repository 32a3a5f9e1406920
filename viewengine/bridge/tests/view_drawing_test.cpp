#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "database/include/block_table.h"
#include "database/include/dictionary.h"
#include "database/include/header_access.h"
#include "database/include/line.h"
#include "database/include/mtext.h"
#include "database/include/reactors.h"
#include "database/include/read_peek.h"
#include "database/include/sortents_table.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/stroke_device.h"
#include "viewengine/render/plane_geometry.h"

using namespace test;
using testing::ElementsAre;

namespace {

/// What a device of 1000 by 1000 pixels is given for the drawing's extents, after `prepare(view)`.
template <class Prepare>
std::vector<Stroke> strokesOf(const Drawing& dwg, int drawStatus, Prepare prepare,
                              MapKind kind = MAP_3D) {
    dwgSetLayerFilter(dwg.get(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgDrawingExtents(dwg.get());
    StrokeDevice device(kind);
    ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);

    EXPECT_EQ(viewDwgExtents(view), DWG_OK);
    prepare(view);
    EXPECT_EQ(viewDwgDraw(view), drawStatus);
    viewDwgFree(view);
    return std::move(device.strokes);
}

std::vector<Stroke> strokesOf(const Drawing& dwg, int drawStatus = DWG_OK) {
    return strokesOf(dwg, drawStatus, [](ViewRecord*) {});
}

std::vector<Stroke> strokesOn(MapKind kind, const Drawing& dwg) {
    return strokesOf(
        dwg, DWG_OK, [](ViewRecord*) {}, kind);
}

/// A 2D map shows what a 3D map shows when it looks straight down.
void expectAlikeOnBothKindsOfMap(const Drawing& dwg) {
    const std::vector<Stroke> inSpace = strokesOn(MAP_3D, dwg);
    const std::vector<Stroke> inPlane = strokesOn(MAP_2D, dwg);
    ASSERT_FALSE(inSpace.empty());
    ASSERT_EQ(inPlane.size(), inSpace.size());
    constexpr double kTolerance = 1e-6;
    for (size_t i = 0; i < inSpace.size(); ++i) {
        EXPECT_EQ(inPlane[i].colour, inSpace[i].colour) << i;
        EXPECT_LT(tarvos::lengthOf(inPlane[i].from - inSpace[i].from), kTolerance) << i;
        EXPECT_LT(tarvos::lengthOf(inPlane[i].to - inSpace[i].to), kTolerance) << i;
    }
}

using ViewDrawing = BridgeTest;

constexpr char kModelSpace[] = "*MODEL_SPACE";

TEST_F(ViewDrawing, ALineIsDrawnAlikeFromDxfAndFromDwg) {
    const Drawing dxf =
        loadDxf("0=LINE 8=0 62=3 10=0 20=0 11=100 21=50 0=LINE 8=WALL 10=5 20=5 11=6 21=6");
    ASSERT_TRUE(dxf);
    const Drawing dwg = savedAndLoaded(dxf);
    ASSERT_TRUE(dwg);

    for (const Drawing* drawing : {&dxf, &dwg}) {
        const std::vector<Stroke> strokes = strokesOf(*drawing);
        ASSERT_EQ(strokes.size(), 1u);
        const auto& [colour, from, to, entity] = strokes.front();
        EXPECT_EQ(colour, 3);
        EXPECT_THAT((Vec3{from.x, from.y, 0}), isAt({0, 749.25, 0}));
        EXPECT_THAT((Vec3{to.x, to.y, 0}), isAt({999, 249.75, 0}));
    }
}

/// Adds a multi-line text to the model space of a drawing that has an entity there.
void addMText(const Drawing& dwg, const KxGePoint3d& location, const char* contents,
              const KxGeVector3d& direction) {
    DwgRecord& drawing = *dwg.get();
    const KxDbObjectId first = tarvos::objectIdOf(drawing, dwgEntFirst(&drawing, 0));
    const KxDbObjectId owner = KxDbOpened<KxDbEntity>(first, KxDb::kForRead)->ownerId();
    KxDbOpened<KxDbBlockTableRecord> space(owner, KxDb::kForWrite);
    ASSERT_TRUE(space);
    KxDbOpened text(new KxDbMText);
    text->setDatabaseDefaults(space->database());
    text->setLayer("0");
    text->setTextStyle(space->database()->textstyle());
    text->setTextHeight(6);
    text->setAttachment(KxDbMText::kTopLeft);
    text->setDirection(direction);
    text->setContents(contents);
    text->setLocation(location);
    ASSERT_EQ(space->appendKxDbEntity(text.get()), Ozra::eOk);
}

TEST_F(ViewDrawing, MultiLineTextIsDrawnAlikeOnA2DMapAndOnA3DMap) {
    // Beside a text, a title above a line and a turned text, and a block turned off the origin.
    const Drawing dwg = loadDxf(
        "0=TEXT 8=0 10=10 20=20 40=5 1=Below 0=LINE 8=0 10=0 20=50 11=100 21=50 "
        "0=INSERT 8=0 2=B1 10=60 20=20 41=20 42=20 50=30");
    ASSERT_TRUE(dwg);
    addMText(dwg, {10, 90, 0}, "{\\LTitle}\\Pof two lines", {1, 0, 0});
    addMText(dwg, {80, 70, 0}, "Turned", {0, 1, 0});
    expectAlikeOnBothKindsOfMap(dwg);

    // The title stands above the line at y = 50, on a device whose y counts downwards.
    const std::vector<Stroke> inPlane = strokesOn(MAP_2D, dwg);
    double top = 1000;
    for (const Stroke& stroke : inPlane) top = std::min({top, stroke.from.y, stroke.to.y});
    const auto isTheLine = [](const Stroke& stroke) { return stroke.from.y == stroke.to.y; };
    const auto line = std::ranges::find_if(inPlane, [&](const Stroke& stroke) {
        return isTheLine(stroke) && std::abs(stroke.to.x - stroke.from.x) > 500;
    });
    ASSERT_NE(line, inPlane.end());
    EXPECT_LT(top, line->from.y - 100);
}

TEST_F(ViewDrawing, AMultiLineTextReadFromDxfIsDrawn) {
    // The class form of the text, which a release-12 drawing has only with a handle of its own.
    const std::string groups = "10=10 20=20 40=5 1={\\LTitle}\\Pplan";
    const Drawing release12 = loadDxf("0=MTEXT 5=30 100=KxDbEntity 8=0 100=KxDbMText " + groups);
    ASSERT_TRUE(release12);
    const std::string named = "7=NONE " + groups;
    const std::string path = folder.write(
        "release14.dxf", dxfText(release14Groups(dxfEntity("MTEXT", "30", "0", "MText", named))));
    const Drawing release14(dxfLoad(path.c_str(), nullptr, 0));
    ASSERT_TRUE(release14);

    const std::vector<Stroke> strokes = strokesOf(release12);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokesOf(release14).size(), strokes.size());
    expectAlikeOnBothKindsOfMap(release14);

    // Without a handle the text is given one of its own, and drawn alike.
    const Drawing withoutHandle = loadDxf("0=MTEXT 100=KxDbEntity 8=0 100=KxDbMText " + groups);
    ASSERT_TRUE(withoutHandle);
    EXPECT_EQ(strokesOf(withoutHandle).size(), strokes.size());

    // Without subclass markers the class takes the groups by their codes.
    const Drawing withoutMarkers = loadDxf("0=MTEXT 8=0 " + groups);
    ASSERT_TRUE(withoutMarkers);
    EXPECT_EQ(strokesOf(withoutMarkers).size(), strokes.size());

    // A form that the reader refuses loads no drawing at all, rather than one without the text.
    EXPECT_FALSE(loadDxf("0=MTEXT 8=0 70=1 " + groups));
}

TEST_F(ViewDrawing, TheSampleDrawingsAreDrawnAlikeOnA2DMapAndOnA3DMap) {
    // The plan has a title of several lines, texts, dimensions and blocks. The gallery, with
    // every kind of entity, refers to the plan beside it.
    const char* const names[] = {"plan.dxf", "plan.dwg", "gallery.dxf"};
    for (const char* name : names) {
        std::filesystem::copy_file(std::string(BRISCA_SAMPLES_FOLDER "/") + name,
                                   folder.file(name));
    }
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        const Drawing dwg(std::string_view(name).ends_with(".dxf")
                              ? dxfLoad(path.c_str(), nullptr, 0)
                              : dwgLoad(path.c_str(), DWG_LOAD_IN_MEMORY));
        ASSERT_TRUE(dwg);
        expectAlikeOnBothKindsOfMap(dwg);
    }
}

TEST_F(ViewDrawing, ABlockThatInsertsItselfIsDrawnOnceInItsReferencesColour) {
    const Drawing dwg = newDrawing(DWG_VERSION_13);
    DwgEntRecord stroke = line({0, 0, 0}, {1, 1, 0});
    stroke.header.colour = DWG_COLOUR_BYBLOCK;
    const int block = addBlock(dwg, "LOOP", {stroke});
    DwgEntRecord reference = insertOf(block);
    add(dwg, reference, block);
    reference.header.colour = 5;
    add(dwg, reference);
    add(dwg, stroke);

    std::vector<int> colours;
    for (const Stroke& drawn : strokesOf(dwg)) colours.push_back(drawn.colour);
    EXPECT_THAT(colours, ElementsAre(5, DWG_COLOUR_WHITE));
}

std::vector<int> coloursOf(const std::vector<Stroke>& strokes) {
    std::vector<int> colours;
    for (const Stroke& drawn : strokes) colours.push_back(drawn.colour);
    return colours;
}

KxDbObjectId sortTableOf(KxDbBlockTableRecord& space) {
    if (!space.extensionDictionary()) space.createExtensionDictionary();
    const KxDbOpened<KxDbDictionary> dictionary(space.extensionDictionary(), KxDb::kForWrite);
    KxDbObjectId id;
    if (dictionary->getAt("OZRA_SORTENTS", id) == Ozra::eOk) return id;
    const KxDbOpened table(new KxDbSortentsTable);
    table->setBlockId(space.objectId());
    dictionary->setAt("OZRA_SORTENTS", table.get(), id);
    return id;
}

/// Swaps the places of two entities of a block in its sort table.
void swapInSortTable(KxDbObjectId first, KxDbObjectId second) {
    const KxDbObjectId owner = KxDbOpened<KxDbEntity>(first, KxDb::kForRead)->ownerId();
    KxDbOpened<KxDbBlockTableRecord> space(owner, KxDb::kForWrite);
    const KxDbOpened<KxDbSortentsTable> table(sortTableOf(*space), KxDb::kForWrite);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->swapOrder(first, second), Ozra::eOk);
}

/// Swaps the places of model space's first two entities in its sort table.
void swapFirstTwo(const Drawing& dwg) {
    DwgRecord& drawing = *dwg.get();
    const KxDbObjectId first = tarvos::objectIdOf(drawing, dwgEntFirst(&drawing, 0));
    const KxDbObjectId second = tarvos::objectIdOf(drawing, dwgEntNext(&drawing));
    swapInSortTable(first, second);
}

/// Swaps the places of a block's first two entities in its sort table.
void swapFirstTwoOfBlock(const Drawing& dwg, const char* name) {
    const KxDbOpened<KxDbBlockTable> blocks(dwg.get()->database->blockTableId(), KxDb::kForRead);
    KxDbObjectId blockId;
    ASSERT_EQ(blocks->getAt(name, blockId), Ozra::eOk);
    std::vector<KxDbObjectId> ids;
    tarvos::forEachEntityId(*KxDbOpened<KxDbBlockTableRecord>(blockId, KxDb::kForRead),
                            [&](KxDbObjectId id) {
                                ids.push_back(id);
                                return DWG_OK;
                            });
    ASSERT_GE(ids.size(), 2u);
    swapInSortTable(ids[0], ids[1]);
}

TEST_F(ViewDrawing, ASortTableOrdersTheDrawingAndIsReadOnce) {
    const Drawing dwg = loadDxf(
        "0=LINE 8=0 62=1 10=0 20=0 11=1 21=1 0=LINE 8=0 62=2 10=0 20=1 "
        "11=1 21=0 0=LINE 8=0 62=3 10=0 20=0 11=1 21=0");
    ASSERT_TRUE(dwg);
    EXPECT_THAT(coloursOf(strokesOf(dwg)), ElementsAre(1, 2, 3));

    const Drawing sorted = loadDxf(
        "0=LINE 8=0 62=1 10=0 20=0 11=1 21=1 0=LINE 8=0 62=2 10=0 "
        "20=1 11=1 21=0 0=LINE 8=0 62=3 10=0 20=0 11=1 21=0");
    swapFirstTwo(sorted);
    EXPECT_THAT(coloursOf(strokesOf(sorted)), ElementsAre(2, 1, 3));
    // The order was taken when the block was first drawn.
    swapFirstTwo(sorted);
    EXPECT_THAT(coloursOf(strokesOf(sorted)), ElementsAre(2, 1, 3));
}

TEST_F(ViewDrawing, ABlocksSortTableOrdersEveryReferenceAndIsReadOnce) {
    // B1's one line is replaced by three, in red, yellow and green; a plain reference and a
    // scaled, turned one show it.
    std::string groups =
        release12Groups("0=INSERT 8=0 2=B1 10=0 20=0 0=INSERT 8=0 2=B1 10=5 20=0 41=2 42=2 50=90");
    const std::string oneLine = "0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK";
    const size_t at = groups.find(oneLine);
    ASSERT_NE(at, std::string::npos);
    groups.replace(at, oneLine.size(),
                   "0=LINE 8=0 62=1 10=0 20=0 11=1 21=1 0=LINE 8=0 62=2 10=0 20=1 11=1 21=0 "
                   "0=LINE 8=0 62=3 10=0 20=0 11=1 21=0 0=ENDBLK");
    const auto load = [&] {
        return Drawing(dxfLoad(folder.write("sorted.dxf", dxfText(groups)).c_str(), nullptr, 0));
    };
    const Drawing plain = load();
    ASSERT_TRUE(plain);
    EXPECT_THAT(coloursOf(strokesOf(plain)), ElementsAre(1, 2, 3, 1, 2, 3));

    const Drawing sorted = load();
    ASSERT_TRUE(sorted);
    swapFirstTwoOfBlock(sorted, "B1");
    EXPECT_THAT(coloursOf(strokesOf(sorted)), ElementsAre(2, 1, 3, 2, 1, 3));
    // The order was taken when the block was first drawn.
    swapFirstTwoOfBlock(sorted, "B1");
    EXPECT_THAT(coloursOf(strokesOf(sorted)), ElementsAre(2, 1, 3, 2, 1, 3));
}

/// B1 holds red and yellow lines, B2 a reference to B1 and a blue line; model space references
/// B2, then B1 scaled, mirrored and turned. `b1Lines` replaces B1's lines.
std::string nestedBlockGroups(const std::string& b1Lines =
                                  "0=LINE 8=0 62=1 10=0 20=0 11=1 21=1 "
                                  "0=LINE 8=0 62=2 10=0 20=1 11=1 21=0 ") {
    std::string groups = release12Groups(
        "0=INSERT 8=0 2=B2 10=0 20=0 0=INSERT 8=0 2=B1 10=10 20=5 41=2 42=-1 50=30");
    const std::string oneLine = "0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK";
    groups.replace(groups.find(oneLine), oneLine.size(),
                   b1Lines +
                       "0=ENDBLK 0=BLOCK 2=B2 70=0 10=0 20=0 0=INSERT 8=0 2=B1 10=3 20=0 "
                       "0=LINE 8=0 62=5 10=0 20=0 11=2 21=0 0=ENDBLK");
    return groups;
}

KxDbObjectId blockNamed(const Drawing& dwg, const char* name) {
    const KxDbOpened<KxDbBlockTable> blocks(dwg.get()->database->blockTableId(), KxDb::kForRead);
    KxDbObjectId id;
    EXPECT_EQ(blocks->getAt(name, id), Ozra::eOk);
    return id;
}

void expectSamePlaces(const std::vector<Stroke>& actual, const std::vector<Stroke>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].colour, expected[i].colour) << i;
        EXPECT_EQ(actual[i].from, expected[i].from) << i;
        EXPECT_EQ(actual[i].to, expected[i].to) << i;
    }
}

TEST_F(ViewDrawing, EveryWalkOfABlockSeesItsEntitiesAsTheyAreAtThatPicture) {
    const auto load = [&](const std::string& groups) {
        return Drawing(dxfLoad(folder.write("nested.dxf", dxfText(groups)).c_str(), nullptr, 0));
    };
    const Drawing dwg = load(nestedBlockGroups());
    ASSERT_TRUE(dwg);
    EXPECT_THAT(coloursOf(strokesOf(dwg)), ElementsAre(1, 2, 5, 1, 2));

    // B1's red line erased and a magenta one appended between pictures.
    const KxDbObjectId b1 = blockNamed(dwg, "B1");
    std::vector<KxDbObjectId> b1Lines;
    tarvos::forEachEntityId(*KxDbOpened<KxDbBlockTableRecord>(b1, KxDb::kForRead),
                            [&](KxDbObjectId id) {
                                b1Lines.push_back(id);
                                return DWG_OK;
                            });
    ASSERT_EQ(b1Lines.size(), 2u);
    ASSERT_EQ(KxDbOpened<KxDbEntity>(b1Lines[0], KxDb::kForWrite)->erase(), Ozra::eOk);
    {
        const KxDbOpened<KxDbLine> added(new KxDbLine({0, 0, 0}, {0, 1, 0}));
        added->setDatabaseDefaults(dwg.get()->database);
        ASSERT_EQ(added->setLayer("0"), Ozra::eOk);
        added->setColorIndex(6);
        KxDbOpened<KxDbBlockTableRecord> block(b1, KxDb::kForWrite);
        ASSERT_EQ(block->appendKxDbEntity(added.get()), Ozra::eOk);
    }
    const std::vector<Stroke> changed = strokesOf(dwg);
    EXPECT_THAT(coloursOf(changed), ElementsAre(2, 6, 5, 2, 6));
    const Drawing changedInTheFile = load(nestedBlockGroups(
        "0=LINE 8=0 62=2 10=0 20=1 11=1 21=0 0=LINE 8=0 62=6 10=0 20=0 11=0 21=1 "));
    ASSERT_TRUE(changedInTheFile);
    expectSamePlaces(changed, strokesOf(changedInTheFile));

    // Unerased, the red line is drawn again first in every walk.
    ASSERT_EQ(KxDbOpened<KxDbEntity>(b1Lines[0], KxDb::kForWrite, true)->erase(false), Ozra::eOk);
    EXPECT_THAT(coloursOf(strokesOf(dwg)), ElementsAre(1, 2, 6, 5, 1, 2, 6));
}

constexpr int kUserAbort = 1010;
int g_abortAnswer = 0;

int answerAbort() {
    return g_abortAnswer;
}

std::string groupsOfLines(int count) {
    std::string groups;
    for (int i = 0; i < count; ++i)
        groups += "0=LINE 8=0 10=0 20=0 11=" + std::to_string(i + 1) + " 21=1 ";
    return groups;
}

TEST_F(ViewDrawing, OnlyTheUserEndsADrawAndThenAtOnce) {
    constexpr int kLines = 200;
    const Drawing dwg = loadDxf(groupsOfLines(kLines));
    ASSERT_TRUE(dwg);

    const ViewAbortHandler before = viewSetHandler(answerAbort);
    g_abortAnswer = 0;
    EXPECT_EQ(strokesOf(dwg).size(), size_t{kLines});
    g_abortAnswer = kUserAbort;
    // The handler is asked once in 64 entities.
    EXPECT_LT(strokesOf(dwg, kUserAbort).size(), 64u);
    g_abortAnswer = 0;
    EXPECT_EQ(strokesOf(dwg).size(), size_t{kLines});
    viewSetHandler(before);
}

int g_flushes = 0;

int countFlush(DevRecord*) {
    ++g_flushes;
    return 0;
}

/// How often the growing picture is shown while a drawing is drawn.
int flushesOf(const Drawing& dwg, int drawStatus) {
    g_flushes = 0;
    strokesOf(dwg, drawStatus, [](ViewRecord* view) { view->dev->ops.flush = countFlush; });
    return g_flushes;
}

constexpr auto kShortestProgressInterval = std::chrono::milliseconds(100);

int answerSlowly() {
    // 32 questions in the 2048 entities between two chances to show the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    return 0;
}

TEST_F(ViewDrawing, TheGrowingPictureIsShownAtABoundedRateAndWhenTheUserStops) {
    constexpr int kLines = 8192;
    const Drawing dwg = loadDxf(groupsOfLines(kLines));
    ASSERT_TRUE(dwg);
    const ViewAbortHandler before = viewSetHandler(answerAbort);

    g_abortAnswer = 0;
    const auto start = std::chrono::steady_clock::now();
    const int quickFlushes = flushesOf(dwg, DWG_OK);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LE(quickFlushes, elapsed / kShortestProgressInterval + 1);

    g_abortAnswer = kUserAbort;
    EXPECT_EQ(flushesOf(dwg, kUserAbort), 1);

    // A slow drawing is shown every 2048 entities, from the first such count that comes late
    // enough after the start.
    viewSetHandler(answerSlowly);
    EXPECT_GE(flushesOf(dwg, DWG_OK), kLines / 2048 - 1);
    viewSetHandler(before);
    g_abortAnswer = 0;
}

const Drawing* g_drawingOfTheHandler = nullptr;
std::vector<Stroke> g_strokesOfTheHandler;

/// Draws a picture of another drawing the first time that it is asked, as a viewer's handler may
/// paint another window.
int drawAnotherPicture() {
    const Drawing* other = std::exchange(g_drawingOfTheHandler, nullptr);
    if (other) g_strokesOfTheHandler = strokesOf(*other);
    return 0;
}

void expectSameStrokes(const std::vector<Stroke>& actual, const std::vector<Stroke>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].colour, expected[i].colour) << i;
        EXPECT_EQ(actual[i].from, expected[i].from) << i;
        EXPECT_EQ(actual[i].to, expected[i].to) << i;
        EXPECT_EQ(actual[i].entity, expected[i].entity) << i;
    }
}

TEST_F(ViewDrawing, APictureDrawnWhileAnotherIsDrawnLeavesThatOneAsItWouldBe) {
    // Lines of their own colours and linetypes around a block reference, so that the walk of a
    // block holds the walk of another, and one line converter serves every line.
    std::string groups = "0=INSERT 8=0 2=B1 62=4 10=50 20=50 41=20 42=20 ";
    for (int i = 0; i < 150; ++i) {
        const char* linetype = i % 3 == 0 ? " 6=DASHED" : "";
        groups += "0=LINE 8=0 62=" + std::to_string(1 + i % 6) + linetype +
                  " 10=0 20=" + std::to_string(i) + " 11=100 21=" + std::to_string(150 - i) + " ";
    }
    const Drawing dwg = loadDxf(groups);
    const Drawing other = loadDxf(groupsOfLines(100));
    ASSERT_TRUE(dwg);
    ASSERT_TRUE(other);
    const ViewAbortHandler before = viewSetHandler(answerAbort);
    g_abortAnswer = 0;
    const std::vector<Stroke> alone = strokesOf(dwg);
    const std::vector<Stroke> otherAlone = strokesOf(other);

    viewSetHandler(drawAnotherPicture);
    g_drawingOfTheHandler = &other;
    const std::vector<Stroke> around = strokesOf(dwg);
    viewSetHandler(before);
    EXPECT_EQ(g_drawingOfTheHandler, nullptr);
    expectSameStrokes(around, alone);
    expectSameStrokes(g_strokesOfTheHandler, otherAlone);
}

/// Hears everything that an entity tells, in order.
struct EntityListener : KxDbEntityReactor {
    void cancelled(const KxDbObject*) override { log += "cancelled "; }
    void erased(const KxDbObject*, bool erasing) override { log += erasing ? "erased " : "back "; }
    void openedForModify(const KxDbObject*) override { log += "opened "; }
    void modified(const KxDbObject*) override { log += "modified "; }
    void objectClosed(KxDbObjectId) override { log += "closed "; }
    void modifiedGraphics(const KxDbEntity*) override { log += "graphics "; }

    std::string log;
};

std::vector<KxDbObjectId> modelSpaceEntityIds(const Drawing& dwg) {
    std::vector<KxDbObjectId> ids;
    const auto space = tarvos::openBlock(*dwg.get(), tarvos::kModelSpaceName);
    tarvos::forEachEntityId(*space, [&](KxDbObjectId id) {
        ids.push_back(id);
        return DWG_OK;
    });
    return ids;
}

/// What anyone could tell of an entity's opens without opening it.
std::string openStateOf(const KxDbObject& object) {
    const bool states[] = {object.isReadEnabled(),   object.isWriteEnabled(),
                           object.isNotifyEnabled(), object.isNotifying(),
                           object.isReallyClosing(), object.isErased(),
                           object.isModified(),      object.isNewObject()};
    std::string seen;
    for (const bool state : states) seen += state ? '1' : '0';
    return seen;
}

/// The entities of the picture that the hook below looks at, and what it found.
std::vector<KxDbObjectId> g_idsOfTheHook;
std::string g_seenByTheHook;

/// Opens every entity of the drawing and notes the answers: the entity that the walk holds is
/// found open for read.
void openEveryEntity() {
    for (const KxDbObjectId id : g_idsOfTheHook) {
        KxDbOpened<KxDbEntity> read(id, KxDb::kForRead);
        g_seenByTheHook += std::to_string(read.status()) + ",";
        if (read) g_seenByTheHook += openStateOf(*read) + ",";
        read.close();
        g_seenByTheHook += std::to_string(KxDbOpened<>(id, KxDb::kForWrite).status()) + " ";
    }
}

void drawTheSamePicture() {
    drawAnotherPicture();
}

/// What the device runs as an entity that the walk holds changes its colour.
void (*g_hookOfTheDevice)() = nullptr;
void (*g_setColourOfTheDevice)(DevRecord*, int) = nullptr;

void setColourAndRunTheHook(DevRecord* dev, int colour) {
    if (g_hookOfTheDevice) g_hookOfTheDevice();
    g_setColourOfTheDevice(dev, colour);
}

TEST_F(ViewDrawing, EntitiesReadInPlaceDrawAndAreLeftAsTheWholeRoadLeavesThem) {
    // Classes that read in place and others, loose and in a block, more than one poll apart.
    std::string groups = "0=INSERT 8=0 2=B1 62=4 10=50 20=50 41=2 42=2 ";
    for (int i = 0; i < 40; ++i) {
        const std::string y = std::to_string(i);
        groups += "0=LINE 8=0 62=" + std::to_string(1 + i % 6) + (i % 3 ? "" : " 6=DASHED") +
                  " 10=0 20=" + y + " 11=100 21=" + std::to_string(90 - i) + " ";
        groups += "0=CIRCLE 8=0 10=" + y + " 20=20 40=" + std::to_string(1 + i % 4) + " ";
        groups += "0=ARC 8=0 62=3 10=30 20=" + y + " 40=5 50=10 51=200 ";
        groups += "0=POINT 8=0 10=" + y + " 20=7 ";
        groups += "0=TEXT 8=0 62=2 10=" + y + " 20=60 40=2 1=T" + y + " ";
    }

    using Hold = std::function<std::shared_ptr<void>(KxDbObjectId, size_t)>;
    const auto everyOther = [](KxDb::OpenMode mode) {
        return Hold([mode](KxDbObjectId id, size_t index) -> std::shared_ptr<void> {
            if (index % 2) return nullptr;
            return std::make_shared<KxDbOpened<>>(id, mode);
        });
    };
    const struct {
        const char* name;
        Hold hold;
        void (*hook)();
    } cases[] = {
        {"nothing held", nullptr, nullptr},
        {"every other entity open for read", everyOther(KxDb::kForRead), nullptr},
        {"every other entity open for write", everyOther(KxDb::kForWrite), nullptr},
        {"every other entity open for notify", everyOther(KxDb::kForNotify), nullptr},
        {"every other entity erased",
         [](KxDbObjectId id, size_t index) {
             if (index % 2 == 0) KxDbOpened<>(id, KxDb::kForWrite)->erase();
             return std::shared_ptr<void>();
         },
         nullptr},
        {"each entity opened while one is drawn", nullptr, openEveryEntity},
        {"the same drawing drawn while one of its entities is drawn", nullptr, drawTheSamePicture},
    };
    for (const auto& [name, hold, hook] : cases) {
        const Drawing dwg = loadDxf(groups);
        ASSERT_TRUE(dwg);
        const std::vector<KxDbObjectId> ids = modelSpaceEntityIds(dwg);
        ASSERT_GT(ids.size(), 200u);
        std::vector<KxDbObject*> objects;
        std::vector<EntityListener> listeners(ids.size());
        for (size_t index = 0; index < ids.size(); ++index) {
            const KxDbOpened<> watched(ids[index], KxDb::kForNotify);
            watched->addReactor(&listeners[index]);
            objects.push_back(watched.get());
        }
        std::vector<std::shared_ptr<void>> held;
        for (size_t index = 0; hold && index < ids.size(); ++index) {
            held.push_back(hold(ids[index], index));
        }
        for (EntityListener& listener : listeners) listener.log.clear();

        struct Picture {
            std::vector<Stroke> strokes;
            std::vector<Stroke> inside;
            std::string hookSaw;
            std::vector<std::string> states;
            std::vector<std::string> heard;
        };
        const auto picture = [&](bool inPlace) {
            kxdbSetReadsInPlace(inPlace);
            g_idsOfTheHook = ids;
            g_seenByTheHook.clear();
            g_drawingOfTheHandler = &dwg;
            g_strokesOfTheHandler.clear();
            Picture drawn;
            drawn.strokes = strokesOf(dwg, DWG_OK, [&](ViewRecord* view) {
                g_setColourOfTheDevice =
                    std::exchange(view->dev->ops.setColor, setColourAndRunTheHook);
                g_hookOfTheDevice = hook;
            });
            g_hookOfTheDevice = nullptr;
            kxdbSetReadsInPlace(true);
            drawn.inside = std::move(g_strokesOfTheHandler);
            drawn.hookSaw = g_seenByTheHook;
            for (size_t index = 0; index < ids.size(); ++index) {
                drawn.states.push_back(openStateOf(*objects[index]));
                drawn.heard.push_back(std::exchange(listeners[index].log, {}));
            }
            return drawn;
        };
        const Picture whole = picture(false);
        const Picture inPlace = picture(true);
        SCOPED_TRACE(name);
        ASSERT_FALSE(whole.strokes.empty());
        expectSameStrokes(inPlace.strokes, whole.strokes);
        expectSameStrokes(inPlace.inside, whole.inside);
        EXPECT_EQ(inPlace.hookSaw, whole.hookSaw);
        if (hook) {
            EXPECT_FALSE(whole.hookSaw.empty() && whole.inside.empty());
        }
        EXPECT_EQ(inPlace.states, whole.states);
        EXPECT_EQ(inPlace.heard, whole.heard);

        held.clear();
        g_drawingOfTheHandler = nullptr;
        for (size_t index = 0; index < ids.size(); ++index) {
            KxDbOpened<>(ids[index], KxDb::kForNotify, true)->removeReactor(&listeners[index]);
        }
    }
}

/// The lines of the walk's drawing, and the entities that its handler erases when it is asked for
/// the first and the second time.
std::vector<KxDbObjectId> g_linesOfTheWalk;
int g_questionsOfTheWalk = 0;

int eraseWhileDrawn() {
    const auto eraseAt = [](std::size_t index) {
        KxDbOpened<KxDbEntity>(g_linesOfTheWalk[index], KxDb::kForWrite)->erase();
    };
    ++g_questionsOfTheWalk;
    if (g_questionsOfTheWalk == 1) {
        // Asked before the 64th line is opened: it and the two after it go.
        for (const std::size_t index : {63, 64, 65}) eraseAt(index);
    } else if (g_questionsOfTheWalk == 2) {
        // Before the 128th line that the walk reaches, the 130th of the list: it goes, and the one
        // drawn before it, one ahead and the last.
        for (const std::size_t index : {128, 129, 131}) eraseAt(index);
        eraseAt(g_linesOfTheWalk.size() - 1);
        KxDbOpened<KxDbEntity>(g_linesOfTheWalk[64], KxDb::kForWrite, true)->erase(false);
    }
    return 0;
}

TEST_F(ViewDrawing, AWalkSeesWhatIsErasedAndUnerasedWhileItWalks) {
    constexpr std::size_t kLines = 200;
    const Drawing dwg = loadDxf(groupsOfLines(kLines));
    ASSERT_TRUE(dwg);
    g_linesOfTheWalk = modelSpaceEntityIds(dwg);
    ASSERT_EQ(g_linesOfTheWalk.size(), kLines);
    g_questionsOfTheWalk = 0;

    const ViewAbortHandler before = viewSetHandler(eraseWhileDrawn);
    // The handler is asked at every 64th entity that the walk reaches.
    tarvos::bridgeState().entityCounter = 0;
    const std::vector<Stroke> strokes = strokesOf(dwg);
    viewSetHandler(before);
    EXPECT_EQ(g_questionsOfTheWalk, 3);

    // What is erased once drawn stays drawn, and a line unerased behind the walk is not drawn
    // again; what is erased ahead is not reached.
    std::vector<DwgEntId> expected;
    for (std::size_t index = 0; index < kLines - 1; ++index) {
        const bool isErased = (index >= 63 && index <= 65) || index == 129 || index == 131;
        if (!isErased) expected.push_back(tarvos::entityIdOf(*dwg.get(), g_linesOfTheWalk[index]));
    }
    std::vector<DwgEntId> drawn;
    for (const Stroke& stroke : strokes) drawn.push_back(stroke.entity);
    EXPECT_EQ(drawn, expected);
}

TEST_F(ViewDrawing, HatchLayersHideInModelSpaceAndTheBlockListHidesBlocks) {
    const Drawing dwg = loadDxf(
        "0=LINE 8=qzr_floor_hatch 62=1 10=0 20=0 11=1 21=1 0=LINE 8=QZR_FLOOR 62=2 10=0 20=1 "
        "11=1 21=0 0=LINE 8=0 62=3 10=0 20=0 11=1 21=0 0=INSERT 8=0 2=B1 10=0 20=0");
    ASSERT_TRUE(dwg);
    const auto colours = [&](const char* hiddenBlock) {
        std::set<int> drawn;
        const auto hide = [&](ViewRecord* view) {
            EXPECT_EQ(viewDwg13GetBlockVisibilityFromName(view, kModelSpace), 1);
            if (!hiddenBlock) return;
            viewDwg13BlockListSetup(view);
            viewDwg13SetBlockVisibilityFromName(view, hiddenBlock, 0);
        };
        for (const Stroke& stroke : strokesOf(dwg, DWG_OK, hide)) drawn.insert(stroke.colour);
        return drawn;
    };

    EXPECT_THAT(colours(nullptr), ElementsAre(2, 3, DWG_COLOUR_WHITE));
    int hatch = -1;
    dwgLayerFind(dwg.get(), "QZR_FLOOR_HATCH", &hatch);
    DwgLayer layer{};
    dwgLayerGet(dwg.get(), hatch, &layer);
    EXPECT_TRUE(layer.flags & DWG_LAYER_FROZEN);

    // Hidden, model space shows only what its references bring.
    EXPECT_THAT(colours(kModelSpace), ElementsAre(DWG_COLOUR_WHITE));
    EXPECT_THAT(colours("b1"), ElementsAre(2, 3));
}

TEST_F(ViewDrawing, AHiddenBlockHidesItsAttributesAndEveryCellOfAnArray) {
    // B1 draws its line BYLAYER on layer 0, in white: once for the reference, once for each of
    // the array's six cells. The attribute is blue.
    const Drawing dwg = loadDxf(
        "0=LINE 8=0 62=1 10=0 20=0 11=9 21=0 "
        "0=INSERT 8=0 66=1 2=B1 10=2 20=2 0=ATTRIB 8=0 62=5 10=2 20=4 40=1 1=V 2=T 70=0 "
        "0=SEQEND 0=INSERT 8=0 62=3 2=B1 10=4 20=0 41=-1 70=3 71=2 44=2 45=3");
    ASSERT_TRUE(dwg);
    const auto coloursWith = [&](const char* hiddenBlock) {
        std::multiset<int> drawn;
        const auto hide = [&](ViewRecord* view) {
            viewDwg13BlockListSetup(view);
            if (hiddenBlock) viewDwg13SetBlockVisibilityFromName(view, hiddenBlock, 0);
        };
        for (const Stroke& stroke : strokesOf(dwg, DWG_OK, hide)) drawn.insert(stroke.colour);
        return drawn;
    };

    const std::multiset<int> shown = coloursWith(nullptr);
    EXPECT_EQ(shown.count(DWG_COLOUR_WHITE), 7u);
    EXPECT_GE(shown.count(5), 1u);
    EXPECT_THAT(coloursWith("b1"), ElementsAre(1));
    EXPECT_EQ(coloursWith("B2"), shown);
}

TEST_F(ViewDrawing, APixelBoxHoldsWhatADrawTouches) {
    const Drawing dwg = loadDxf("0=LINE 8=0 62=3 10=0 20=0 11=100 21=50");
    ASSERT_TRUE(dwg);
    Rect2 box{};
    const auto measure = [&](ViewRecord* view) {
        EXPECT_EQ(viewDwgRecalcExtentsPix(view, &box), DWG_OK);
    };
    // Only the draw after the measure reaches the device.
    EXPECT_EQ(strokesOf(dwg, DWG_OK, measure).size(), 1u);
    EXPECT_THAT((Vec3{box.x0, box.y0, 0}), isAt({0, 249.75, 0}));
    EXPECT_THAT((Vec3{box.x1, box.y1, 0}), isAt({999, 749.25, 0}));
}

/// A driver that answers a run of strokes, and a face with holes, itself, not through its moves,
/// lines and polygons.
void strokesOfItsOwn(DevRecord*, int, const int*, const Vec2*) {}
int contoursOfItsOwn(DevRecord*, int, const int*, const Vec2*) {
    return DWG_OK;
}

TEST_F(ViewDrawing, APixelBoxHoldsTextsChordsAndFacesWithHolesOnAnyDevice) {
    const Drawing dwg = loadDxf(
        "0=TEXT 8=0 10=10 20=10 40=5 1=ABC 0=CIRCLE 8=0 10=60 20=40 40=10 "
        "0=LINE 8=0 10=0 20=0 11=1 21=1 "
        "0=HATCH 8=0 10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=2 "
        "92=3 72=0 73=1 93=4 10=-90 20=-40 10=-60 20=-40 10=-60 20=-10 10=-90 20=-10 97=0 "
        "92=2 72=0 73=1 93=4 10=-80 20=-30 10=-70 20=-30 10=-70 20=-20 10=-80 20=-20 97=0 "
        "75=0 76=1 98=1 10=0 20=0");
    ASSERT_TRUE(dwg);
    const auto boxOn = [&](bool answersItself) {
        Rect2 box{};
        const auto measure = [&](ViewRecord* view) {
            view->control.fill = 1;
            if (answersItself) {
                view->dev->ops.strokes = strokesOfItsOwn;
                view->dev->ops.filledContours = contoursOfItsOwn;
            }
            EXPECT_EQ(viewDwgRecalcExtentsPix(view, &box), DWG_OK);
        };
        strokesOf(dwg, DWG_OK, measure);
        return box;
    };
    // The measure notes every point that the moves, lines and polygons would give a device.
    const Rect2 byMoves = boxOn(false);
    const Rect2 byItsOwn = boxOn(true);
    EXPECT_EQ(byItsOwn.x0, byMoves.x0);
    EXPECT_EQ(byItsOwn.y0, byMoves.y0);
    EXPECT_EQ(byItsOwn.x1, byMoves.x1);
    EXPECT_EQ(byItsOwn.y1, byMoves.y1);
}

/// A device whose memory fails as it is handed a run of strokes.
void strokesWithoutMemory(DevRecord*, int, const int*, const Vec2*) {
    throw std::bad_alloc();
}

TEST_F(ViewDrawing, ADeviceWhoseMemoryFailsAsItIsHandedATextsStrokesEndsThatTextAlone) {
    const Drawing dwg = loadDxf("0=TEXT 8=0 10=10 20=10 40=5 1=ABC 0=LINE 8=0 10=0 20=0 11=9 21=9");
    ASSERT_TRUE(dwg);
    const auto failStrokes = [](ViewRecord* view) {
        view->dev->ops.strokes = strokesWithoutMemory;
    };
    // What the text gathered is let go, and the line after it is drawn.
    const std::vector<Stroke> drawn = strokesOf(dwg, DWG_OK, failStrokes);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_LT(drawn.front().from.x, drawn.front().to.x);
}

}  // namespace
