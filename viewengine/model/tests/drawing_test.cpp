/*
 * Exercises drawings through their public calls: how creation fails, how header variables read
 * back as text, how handles are packed and indexed, how layers are renamed, and what the redline
 * template contains. The tests make their own drawings, so they do not depend on one another's
 * order. Inside a test the steps often build on each other, as with a header variable set twice or
 * a layer record that is reused. Output variables start with a value that differs from the
 * expected one, where a call that wrote nothing would otherwise pass.
 */
#include <array>
#include <cstring>

#include "viewengine/model/tests/test_drawing.h"

using namespace test;

namespace {

std::string textVariable(const Drawing& dwg, const char* name) {
    char text[DWG_TEXT_SIZE] = {};
    dwgGetHeaderVar(dwg.get(), name, text);
    return text;
}

}  // namespace

TEST(Drawing, NewSaysWhyItFails) {
    const ScratchFolder folder;
    // The three cases fail at different points: a version that is not accepted, a file that does
    // not exist, and a file that ends after six characters.
    const struct {
        std::string templateName;
        int version;
        int error;
    } cases[] = {{dataFile("didedi32.eng"), 9, DWG_ERR_VERSION},
                 {folder.file("none"), 0, DWG_ERR_OPEN},
                 {folder.write("short", "KX1009"), 0, DWG_ERR_READ}};
    for (const auto& [name, version, error] : cases) {
        EXPECT_EQ(dwgNew(nullptr, name.c_str(), 0, version), nullptr);
        // The error number belongs to the call just made, so it is read before anything else runs.
        EXPECT_EQ(dwgGetErrno(), error);
    }
    char message[64];
    // The answer is the length of the message without its terminator: 5 + 1 + 7 + 1 + 4 = 18.
    EXPECT_EQ(dwgGetErrMsg(DWG_ERR_OPEN, message, sizeof message), 18);
    EXPECT_STREQ(message, "Error opening file");
}

TEST(Drawing, VariablesThatNameThingsAreTexts) {
    const Drawing dwg = newDrawing();
    // The cases run in order on one drawing, so the short menu name also shows that nothing is
    // left of the long one before it. Names work in any case and with or without a leading $. An
    // unknown linetype or dimension style reads back as CONTINUOUS or *UNNAMED.
    const struct {
        const char *name, *value, *readBack;
    } cases[] = {
        {"$celtype", "ByBlock", "BYBLOCK"},
        {"CELTYPE", "missing", "CONTINUOUS"},
        {"CLAYER", "0", "0"},
        {"DIMSTYLE", "missing", "*UNNAMED"},
        {"HANDSEED", "abc", "ABC"},
        {"menu", "a menu with a long name", "a menu with a long name"},
        {"MENU", "short", "short"},
    };
    for (const auto& [name, value, readBack] : cases) {
        dwgSetHeaderVar(dwg.get(), name, value);
        EXPECT_EQ(textVariable(dwg, name), readBack) << name;
    }

    // Starts at 7 so that the 0 below proves the variable was written.
    int16_t tileMode = 7;
    EXPECT_EQ(dwgGetHeaderVar(newDrawing(DWG_VERSION_10).get(), "TILEMODE", &tileMode), 0);
    EXPECT_EQ(tileMode, 0);
}

TEST(Drawing, HandlesCountPast32Bits) {
    const Drawing dwg = newDrawing();
    // The new line takes the seed itself as its handle, and the seed moves on to 100000000, whose
    // nine hex digits no longer fit 32 bits.
    dwgSetHeaderVar(dwg.get(), "HANDSEED", "FFFFFFFF");
    const DwgEntId id = add(dwg, line({}, {}));
    EXPECT_EQ(textVariable(dwg, "HANDSEED"), "100000000");
    DwgEntId found = 0;
    dwgEntFindByHandle(dwg.get(), "ffffffff", &found);
    EXPECT_EQ(found, id);
}

TEST(Handles, TextAndBytesConvertBothWays) {
    // Short texts are aligned to the right, so "1A" fills just the last byte. The last text has 17
    // digits, and the first 16 fill the eight bytes while the rest is dropped.
    const struct {
        const char* text;
        std::array<uint8_t, DWG_HANDLE_SIZE> handle;
    } handles[] = {
        {"", {}},
        {"1A", {0, 0, 0, 0, 0, 0, 0, 0x1A}},
        {"abc", {0, 0, 0, 0, 0, 0, 0x0A, 0xBC}},
        {"123456789ABCDEF01", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}},
    };
    for (const auto& [text, handle] : handles) {
        std::array<uint8_t, DWG_HANDLE_SIZE> packed{};
        // Filled with ones so that leading bytes that were not cleared would show.
        packed.fill(0xFF);
        EXPECT_EQ(dwgHandlePack(text, packed.data()), DWG_OK);
        EXPECT_EQ(packed, handle) << text;
    }
    char text[DWG_HANDLE_TEXT_SIZE] = "x";
    EXPECT_EQ(dwgHandleUnpack(handles[0].handle.data(), text), 0);
    EXPECT_STREQ(text, "");

    // Unpacking drops a leading zero digit but keeps inner ones: 0A BC gives "ABC", and A0 0F
    // gives "A00F". Packing the odd three digits gives two bytes again.
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } binaries[] = {{{0x0A, 0xBC}, "ABC"}, {{0xA0, 0x0F}, "A00F"}, {{}, ""}};
    for (const auto& [bytes, expected] : binaries) {
        char unpacked[DWG_HANDLE_TEXT_SIZE] = "x";
        EXPECT_EQ(dwgBinaryUnpack(bytes.data(), static_cast<int>(bytes.size()), unpacked),
                  static_cast<int>(std::strlen(expected)));
        EXPECT_STREQ(unpacked, expected);
        // One byte more than needed gives the empty case a real buffer to point at.
        std::vector<uint8_t> packed(bytes.size() + 1, 0xFF);
        EXPECT_EQ(dwgBinaryPack(expected, packed.data()), static_cast<int>(bytes.size()));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), packed.begin())) << expected;
    }
}

