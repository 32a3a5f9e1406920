#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "database/fileio/dxf/group_reader.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/include/block_reference.h"
#include "database/include/block_table.h"
#include "database/include/layer_table.h"
#include "database/include/line.h"
#include "database/include/linetype_table.h"
#include "database/include/memory.h"
#include "database/include/mtext.h"
#include "database/include/opened.h"
#include "database/include/text.h"
#include "database/include/text_style_table.h"
#include "database/include/viewport.h"
#include "database/runtime/code_page_text.h"
#include "database/tables/symbol_table_record_impl.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

using namespace std::string_literals;
using test::DecimalCommaLocale;
using DxfReader = FileTest;

/// The least that a release-12 file must hold to show a block on a dashed layer.
const std::string kSmallestRelease12 =
    "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 "
    "9=$EXTMIN 10=0 20=0 30=0 9=$EXTMAX 10=10 20=10 30=0 0=ENDSEC "
    "0=SECTION 2=TABLES "
    "0=TABLE 2=LTYPE 0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 49=-0.25 0=ENDTAB "
    "0=TABLE 2=LAYER 0=LAYER 2=WALL 70=0 62=1 6=DASHED 0=ENDTAB 0=ENDSEC "
    "0=SECTION 2=BLOCKS 0=BLOCK 2=B1 70=0 10=0 20=0 "
    "0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 0=ENDSEC "
    "0=SECTION 2=ENTITIES 0=INSERT 8=WALL 2=B1 10=5 20=5 0=ENDSEC 0=EOF";

const std::string kInsert = dxfEntity("INSERT", "30", "WALL", "BlockReference", "2=B1 10=5 20=5");

TEST_F(DxfReader, TheSmallestFilesShowABlockOnARedDashedLayer) {
    const DecimalCommaLocale locale(pathOf("locales"));
    EXPECT_TRUE(locale.hasComma()) << "the numbers are read without the decimal comma";
    for (const std::string& groups : {kSmallestRelease12, release14Groups(kInsert)}) {
        for (const char* lineEnd : {"\n", "\r\n"}) {
            ASSERT_EQ(readDxf(dxfText(groups, lineEnd)), Ozra::eOk) << messages;
            ASSERT_EQ(modelSpace().size(), 1u);
            const auto* insert = kxdbPeek<KxDbBlockReference>(modelSpace().front());
            ASSERT_TRUE(insert);
            EXPECT_EQ(insert->position(), KxGePoint3d(5, 5, 0));
            const std::vector<KxDbObjectId> lines = membersOf(insert->blockTableRecord());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(kxdbPeek<KxDbLine>(lines[0])->endPoint(), KxGePoint3d(1, 1, 0));
            const auto* layer = kxdbPeek<KxDbLayerTableRecord>(insert->layerId());
            EXPECT_EQ(layer->color().colorIndex(), 1);
            const auto* linetype = kxdbPeek<KxDbLinetypeTableRecord>(layer->linetypeObjectId());
            EXPECT_EQ(static_cast<const KxDbSymbolTableRecord*>(linetype)->imp()->name(), "DASHED");
            EXPECT_EQ(linetype->numDashes(), 2);
        }
    }
}

TEST_F(DxfReader, AFileWithoutHeaderReadsAsIfItHadAnEmptyOne) {
    const std::string line = "0=LINE 8=0 10=0 20=0 11=1 21=1 ";
    const struct {
        std::string groups;
        size_t entities;
    } cases[] = {
        {"0=SECTION 2=ENTITIES " + line + "0=ENDSEC 0=EOF", 1},
        {"0=EOF", 0},
        {"0=SECTION 2=TABLES 0=TABLE 2=LAYER 0=LAYER 2=WALL 70=0 62=1 6=CONTINUOUS 0=ENDTAB "
         "0=ENDSEC 0=SECTION 2=ENTITIES 0=LINE 8=WALL 10=0 20=0 11=1 21=1 0=ENDSEC 0=EOF",
         1},
        {"0=SECTION 2=BLOCKS 0=BLOCK 8=0 2=B1 70=0 10=0 20=0 " + line +
             "0=ENDBLK 0=ENDSEC 0=SECTION 2=ENTITIES 0=INSERT 8=0 2=B1 10=5 20=5 0=ENDSEC 0=EOF",
         1},
    };
    for (const auto& [groups, entities] : cases) {
        ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << groups << messages;
        EXPECT_EQ(modelSpace().size(), entities) << groups;
        EXPECT_TRUE(db->imp()->header().tableIds().layer) << groups;
    }
}

TEST_F(DxfReader, WhatItDoesNotKnowIsSkippedOrRefused) {
    const std::string entities = "0=SECTION 2=ENTITIES ";
    const std::string line = "0=LINE 8=0 10=0 20=0 11=1 21=1 ";
    const auto withHeader = [&](const std::string& header, const std::string& rest) {
        return "0=SECTION 2=HEADER " + header + " 0=ENDSEC " + entities + rest + " 0=ENDSEC 0=EOF";
    };
    const struct {
        std::string groups;
        Ozra::ErrorStatus status;
        size_t entities;
        const char* message;
    } cases[] = {
        {withHeader("9=$NOSUCHVAR 70=1 40=2 9=$LTSCALE 40=2", line), Ozra::eOk, 1, "NOSUCHVAR"},
        {withHeader("9=$AXISMODE 70=1", line), Ozra::eOk, 1, ""},
        {withHeader("9=$NOSUCHVAR 80=1", line), Ozra::eFilerError, 0, ""},
        {withHeader("9=$LTSCALE 70=2", line), Ozra::eFilerError, 0, "(error 4)"},
        {withHeader("9=$OZRAVER 1=KX9999", line), Ozra::eFilerError, 0, "KX9999"},
        {withHeader("9=$OZRAVER 1=KX1010", line), Ozra::eFilerError, 0, "(error 4)"},
        {withHeader("9=$HANDLING 70=1 9=$HANDSEED 5=XYZ", line), Ozra::eFilerError, 0, "XYZ"},
        {withHeader("9=$HANDLING 70=1 9=$HANDSEED 5=100", line), Ozra::eFilerError, 0, ""},
        {withHeader("9=$HANDLING 70=1 9=$HANDSEED 5=100", "0=LINE 5=2A 8=0 10=0 20=0 11=1 21=1"),
         Ozra::eOk, 1, ""},
        {withHeader("9=$LTSCALE 40=2", "0=WIDGET 8=0 40=1 " + line), Ozra::eOk, 1, "WIDGET"},
        {withHeader("9=$LTSCALE 40=2", "0=LINE 8=0 10=0 20=0 11=1 21=1 71=3"), Ozra::eFilerError, 0,
         "71"},
        {entities + "0=INSERT 8=0 2=NONE 10=0 20=0 0=ENDSEC 0=EOF", Ozra::eFilerError, 0, "NONE"},
        {entities + line + "0=ENDSEC", Ozra::eFilerError, 1, ""},
        {release14Groups(kInsert +
                         dxfEntity("LINE", "31", "0", "Line", "10=0 20=0 11=1 21=1 71=3")),
         Ozra::eFilerError, 1, ""},
    };
    for (const auto& [groups, status, count, message] : cases) {
        EXPECT_EQ(readDxf(dxfText(groups)), status) << groups << "\n" << messages;
        EXPECT_NE(messages.find(message), std::string::npos) << groups << "\n" << messages;
        if (status == Ozra::eOk) {
            EXPECT_EQ(modelSpace().size(), count) << groups;
        }
    }
}

TEST_F(DxfReader, EachEntityOfAClassIsOnTheLayerThatItNames) {
    const std::pair<const char*, const char*> lines[] = {
        {"WALL", "WALL"}, {"WALL", "WALL"}, {"0", "0"},       {"wall", "WALL"},
        {"NEW", "NEW"},   {"NEW", "NEW"},   {"WALL", "WALL"},
    };
    std::string entities;
    int handle = 0x40;
    for (const auto& [named, layer] : lines) {
        entities +=
            dxfEntity("LINE", std::to_string(handle++), named, "Line", "10=0 20=0 11=1 21=1");
    }
    ASSERT_EQ(readDxf(dxfText(release14Groups(entities))), Ozra::eOk) << messages;
    const std::vector<KxDbObjectId> space = modelSpace();
    ASSERT_EQ(space.size(), std::size(lines));
    for (size_t index = 0; index < space.size(); ++index) {
        EXPECT_EQ(kxdbPeekEntity(space[index])->layerName(), lines[index].second) << index;
    }
}

// The properties that an entity's class does not find in their place are noted wherever they
// stand, also after another entity that its class read.
TEST_F(DxfReader, AnEntityTakesItsPropertiesWhereverTheyStand) {
    const std::string entities =
        dxfEntity("LINE", "2F", "0", "Line", "10=0 20=0 11=1 21=1") +
        "0=LINE 5=30 100=KxDbEntity 100=KxDbLine 10=1 20=2 30=3 11=4 21=5 31=6 8=WALL 62=5 ";
    ASSERT_EQ(readDxf(dxfText(release14Groups(entities))), Ozra::eOk) << messages;
    const std::vector<KxDbObjectId> space = modelSpace();
    ASSERT_EQ(space.size(), 2u);
    EXPECT_EQ(kxdbPeekEntity(space[1])->layerName(), "WALL");
    EXPECT_EQ(kxdbPeekEntity(space[1])->colorIndex(), 5);
}

