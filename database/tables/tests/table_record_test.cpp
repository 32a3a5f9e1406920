/*
 * Tests the records of the symbol tables, both as loose objects and inside a fresh drawing. DXF
 * groups are read into a record, which is then refiled into a copy and written out again, and bad
 * groups must end in a definite status. Further tests check rules of single record types: linetype
 * lookup by name, freezing of layers, room for linetype texts, value ranges, and the fonts and
 * dimension styles that are completed after reading. Steps that later ones rely on use ASSERT, so
 * a failure there ends the test.
 */
#include "database/core/legacy/legacy_state.h"
#include "database/include/rx_class.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"
#include "database/tables/text_style_record_impl.h"
#include "geometry/foundation/constants.h"

namespace {

using enum Ozra::ErrorStatus;
using KxDb::kForWrite;
using P = KxGePoint3d;

constexpr double kDegree = KxGe::kPi / 180;

class TableRecord : public NewDrawing {
protected:
    // Creates the record through its runtime class, so a table of cases can name the class as
    // text. The caller owns the object, which has not been added to a table.
    static std::unique_ptr<KxDbObject> make(const char* className) {
        return std::unique_ptr<KxDbObject>(KxDbObject::cast(kxrxFindClass(className)->create()));
    }
};

// The path is DXF groups, record, filer, second record, DXF groups. Comparing the copy rather than
// the record that was read catches a value lost in filing as well as one lost in DXF.
TEST_F(TableRecord, EveryGroupSurvivesReadingDrawingFilingAndWriting) {
    // Each row lists its groups in the order in which the record writes them, because the lists
    // are compared as a whole. The text style row runs 40, 41, 50, 71, 42, 3, 4, just as its
    // dxfOutFields does. The linetype row must agree with itself: 73 announces four elements, four
    // groups 49 follow, and their lengths without sign, 0.5 + 0.25 + 0.5 + 0.25, make the 1.5 of
    // group 40.
    const std::pair<const char*, DxfGroups> records[] = {
        {"KxDbLayerTableRecord", {{2, "WALL"}, {70, 5}, {62, -5}, {6, "CONTINUOUS"}}},
        {"KxDbLinetypeTableRecord",
         {{2, "GAS"},
          {70, 0},
          {3, "Gas main"},
          {72, 'S'},
          {73, 4},
          {40, 1.5},
          {49, 0.5},
          {74, 0},
          {49, -0.25},
          {74, 2},
          {75, 0},
          {340, db.textstyle()},
          {46, 0.1},
          {50, 0.2},
          {44, 0.3},
          {45, 0.4},
          {9, "GAS"},
          {49, -0.5},
          {74, 5},
          {75, 132},
          {340, db.textstyle()},
          {46, 2.0},
          {50, 0.0},
          {44, 0.0},
          {45, 1.0},
          {49, 0.25},
          {74, 3},
          {75, 0},
          {340, db.textstyle()},
          {46, 1.0},
          {50, 0.0},
          {44, 0.0},
          {45, 0.0},
          {9, "HP"}}},
        {"KxDbTextStyleTableRecord",
         {{2, "NOTES"},
          {70, 4},
          {40, 2.5},
          {41, 0.8},
          {50, 0.25},
          {71, 6},
          {42, 3.0},
          {3, "a.shx"},
          {4, "big.shx"}}},
        {"KxDbViewTableRecord",
         {{2, "TOP"},
          {70, 0},
          {40, 2.0},
          {10, P(1, 2, 0)},
          {41, 3.0},
          {11, P(1, 1, 1)},
          {12, P(4, 5, 6)},
          {42, 35.0},
          {43, 7.0},
          {44, -7.0},
          {50, 0.5},
          {71, 19}}},
        {"KxDbViewportTableRecord",
         {{2, "*ACTIVE"},
          {70, 0},
          {10, P(0.5, 0, 0)},
          {11, P(1, 0.5, 0)},
          {12, P(1, 2, 0)},
          {13, P(3, 4, 0)},
          {14, P(5, 6, 0)},
          {15, P(7, 8, 0)},
          {16, P(1, 2, 3)},
          {17, P(4, 5, 6)},
          {40, 2.0},
          {41, 1.5},
          {42, 35.0},
          {43, 7.0},
          {44, -7.0},
          {50, 0.1},
          {51, 0.2},
          {71, 4},
          {72, 500},
          {73, 0},
          {74, 2},
          {75, 1},
          {76, 0},
          {77, 1},
          {78, 2}}},
        {"KxDbUCSTableRecord",
         {{2, "SIDE"}, {70, 0}, {10, P(1, 2, 3)}, {11, P(0, 1, 0)}, {12, P(0, 0, 1)}}},
        {"KxDbRegAppTableRecord", {{2, "APP"}, {70, 0}, {71, 1}}},
    };
    for (const auto& [className, own] : records) {
        // The same full list serves as input and as expected output, so a group that a record
        // adds, drops or moves makes the comparison fail.
        const DxfGroups groups = recordGroups(className, own);
        const auto read = make(className);
        const auto copy = make(className);
        ASSERT_EQ(readGroups(*read, groups), eOk) << className;
        ASSERT_EQ(refile(*read, *copy), eOk) << className;
        EXPECT_TRUE(groupsOf(*copy) == groups) << className;
    }
}

TEST_F(TableRecord, BadGroupsGiveAStatus) {
    // Puts a valid name and flags in front, so that the group under test is the one that causes
    // the status. Rows that test the name or the flags themselves spell out their groups instead.
    const auto named = [](DxfGroups own) {
        own.insert(own.begin(), {{2, "A"}, {70, 0}});
        return own;
    };
    // The linetype rows play the count in 73 against the elements: 73 = 2 with a single 49 is too
    // few, 73 = 0 with one is too many, and a 49 without any 73 is a sequence error. The text
    // style row sets bit 1 of group 70, which makes it a shape file, and a shape file must not
    // have a name.
    const struct {
        const char* className;
        DxfGroups own;
        Ozra::ErrorStatus status;
    } cases[] = {
        {"KxDbLayerTableRecord", {{2, "a b"}, {70, 0}}, eInvalidSymbolTableName},
        {"KxDbLayerTableRecord", {{2, "A"}}, eBadDxfSequence},
        {"KxDbLayerTableRecord", named({{62, -32768}}), eBadDxfColor},
        {"KxDbBlockTableRecord", {}, eBadDxfSequence},
        {"KxDbLinetypeTableRecord", named({{73, 13}}), eExcessiveItemCount},
        {"KxDbLinetypeTableRecord", named({{73, -1}}), eExcessiveItemCount},
        {"KxDbLinetypeTableRecord", named({{49, 1.0}}), eBadDxfSequence},
        {"KxDbLinetypeTableRecord", named({{73, 0}, {49, 1.0}}), eTooManyLineTypeElements},
        {"KxDbLinetypeTableRecord", named({{73, 2}, {49, 1.0}, {74, 0}}), eTooFewLineTypeElements},
        {"KxDbLinetypeTableRecord", named({{73, 1}, {49, 1.0}, {74, 4}}), eBadDxfSequence},
        {"KxDbTextStyleTableRecord", {{2, "A"}, {70, 1}}, eInvalidTextStyle},
        {"KxDbViewTableRecord", named({{42, -1.0}}), eBadDxfSequence},
        {"KxDbViewportTableRecord", named({{41, 0.0}}), eBadDxfSequence},
        {"KxDbViewportTableRecord", named({{75, 2}}), eInvalidInput},
        {"KxDbUCSTableRecord", named({{12, P(1, 1, 0)}}), eBadUCS},
        {"KxDbDimStyleTableRecord", named({{6, "a b"}}), eInvalidInput},
    };
    for (const auto& test : cases) {
        // The row number comes from the address of the element, so the loop has to run by
        // reference; a copy would not lie inside the array.
        EXPECT_EQ(readGroups(*make(test.className), recordGroups(test.className, test.own)),
                  test.status)
            << "case " << &test - cases;
    }
}

TEST_F(TableRecord, LayerFindsItsLinetypeAfterReading) {
    const KxDbObjectId dashed = addRecord<KxDbLinetypeTableRecord>(db.linetypeTableId(), "dashed");
    const auto layer = addOpen<KxDbLayerTableRecord>();
    // Reads the layer again with another linetype name and returns what postRead says. The name in
    // group 6 is matched to a record there, so the status of interest is that of postRead and not
    // that of readGroups.
    const auto settle = [&](const char* linetype) {
        readGroups(*layer,
                   recordGroups("KxDbLayerTableRecord", {{2, "A"}, {70, 0}, {6, linetype}}));
        return layer->KxDbSymbolTableRecord::imp()->postRead();
    };
    EXPECT_EQ(settle("missing"), eLayerOrLinetypeRefused);
    // The record was added as "dashed", so this also shows that upper and lower case do not matter
    // in the lookup.
    EXPECT_EQ(settle("Dashed"), eOk);
    EXPECT_EQ(layer->linetypeObjectId(), dashed);
}

TEST_F(TableRecord, OnlyAnotherLayerThanTheCurrentCanBeFrozen) {
    const KxDbOpened<KxDbLayerTableRecord> other(
        addRecord<KxDbLayerTableRecord>(db.layerTableId(), "a"), kForWrite);
    // A layer that was given no linetype starts with the continuous one of the drawing.
    EXPECT_EQ(other->linetypeObjectId(), header().standardRecords().continuousLinetype);

    // Sets a known starting value; otherwise the last check could pass on a change noted earlier.
    engineState().layerChange = KxDbLegacyState::kLayersUnchanged;
    // The current layer is opened for this one statement and is closed again at its end.
    EXPECT_EQ(KxDbOpened<KxDbLayerTableRecord>(db.clayer(), kForWrite)->setIsFrozen(true),
              eLayerOrLinetypeRefused);
    EXPECT_EQ(other->setIsFrozen(true), eOk);
    EXPECT_EQ(engineState().layerChange, KxDbLegacyState::kLayerChanged);
}

// The limit applies to the texts of all dashes together. Beside a text of 100 characters one of
// 153 fits and one of 154 does not; counting a closing zero for each text, that is 255 against
// 256.
TEST_F(TableRecord, LinetypeTextsShareOneArea) {
    KxDbLinetypeTableRecord linetype;
    linetype.setNumDashes(2);
    EXPECT_EQ(linetype.setTextAt(0, std::string(100, 'a').c_str()), eOk);
    EXPECT_EQ(linetype.setTextAt(1, std::string(154, 'b').c_str()), eStringTooLong);
    EXPECT_EQ(linetype.setTextAt(1, std::string(153, 'b').c_str()), eOk);
    // Replacing a text must first give back the room of the old one, or a second 153 characters
    // would not fit.
    EXPECT_EQ(linetype.setTextAt(1, std::string(153, 'c').c_str()), eOk);
    // Two dashes have the indexes 0 and 1, so 2 is out of range.
    EXPECT_EQ(linetype.setTextAt(2, "x"), eInvalidInput);

    const char* text = nullptr;
    linetype.setShapeStyleAt(0, db.textstyle());
    EXPECT_EQ(linetype.textAt(0, text), eOk);
    // A null text removes the text, after which textAt has nothing to give and says so by its
    // status.
    linetype.setTextAt(0, nullptr);
    EXPECT_EQ(linetype.textAt(0, text), eNotApplicable);
}

TEST_F(TableRecord, TextStyleRefusesValuesOutsideTheirRanges) {
    using Style = KxDbTextStyleTableRecord;
    // The pairs lie close to the limits. A text size of 0 is allowed although the tiny 1e-60 is
    // not, and NAN fails because every comparison with it is false.
    const struct {
        Ozra::ErrorStatus (Style::*set)(double);
        double good;
        double bad;
    } cases[] = {
        {&Style::setTextSize, 0, 1e-60},
        {&Style::setXScale, 0.01, 0.009},
        {&Style::setXScale, 100, NAN},
        {&Style::setPriorSize, 1, 0},
        {&Style::setObliquingAngle, 85 * kDegree, 86 * kDegree},
        {&Style::setObliquingAngle, -10 * kDegree, -86 * kDegree},
    };
    Style style;
    for (const auto& [set, good, bad] : cases) {
        EXPECT_EQ((style.*set)(good), eOk) << good;
        EXPECT_EQ((style.*set)(bad), eInvalidInput) << bad;
    }
    // The last accepted angle was -10 degrees, kept as 350. The refused -86 degrees after it must
    // have left the field alone.
    EXPECT_NEAR(style.obliquingAngle(), 350 * kDegree, 1e-12);
}

TEST_F(TableRecord, FaceThatIsNotInstalledKeepsItsFileAndComesBackFromExtendedData) {
    const auto style = addOpen<KxDbTextStyleTableRecord>();
    style->setFileName("nowhere.ttf");
    style->setFont("No Such Face", true, false, 238, 34);
    // Filing the style into itself clears the face in memory, so what is found later can only have
    // come from the extended data.
    ASSERT_EQ(refile(*style, *style), eOk);
    EXPECT_EQ(style->imp()->fileName, "nowhere.ttf");

    // Giving up write access completes the pending font data, so the face is checked after this
    // call and not before.
    style->downgradeOpen();
    EXPECT_EQ(style->imp()->face.name, "No Such Face");
    // Pitch and family 34 is 0x22, character set 238 is 0xEE in the next byte, and bold adds
    // 0x02000000.
    EXPECT_EQ(style->imp()->face.packed(), 0x0200EE22);
}

TEST_F(TableRecord, PaperSpaceViewMustBeAPlanView) {
    auto view = addOpen<KxDbViewTableRecord>();
    view->setIsPaperspaceView(true);
    view->setViewTwist(0.1);
    // Calls close on the record itself and not on its holder. The refusal leaves the record open,
    // so the twist can be put right and the holder can close it below.
    EXPECT_EQ(view->close(), eBadPaperspaceView);
    view->setViewTwist(0);
    EXPECT_EQ(view.close(), eOk);
}

TEST_F(TableRecord, DimStyleIsCompletedAfterReading) {
    const KxDbObjectId notes = addRecord<KxDbTextStyleTableRecord>(db.textStyleTableId(), "notes");
    const auto style = addOpen<KxDbDimStyleTableRecord>();
    // A new dimension style starts with the text style of the drawing, so the later check against
    // "notes" proves that group 340 was read.
    EXPECT_EQ(style->dimtxsty(), db.textstyle());

    const DxfGroups own = {{2, "*DIMX1"}, {70, 1},    {41, 0.25},  {78, 8},
                           {176, 3},      {6, "dot"}, {340, notes}};
    ASSERT_EQ(readGroups(*style, recordGroups("KxDbDimStyleTableRecord", own)), eOk);
    // Must come before the refiling, since the copy is expected to hold the completed values.
    ASSERT_EQ(style->imp()->postRead(), eOk);
    KxDbDimStyleTableRecord copy;
    ASSERT_EQ(refile(*style, copy), eOk);

    EXPECT_TRUE(style->imp()->dimVarsChanged());
    // The copy is checked for what reading and filing make of the input: "*DIMX1" is cut to "*D",
    // and the block name "dot" arrives in capitals.
    EXPECT_EQ(copy.imp()->name(), "*D");
    EXPECT_EQ(copy.dimasz(), 0.25);
    EXPECT_EQ(copy.dimzin(), 8);
    EXPECT_EQ(copy.dimclrd().colorIndex(), 3);
    EXPECT_EQ(copy.getDimstyleData().dimblk1, "DOT");
    EXPECT_EQ(copy.dimtxsty(), notes);
}

}  // namespace