TEST(Handles, TheIndexTakesOnlyAttributesThatFollowAnInsert) {
    const Drawing dwg = newDrawing();
    const int block = addBlock(dwg, "B", {line({}, tarvos::kXAxis)});
    // The attribute after the SEQEND has no insert to belong to, so it is stored in the drawing
    // but left out of the index.
    const struct {
        int type;
        bool isIndexed;
    } sequence[] = {{DWG_ENT_INSERT, true}, {DWG_ENT_ATTRIB, true},  {DWG_ENT_ATTRIB, true},
                    {DWG_ENT_SEQEND, true}, {DWG_ENT_ATTRIB, false}, {DWG_ENT_LINE, true}};
    std::vector<DwgEntId> indexed;
    for (const auto& [type, isIndexed] : sequence) {
        const DwgEntId id = add(dwg, type == DWG_ENT_INSERT ? insertOf(block) : entity(type));
        ASSERT_NE(id, 0u) << type;
        if (isIndexed) indexed.push_back(id);
    }
    // Built after the entities are in. The ids are then expected in the order in which they were
    // added.
    ASSERT_EQ(dwgHIXCreate(dwg.get()), DWG_OK);
    std::vector<DwgEntId> ids;
    for (int i = 0; i < dwgHIXCount(dwg.get()); ++i) {
        DwgEntId id = 0;
        uint8_t handle[DWG_HANDLE_SIZE];
        dwgHIXGet(dwg.get(), i, &id, handle);
        ids.push_back(id);
    }
    EXPECT_EQ(ids, indexed);
}

TEST(Tables, NamesAreFoundInAnyCaseAlsoAfterARename) {
    const Drawing dwg = newDrawing();
    DwgLayer layer;
    dwgLayerReset(&layer);
    int index = -1;
    // A reset layer is named "0", which a new drawing already has.
    EXPECT_EQ(dwgLayerAdd(dwg.get(), &layer, &index), DWG_ERR_EXISTS);
    dwgLayerSetup(&layer, "Walls", 3, DWG_KEEP, DWG_KEEP);
    EXPECT_EQ(dwgLayerAdd(dwg.get(), &layer, &index), DWG_OK);
    EXPECT_EQ(dwgLayerFind(dwg.get(), "walls", &index), DWG_OK);

    // Keeps colour 3 from the setup before, which the last check relies on.
    dwgLayerSetup(&layer, "doors", DWG_KEEP, DWG_KEEP, DWG_KEEP);
    // The table holds layers 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(dwgLayerReplace(dwg.get(), 2, &layer), DWG_ERR_RANGE);
    dwgLayerReplace(dwg.get(), 1, &layer);
    // The old name must be gone from the lookup and not merely joined by the new one.
    EXPECT_EQ(dwgLayerFind(dwg.get(), "walls", &index), DWG_FAILED);
    EXPECT_EQ(dwgLayerFind(dwg.get(), "Doors", &index), DWG_OK);
    dwgLayerGet(dwg.get(), index, &layer);
    EXPECT_STREQ(layer.name, "DOORS");
    EXPECT_EQ(layer.colour, 3);
}

TEST(Templates, TheRedlineTemplateHasWhatMarkupNeeds) {
    const Drawing dwg(dwgLoad(dataFile("redline.eng").c_str(), DWG_LOAD_ALL));
    ASSERT_TRUE(dwg);
    int index = -1;
    // This lookup answers 1 for success, unlike the layer and block lookups below.
    EXPECT_EQ(dwgTstyleFind(dwg.get(), "BRMK_REDLINE", &index), 1);
    EXPECT_EQ(dwgLayerFind(dwg.get(), "BRMKLINK", &index), DWG_OK);
    EXPECT_EQ(dwgLayerFind(dwg.get(), "BRMKNOTE", &index), DWG_OK);
    ASSERT_EQ(dwgBlockFind(dwg.get(), "BRMKNOTE", &index), DWG_OK);
    EXPECT_THAT(typesIn(dwg, index), testing::Contains(DWG_ENT_LINE));

    int paper = 1;
    DwgViewBlock view;
    EXPECT_EQ(dwgGetStartView(dwg.get(), &paper, &view), DWG_OK);
    EXPECT_EQ(paper, 0);
    EXPECT_DOUBLE_EQ(view.width, 12);
}