/// The contents of the only entity of model space, which must be a multi-line text.
std::string onlyMTextContents(const std::vector<KxDbObjectId>& space) {
    if (space.size() != 1) return "(" + std::to_string(space.size()) + " entities)";
    const auto* text = kxdbPeek<KxDbMText>(space.front());
    if (!text) return "(not a multi-line text)";
    char* contents = text->contents();
    std::string copy = contents;
    delString(contents);
    return copy;
}

std::string styleNameOf(const KxDbMText& text) {
    const char* name = "";
    const auto* style = kxdbPeek<KxDbTextStyleTableRecord>(text.textStyle());
    if (style) style->getName(name);
    return name;
}

TEST_F(DxfReader, AMultiLineTextIsReadByItsClass) {
    const std::string mtext = "10=10 20=20 40=5 1={\\LTitle}\\Pplan";
    const std::string styled =
        release14Groups(dxfEntity("MTEXT", "30", "0", "MText", "7=title " + mtext));
    const std::string bareStyles = dxfTable("STYLE", "4");
    const std::string titleStyle = dxfTable(
        "STYLE", "4", dxfRecord("STYLE", "40", "TextStyle", "2=TITLE 70=0 40=0 41=1 3=txt"));
    std::string withStyle = styled;
    withStyle.replace(withStyle.find(bareStyles), bareStyles.size(), titleStyle);

    const struct {
        std::string groups;
        const char* style;
    } read[] = {
        {release14Groups(dxfEntity("MTEXT", "30", "0", "MText", mtext)), "STANDARD"},
        {styled, "STANDARD"},
        {withStyle, "TITLE"},
        {release12Groups("0=MTEXT 5=30 100=KxDbEntity 8=0 100=KxDbMText " + mtext), "STANDARD"},
        // Some programs give the class form no handle, or no subclass markers; release 12 has
        // no form of a multi-line text to read it by, and its class takes the groups by code.
        {release12Groups("0=MTEXT 100=KxDbEntity 8=0 100=KxDbMText " + mtext), "STANDARD"},
        {release12Groups("0=MTEXT 8=0 " + mtext), "STANDARD"},
        {release14Groups("0=MTEXT 5=30 8=0 7=title " + mtext + " "), "STANDARD"},
    };
    for (const auto& [groups, style] : read) {
        ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << groups << "\n" << messages;
        EXPECT_EQ(onlyMTextContents(modelSpace()), "{\\LTitle}\\Pplan") << groups;
        EXPECT_EQ(styleNameOf(*kxdbPeek<KxDbMText>(modelSpace().front())), style) << groups;
    }

    // Without markers a group that the class does not know is still refused, where it stands.
    const std::string refused = release14Groups("0=MTEXT 5=30 8=0 10=10 20=20 40=5 1=plan 70=1 ");
    EXPECT_EQ(readDxf(dxfText(refused)), Ozra::eFilerError);
    EXPECT_NE(messages.find("line"), std::string::npos) << messages;
}

TEST_F(DxfReader, Release12ValuesAreReadAsTheFormatMeansThem) {
    std::string file = dxfText(
        "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 0=ENDSEC "
        "0=SECTION 2=ENTITIES 0=TEXT 8=0 10=0 20=0 40=1 1=a^Ib^_c 50=90 "
        "0=INSERT 8=0 2=LATER 10=0 20=0 0=ENDSEC "
        "0=SECTION 2=BLOCKS 0=BLOCK 8=0 2=LATER 70=0 10=0 20=0 0=ENDBLK "
        "0=ENDSEC 0=EOF");
    file.replace(file.find("^_"), 2, "^ ");
    ASSERT_EQ(readDxf(file), Ozra::eOk) << messages;
    const auto* text = kxdbPeek<KxDbText>(modelSpace().at(0));
    EXPECT_STREQ(KxDbOwnedText(text->textString()).get(), "a\tb^c");
    EXPECT_EQ(text->rotation(), 1.5707963267948966);
    const auto* insert = kxdbPeek<KxDbBlockReference>(modelSpace().at(1));
    EXPECT_TRUE(kxdbPeek<KxDbBlockTableRecord>(insert->blockTableRecord()));
}

/// Blocks within blocks, an anonymous block, attributes, polylines of every width and fit, paper
/// space and extended data.
const std::string kRicherRelease12 =
    "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$HANDLING 70=1 9=$HANDSEED 5=400 "
    "9=$SPLFRAME 70=0 0=ENDSEC "
    "0=SECTION 2=TABLES 0=TABLE 2=LTYPE 0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 "
    "49=-0.25 0=ENDTAB 0=TABLE 2=LAYER 0=LAYER 2=OFF 70=0 62=-5 6=DASHED 0=ENDTAB "
    "0=TABLE 2=APPID 0=APPID 2=MINE 70=0 0=ENDTAB 0=ENDSEC "
    "0=SECTION 2=BLOCKS "
    "0=BLOCK 8=0 2=INNER 70=2 10=0 20=0 0=CIRCLE 8=0 10=0 20=0 40=1 "
    "0=ATTDEF 8=0 10=0 20=0 40=1 1=v 3=prompt 2=TAG 70=0 0=ENDBLK "
    "0=BLOCK 8=0 2=OUTER 70=0 10=0 20=0 0=INSERT 8=0 2=INNER 10=1 20=1 0=ENDBLK "
    "0=BLOCK 8=0 2=*U7 70=1 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=1 0=ENDBLK 0=ENDSEC "
    "0=SECTION 2=ENTITIES "
    "0=INSERT 5=10 8=OFF 2=OUTER 10=5 20=5 "
    "0=INSERT 5=11 8=0 66=1 2=INNER 10=0 20=0 "
    "0=ATTRIB 5=12 8=0 10=0 20=0 40=1 1=value 2=TAG 70=0 0=SEQEND 5=13 8=0 "
    "0=INSERT 5=14 8=0 2=*U7 10=0 20=0 "
    "0=POLYLINE 5=15 8=0 66=1 40=0.5 41=1.5 0=VERTEX 5=16 8=0 10=0 20=0 40=0 41=2 "
    "0=VERTEX 5=17 8=0 10=3 20=0 0=SEQEND 5=18 8=0 "
    "0=POLYLINE 5=19 8=0 66=1 70=4 75=6 0=VERTEX 5=1A 8=0 10=0 20=0 70=16 "
    "0=VERTEX 5=1B 8=0 10=1 20=2 70=16 0=VERTEX 5=1C 8=0 10=2 20=0 70=8 "
    "0=VERTEX 5=1D 8=0 10=1 20=1 70=8 0=SEQEND 5=1E 8=0 "
    "0=LINE 5=1F 8=0 67=1 10=0 20=0 11=2 21=2 1001=MINE 1000=x 1070=7 1040=0.5 "
    "0=ENDSEC 0=EOF";

TEST_F(DxfReader, EveryKindOfFileKeepsARicherDrawing) {
    ASSERT_EQ(readDxf(dxfText(kRicherRelease12)), Ozra::eOk) << messages;
    const std::string original = contents();
    for (const std::string_view expected :
         {"\r\n  5\r\n1F\r\n", "\r\nOUTER\r\n", "\r\n*U", "\r\nvalue\r\n", "\r\n    -5\r\n",
          "\r\n  5\r\n1B\r\n", "\r\n 70\r\n    16\r\n"}) {
        EXPECT_NE(original.find(expected), std::string::npos) << expected;
    }
    for (const int precision : {16, -1}) {
        ASSERT_EQ(readDxf(savedDxf(precision)), Ozra::eOk) << messages;
        EXPECT_TRUE(contents() == original) << precision;
    }
    const std::string drawing = savedDwg();
    for (const int mode : {KxDbDatabase::kShareReading, KxDbDatabase::kShareAll}) {
        ASSERT_EQ(readDwg(drawing, mode), Ozra::eOk);
        EXPECT_TRUE(contents() == original) << mode;
    }
}

TEST_F(DxfReader, TheWriterLaysOutTheHeaderAsTheFormatSays) {
    ASSERT_EQ(readDxf(dxfText(kSmallestRelease12)), Ozra::eOk) << messages;
    db->imp()->header().setUcsorg({0.5, 0, 0});
    db->imp()->header().setLtscale(2.0 / 3);
    const DecimalCommaLocale locale(pathOf("locales"));
    const std::string text = savedDxf(6);
    EXPECT_NE(text.find("$LTSCALE\r\n 40\r\n0.666667\r\n"), std::string::npos);
    EXPECT_TRUE(
        text.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$OZRAVER\r\n  1\r\n"
                         "KX1014\r\n  9\r\n$OZRAMAINTVER\r\n 70\r\n     5\r\n"
                         "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  9\r\n$INSBASE\r\n"
                         " 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"))
        << text.substr(0, 300);
    const std::string header = text.substr(0, text.find("ENDSEC"));
    EXPECT_TRUE(header.ends_with("$MEASUREMENT\r\n 70\r\n     0\r\n  0\r\n"));
    EXPECT_NE(header.find("$DIMTOL\r\n 70\r\n     0\r\n"), std::string::npos);
    EXPECT_NE(header.find("$HANDLING\r\n 70\r\n     1\r\n"), std::string::npos);
    EXPECT_NE(header.find("$UCSORG\r\n 10\r\n0.5\r\n"), std::string::npos);
    const size_t created = header.find("$TDCREATE\r\n 40\r\n") + 17;
    EXPECT_EQ(header.find_first_of('\r', created) - header.find('.', created), 11u);

    const std::string binary = savedDxf(-1);
    EXPECT_TRUE(
        binary.starts_with("Tessary Binary DXF\r\n\x1A\0\0\0SECTION\0\x02\0HEADER\0"
                           "\x09\0$OZRAVER\0\x01\0KX1014\0\x09\0$OZRAMAINTVER\0"
                           "\x46\0\x05\0"s));
}

