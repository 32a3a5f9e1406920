/*
 * Checks reading and writing of DXF files in text and binary form, from whole drawings down to
 * single bytes. Most cases spell a file as `code=value` groups, turn it into lines with `dxfText`,
 * read it with `readDxf`, and then inspect the fixture's `db` or the text in `messages`. Other
 * cases go the opposite way: they drive a filer directly and compare the bytes or the order of the
 * groups it produces. The round trip and the damage test join both ways by reading back what
 * `savedDxf` wrote from the current drawing, so there the order of reads and saves matters.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "database/core/handle_table.h"
#include "database/fileio/dxf/file_filer.h"
#include "database/fileio/dxf/group_reader.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/dxf/read_state.h"
#include "database/fileio/dxf/resbuf_out_filer.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/rx_class.h"
#include "database/include/vertex_2d.h"

namespace {

using namespace std::string_literals;
using Dxf = FileTest;

/// An entity on the layer WALL.
std::string entity(std::string_view type, std::string_view handle, std::string_view kind,
                   std::string_view groups = "") {
    return dxfEntity(type, handle, "WALL", kind, groups);
}

// Builds a complete file round the given entities, with header, tables, blocks and objects. The
// handles 20 to 23 and A to C are taken here, so entities passed in need others. The DASHED
// pattern is consistent in itself: two dashes of 0.5 and -0.25 cover the length 0.75. The layer
// WALL is listed twice, and the file must still read without error. A later test replaces the
// exact text `$HANDSEED 5=100`, so changing the header means changing that test too.
std::string release14Groups(const std::string& entities) {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 9=$EXTMIN 10=0 20=0 9=$HANDSEED 5=100 0=ENDSEC "
           "0=SECTION 2=TABLES " +
           dxfTable("VPORT", "1") +
           dxfTable("LTYPE", "2",
                    dxfRecord("LTYPE", "10", "Linetype", "2=BYBLOCK 70=0") +
                        dxfRecord("LTYPE", "11", "Linetype", "2=BYLAYER 70=0") +
                        dxfRecord("LTYPE", "12", "Linetype",
                                  "2=DASHED 70=0 73=2 40=0.75 49=0.5 74=0 49=-0.25 74=0")) +
           dxfTable("LAYER", "3",
                    dxfRecord("LAYER", "13", "Layer", "2=0 70=0") +
                        dxfRecord("LAYER", "14", "Layer", "2=WALL 70=0 62=1 6=DASHED") +
                        dxfRecord("LAYER", "19", "Layer", "2=WALL 70=0")) +
           dxfTable("STYLE", "4") + dxfTable("VIEW", "5") + dxfTable("UCS", "6") +
           dxfTable("APPID", "7", dxfRecord("APPID", "15", "RegApp", "2=OZRA 70=0")) +
           dxfTable("DIMSTYLE", "8") +
           dxfTable("BLOCK_RECORD", "9",
                    dxfRecord("BLOCK_RECORD", "16", "Block", "2=*MODEL_SPACE") +
                        dxfRecord("BLOCK_RECORD", "17", "Block", "2=*PAPER_SPACE")) +
           "0=ENDSEC 0=SECTION 2=BLOCKS " + entity("BLOCK", "20", "BlockBegin", "2=*MODEL_SPACE") +
           entity("ENDBLK", "21", "BlockEnd") +
           entity("BLOCK", "22", "BlockBegin", "2=*PAPER_SPACE") +
           entity("ENDBLK", "23", "BlockEnd") + "0=ENDSEC 0=SECTION 2=ENTITIES " + entities +
           "0=ENDSEC 0=SECTION 2=OBJECTS 0=DICTIONARY 5=A 100=KxDbDictionary 3=OZRA_GROUP 350=B "
           "3=OZRA_MLINESTYLE 350=C "
           "0=DICTIONARY 5=B 100=KxDbDictionary 0=DICTIONARY 5=C 100=KxDbDictionary 0=ENDSEC 0=EOF";
}

// The line has no group 30 or 31, so its end is expected at (1, 2, 0). Passing it twice to one
// file makes a duplicate of handle 30, which the error cases use.
const std::string kLine = entity("LINE", "30", "Line", "10=0 20=0 11=1 21=2");

// Every file must yield exactly one line on layer WALL. The first holds a WIDGET of unknown type,
// which has to be passed over without an error and without adding an entity. The second, fourth
// and fifth define no layer at all, so there the reader has to supply WALL because the entity
// names it.
TEST_F(Dxf, ReadsTheSmallestFileOfEachKind) {
    const std::string oldLine = "0=LINE 8=WALL 10=0 20=0 11=1 21=2 ";
    for (const std::string& groups :
         {release14Groups("0=WIDGET 5=31 10=1 20=1 " + kLine),
          "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 9=$HANDSEED 5=100 0=ENDSEC 0=SECTION "
          "2=ENTITIES " +
              kLine + "0=ENDSEC 0=EOF",
          release12Groups(oldLine), "999=note 0=SECTION 2=ENTITIES " + oldLine + "0=ENDSEC 0=EOF",
          "0=SECTION 2=TABLES 0=ENDSEC 0=SECTION 2=ENTITIES " + oldLine + "0=ENDSEC 0=EOF"}) {
        // Both line ends must read alike. A carriage return left on a value would show up in the
        // layer name.
        for (const char* lineEnd : {"\n", "\r\n"}) {
            ASSERT_EQ(readDxf(dxfText(groups, lineEnd)), Ozra::eOk) << messages;
            ASSERT_EQ(modelSpace().size(), 1u);
            const auto* line = kxdbPeek<KxDbLine>(modelSpace().front());
            EXPECT_EQ(line->endPoint(), KxGePoint3d(1, 2, 0));
            EXPECT_EQ(line->KxDbEntity::imp()->layerName(), "WALL");
        }
    }
}

TEST_F(Dxf, ReadsBinaryGroupsLaidOutByHand) {
    const std::string zero(8, '\0');
    // These are the eight bytes of the real 2.0, lowest byte first. The `s` suffix keeps the zero
    // bytes, at which a plain C string would end.
    const std::string two = "\0\0\0\0\0\0\0\x40"s;
    // Here a group code takes one byte, and 0xFF announces a code of two bytes: FF 28 00 is code
    // 40, the radius. The colour 5 follows code 62 (0x3E) as a two-byte integer. The literal is
    // broken after `\x02` and `\x08` because the next characters, E and 0, are hex digits and
    // would otherwise be taken into the escape.
    ASSERT_EQ(readDxf(std::string(kBinaryDxfSentinel) +
                      "\0SECTION\0\x02"
                      "ENTITIES\0\0CIRCLE\0\x08"
                      "0\0"s +
                      "\x0A" + zero + "\x14" + two + "\xFF\x28\0"s + two +
                      "\x3E\x05\0\0ENDSEC\0\0EOF\0"s),
              Ozra::eOk)
        << messages;
    const auto* circle = kxdbPeek<KxDbCircle>(modelSpace().at(0));
    EXPECT_EQ(circle->center(), KxGePoint3d(0, 2, 0));
    EXPECT_EQ(circle->radius(), 2);
    EXPECT_EQ(circle->colorIndex(), 5);
}

// The file must read without an error although its values are odd. The radius -2 becomes 1, the
// elevation in group 38 becomes the z of the centre, and 90 degrees becomes half pi. A polyline
// with a single VERTEX ends up with two members. The last two checks concern values that these two
// entities do not set.
TEST_F(Dxf, MendsWhatRelease12Allows) {
    ASSERT_EQ(
        readDxf(dxfText(release12Groups("0=ARC 8=0 38=7 10=0 20=0 40=-2 50=90 51=-90 "
                                        "0=POLYLINE 8=0 66=1 0=VERTEX 8=0 10=1 20=1 0=SEQEND"))),
        Ozra::eOk)
        << messages;
    const auto* arc = kxdbPeek<KxDbArc>(modelSpace().at(0));
    EXPECT_EQ(arc->radius(), 1);
    EXPECT_EQ(arc->center().z, 7);
    EXPECT_DOUBLE_EQ(arc->startAngle(), KxGe::kHalfPi);
    EXPECT_EQ(membersOf(modelSpace().at(1)).size(), 2u);
    EXPECT_EQ(db->limmax(), KxGePoint2d(42, 30));
    EXPECT_TRUE(kxdbPeek<KxDbLayerTableRecord>(db->clayer())->isOff());
}

TEST_F(Dxf, SaysWhatIsWrongAndWhere) {
    const std::string entities = "0=SECTION 2=ENTITIES ";
    const std::pair<std::string, const char*> cases[] = {
        {entities + "0=ENDSEC", "no group can be read"},
        {entities + "0=LINE 8=0 62=300", "300 is no colour.\n\nThe error is in line 10 "},
        {entities + "0=LINE 8=0 10=x", "line 10 "},
        {entities + "0=LINE 10=0 20=0 11=1 21=1 0=ENDSEC", "has no layer"},
        {entities + "0=POINT 8=0 10=0 20=0 1001=OZRA 1002={ 0=ENDSEC", "braces"},
        {"0=SECTION 2=MORE", "section MORE is unknown"},
        {"0=SECTION 2=HEADER 9=$OZRAVER 1=KX1010 0=ENDSEC", "(error 4)"},
        {"0=SECTION 2=HEADER 9=$UCSORG 10=0 20=0 0=ENDSEC", "(error 8)"},
        {"0=SECTION 2=TABLES 0=TABLE 2=LTYPE 0=LTYPE 2=A 70=0 73=100", "100 dashes"},
        {release14Groups(kLine + kLine), "handle 30"},
        {release14Groups(entity("LINE", "30", "Line", "10=0 30=0")), "followed by group 20"},
    };
    for (const auto& [groups, message] : cases) {
        EXPECT_EQ(readDxf(dxfText(groups)), Ozra::eFilerError) << groups;
        EXPECT_NE(messages.find(message), std::string::npos) << messages;
    }
}

// The first round saves as text and reads that back. The second saves the drawing that came from
// the text as binary, so a loss in either form shows against the same `original`. A tab within a
// string must appear as `^I` in the text form.
TEST_F(Dxf, KeepsADrawingThroughTextAndBinary) {
    ASSERT_EQ(readDxf(dxfText(release12Groups(kSampleEntities))), Ozra::eOk) << messages;
    const std::string original = contents();
    EXPECT_NE(original.find("1000\r\na^Ib\r\n"), std::string::npos);
    for (const int precision : {16, -1}) {
        ASSERT_EQ(readDxf(savedDxf(precision)), Ozra::eOk) << messages;
        EXPECT_EQ(contents(), original);
        EXPECT_EQ(db->limmax(), KxGePoint2d(42, 30));
        // The first and last vertices have different start widths, so a width lost or carried over
        // from one vertex to another is noticed.
        const std::vector<KxDbObjectId> vertices = membersOf(modelSpace().at(1));
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_EQ(kxdbPeek<KxDb2dVertex>(vertices[0])->startWidth(), 0);
        EXPECT_EQ(kxdbPeek<KxDb2dVertex>(vertices[2])->startWidth(), 0.5);
    }
}

// The same file is read twice into one drawing. It has just been read well, so the second refusal
// concerns the drawing, which is no longer new. The other drawing is open throughout and its
// limits must not change.
TEST_F(Dxf, ReadsIntoANewDrawingAndLeavesOthersTheirValues) {
    KxDbDatabase other;
    other.setLimmax({7, 7});
    KxDbDatabase fresh;
    const std::string path = writeFile("a.dxf", dxfText(release14Groups(kLine)));
    EXPECT_EQ(fresh.dxfIn(path.c_str()), Ozra::eOk) << messages;
    EXPECT_EQ(fresh.dxfIn(path.c_str()), Ozra::eInvalidInput);
    EXPECT_EQ(other.limmax(), KxGePoint2d(7, 7));
}

TEST_F(Dxf, AnswersForAnyDamagedFile) {
    // The seed is fixed and the standard defines this generator's output, so a failing round comes
    // back on the next run.
    std::mt19937 random(1);
    const std::string old = dxfText(release12Groups(kSampleEntities));
    ASSERT_EQ(readDxf(old), Ozra::eOk);
    // All three texts are made before the loop starts, while `db` still holds the undamaged
    // drawing. Saving inside the loop would save whatever the last damaged read had left.
    for (const std::string& whole : {old, savedDxf(), savedDxf(-1)}) {
        for (int round = 0; round < 300; ++round) {
            std::string damaged = whole;
            damaged[random() % whole.size()] = "0123456789-A*"[random() % 13];
            // The result is not checked, because one changed character can leave a file that still
            // reads. The call only has to return.
            readDxf(damaged);
            // The length kept is at most six less than the whole. The closing `EOF` with its line
            // end takes five characters, so it is lost in every round and the read must fail. A
            // length of zero, an empty file, counts as a failure too.
            EXPECT_EQ(readDxf(whole.substr(0, random() % (whole.size() - 5))), Ozra::eFilerError);
        }
    }
}

TEST_F(Dxf, WritesGroupsToTheByte) {
    const auto written = [&](int precision) {
        KxDxfWriteStream stream(pathOf("groups").c_str());
        KxDbDxfFileFiler filer(stream, precision, kDwgVersionR14, KxDb::kMaintenanceCurrent);
        filer.write(1, "a\t^");
        filer.write(50, KxGe::kHalfPi);
        filer.write(40, 2.0 / 3);
        filer.writeIntByCode(80, -1);
        filer.write(1071, 70000);
        filer.writeChunks(310, "\x01\xAB", 2);
        // The stream's own destructor would run only after `bytesOf` had read the file, so it is
        // closed by hand first.
        stream.close();
        return bytesOf("groups");
    };
    // In text form a tab becomes `^I` and a caret becomes a caret and a blank, which keeps the two
    // apart. The angle is handed over in radians and written as 90.0 degrees. An integer given
    // under code 80 is written under group 70.
    EXPECT_EQ(written(6),
              "  1\r\na^I^ \r\n 50\r\n90.0\r\n 40\r\n0.666667\r\n 70\r\n    -1\r\n1071\r\n    "
              "70000\r\n310\r\n01AB\r\n");
    // In binary form each code takes two bytes, lowest first, so 2F 04 is 1071. The string stays
    // unescaped and ends in a zero byte. Group 70 holds two bytes and group 1071 four: 70000 is
    // 0x11170, hence 70 11 01 00. The chunk has a length byte, 02, ahead of its data.
    EXPECT_EQ(written(-1),
              "\x01\0a\t^\0"
              "\x32\0\0\0\0\0\0\x80\x56\x40"
              "\x28\0\x55\x55\x55\x55\x55\x55\xE5\x3F"
              "\x46\0\xFF\xFF"
              "\x2F\x04\x70\x11\x01\0"
              "\x36\x01\x02\x01\xAB"s);
}

// A negative real that rounds to zero at the precision is written as zero, without a minus sign.
TEST_F(Dxf, WritesANegativeRealThatRoundsToZeroWithoutItsSign) {
    // With 16 decimals -4e-17 is less than half of the last place and becomes zero. With three,
    // -0.0004 does too, while -0.0006 rounds to -0.001 and keeps its sign. Precision 0 drops the
    // decimal point as well.
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {-1e-300, 16, "0.0"},   {-4e-17, 16, "0.0"}, {-0.0004, 3, "0.0"},
        {-0.0006, 3, "-0.001"}, {-0.4, 0, "0"},      {-0.0, 6, "0.0"},
    };
    for (const auto& [value, precision, text] : cases) {
        KxDxfWriteStream stream(pathOf("real").c_str());
        KxDbDxfFileFiler filer(stream, precision, kDwgVersionR14, KxDb::kMaintenanceCurrent);
        filer.write(40, value);
        stream.close();
        EXPECT_EQ(bytesOf("real"), " 40\r\n" + std::string(text) + "\r\n")
            << value << " " << precision;
    }
}

TEST_F(Dxf, SplitsALongBinaryChunkIntoGroupsThatFitTheirLengthByte) {
    const auto written = [&](std::string bytes) {
        KxDxfWriteStream stream(pathOf("chunk").c_str());
        KxDbDxfFileFiler filer(stream, -1, kDwgVersionR14, KxDb::kMaintenanceCurrent);
        // The chunk only points at `bytes`, which has to live until the write is done.
        const kds_binary chunk{static_cast<int32_t>(bytes.size()), bytes.data()};
        EXPECT_EQ(filer.writeBChunk(1004, chunk), Ozra::eOk);
        stream.close();
        return bytesOf("chunk");
    };
    // Builds the expected group: code 1004 as EC 03, one length byte, then that many fill
    // characters.
    const auto group = [](char length, char fill) {
        return "\xEC\x03"s + length + std::string(static_cast<unsigned char>(length), fill);
    };
    // A group carries at most 127 bytes, so 128 splits into 127 and 1, and 300 into 127, 127 and
    // 46 (0x2E). An empty chunk still gives one group, with length zero, and its fill character
    // does not matter.
    const struct {
        std::string bytes;
        std::string file;
    } cases[] = {
        {std::string(127, 'a'), group('\x7F', 'a')},
        {std::string(128, 'b'), group('\x7F', 'b') + group('\x01', 'b')},
        {std::string(300, 'c'), group('\x7F', 'c') + group('\x7F', 'c') + group('\x2E', 'c')},
        {"", group('\0', 'd')},
    };
    for (const auto& [bytes, file] : cases) EXPECT_EQ(written(bytes), file) << bytes.size();
}

// The groups go in as 5, 67, 8, 62, 39, 40 and must come out with layer and colour ahead of the
// handle, then 39 and 67. Group 40 is no part of that head and stays last.
TEST(ResBufOutFiler, PutsTheHeadOfAnEntityInOrder) {
    KxDbResBufOutFiler filer;
    filer.write(5, KxDbHandle(0x2A));
    filer.write(67, 1);
    filer.write(8, "0");
    filer.write(62, 1);
    filer.write(39, 2.0);
    filer.write(40, 1.0);
    resbuf* first = nullptr;
    resbuf* last = nullptr;
    kxdbTakeResBufChain(filer, first, last);
    const KxDbResBufChain chain(first);
    std::vector<int> codes;
    for (const resbuf* item = first; item; item = item->next) codes.push_back(item->code);
    EXPECT_EQ(codes, (std::vector{8, 62, 5, 39, 67, 40}));
}

TEST_F(Dxf, MakesObjectsOfTheClassesOfObjectsOnlyWhateverWasMadeBefore) {
    db = std::make_unique<KxDbDatabase>();
    // The state needs a stream to be built on, but creating objects reads nothing from it, so an
    // empty file will do.
    KxDxfReadStream stream(writeFile("empty.dxf", "").c_str());
    KxDbDxfReadState state(stream, *db);
    // A new drawing's current layer is its layer 0.
    const KxDbObjectId layerZero = db->clayer();
    // The class must match exactly, not merely be a base of the object made. Layer and colour are
    // checked because a new entity must start with the defaults of the drawing being read.
    const auto isMadeAsRead = [&](const KxRxClass* rxClass) {
        const KxDbOpened<> made = kxdbDxfCreateObject(rxClass, state);
        const auto* entity = KxDbEntity::cast(made.get());
        return entity && entity->isA() == rxClass && entity->layerId() == layerZero &&
               entity->colorIndex() == KxDb::kColorByLayer;
    };
    // A class that makes objects of another kind.
    const KxRxClass* dictionaries = kxrxFindClass("KxRxImpDictionary");
    ASSERT_TRUE(dictionaries);
    // Each class asked for twice in a row, and after another.
    for (int round = 0; round < 2; ++round) {
        // A result remembered from an earlier request must not leak into the next one. The order
        // therefore covers a repeated class, a refused class asked for twice, null, and a good
        // class straight after null. In the second round the line follows a circle.
        EXPECT_TRUE(isMadeAsRead(KxDbLine::desc()));
        EXPECT_TRUE(isMadeAsRead(KxDbLine::desc()));
        EXPECT_FALSE(kxdbDxfCreateObject(dictionaries, state));
        EXPECT_FALSE(kxdbDxfCreateObject(dictionaries, state));
        EXPECT_FALSE(kxdbDxfCreateObject(nullptr, state));
        EXPECT_TRUE(isMadeAsRead(KxDbCircle::desc()));
    }
}

// The objects that a read makes without a handle of the file take the handles after the file's
// own, in the order in which they were made, from the file's seed on where that lies above them;
// the drawing's seed is then the handle after the last.
TEST_F(Dxf, GivesTheObjectsItMakesTheHandlesAfterTheFilesOwn) {
    // All handles are hexadecimal. The first handle given out is the larger of the seed and the
    // last handle plus one: 100 for the first case, 30 for the second, 7FFFFFFF01 for the third
    // and 10000000000 for the fourth.
    const struct {
        const char* seed;
        const char* lastEntity;
    } cases[] = {{"100", "2F"}, {"5", "2F"}, {"5", "7FFFFFFF00"}, {"10000000000", "7FFFFFFF00"}};
    // Once the read has ended, no object may still have a handle of 2^62 or more.
    constexpr uint64_t kFirstGivenForAWhile = uint64_t(1) << 62;
    for (const auto& [seed, lastEntity] : cases) {
        SCOPED_TRACE(std::string(seed) + " " + lastEntity);
        std::string drawing =
            release14Groups(entity("LINE", "2E", "Line", "10=0 20=0 30=0 11=1 21=1 31=0") +
                            entity("LINE", lastEntity, "Line", "10=0 20=0 30=0 11=2 21=2 31=0"));
        // The 15 characters replaced are exactly `$HANDSEED 5=100`, so the text in
        // `release14Groups` and this count have to change together.
        drawing.replace(drawing.find("$HANDSEED 5=100"), 15, std::string("$HANDSEED 5=") + seed);
        ASSERT_EQ(readDxf(dxfText(drawing)), Ozra::eOk) << messages;
        const uint64_t last = KxDbHandle(lastEntity).value();
        ASSERT_NE(db->imp()->handleTable()->findStub(KxDbHandle(lastEntity)), nullptr);
        std::vector<uint64_t> made;
        for (const KxDbStub* stub : *db->imp()->handleTable()) {
            const uint64_t handle = stub->ownHandle().value();
            EXPECT_LT(handle, kFirstGivenForAWhile);
            // `lastEntity` is the highest handle in the file, so whatever lies above it was made
            // by the read.
            if (handle > last) made.push_back(handle);
        }
        // Without this check the loop below could pass by comparing nothing, and `made.back()`
        // needs at least one element.
        ASSERT_FALSE(made.empty());
        const uint64_t first = std::max(KxDbHandle(seed).value(), last + 1);
        // This also relies on the handle table being walked in rising order. A gap or an object
        // out of order breaks the equality.
        for (size_t place = 0; place < made.size(); ++place) EXPECT_EQ(made[place], first + place);
        EXPECT_EQ(db->handseed().value(), made.back() + 1);
    }
}

}  // namespace
