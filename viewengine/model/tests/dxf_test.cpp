/*
 * Checks the DXF side: recognising files by their first groups, loading the description that
 * drives the writer, and the exact output for a few entities. The fixture takes one use of the
 * description before a test and gives it back after, because dxfInit and dxfTerm are counted.
 * Expected files are spelled out byte for byte, so a change in number format or group order shows
 * at once.
 */
#include "viewengine/model/dxf/description.h"
#include "viewengine/model/tests/test_drawing.h"

using namespace std::string_literals;
using namespace tarvos;
using namespace test;
using testing::HasSubstr;

namespace {

/// Loads the description that the build made, while the engine is in use anyway.
class OwnDxfWriter : public testing::Test {
protected:
    static void SetUpTestSuite() { dwgInit(); }
    // An assertion, so a test does not go on to write without a description.
    void SetUp() override { ASSERT_EQ(dxfInit(dataFile("dxfgroups.txt").c_str()), DWG_OK); }
    void TearDown() override { dxfTerm(); }

    // Saves the drawing, checks that the file is recognised as the kind asked for, and returns its
    // bytes.
    std::string written(int binary) {
        const std::string path = folder.file("out.dxf");
        EXPECT_EQ(dxfSave(dwg.get(), path.c_str(), binary, 6, 1), DWG_OK);
        EXPECT_EQ(dxfFileIdentify(path.c_str()), binary ? DXF_FILE_BINARY : DXF_FILE_TEXT);
        return contentOf(path);
    }

    ScratchFolder folder;
    Drawing dwg = newDrawing();
};

}  // namespace

TEST(Dxf, FilesAreIdentified) {
    const ScratchFolder folder;
    // Comment groups (999) are skipped, and the code may have spaces before it. A section must be
    // followed by group 2 to count as DXF. The binary mark needs its final NUL, which is why that
    // case has the s suffix: a plain literal would end there.
    const std::pair<std::string, int> cases[] = {
        {"999\r\na 0\r\n999\nb\n  0\nsection\n999\nc\n  2\nHEADER", DXF_FILE_TEXT},
        {"0\nSECTIONS\n2\n", DXF_FILE_TEXT},
        {"0\nSECTION\n5\n", DXF_FILE_UNKNOWN},
        {"0\nEOF", DXF_FILE_UNKNOWN},
        {"999", DXF_FILE_UNKNOWN},
        {"Tessary Binary DXF\r\n\x1a\0"s, DXF_FILE_BINARY},
        {"Tessary Binary DXF\r\n\x1a!", DXF_FILE_UNKNOWN},
    };
    for (const auto& [content, kind] : cases)
        EXPECT_EQ(dxfFileIdentify(folder.write("f", content).c_str()), kind) << content;
    EXPECT_EQ(DXFGroupType(1040), DXF_CLASS_REAL);
    EXPECT_EQ(DXFGroupType(1090), DXF_CLASS_NONE);
}

TEST(Dxf, ABadDescriptionIsRefused) {
    const ScratchFolder folder;
    const std::pair<const char*, int> cases[] = {
        {"LINE", DWG_ERR_FORMAT},
        {"=\n$EXTMIN:11:3\n", DWG_ERR_FORMAT},
        {"=\n=\nlayer\n0\n", DWG_ERR_MEMORY},
        {"=\n=\n=\nLINE\n1\n60000:4:10:0:8\n", DWG_ERR_FORMAT},
    };
    // The cases also show that a refused description is not kept. If one were, the next dxfInit
    // would answer DWG_OK without reading its file.
    for (const auto& [content, status] : cases)
        EXPECT_EQ(dxfInit(folder.write("d", content).c_str()), status) << content;
}

TEST_F(OwnDxfWriter, WritesNamesDegreesAndOnlyWhatDiffers) {
    add(dwg, entity(DWG_ENT_ARC, [](DwgEntRecord& e) {
            e.header.colour = 1;
            // The angles are in radians here and appear in the file as degrees: kPi / 2 as 90.0
            // and kPi as 180.0. Whole numbers get one decimal, while 3.25 gets six.
            e.arc = {{3, 3.25, 0}, 2, kPi / 2, kPi};
        }));
    EXPECT_EQ(
        written(0),
        "  0\nSECTION\n  2\nENTITIES\n  0\nARC\n  8\n0\n 62\n1\n  5\n1\n 10\n3.0\n 20\n3.250000\n"
        " 30\n0.0\n 40\n2.0\n 50\n90.0\n 51\n180.0\n  0\nENDSEC\n  0\nEOF\n");
    // The literal is split after \x08 because the digit 0 would otherwise be read as part of the
    // escape. Byte 3e is group 62, followed by the colour 1 as two bytes, low byte first.
    EXPECT_THAT(written(1), HasSubstr("\0ARC\0\x08"
                                      "0\0\x3e\x01\0"s));
}