TEST_F(DxfReader, ReadsBinaryGroupsOfTwoBytesLaidOutByHand) {
    const std::string one = "\0\0\0\0\0\0\xF0\x3F"s;
    const std::string groups =
        "\0\0SECTION\0\x02\0ENTITIES\0"
        "\0\0LINE\0\x08\0WALL\0\x3E\0\x05\0"
        "\x0A\0"s +
        one + "\x14\0"s + one + "\x0B\0"s + one + "\x15\0"s + one +
        "\xE9\x03note\0\0\0ENDSEC\0\0\0EOF\0"s;
    ASSERT_EQ(readDxf(std::string(kBinaryDxfSentinel) + groups), Ozra::eFilerError)
        << "999 is no comment in a binary file";
    const std::string sound = std::string(groups).replace(groups.find("\xE9\x03note\0"s), 7, "");
    ASSERT_EQ(readDxf(std::string(kBinaryDxfSentinel) + sound), Ozra::eOk) << messages;
    // Only the words of the sentinel are compared.
    ASSERT_EQ(readDxf("Tessary Binary DXF...."s + sound), Ozra::eOk) << messages;
    const auto* line = kxdbPeek<KxDbLine>(modelSpace().at(0));
    EXPECT_EQ(line->startPoint(), KxGePoint3d(1, 1, 0));
    EXPECT_EQ(line->endPoint(), KxGePoint3d(1, 1, 0));
    EXPECT_EQ(line->colorIndex(), 5);
}

TEST_F(DxfReader, GroupCodesAreReadInEveryFormOfANumber) {
    const std::string lines =
        "  8\nA\n+8\nB\n\t8\nC\n00008\nD\n8 and more\nE\n-1\nF\n1071\n7\n10000\nG\n";
    const std::string path = writeFile("codes.dxf", lines);
    KxDxfReadStream stream(path.c_str());
    KxDbDxfReaderOps reader(stream);
    std::vector<int> codes;
    while (reader.readGroup()) codes.push_back(reader.group.code);
    EXPECT_EQ(codes, (std::vector{8, 8, 8, 8, 8, -1, 1071})) << "10000 is of no class";
}

/// What a text file's groups give, and where the reader stands after each, as one line of text;
/// last, the text that the group holds after the read that found no group.
std::vector<std::string> describeTextGroups(const std::string& path, int bufferSize) {
    KxDxfReadStream stream(path.c_str(), bufferSize);
    KxDbDxfReaderOps reader(stream);
    std::vector<std::string> groups;
    while (reader.readGroup()) {
        const KxDbDxfGroup& group = reader.group;
        std::ostringstream description;
        description.precision(17);
        description << group.code << " [" << group.text.view() << "] " << group.x << ' ' << group.y
                    << ' ' << group.z << ' ' << group.angle << ' ' << group.shortValue << ' '
                    << group.longValue << " at " << reader.tell().offset << " line "
                    << reader.tell().counter;
        groups.push_back(description.str());
    }
    groups.push_back("left [" + reader.group.text.kept() + "]");
    return groups;
}

/// A number is read where it lies in the buffer unless its line crosses the buffer's end; either
/// way it must read alike, and so must the damaged number that ends the file.
TEST_F(DxfReader, TextGroupsAreTheSameWhereverTheBufferEnds) {
    const std::string lines =
        "0\nLINE\n10\n0.5\n20\n  +2.25\r\n30\n\t-3e2 and more\n 62\n 7\n\r999\na comment\n"
        "40\n1e-320\n40\n1e-400\n70\n4294967295\n90\n-5\n50\n90\n1\nA^J\n40\n 5 \n"
        "00008\nWALL\n40\n1e999\n8\nNEVER\n";
    const std::string path = writeFile("numbers.dxf", lines);
    const std::vector<std::string> whole = describeTextGroups(path, 1 << 16);
    ASSERT_EQ(whole.size(), 13u + 1) << "the read stops at the real that no double holds";
    // A group fills its own slot; the others keep what came before.
    EXPECT_EQ(whole[3], "30 [LINE] 0.5 2.25 -300 0 0 0 at 44 line 8");
    EXPECT_EQ(whole[5], "40 [LINE] 0.5 2.25 9.9998886718268301e-321 0 7 0 at 76 line 14")
        << "the comment and the end of two bytes before it";
    EXPECT_EQ(whole[6], "40 [LINE] 0.5 2.25 0 0 7 0 at 86 line 16") << "too small for a double";
    EXPECT_EQ(whole[7], "70 [LINE] 0.5 2.25 0 0 -1 0 at 100 line 18") << "a flag written unsigned";
    EXPECT_EQ(whole[10], "1 [A\n] 0.5 2.25 0 1.5707963267948966 -1 -5 at 118 line 24");
    EXPECT_EQ(whole[12], "8 [WALL] 0.5 2.25 5 1.5707963267948966 -1 -5 at 136 line 28");
    for (const int bufferSize : {1, 2, 3, 5, 8, 13, 40, 99}) {
        EXPECT_EQ(describeTextGroups(path, bufferSize), whole) << bufferSize;
    }
}

/// A group whose lines lie whole in the buffer is read where it lies when its numbers have their
/// plainest forms, and line by line otherwise: with the buffer's end at every place in these
/// files, of unusual line ends, numbers followed by something, too long or of other forms, codes
/// of many digits, lines as long as the longest, zero bytes, which end a line, and groups cut by
/// the file's end, both ways give the same groups, places and failures.
TEST_F(DxfReader, GroupsReadWhereTheyLieAreTheSameReadLineByLine) {
    const std::string blanks(2046, ' ');
    const std::string files[] = {
        "10\n1.5\r\n20\n2.5\n\r30\r-3.25\r40\r\n.5\r\n1\nab\r\n1\nc\n\r50\r\n\r90\n",
        "70\n7 \n90\n+12\n71\n\t-4\n10\n1.5x\n20\n 2.25\t\n",
        "10\n1234567890123456\n20\n1e3\n30\n-\n",
        "  10\n5.\n00010\n6\n 10 \n7\n10\n1e2\n4294967306\n8\n",
        "62\n99999999999\n",
        "1\n  blanks before and after  \n1\n^J^ \n1\n\xE9t\xE9\n1\n^\n",
        "10\n" + blanks + "5\n20\n" + blanks + " 6\n30\n" + blanks + "  7\n",
        "1\n" + blanks + "ab\n1\n" + blanks + "abc\n1\n" + blanks + "abcd\n",
        "1\nW\0ALL\n1\n\0lead\n1\nA^J\0^\n10\n1.5\0\n"s,
        "10\n2.5",
        "10\n",
        "10",
        // Reals that no double reading takes, of which some begin as an infinity or a NaN would.
        "20\n1e-400\n10\nin\n1\nW\n",
        "10\nno number\n1\nW\n",
        "40\n-i\n1\nW\n",
        // A text of its own that the next object's first group, which fails, is read into.
        "0\nA^J\n1\n^\n1\nB\n",
        // Codes of every width in a word: blanks that fill it, digits that reach its end, a byte
        // past '9' or past 0x7F after a digit, five digits, and codes at the file's end.
        "       8\nA\n      10\n1.5\n   8\nB\n 1071\n7\n01071\n7\n  8\r\nC\n\t8\nD\n",
        "8\xC0\nE\n1\xC0\n5\n8:\nF\n1\xFF\nG\n 8/\nH\n7\x80\r\n7\n        \nJ\n   1",
        "1\nK\n \xA0"
        "1\nL\n1\nM\n",
    };
    for (const std::string& lines : files) {
        const std::string path = writeFile("quick.dxf", lines);
        const std::vector<std::string> lineByLine = describeTextGroups(path, 1);
        for (int bufferSize = 2; bufferSize <= int(lines.size()) + 2; ++bufferSize) {
            ASSERT_EQ(describeTextGroups(path, bufferSize), lineByLine)
                << "buffer " << bufferSize << " of " << lines.substr(0, 40);
        }
    }
}

/// The texts of a text file's groups of code 1 and the integers of its groups of code 90, as
/// they are read with a buffer of `bufferSize` and the file's texts in `codePage`.
std::vector<std::string> textsAndIntegers(const std::string& path, int bufferSize, int codePage) {
    KxDxfReadStream stream(path.c_str(), bufferSize);
    KxDbDxfReaderOps reader(stream);
    reader.codePage = codePage;
    std::vector<std::string> read;
    while (reader.readGroup()) {
        if (reader.group.code == KxDb::kDxfText) read.push_back(reader.group.text.kept());
        if (reader.group.code == KxDb::kDxfInt32)
            read.push_back(std::to_string(reader.group.longValue));
    }
    return read;
}

