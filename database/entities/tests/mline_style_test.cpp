/*
 * Checks a multiline style that is in no drawing: the order of its elements, the limits of its
 * setters, and its reading from a style file and from DXF groups. The elements are kept by falling
 * offset whichever way they arrive, so an index can change with an edit. The style file holds its
 * angles in degrees, while the setters take radians.
 */
#include "database/include/mline_style.h"

#include "database/core/filers/resbuf_in_filer.h"
#include "database/entities/mline_style_impl.h"
#include "database/runtime/buffered_file.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using namespace Ozra;

// The test framework makes a new fixture for each test, so the style starts without elements every
// time.
class MlineStyle : public NewDrawing {
protected:
    // Puts the text into a temporary file and rewinds it before the read, which would otherwise
    // begin at the end. A complete style is reported as eEndOfObject and not as eOk.
    ErrorStatus readFile(const std::string& text) {
        const KxAfFilePtr file(afopentemp("style", true));
        afputs(text.c_str(), file.get());
        afrewind(file.get());
        return style.imp()->readStyle(nullptr, file.get());
    }

    KxDbMlineStyle style;
};

// addElement returns the place it chose through index. The second 0.5 goes in front of the first,
// at 0. Changing it to -0.5 moves it behind the other two, and index follows it to 2.
TEST_F(MlineStyle, ElementsStandByFallingOffset) {
    int index = 0;
    for (const auto& [offset, expected] : {std::pair(0.5, 0), {-0.5, 1}, {0.5, 0}}) {
        style.addElement(index, offset, KxCmColor(1), {});
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(style.setElement(index, -0.5, KxCmColor(2), {}), eOk);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(style.removeElementAt(3), eInvalidInput);
}

// Names are cut to 31 characters and put in upper case. Angles must lie from 10 to 170 degrees:
// the first value is 10 degrees itself, 0.1745 falls just short of it, and 2.9671 is just above
// 170.
TEST_F(MlineStyle, SettersCutAndCheck) {
    style.setName(std::string(40, 'w').c_str());
    EXPECT_EQ(style.name(), std::string(31, 'W'));
    EXPECT_EQ(style.setStartAngle(0.17453292519943295), eOk);
    EXPECT_EQ(style.setStartAngle(0.1745), eInvalidInput);
    EXPECT_EQ(style.setEndAngle(2.9671), eInvalidInput);
}

TEST_F(MlineStyle, AStyleFileIsReadAndWrittenAlike) {
    const std::string text =
        "MLSTYLE\n2\n WALL\n70\n 33\n3\n \n62\n 256\n51\n 90.0000000000000000\n52\n"
        " 45.0000000000000000\n71\n 2\n49\n 0.5000000000000000\n62\n 1\n6\n BYLAYER\n49\n"
        " -0.5000000000000000\n62\n 256\n6\n CONTINUOUS\n0\n";
    // Lines before the MLSTYLE heading are skipped. The flags 33 are 32 + 1, for the start inner
    // arcs and the fill.
    ASSERT_EQ(readFile("a remark\n" + text), eEndOfObject);
    EXPECT_TRUE(style.filled() && style.startInnerArcs());
    EXPECT_FALSE(style.showMiters() || style.startRoundCap());

    KxDbMlineStyle copy;
    ASSERT_EQ(refile(style, copy), eOk);
    const KxAfFilePtr file(afopentemp("style", true));
    copy.imp()->writeStyle(nullptr, file.get());
    // The size is taken while the file stands at its end, so it is rewound before it is read back.
    // The comparison is exact, down to the spaces and the sixteen decimals.
    std::string written(afsize(file.get()), '\0');
    afrewind(file.get());
    afread(written.data(), 1, written.size(), file.get());
    EXPECT_EQ(written, text);
}

// In turn: no heading before the file ends, an angle that is not a number, an angle below 10
// degrees, and a style that ends with its name alone, without elements.
TEST_F(MlineStyle, AFaultyStyleFileIsRefused) {
    EXPECT_EQ(readFile("nothing\n"), eEndOfFile);
    EXPECT_EQ(readFile("MLSTYLE\n51\n abc\n"), eInvalidInput);
    EXPECT_EQ(readFile("MLSTYLE\n51\n 5\n"), eInvalidInput);
    EXPECT_EQ(readFile("MLSTYLE\n2\n BARE\n0\n"), eInvalidDxfCode);
}

// The element at 1 comes last in the groups, with no colour after it, and is still counted. Its
// larger offset puts it first, so the colour 4 of the element at -1 is found at index 1.
TEST_F(MlineStyle, TheLastElementOfDxfNeedsNoColourOrLinetype) {
    KxDbResBufBuilder groups;
    groups.append(100).setText("KxDbMlineStyle");
    groups.append(71).value.int16 = 2;
    groups.append(49).value.real = -1;
    groups.append(62).value.int16 = 4;
    groups.append(49).value.real = 1;

    KxDbResBufInFiler filer(groups.head());
    filer.haltAtClassBoundries(true);
    EXPECT_EQ(style.dxfInFields(&filer), eOk);
    ASSERT_EQ(style.numElements(), 2);
    EXPECT_EQ(style.imp()->data().elements[1].colorIndex, 4);
}

// The name, the caps and the angles are replaced, but the elements are merged: 0.25 stays and
// takes its place between the 1 and -1 of the other style.
TEST_F(MlineStyle, SetAddsTheOtherElementsToItsOwn) {
    int index = 0;
    style.addElement(index, 0.25, KxCmColor(1), {});
    KxDbMlineStyle other;
    other.setName("other");
    other.setEndRoundCap(true);
    other.setEndAngle(1);
    for (const double offset : {1.0, -1.0}) other.addElement(index, offset, KxCmColor(2), {});

    style.set(other);
    EXPECT_STREQ(style.name(), "OTHER");
    EXPECT_TRUE(style.endRoundCap());
    EXPECT_EQ(style.endAngle(), 1);
    ASSERT_EQ(style.numElements(), 3);
    double offsets[3];
    for (int i = 0; i < 3; ++i) {
        KxCmColor color;
        KxDbObjectId linetype;
        ASSERT_EQ(style.getElementAt(i, offsets[i], color, linetype), eOk);
    }
    EXPECT_EQ(std::vector(offsets, offsets + 3), (std::vector{1.0, 0.25, -1.0}));
}

}  // namespace