TEST_F(OwnDxfWriter, RepeatsGroupsAndLeavesMultilinesOut) {
    // At 250 characters a chunk, 600 make two full chunks in group 3 and a last one of 100 in
    // group 1.
    std::string text(600, 'x');
    Vec3 points[] = {kXAxis, kYAxis};
    add(dwg, entity(DWG_ENT_MTEXT, [&](DwgEntRecord& e) { e.mtext.text = text.data(); }));
    add(dwg, entity(DWG_ENT_MLINE,
                    [&](DwgEntRecord& e) { e.mline = {0, 0, 1, 0, 2, points, nullptr, nullptr}; }));
    add(dwg, entity(DWG_ENT_SPLINE, [&](DwgEntRecord& e) {
            e.spline.controlPoints = points;
            e.spline.controlPointCount = 2;
        }));
    add(dwg, entity(DWG_ENT_VIEWPORT));

    const std::string file = written(0);
    const std::string chunk = "  3\n" + text.substr(0, 250) + "\n";
    EXPECT_THAT(file, HasSubstr("MTEXT\n100\nKxDbEntity\n100\nKxDbMText\n"));
    EXPECT_THAT(file, HasSubstr(chunk + chunk + "  1\n" + text.substr(500) + "\n  7\nSTANDARD\n"));
    // The two control points repeat groups 10, 20 and 30, and the next entity follows directly.
    EXPECT_THAT(
        file,
        HasSubstr(" 10\n1.0\n 20\n0.0\n 30\n0.0\n 10\n0.0\n 20\n1.0\n 30\n0.0\n  0\nVIEWPORT"));
    EXPECT_THAT(file, HasSubstr("1001\nOZRA\n1000\nMVIEW\n1002\n{\n1070\n16\n1010\n"));
    EXPECT_THAT(file, testing::Not(HasSubstr("SEQEND")));
}

TEST(Dxf, TheDescriptionIsReadOnceAndKeptUntilItsLastUser) {
    const ScratchFolder folder;
    const std::string description =
        folder.write("d",
                     "=\n$EXTMIN:10:3\n$CLAYER:8:1\n=\n; a "
                     "table\nLAYER\n1\n2:1:8\n=\nLINE\n1\n64:4:10:0:8\n=\n");
    constexpr int kLayers = 3;
    // Guards the constant: if the order of the table names changes, the test stops here instead of
    // looking at another table.
    ASSERT_EQ(kDxfTableNames[kLayers], "LAYER");
    ASSERT_EQ(dxfInit(description.c_str()), DWG_OK);
    // The missing file does not matter, since a description is already loaded and this call just
    // adds a user.
    EXPECT_EQ(dxfInit(folder.file("none").c_str()), DWG_OK);

    const DxfDescription* loaded = tarvos::dxfDescription();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->headerVariables.size(), 2u);
    EXPECT_EQ(loaded->headerVariables[0].groups.size(), 3u);
    // One line, "10:3", expands to three groups whose codes are ten apart: 10, 20 and 30.
    EXPECT_EQ(loaded->headerVariables[0].groups[2].code, 30);
    ASSERT_TRUE(loaded->tables[kLayers]);
    EXPECT_EQ(loaded->tables[kLayers]->front().length, 0);
    ASSERT_TRUE(loaded->entities[DWG_ENT_LINE]);
    EXPECT_FALSE(loaded->entities[DWG_ENT_CIRCLE]);
    // Present although the description does not mention it, unlike the circle above.
    EXPECT_TRUE(loaded->entities[DWG_ENT_SEQEND]);

    // Two dxfInit calls succeeded, so the first dxfTerm leaves the description in place and the
    // second frees it.
    dxfTerm();
    EXPECT_NE(tarvos::dxfDescription(), nullptr);
    dxfTerm();
    EXPECT_EQ(tarvos::dxfDescription(), nullptr);
}