/// Every byte that a text's reading changes, a caret's escape, a zero byte and a byte past 127 in
/// another code page than the library's, is found at every place of texts of every short length,
/// among bytes that a careless test of a word would take for one of them; every integer is read
/// as its line says, whatever its form. Each wherever the buffer ends.
TEST_F(DxfReader, TextsAndIntegersReadAsTheirLinesSayWhereverTheyLie) {
    constexpr int kMostShortLength = 24;
    // Among them the control bytes at either side of CR, and the tab, which are plain.
    constexpr char kPlainBytes[] = {'~',  '\x1E', ']',         '|',    '\x7F', ' ',
                                    '\t', 'a',    '\\' ^ 0x20, '\x01', '\x0C', '\x0E'};
    const int otherPage = codePageIndexFromName("ANSI_1251");
    ASSERT_NE(otherPage, currentCodePage());
    std::string lines;
    std::vector<std::string> expected;
    const auto addText = [&](const std::string& text, const std::string& read) {
        lines += "1\n" + text + "\n";
        expected.push_back(read);
    };
    for (int length = 0; length <= kMostShortLength; ++length) {
        std::string plain;
        for (int at = 0; at < length; ++at)
            plain += kPlainBytes[(at + length) % sizeof kPlainBytes];
        addText(plain, plain);
        for (int at = 0; at < length; ++at) {
            std::string cut = plain;
            cut[at] = '\0';
            addText(cut, plain.substr(0, at));
            std::string high = plain;
            high[at] = '\xC0';
            std::string converted = high;
            convertStringCodePage(currentCodePage(), converted, otherPage);
            ASSERT_NE(converted, high);
            addText(high, converted);
            if (at + 1 == length) continue;
            std::string escaped = plain;
            escaped.replace(at, 2, "^J");
            std::string control = plain;
            control.replace(at, 2, "\n");
            addText(escaped, control);
        }
    }
    const std::pair<const char*, int32_t> kIntegers[] = {
        {"7", 7},
        {"-7", -7},
        {"+7", 7},
        {"  -12", -12},
        {"\t42", 42},
        {"        4", 4},
        {"00", 0},
        {"-0", 0},
        {"12 ", 12},
        {"12x", 12},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1234567890", 1234567890},
        {"-2147483648", INT32_MIN},
        {"4294967295", -1},
        {"0000000012", 12},
        {"-0000000012", -12},
        {"       1", 1},
        {"        2", 2},
        {"         +3", 3},
        {"                -3", -3},
        {"\t \t \t \t \t 8", 8},
        {"  \t      \t  99", 99},
        {"          12345678901", static_cast<int32_t>(INT64_C(12345678901))},
    };
    for (const auto& [line, value] : kIntegers) {
        lines += "90\n"s + line + "\n";
        expected.push_back(std::to_string(value));
    }
    const std::string path = writeFile("texts.dxf", lines);
    for (const int bufferSize : {1, 2, 3, 7, 8, 9, 16, 33, 4096, 1 << 16}) {
        EXPECT_EQ(textsAndIntegers(path, bufferSize, otherPage), expected) << bufferSize;
    }
    // Bytes that differ from a blank or a tab in one bit only are no blanks (octal escapes: 0xA0,
    // 0x89, a NUL and 0x29, each before a digit).
    const std::string kNotIntegers[] = {
        "-"s,
        "x"s,
        ""s,
        "- 5"s,
        " "s,
        "+-"s,
        "        \2405"s,
        "   \2115"s,
        "       \0005"s,
        "\t\t\t\t\t\t\t\0515"s,
        "                x"s,
        "        ++5"s,
    };
    for (const std::string& notAnInteger : kNotIntegers) {
        // A group before it, so that the buffer holds the line where it is read.
        const std::string bad = writeFile("bad.dxf", "1\nA\n90\n"s + notAnInteger + "\n1\nA\n");
        for (const int bufferSize : {1, 2, 5, 1 << 16}) {
            KxDxfReadStream stream(bad.c_str(), bufferSize);
            KxDbDxfReaderOps reader(stream);
            ASSERT_TRUE(reader.readGroup());
            EXPECT_FALSE(reader.readGroup()) << '[' << notAnInteger << "] " << bufferSize;
        }
    }
}

/// What a file's groups give, where the reader stands after each, and what it said of them.
std::vector<std::string> describeGroupsAndMessages(const std::string& path, int bufferSize,
                                                   std::string& messages) {
    messages.clear();
    std::vector<std::string> groups = describeTextGroups(path, bufferSize);
    groups.push_back("said: " + messages);
    return groups;
}

/// A binary group of a number with the code, in one byte or two, and the value's bytes.
std::string binaryGroup(bool hasTwoByteCodes, int code, const std::string& value) {
    constexpr int kLongCodeEscape = 255;
    std::string group;
    if (!hasTwoByteCodes && code < kLongCodeEscape) {
        group += static_cast<char>(code);
    } else {
        if (!hasTwoByteCodes) group += static_cast<char>(kLongCodeEscape);
        group += static_cast<char>(code & 0xFF);
        group += static_cast<char>(code >> 8);
    }
    return group + value;
}

template <class Number>
std::string bytesOfNumber(Number number) {
    return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

/// Binary files whose groups are read where they lie in the buffer, and byte by byte where they
/// cross its end: with one-byte and two-byte codes, long codes, texts and chunks as long as the
/// longest and longer, reals that no double holds, refused and skipped codes, and a file cut
/// inside a group. With the buffer's end at every place, both ways give the same groups, places,
/// failures and messages.
TEST_F(DxfReader, BinaryGroupsReadWhereTheyLieAreTheSameReadByteByByte) {
    const std::string longest(2049, 'a');
    const std::string longestChunk(127, '\x7F');
    const auto files = [&](bool two) {
        const auto group = [&](int code, const std::string& value) {
            return binaryGroup(two, code, value);
        };
        const std::string sound = group(0, "LINE\0"s) + group(8, "WALL\0"s) +
                                  group(10, bytesOfNumber(1.5)) + group(50, bytesOfNumber(90.0)) +
                                  group(62, "\xFF\xFF"s) + group(90, bytesOfNumber(-5)) +
                                  group(1071, bytesOfNumber(int32_t{-7})) + group(1, "\0"s) +
                                  group(310, "\x03\0\x01\xFF"s) + group(1004, "\0"s) +
                                  group(1040, bytesOfNumber(-0.25)) + group(5, "2F\0"s);
        return std::vector<std::string>{
            sound,
            sound + group(1, longest + "\0") + group(1, longest + "bc\0") + group(8, "X\0"s),
            sound + group(310, "\x7F" + longestChunk) +
                group(1004, "\x80" + longestChunk + "\x7F") + group(8, "PAST\0"s),
            sound + group(110, bytesOfNumber(2.5)) + group(290, "\x01"s) + group(370, "\x02\0"s) +
                group(999, "no comment\0"s),
            sound + group(10, bytesOfNumber(std::numeric_limits<double>::infinity())),
            sound + group(40, bytesOfNumber(std::numeric_limits<double>::quiet_NaN())),
            sound + group(80, "\x01\0"s) + group(8, "NEVER\0"s),
            sound + group(10, "\0\0\0"s),
            sound + group(8, "cut"s),
            sound + group(310, "\x05\x01"s),
            sound + group(1070, "\x01"s),
            sound + (two ? "\x01"s : "\xFF\x01"s),
        };
    };
    for (const bool hasTwoByteCodes : {false, true}) {
        for (const std::string& groups : files(hasTwoByteCodes)) {
            // A file whose first group has a code of two bytes has them all so.
            const std::string file = std::string(kBinaryDxfSentinel) +
                                     (hasTwoByteCodes ? "\0\0SECTION\0"s : "\0SECTION\0"s) + groups;
            const std::string path = writeFile("quick.dxf", file);
            const std::vector<std::string> byteByByte =
                describeGroupsAndMessages(path, 1, messages);
            for (int bufferSize = 2; bufferSize <= int(file.size()) + 2; ++bufferSize) {
                ASSERT_EQ(describeGroupsAndMessages(path, bufferSize, messages), byteByByte)
                    << "buffer " << bufferSize << " two-byte codes " << hasTwoByteCodes;
            }
        }
    }
}

/// A binary text's end is looked for a word at a time where it lies in the buffer: texts of every
/// length over a word or two, of bytes that look like a NUL to a careless word test (a one, the
/// high bit alone, all bits set), each with a NUL at a different place of its word, and texts of
/// the longest length and one more, read alike wherever the buffer ends and byte by byte.
TEST_F(DxfReader, BinaryTextsOfEveryLengthReadAsByteByByte) {
    constexpr int kMostShortLength = 24;
    constexpr char kTextBytes[] = {'\x01', '\x80', '\xFF', 'a', '\x7F', ' '};
    constexpr size_t kLongest = 2049;
    for (const bool hasTwoByteCodes : {false, true}) {
        std::string shortTexts;
        for (int length = 0; length <= kMostShortLength; ++length) {
            std::string text;
            for (int at = 0; at < length; ++at)
                text += kTextBytes[(at + length) % sizeof kTextBytes];
            shortTexts += binaryGroup(hasTwoByteCodes, 1, text + '\0') +
                          binaryGroup(hasTwoByteCodes, 10, bytesOfNumber(length + 0.5));
        }
        const std::string longTexts =
            binaryGroup(hasTwoByteCodes, 8, std::string(kLongest, '\x80') + '\0') +
            binaryGroup(hasTwoByteCodes, 8, std::string(kLongest + 1, '\xFF') + '\0') +
            binaryGroup(hasTwoByteCodes, 1, "after\0"s);
        for (const std::string& groups : {shortTexts, longTexts}) {
            const std::string file = std::string(kBinaryDxfSentinel) +
                                     (hasTwoByteCodes ? "\0\0SECTION\0"s : "\0SECTION\0"s) + groups;
            const std::string path = writeFile("texts.dxf", file);
            const std::vector<std::string> byteByByte =
                describeGroupsAndMessages(path, 1, messages);
            ASSERT_GT(byteByByte.size(), 4u);
            for (int bufferSize = 2; bufferSize <= int(file.size()) + 2; ++bufferSize) {
                ASSERT_EQ(describeGroupsAndMessages(path, bufferSize, messages), byteByByte)
                    << "buffer " << bufferSize << " two-byte codes " << hasTwoByteCodes;
            }
        }
    }
}

/// The file with a few of its bytes changed, doubled, taken out or put in: those that codes,
/// numbers, escapes and line ends are made of.
std::string withBytesChanged(std::string file, std::mt19937& random) {
    constexpr int kChangesPerFile = 3;
    constexpr const char kBytes[] = "0123456789 -+.eE\n\r\tx^J\0";
    for (int change = 0; change < kChangesPerFile; ++change) {
        const size_t at = std::uniform_int_distribution<size_t>(0, file.size() - 1)(random);
        const char byte =
            kBytes[std::uniform_int_distribution<size_t>(0, sizeof kBytes - 1)(random)];
        changeByteAt(file, at, byte, random);
    }
    return file;
}

/// Damaged copies of whole files give the same groups, places and failures read where they lie
/// in a buffer of the usual size, or of a few bytes, as read line by line.
TEST_F(DxfReader, ChangedFilesGiveTheSameGroupsWhereverTheyLie) {
    const std::string entities =
        kInsert +
        dxfEntity("TEXT", "31", "WALL", "Text", "10=1.5 20=-2.25 30=0 40=2.5 1=A^JB 50=90 71=2") +
        dxfEntity("LWPOLYLINE", "32", "0", "Polyline", "90=2 70=1 10=1 20=2 42=-0.5 10=3 20=4") +
        dxfEntity("LINE", "33", "0", "Line", "10=0.125 20=12345678.5 30=-0 11=1e2 21=+7 31=.5") +
        "1001=OZRA 1071=4294967295 1040=0.25 1000=note ";
    const std::string files[] = {
        dxfText(kSmallestRelease12),
        dxfText(kSmallestRelease12, "\r\n"),
        dxfText(release14Groups(entities)),
        dxfText(release14Groups(entities), "\r\n"),
    };
    constexpr int kCopiesPerFile = 250;
    constexpr int kMostSmallBuffer = 64;
    std::mt19937 random(20261231);
    for (const std::string& file : files) {
        for (int made = 0; made < kCopiesPerFile; ++made) {
            const std::string changed = withBytesChanged(file, random);
            const std::string path = writeFile("changed.dxf", changed);
            const std::vector<std::string> lineByLine = describeTextGroups(path, 1);
            const int smallBuffer = std::uniform_int_distribution<int>(2, kMostSmallBuffer)(random);
            ASSERT_EQ(describeTextGroups(path, kDxfStreamBufferSize), lineByLine) << changed;
            ASSERT_EQ(describeTextGroups(path, smallBuffer), lineByLine) << smallBuffer << changed;
        }
    }
}

/// Damaged copies of a binary file that this system wrote, any byte changed, doubled, taken out or
/// put in, give the same groups, places, failures and messages read where they lie in a buffer of
/// the usual size, or of a few bytes, as read byte by byte.
TEST_F(DxfReader, ChangedBinaryFilesGiveTheSameGroupsWhereverTheyLie) {
    const std::string entities =
        kInsert +
        dxfEntity("LWPOLYLINE", "32", "0", "Polyline", "90=2 70=1 10=1 20=2 42=-0.5 10=3 20=4") +
        dxfEntity("LINE", "33", "0", "Line", "10=0.125 20=12345678.5 30=-0 11=1e2 21=+7 31=.5") +
        "1001=OZRA 1071=4294967295 1040=0.25 1000=note ";
    ASSERT_EQ(readDxf(dxfText(release14Groups(entities))), Ozra::eOk) << messages;
    const std::string file = savedDxf(-1);
    constexpr int kCopies = 250;
    constexpr int kChangesPerCopy = 3;
    constexpr int kMostSmallBuffer = 64;
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> anyByte(0, UCHAR_MAX);
    for (int made = 0; made < kCopies; ++made) {
        std::string changed = file;
        for (int change = 0; change < kChangesPerCopy; ++change) {
            // Behind the sentinel, which tells a binary file.
            const size_t at = std::uniform_int_distribution<size_t>(kBinaryDxfSentinel.size(),
                                                                    changed.size() - 1)(random);
            changeByteAt(changed, at, static_cast<char>(anyByte(random)), random);
        }
        const std::string path = writeFile("changed.dxf", changed);
        const std::vector<std::string> byteByByte = describeGroupsAndMessages(path, 1, messages);
        const int smallBuffer = std::uniform_int_distribution<int>(2, kMostSmallBuffer)(random);
        ASSERT_EQ(describeGroupsAndMessages(path, kDxfStreamBufferSize, messages), byteByByte)
            << made;
        ASSERT_EQ(describeGroupsAndMessages(path, smallBuffer, messages), byteByByte)
            << made << " buffer " << smallBuffer;
    }
}

/// A text longer than the longest is cut, and the reader goes on behind its end.
TEST_F(DxfReader, BinaryTextsAreTheSameWhereverTheBufferEnds) {
    const std::string longest(2049, 'a');
    const std::string groups = std::string(kBinaryDxfSentinel) + "\0\0SECTION\0\x08\0WALL\0"s +
                               "\x01\0"s + longest + "bc\0"s + "\x01\0"s + longest + "\0"s +
                               "\x01\0\0\0\0EOF\0"s;
    const std::string path = writeFile("texts.dxf", groups);
    for (const int bufferSize : {1, 2, 7, 30, 2049, 2060, 4200, 1 << 16}) {
        KxDxfReadStream stream(path.c_str(), bufferSize);
        KxDbDxfReaderOps reader(stream);
        std::vector<std::string> texts;
        while (reader.readGroup()) texts.push_back(reader.group.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"SECTION", "WALL", longest, longest, "", "EOF"}))
            << bufferSize;
    }
}

/// The code and text of each group that the reader gives from where it stands to the file's end.
std::vector<std::string> textsToTheEnd(KxDbDxfReaderOps& reader) {
    std::vector<std::string> texts;
    while (reader.readGroup()) {
        texts.push_back(std::to_string(reader.group.code) + "=" + reader.group.text.kept());
    }
    return texts;
}

/// The groups that a look ahead read are given again as they were, whether their texts still lie
/// in the buffer or it was filled again in between, and whether a reader changed the text it was
/// given.
TEST_F(DxfReader, TextsLookedBackAtAreTheSameWhereverTheBufferEnds) {
    const std::string textGroups =
        "0\nLINE\n8\nWALL\n1\nfirst text\n999\na comment\n3\na text that fills a buffer\n"
        "1\nA^J\n5\n2F\n1\nlast text\n0\nEOF\n";
    const std::string binaryGroups = std::string(kBinaryDxfSentinel) +
                                     "\0\0LINE\0\x08\0WALL\0\x01\0first text\0"s +
                                     "\x03\0a text that fills a buffer\0\x05\0002F\0"s +
                                     "\x0A\0\0\0\0\0\0\0\xF0\x3F\x01\0last text\0\0\0EOF\0"s;
    std::string crLfGroups = textGroups;
    for (size_t at = 0; (at = crLfGroups.find('\n', at)) != std::string::npos; at += 2) {
        crLfGroups.insert(at, "\r");
    }
    for (const std::string& groups : {textGroups, crLfGroups, binaryGroups}) {
        const std::string path = writeFile("looked-back.dxf", groups);
        for (const int bufferSize : {1, 5, 16, 33, 64, 1 << 16}) {
            KxDxfReadStream stream(path.c_str(), bufferSize);
            KxDbDxfReaderOps reader(stream);
            ASSERT_TRUE(reader.readGroup() && reader.group.begins("LINE")) << bufferSize;
            const KxDbDxfReaderOps::Position start = reader.tell();
            const std::vector<std::string> forward = textsToTheEnd(reader);
            ASSERT_EQ(forward.size(), 7u) << bufferSize;
            ASSERT_EQ(forward.back(), "0=EOF") << bufferSize;

            reader.seek(start);
            EXPECT_EQ(reader.peekGroupCode(KxDb::kDxfColor), KxDbDxfReaderOps::kAbsent);
            ASSERT_TRUE(reader.readGroup() && reader.readGroup());
            kxdbAsciiUpper(reader.group.text);
            reader.unreadGroup();
            reader.unreadGroup();
            EXPECT_EQ(textsToTheEnd(reader), forward) << bufferSize;

            reader.seek(start);
            ASSERT_EQ(reader.peekGroupCode(KxDb::kDxfText), KxDbDxfReaderOps::kPresent);
            EXPECT_EQ(reader.group.text, "first text") << bufferSize;
            EXPECT_EQ(textsToTheEnd(reader), forward) << bufferSize;
        }
    }
}

/// A binary chunk that the buffer cannot hold whole fills it again; a text before it that a look
/// back gives again must come as it was, wherever the buffer ends.
TEST_F(DxfReader, ATextLookedBackAtStaysWhereAChunkFillsTheBufferAgain) {
    constexpr size_t kLongestChunk = 127;
    const std::string chunk(kLongestChunk, 'c');
    const std::string groups = std::string(kBinaryDxfSentinel) + "\0\0LINE\0\x01\0first text\0"s +
                               "\x36\x01"s + char(kLongestChunk) + chunk + "\x01\0second\0"s +
                               "\0\0EOF\0"s;
    const std::string path = writeFile("chunk.dxf", groups);
    const std::vector<std::string> texts{"first text", chunk, "second"};
    for (int bufferSize = 1; bufferSize < int(groups.size()) + 2; ++bufferSize) {
        KxDxfReadStream stream(path.c_str(), bufferSize);
        KxDbDxfReaderOps reader(stream);
        ASSERT_TRUE(reader.readGroup() && reader.group.begins("LINE")) << bufferSize;
        const KxDbDxfReaderOps::Position start = reader.tell();
        // Up to the object's end, so that the groups looked back at are still those kept.
        for (const std::string& text : texts) {
            ASSERT_TRUE(reader.readGroup()) << bufferSize;
            EXPECT_EQ(reader.group.text, text) << bufferSize;
        }
        reader.seek(start);
        for (const std::string& text : texts) {
            ASSERT_TRUE(reader.readGroup()) << bufferSize;
            EXPECT_EQ(reader.group.text, text) << bufferSize;
        }
    }
}

/// A file of random groups of every kind that the reader takes or passes over: texts short and
/// longer than the longest, plain and with escapes, comments, numbers of each kind, handles,
/// chunks, and groups of the ranges that are skipped; as text with the line end given, or binary.
std::string randomGroupsFile(std::mt19937& random, bool isBinary, const char* lineEnd) {
    constexpr int kGroupCount = 400;
    constexpr size_t kLongestText = 2300;
    const auto randomText = [&] {
        const size_t length = random() % 8 == 0 ? random() % kLongestText : random() % 12;
        std::string text;
        for (size_t at = 0; at < length; ++at) {
            const unsigned kind = random() % 40;
            text += kind == 0 ? '^' : kind == 1 ? char(0xE9) : char('a' + random() % 26);
        }
        return text;
    };
    std::string file = isBinary ? std::string(kBinaryDxfSentinel) : "";
    const auto put = [&](int code, const std::string& value) {
        if (isBinary) {
            file += char(code & 0xFF);
            file += char(code >> 8);
            file += value;
        } else {
            file += std::to_string(code) + lineEnd + value + lineEnd;
        }
    };
    const auto binaryNumber = [](auto number) {
        return std::string(reinterpret_cast<const char*>(&number), sizeof number);
    };
    for (int made = 0; made < kGroupCount; ++made) {
        const double real = double(int(random() % 2001) - 1000) / 8;
        const int16_t small = int16_t(random());
        const int32_t large = int32_t(random());
        switch (random() % 11) {
            case 0:
                put(0, isBinary ? "LINE"s + '\0' : "LINE");
                break;
            case 1:
                put(1, isBinary ? randomText() + '\0' : randomText());
                break;
            case 2:
                if (!isBinary) put(999, randomText());
                break;
            case 3:
            case 4:
                put(10 + 10 * int(random() % 3),
                    isBinary ? binaryNumber(real) : std::to_string(real));
                break;
            case 5:
                put(50, isBinary ? binaryNumber(real) : std::to_string(real));
                break;
            case 6:
                put(70, isBinary ? binaryNumber(small) : std::to_string(small));
                break;
            case 7:
                put(90, isBinary ? binaryNumber(large) : std::to_string(large));
                break;
            case 8:
                put(5, isBinary ? "2F"s + '\0' : "2F");
                break;
            case 9: {
                std::string bytes(random() % 128, '\0');
                for (char& byte : bytes) byte = char(random());
                std::string digits;
                for (const char byte : bytes) {
                    char pair[3];
                    std::snprintf(pair, sizeof pair, "%02X", unsigned(uint8_t(byte)));
                    digits += pair;
                }
                put(310, isBinary ? char(bytes.size()) + bytes : digits);
                break;
            }
            default:
                put(390, isBinary ? randomText() + '\0' : randomText());
        }
    }
    return file;
}

/// What the reader gives when it is asked, by a walk of reads, looks ahead, steps back and seeks
/// that `seed` chooses: each answer with the group and the place, one line each. The walk also
/// copies the group and upper-cases its text now and then: a copy keeps the text that it was
/// given, and a read that fails leaves the text as it was.
std::vector<std::string> walkGroups(const std::string& path, int bufferSize, unsigned seed) {
    constexpr int kSteps = 2000;
    constexpr int kPeekedCodes[] = {0, 1, 5, 10, 50, 70, 90, 310};
    KxDxfReadStream stream(path.c_str(), bufferSize);
    KxDbDxfReaderOps reader(stream);
    std::mt19937 random(seed);
    std::vector<KxDbDxfReaderOps::Position> told;
    std::vector<std::string> answers;
    bool hasRead = false;
    KxDbDxfGroup copy;
    std::string copiedText;
    for (int step = 0; step < kSteps; ++step) {
        std::string answer;
        const std::string textBefore(reader.group.text.view());
        const unsigned kind = random() % 10;
        if (kind == 0) {
            const int code = kPeekedCodes[random() % std::size(kPeekedCodes)];
            answer =
                "peek " + std::to_string(code) + " " + std::to_string(reader.peekGroupCode(code));
        } else if (kind == 1) {
            told.push_back(reader.tell());
            answer = "tell";
        } else if (kind == 2 && !told.empty()) {
            reader.seek(told[random() % told.size()]);
            answer = "seek";
        } else if (kind == 3 && hasRead) {
            reader.unreadGroup();
            answer = "unread";
        } else if (kind == 4) {
            copy = reader.group;
            copiedText = textBefore;
            answer = "copy";
        } else if (kind == 5) {
            kxdbAsciiUpper(reader.group.text);
            answer = "upper";
        } else {
            answer = reader.readGroup() ? "read" : "failed";
        }
        hasRead = answer == "read";
        if (answer == "failed" && reader.group.text.view() != textBefore) {
            ADD_FAILURE() << "a failed read changed the text at step " << step;
            return answers;
        }
        if (copy.text.view() != copiedText) {
            ADD_FAILURE() << "a copy of the group changed at step " << step;
            return answers;
        }
        const KxDbDxfGroup& group = reader.group;
        std::ostringstream line;
        line.precision(17);
        line << answer << ' ' << group.code << " [" << group.text.view() << "] " << group.x << ' '
             << group.y << ' ' << group.z << ' ' << group.angle << ' ' << group.shortValue << ' '
             << group.longValue << " at " << reader.tell().offset << " line "
             << reader.tell().counter;
        answers.push_back(line.str());
    }
    return answers;
}

/// Whatever buffer the stream has, the reader gives the same groups and places to any walk of
/// reads, looks ahead, steps back and seeks, in text files of either line end and in binary ones.
TEST_F(DxfReader, AnyWalkOfTheGroupsIsTheSameWhateverTheBuffer) {
    std::mt19937 random(20261231);
    const struct {
        bool isBinary;
        const char* lineEnd;
    } forms[] = {{false, "\n"}, {false, "\r\n"}, {true, ""}};
    constexpr int kFilesOfEach = 4;
    for (const auto& [isBinary, lineEnd] : forms) {
        for (int made = 0; made < kFilesOfEach; ++made) {
            const std::string path =
                writeFile("walked.dxf", randomGroupsFile(random, isBinary, lineEnd));
            const unsigned seed = random();
            const std::vector<std::string> whole = walkGroups(path, 1 << 20, seed);
            for (const int bufferSize : {1, 3, 7, 16, 128, 129, 4097}) {
                const std::vector<std::string> walked = walkGroups(path, bufferSize, seed);
                const auto [differs, ignored] = std::ranges::mismatch(walked, whole);
                ASSERT_TRUE(differs == walked.end())
                    << "binary " << isBinary << " buffer " << bufferSize << " step "
                    << differs - walked.begin() << ": " << *differs;
            }
        }
    }
}

TEST_F(DxfReader, HeaderVariablesAreReadInAnyOrderAndInTheirOldForms) {
    const auto header = [&](const std::string& version, const std::string& variables) {
        return dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=" + version + " " + variables +
                       " 0=ENDSEC 0=SECTION 2=ENTITIES 0=ENDSEC 0=EOF");
    };
    ASSERT_EQ(readDxf(header("KX1009",
                             "9=$LIMMAX 10=4 20=5 9=$EXTMIN 10=1 20=2 9=$DIMTOL 70=1 "
                             "9=$UNKNOWN 10=1 20=2 9=$DIMPOST 1=<>mm 9=$DIMBLK 1=dot "
                             "9=$TDCREATE 40=2451545.5 9=$LTSCALE 40=3")),
              Ozra::eOk)
        << messages;
    const KxDbImpHeader& values = db->imp()->header();
    EXPECT_EQ(values.extmin(), KxGePoint3d(1, 2, 0));
    EXPECT_EQ(values.limmax(), KxGePoint2d(4, 5));
    EXPECT_EQ(values.ltscale(), 3);
    EXPECT_TRUE(values.dimtol());
    char* text = nullptr;
    values.getDimpost(text);
    EXPECT_STREQ(KxDbOwnedText(text).get(), "<>mm");
    values.getDimblk(text);
    EXPECT_STREQ(KxDbOwnedText(text).get(), "DOT");
    EXPECT_EQ(values.tdcreate().julianDay(), 2451545);
    EXPECT_EQ(values.tdcreate().msecsPastMidnight(), 43'200'000);
    EXPECT_NE(messages.find("UNKNOWN"), std::string::npos);

    ASSERT_EQ(readDxf(header("KX1012", "9=$SAVEIMAGES 70=2")), Ozra::eOk) << messages;
    EXPECT_EQ(db->imp()->header().saveproxygraphics(), 0);
    ASSERT_EQ(readDxf(header("KX1014", "9=$SAVEIMAGES 70=2")), Ozra::eOk) << messages;
    EXPECT_NE(messages.find("SAVEIMAGES"), std::string::npos);
}

TEST_F(DxfReader, Release12ViewportsKeepTheirStackingOrder) {
    const std::string viewports =
        "0=VIEWPORT 8=0 67=1 10=5 20=4 30=0 40=10 41=8 68=1 69=1 "
        "0=VIEWPORT 8=0 67=1 10=2 20=2 30=0 40=3 41=3 68=2 69=2 "
        "0=VIEWPORT 8=0 67=1 10=7 20=2 30=0 40=3 41=3 68=0 69=3 ";
    ASSERT_EQ(readDxf(dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$TILEMODE 70=0 0=ENDSEC "
                              "0=SECTION 2=ENTITIES " +
                              viewports + "0=ENDSEC 0=EOF")),
              Ozra::eOk)
        << messages;
    EXPECT_EQ(membersOf(db->imp()->paperSpaceBlockId()).size(), 3u);
    const std::string text = contents();
    size_t at = 0;
    for (const char* stacking :
         {" 68\r\n     1\r\n 69\r\n     1\r\n", " 68\r\n     2\r\n 69\r\n     2\r\n",
          " 68\r\n     0\r\n 69\r\n     3\r\n"}) {
        at = text.find(stacking, at);
        EXPECT_NE(at, std::string::npos) << stacking;
    }
}

TEST_F(DxfReader, Release14ViewportsKeepTheirStackingOrder) {
    const auto viewport = [](const char* handle, const char* groups) {
        return "0=VIEWPORT 5="s + handle + " 100=KxDbEntity 67=1 8=0 100=KxDbViewport " + groups +
               " ";
    };
    std::string groups = release14Groups(viewport("31", "10=5 20=4 30=0 40=10 41=8 68=1 69=1") +
                                         viewport("32", "10=7 20=2 30=0 40=3 41=3 68=3 69=2") +
                                         viewport("33", "10=2 20=2 30=0 40=3 41=3 68=2 69=3") +
                                         viewport("34", "10=9 20=2 30=0 40=1 41=1 68=0 69=4"));
    groups.insert(groups.find("0=ENDSEC"), "9=$TILEMODE 70=0 ");
    ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << messages;
    EXPECT_EQ(membersOf(db->imp()->paperSpaceBlockId()).size(), 4u);
    const std::string text = contents();
    size_t at = 0;
    for (const char* stacking :
         {" 68\r\n     1\r\n 69\r\n     1\r\n", " 68\r\n     3\r\n 69\r\n     2\r\n",
          " 68\r\n     2\r\n 69\r\n     3\r\n", " 68\r\n     0\r\n 69\r\n     4\r\n"}) {
        at = text.find(stacking, at);
        EXPECT_NE(at, std::string::npos) << stacking;
    }
}

TEST_F(DxfReader, EveryViewportSurvivesInWhateverOrderItsNumberComes) {
    // The centre's x tells the viewports apart.
    const auto fields = [](int centre, int place, int number) {
        return "10=" + std::to_string(centre) + " 20=2 30=0 40=3 41=3 68=" + std::to_string(place) +
               " 69=" + std::to_string(number) + " ";
    };
    const auto release12 = [&](int centre, int place, int number) {
        return "0=VIEWPORT 8=0 67=1 " + fields(centre, place, number);
    };
    const auto release14 = [&](int centre, int place, int number) {
        return "0=VIEWPORT 5=" + std::to_string(30 + centre) +
               " 100=KxDbEntity 67=1 8=0 100=KxDbViewport " + fields(centre, place, number);
    };
    const auto wrap12 = [](const std::string& viewports) {
        return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$TILEMODE 70=0 0=ENDSEC "
               "0=SECTION 2=ENTITIES " +
               viewports + "0=ENDSEC 0=EOF";
    };
    const auto entitiesOnly = [](const std::string& viewports) {
        return "0=SECTION 2=ENTITIES " + viewports + "0=ENDSEC 0=EOF";
    };
    const auto wrap14 = [](const std::string& viewports) {
        std::string groups = release14Groups(viewports);
        groups.insert(groups.find("0=ENDSEC"), "9=$TILEMODE 70=0 ");
        return groups;
    };
    const auto centres = [&] {
        std::vector<double> found;
        for (const KxDbObjectId id : membersOf(db->imp()->paperSpaceBlockId())) {
            const auto* viewport = kxdbPeek<KxDbViewport>(id);
            if (viewport && !viewport->isErased()) found.push_back(viewport->centerPoint().x);
        }
        std::ranges::sort(found);
        return found;
    };
    const std::vector<double> all{1, 2, 3};
    // By the centre's x, the place among the active viewports that a saved text file gives.
    const auto savedPlaces = [&] {
        std::istringstream lines(savedDxf(6));
        std::map<int, int> places;
        std::string code;
        std::string value;
        bool inViewport = false;
        int centre = 0;
        while (std::getline(lines, code) && std::getline(lines, value)) {
            const int number = std::stoi(code);
            if (number == 0) inViewport = value.starts_with("VIEWPORT");
            if (inViewport && number == 10) centre = static_cast<int>(std::stod(value));
            if (inViewport && number == 68) places[centre] = std::stoi(value);
        }
        return places;
    };

    std::array<int, 3> numbers{1, 2, 3};
    do {
        std::array<int, 3> places{0, 1, 2};
        do {
            std::string viewports12;
            std::string viewports14;
            std::map<int, int> given;
            for (int at = 0; at < 3; ++at) {
                viewports12 += release12(at + 1, places[at], numbers[at]);
                viewports14 += release14(at + 1, places[at], numbers[at]);
                given[at + 1] = places[at];
            }
            for (const std::string& groups :
                 {wrap12(viewports12), wrap14(viewports14), entitiesOnly(viewports12),
                  entitiesOnly(viewports14)}) {
                SCOPED_TRACE(groups.substr(groups.find("0=SECTION 2=ENTITIES")));
                ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << messages;
                EXPECT_EQ(centres(), all);
                // The overall viewport of a release-14 file is always on, so one that was off
                // comes back on but not stacked (-1).
                std::map<int, int> saved = savedPlaces();
                for (auto& [centre, place] : saved) place = std::max(place, 0);
                EXPECT_EQ(saved, given);
                for (const int precision : {6, -1}) {
                    ASSERT_EQ(readDxf(savedDxf(precision)), Ozra::eOk) << messages;
                    EXPECT_EQ(centres(), all) << precision;
                }
            }
        } while (std::ranges::next_permutation(places).found);
    } while (std::ranges::next_permutation(numbers).found);
}

TEST_F(DxfReader, AnEntityOfAClassThatOnlyTheFileListsBecomesAProxy) {
    std::string groups = release14Groups(
        kInsert + dxfEntity("WIDGET", "31", "0", "Widget", "10=1 20=2 30=0 40=1 1=text"));
    const std::string classes =
        "0=SECTION 2=CLASSES 0=CLASS 1=WIDGET 2=KxWidget 3=NOSUCHAPP "
        "90=0 280=0 281=1 0=ENDSEC ";
    groups.insert(groups.find("0=SECTION 2=TABLES"), classes);
    ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << messages;
    ASSERT_EQ(modelSpace().size(), 2u);
    EXPECT_TRUE(kxdbPeek(modelSpace()[1])->isAProxy());
    ASSERT_EQ(readDxf(savedDxf()), Ozra::eOk) << messages;
    EXPECT_TRUE(kxdbPeek(modelSpace().at(1))->isAProxy());
}

TEST_F(DxfReader, TablesOfBothRoadsAreCheckedAsTheyAreRead) {
    const auto release12 = [](const std::string& tables) {
        return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 0=ENDSEC 0=SECTION 2=TABLES " + tables +
               " 0=ENDSEC 0=EOF";
    };
    const std::string appIds =
        dxfTable("APPID", "7", dxfRecord("APPID", "15", "RegApp", "2=OZRA 70=0"));
    const auto release14 = [&](const std::string& tables) {
        std::string groups = release14Groups("");
        const size_t start = groups.find("0=TABLE 2=APPID");
        groups.replace(start, groups.find("0=TABLE 2=DIMSTYLE") - start, tables);
        return groups;
    };
    const struct {
        std::string groups;
        bool isRead;
        const char* message;
    } cases[] = {
        {release12("0=TABLE 2=DWGMGR 0=DWGMGR 2=X 0=ENDTAB"), true, ""},
        {release12("0=TABLE 2=OTHER 0=OTHER 2=X 0=ENDTAB"), true, "OTHER"},
        {release12("0=TABLE 2=VPORT 0=VPORT 2=*ACTIVE 70=0 10=0 20=0 11=1 21=1 12=0 22=0 13=0 "
                   "23=0 14=1 24=1 15=0 25=0 16=0 26=0 36=1 17=0 27=0 37=0 40=1 41=1 42=50 43=0 "
                   "44=0 50=0 51=0 71=0 72=100 73=1 74=1 75=0 76=0 77=0 78=0 0=ENDTAB"),
         true, ""},
        {release12("0=TABLE 2=UCS 0=UCS 2=MINE 70=0 0=ENDTAB"), true, ""},
        {release12("0=TABLE 2=UCS 0=UCS 2=MINE 70=0 11=2 21=0 31=0 0=ENDTAB"), false, ""},
        {release12("0=TABLE 2=STYLE 0=STYLE 2= 70=0 40=0 41=1 50=0 71=0 42=1 3=txt 0=ENDTAB"),
         false, ""},
        {release12("0=TABLE 2=LAYER 0=LAYER 2=X|Y 70=0 62=1 6=CONTINUOUS 0=ENDTAB"), false, "bar"},
        {release12("0=TABLE 2=LTYPE 0=LTYPE 2=A 70=0 3=a 72=65 73=3 40=1 49=1 49=1 49=1 49=1 "
                   "0=ENDTAB"),
         false, ""},
        {release14(dxfTable("DIMSTYLE", "40") + appIds), true, ""},
        {release14(""), true, "no APPID table"},
        {release14(appIds + dxfTable("OTHER", "41", "0=OTHER 5=42 2=X")), true, "OTHER"},
        {release14(appIds + dxfTable("OTHER", "41", "0=OTHER 5=42 2=X"))
             .substr(0, release14(appIds).find("0=TABLE 2=DIMSTYLE")),
         false, ""},
    };
    for (const auto& [groups, isRead, message] : cases) {
        EXPECT_EQ(readDxf(dxfText(groups)), isRead ? Ozra::eOk : Ozra::eFilerError)
            << groups << "\n"
            << messages;
        EXPECT_NE(messages.find(message), std::string::npos) << groups << "\n" << messages;
    }
}

TEST_F(DxfReader, TableRecordsTakeTheirDefaultsAndTheFirstOfTwoNames) {
    ASSERT_EQ(readDxf(dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$DIMTXT 40=0.2 0=ENDSEC "
                              "0=SECTION 2=TABLES 0=TABLE 2=UCS 0=UCS 2=MINE 70=0 10=1 20=2 "
                              "0=ENDTAB 0=TABLE 2=DIMSTYLE 0=DIMSTYLE 2=OLD 70=0 3= 4= 5= 6= 7= "
                              "40=1 41=1 42=1 43=1 44=1 45=0 46=0 47=0 48=0 140=0.2 141=0 142=0 "
                              "143=1 144=1 145=0 146=1 71=0 72=0 73=0 74=0 75=0 76=0 77=0 78=0 "
                              "170=0 171=2 172=0 173=0 174=0 175=0 176=0 177=0 178=0 0=ENDTAB "
                              "0=ENDSEC 0=EOF")),
              Ozra::eOk)
        << messages;
    const std::string text = contents();
    EXPECT_NE(text.find("MINE\r\n 70\r\n     0\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n0.0\r\n"
                        " 11\r\n1.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n 12\r\n0.0\r\n 22\r\n1.0\r\n"),
              std::string::npos);
    const size_t old = text.find("\r\nOLD\r\n");
    ASSERT_NE(old, std::string::npos);
    EXPECT_NE(text.find("287\r\n     3\r\n", old), std::string::npos);

    std::string groups = release14Groups(kInsert);
    const std::string layer = "2=WALL 70=0 62=1 6=DASHED";
    groups.insert(groups.find(layer) + layer.size(),
                  " " + dxfRecord("LAYER", "19", "Layer", "2=wall 70=0 62=3"));
    ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << messages;
    EXPECT_NE(messages.find("WALL"), std::string::npos) << messages;
    const auto* insert = kxdbPeek<KxDbBlockReference>(modelSpace().at(0));
    EXPECT_EQ(kxdbPeek<KxDbLayerTableRecord>(insert->layerId())->color().colorIndex(), 1);
}

/// Header extents that hold no box, a line, a circle and a point in the model space, and a line
/// in paper space and in a block, which the model space's extents leave out.
std::string withWrongExtents(const std::string& more = {}) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 "
           "9=$EXTMIN 10=50 20=50 30=0 9=$EXTMAX 10=-50 20=-50 30=0 0=ENDSEC "
           "0=SECTION 2=BLOCKS 0=BLOCK 2=B1 70=0 10=0 20=0 "
           "0=LINE 8=0 10=1000 20=1000 11=2000 21=2000 0=ENDBLK 0=ENDSEC "
           "0=SECTION 2=ENTITIES 0=LINE 8=0 10=0 20=0 30=0 11=10 21=5 31=0 "
           "0=CIRCLE 8=0 10=20 20=0 30=0 40=2 0=POINT 8=0 10=-3 20=4 30=0 "
           "0=LINE 8=0 67=1 10=100 20=100 11=200 21=200 " +
           more + "0=ENDSEC 0=EOF";
}

TEST_F(DxfReader, TheModelSpaceIsMeasuredAsItStandsWhateverChangedAfterTheRead) {
    const auto entityAt = [&](size_t index) { return modelSpace().at(index); };
    const auto moveLine = [&] {
        KxDbOpened<KxDbLine>(entityAt(0), KxDb::kForWrite)->setEndPoint({30, 40, 0});
    };
    const auto eraseCircle = [&] { KxDbOpened<KxDbEntity>(entityAt(1), KxDb::kForWrite)->erase(); };
    const auto appendLine = [&] {
        KxDbOpened<KxDbBlockTableRecord> space(db->imp()->modelSpaceBlockId(), KxDb::kForWrite);
        auto line = std::make_unique<KxDbLine>(KxGePoint3d(-100, -100, 0), KxGePoint3d(0, 0, 0));
        ASSERT_EQ(space->appendKxDbEntity(line.get()), Ozra::eOk);
        line.release()->close();
    };
    // A change given up comes back as the object was, but the extents are measured again.
    const auto moveLineAndCancel = [&] {
        db->imp()->setUndoRecording(true);
        KxDbLine* line = nullptr;
        ASSERT_EQ(kxdbOpenObject(line, entityAt(0), KxDb::kForWrite), Ozra::eOk);
        line->setEndPoint({30, 40, 0});
        EXPECT_EQ(line->cancel(), Ozra::eOk);
    };
    const std::string polyline =
        "0=POLYLINE 8=0 66=1 0=VERTEX 8=0 10=0 20=-7 "
        "0=VERTEX 8=0 10=5 20=-7 0=SEQEND ";
    // The same model space as a later release writes it, whose lines and circles the reader takes
    // straight from their groups.
    const std::string release14 =
        release14Groups(dxfEntity("LINE", "30", "0", "Line", "10=0 20=0 30=0 11=10 21=5 31=0") +
                        dxfEntity("CIRCLE", "31", "0", "Circle", "10=20 20=0 30=0 40=2") +
                        dxfEntity("POINT", "32", "0", "Point", "10=-3 20=4 30=0"));
    const struct {
        const char* what;
        std::string groups;
        std::function<void()> change;
        KxGePoint3d low;
        KxGePoint3d high;
        bool isKeptByTheRead;
    } cases[] = {
        {"as read", withWrongExtents(), [] {}, {-3, -2, 0}, {22, 5, 0}, true},
        {"a later release", release14, [] {}, {-3, -2, 0}, {22, 5, 0}, true},
        {"a line moved", withWrongExtents(), moveLine, {-3, -2, 0}, {30, 40, 0}, false},
        {"the circle erased", withWrongExtents(), eraseCircle, {-3, 0, 0}, {10, 5, 0}, false},
        {"a line appended", withWrongExtents(), appendLine, {-100, -100, 0}, {22, 5, 0}, false},
        {"a move given up", withWrongExtents(), moveLineAndCancel, {-3, -2, 0}, {22, 5, 0}, false},
        {"with a polyline", withWrongExtents(polyline), [] {}, {-3, -7, 0}, {22, 5, 0}, false},
    };
    for (const auto& [what, groups, change, low, high, isKeptByTheRead] : cases) {
        ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << what << messages;
        change();
        EXPECT_EQ(db->imp()->keptExtents().kept() != nullptr, isKeptByTheRead) << what;
        EXPECT_EQ(db->updateExt(), Ozra::eOk) << what;
        EXPECT_EQ(db->extmin(), low) << what;
        EXPECT_EQ(db->extmax(), high) << what;
    }
}

// A model space that the read leaves empty, with or without entities in paper space, keeps the
// extents that a walk over it measures.
TEST_F(DxfReader, AnEmptyModelSpaceKeepsWhatAWalkMeasures) {
    for (const char* entities : {"", "0=LINE 8=0 67=1 10=100 20=100 11=200 21=200 "}) {
        const std::string groups = std::string("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 0=ENDSEC ") +
                                   "0=SECTION 2=ENTITIES " + entities + "0=ENDSEC 0=EOF";
        ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << entities << messages;
        KxDbKeptExtents& kept = db->imp()->keptExtents();
        EXPECT_NE(kept.kept(), nullptr) << entities;
        ASSERT_EQ(db->updateExt(), Ozra::eOk);
        const KxGePoint3d keptLow = db->extmin();
        const KxGePoint3d keptHigh = db->extmax();
        kept.forget();
        ASSERT_EQ(db->updateExt(), Ozra::eOk);
        EXPECT_EQ(db->extmin(), keptLow) << entities;
        EXPECT_EQ(db->extmax(), keptHigh) << entities;
    }
}

TEST_F(DxfReader, AnExtensionDictionaryIsWrittenWithTheObjects) {
    std::string groups = release14Groups(
        "0=LINE 5=31 102={OZRA_XDICTIONARY 360=50 102=} 100=KxDbEntity 8=0 100=KxDbLine "
        "10=0 20=0 30=0 11=1 21=1 31=0 ");
    groups.insert(groups.find("0=ENDSEC 0=EOF"),
                  "0=DICTIONARY 5=50 102={OZRA_REACTORS 330=31 102=} 100=KxDbDictionary ");
    ASSERT_EQ(readDxf(dxfText(groups)), Ozra::eOk) << messages;
    for (const int precision : {16, -1}) {
        const std::string text = savedDxf(16);
        const size_t objects = text.find("OBJECTS");
        ASSERT_NE(objects, std::string::npos);
        EXPECT_NE(text.find("DICTIONARY\r\n  5\r\n50\r\n", objects), std::string::npos);
        ASSERT_EQ(readDxf(savedDxf(precision)), Ozra::eOk) << messages;
        EXPECT_TRUE(kxdbPeekEntity(modelSpace().at(0))->extensionDictionary());
    }
}

}  // namespace
