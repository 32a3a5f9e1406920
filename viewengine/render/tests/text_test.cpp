#include <optional>

#include "database/vectorize/tests/font_files.h"
#include "tests/failing_heap/failing_heap.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewengine/render/tests/call_digest.h"
#include "viewengine/render/tests/recorder.h"
#include "viewengine/render/text/mtext_layout.h"
#include "viewengine/render/text/shx_font.h"
#include "viewengine/render/text/text_measure.h"

using namespace tarvos;
using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Fonts in a scratch folder. Those of `squareGlyphs` advance by one text height.
class Text : public testing::Test {
protected:
    Text() { useFont(shapeFile(squareGlyphs())); }

    ~Text() override {
        dwgShxCacheFree();
        dwgFontMapReset();
        dwgSetShxPathAndHandler(nullptr, nullptr);
    }

    void setStyle(const char* font, const char* big = "", int flags = DWG_SYMBOL_USED) {
        DwgTstyle style;
        dwgTstyleReset(&style);
        dwgTstyleSetup(&style, nullptr, font, big, flags, 0, 1, 1, 0);
        if (dwgTstyleReplace(dwg.get(), 0, &style) != DWG_OK)
            dwgTstyleAdd(dwg.get(), &style, nullptr);
    }

    void useFont(const std::string& font, const std::string& big = "",
                 int flags = DWG_SYMBOL_USED) {
        dwgShxCacheFree();
        folder.write("main.shx", font);
        folder.write("big.shx", big);
        setStyle("Main", big.empty() ? "" : "big", flags);
        dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
    }

    /// A font in which a unit is a text height, with these commands for 'A'.
    void useShape(const std::vector<int>& commands, int flags = 0) {
        useFont(shapeFile({{0, {1, 0, 2, 0}}, {'A', commands}, {'B', {0x10, 0}}}), "", flags);
    }

    std::vector<std::string> strokesOf(DwgEntRecord record) {
        Recorder recorder;
        ViewRecord* view = viewDwgNew(dwg.get(), recorder.dev, recorder.map);
        view->control.textOutline = outline;
        recorder.dev->ops.setClip(recorder.dev, &recorder.map->window);
        viewEntRender(view, &record);
        viewDwgFree(view);
        return recorder.lines;
    }

    std::vector<std::string> strokesOf(const std::string& text) {
        return strokesOf(
            entity(DWG_ENT_TEXT, [&](DwgEntRecord& e) { setText(e.text.text, text); }));
    }

    /// The fragments that hold text, as "text x y".
    std::vector<std::string> laidOut(std::string text, int attachment = kTopLeft, double width = 0,
                                     int flow = 1) {
        DwgEntRecord record = entity(DWG_ENT_MTEXT);
        record.mtext.text = text.data();
        record.mtext.attachment = uint16_t(attachment);
        record.mtext.width = width;
        record.mtext.flowDirection = uint16_t(flow);
        record.mtext.cellGap = 0.5;
        MTextLayout layout(record);
        mtextParse(layout, *dwg);
        mtextAlign(layout);
        std::vector<std::string> placed;
        for (const MTextFragment& fragment : layout.fragments) {
            if (!fragment.text.empty())
                placed.push_back(fragment.text + ' ' + textOf(fragment.insertion));
        }
        return placed;
    }

    ScratchFolder folder;
    Drawing dwg = newDrawing();
    uint8_t outline = 0;
};

TEST_F(Text, ShapeCommands) {
    const struct {
        std::vector<int> commands;
        std::vector<std::string> lines;
    } cases[] = {
        {{0x34, 0}, {"0,0 0,3"}},
        {{2, 8, 2, 0xFF, 1, 3, 2, 9, 2, 0, 0, 4, 0, 0, 0}, {"2,-1 3,-1", "3,-1 3,1"}},
        {{5, 0x10, 6, 0x14, 0}, {"0,0 1,0", "0,0 0,1"}},
        {{4, 2, 7, 'B', 12, 0, 1, 0, 0}, {"0,0 2,0", "2,0 2,2"}},
        {{14, 8, 5, 5, 14, 13, 1, 1, 0, 0, 0, 0x10, 0}, {"0,0 1,0"}},
        // Each change of the scale holds for the segments after it.
        {{0x24, 3, 2, 0x24, 4, 4, 0x24, 3, 4, 0x20, 0},
         {"0,0 0,2", "0,2 0,3", "0,3 0,7", "0,7 1,7"}},
        // Damage ends the character, and a call of itself is passed over.
        {{0x10, 3, 0, 0x10, 0}, {"0,0 1,0"}},
        {{6, 0x10, 0}, {}},
        {{10, 1, 0x09, 0x10, 0}, {}},
        {{8, 1}, {}},
        {{7, 'A', 0x10, 0}, {"0,0 1,0"}},
    };
    for (const auto& [commands, lines] : cases) {
        useShape(commands);
        EXPECT_EQ(strokesOf("A"), lines) << testing::PrintToString(commands);
    }
    useShape({14, 8, 5, 5, 0}, DWG_TSTYLE_VERTICAL);
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 5,5"));
}

TEST_F(Text, ArcsLeaveThePenAtTheirEnd) {
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{10, 1, 0x00, 0x10, 0}, "0,0 1,0"},
        {{10, 1, 0x12, 0x10, 0}, "-1.41,0 -0.41,0"},
        {{10, 1, 0x92, 0x10, 0}, "0,-1.41 1,-1.41"},
        {{11, 0, 170, 0, 2, 0x01, 0x10, 0}, "-0.27,1 0.73,1"},
        {{12, 2, 0, 127, 0x10, 0}, "2,0 3,0"},
    };
    for (const auto& [commands, lastLine] : cases) {
        useShape(commands);
        const std::vector<std::string> lines = strokesOf("A");
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines.back(), lastLine);
    }
}

TEST_F(Text, SequencesChooseCodesByTheKindOfFont) {
    Glyphs glyphs = {{0, {1, 0, 0, 0}}};
    const uint16_t codes[] = {'?', 0x7F, 0x81, 0xB0, 0x100, 0x20AC, 0x2205};
    for (const uint16_t code : codes) glyphs.push_back({code, {8, int(glyphs.size()), 0, 0}});
    const struct {
        std::string font;
        std::string text;
        int place;
    } cases[] = {
        {shapeFile(glyphs, "1.0"), "%%d", 2}, {shapeFile(glyphs), "%%D", 5},
        {shapeFile(glyphs), "\xB0", 5},       {shapeFile(glyphs, "1.0"), "\\U+2205", 3},
        {unifont(glyphs), "%%d", 4},          {unifont(glyphs), "%%c", 7},
        {unifont(glyphs), "\x80", 6},         {unifont(glyphs), "%%127", 2},
        {unifont(glyphs), "\\M+100B0", 4},    {unifont(glyphs), "x%%w", 1},
    };
    for (const auto& [font, text, place] : cases) {
        useFont(font);
        EXPECT_THAT(strokesOf(text), ElementsAre("0,0 " + std::to_string(place) + ",0")) << text;
    }
}

TEST(ShapeFont, EachCodeFindsTheFirstShapeOfItsNumber) {
    // A font may give a number twice: the first definition is the one drawn, whether the number
    // is found at once (below 256) or by a search.
    const Glyphs glyphs = {{0, {1, 0, 0, 0}},           {'A', {0x10, 0}, "A1"},
                           {'A', {0x20, 0}, "A2"},      {255, {0x10, 0}, "LAST"},
                           {256, {0x10, 0}, "PAST1"},   {256, {0x20, 0}, "PAST2"},
                           {0x2205, {0x10, 0}, "EMPTY"}};
    const std::string file = shapeFile(glyphs);
    const auto font = dwgShxReadFile(platform::Bytes(file.begin(), file.end()));
    ASSERT_NE(font, nullptr);
    const struct {
        int code;
        std::string_view name;
    } cases[] = {{'A', "A1"}, {255, "LAST"}, {256, "PAST1"}, {0x2205, "EMPTY"}, {'B', ""},
                 {254, ""},   {257, ""},     {0, ""},        {-1, ""},          {0x10000, ""}};
    for (const auto& [code, name] : cases) {
        const ShapeDefinition* definition = viewShxGetDef(*font, code);
        EXPECT_EQ(definition ? definition->name : "", name) << code;
    }
}

TEST_F(Text, BigFontPlacesItsSubshapes) {
    const Glyphs big = {
        {0, {1, 0, 0, 1}}, {0x8240, {0x10, 0}}, {0x8241, {7, 0, 0x82, 0x40, 2, 3, 4, 0, 0x14, 0}}};
    useFont(shapeFile(squareGlyphs()), bigFont(big));
    EXPECT_THAT(strokesOf("\x82\x41"), ElementsAre("2,3 6,3", "0,0 0,1"));
    EXPECT_THAT(strokesOf("\x82"), ElementsAre("0,0 1,1"));
}

TEST_F(Text, IsTransformedUnderlinedAndReplacedByABar) {
    DwgEntRecord record = entity(DWG_ENT_TEXT);
    record.text.insertion = {10, 20, 0};
    record.text.height = 2;
    record.text.rotation = kPi / 2;
    setText(record.text.text, "%%uA");
    EXPECT_THAT(strokesOf(record), ElementsAre("10,20 8,22", "10.4,19.7 10.4,21.7"));
    outline = 1;
    EXPECT_THAT(strokesOf("ABCDE"), ElementsAre("0,0.5 4,0.5"));
}

TEST_F(Text, DeviceTextTurnsAndScalesWithTheMap) {
    static double height;
    static double angle;
    Recorder recorder;
    recorder.dev->ops.setFont = [](DevRecord*, const char*, const char*, double fontHeight, double,
                                   double fontAngle, double) -> int {
        height = fontHeight;
        angle = fontAngle;
        return DWG_OK;
    };
    ViewRecord* view = viewDwgNew(dwg.get(), recorder.dev, recorder.map);
    view->control.textMode = VIEW_TEXT_BY_DEVICE;
    DwgEntRecord record = entity(DWG_ENT_TEXT);
    record.text.height = 2;
    record.text.rotation = kPi / 6;
    setText(record.text.text, "A");
    // As inside a block that is turned by a right angle and scaled by 3.
    recorder.map->windowToPixel = Mat2{0, 3, -3, 0, 0, 0} * recorder.map->windowToPixel;
    viewEntRender(view, &record);
    viewDwgFree(view);
    EXPECT_DOUBLE_EQ(height, 6);
    EXPECT_NEAR(angle, 1200, 1e-9);
    EXPECT_THAT(recorder.lines, IsEmpty());
}

/// An attribute or definition of the value "V" and the tag "TAG".
DwgEntRecord attribute(int type, double x, int flags) {
    return entity(type, [&](DwgEntRecord& e) {
        e.attribute.value.insertion = {x, 0, 0};
        e.attribute.value.height = 1;
        e.attribute.value.widthFactor = 1;
        setText(e.attribute.value.text, "V");
        setText(e.attribute.tag, "TAG");
        e.attribute.flags = static_cast<uint8_t>(flags);
    });
}

/// The lines that a view of the drawing draws with device text.
std::vector<std::string> linesDrawn(const Drawing& dwg) {
    Recorder recorder;
    ViewRecord* view = viewDwgNew(dwg.get(), recorder.dev, recorder.map);
    view->control.textOutline = 0;
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    viewDwgFree(view);
    return recorder.lines;
}

TEST_F(Text, AnInsertShowsItsAttributesAndConstantDefinitions) {
    const int block = addBlock(
        dwg, "TAGGED",
        {attribute(DWG_ENT_ATTDEF, 0, 0), attribute(DWG_ENT_ATTDEF, 20, DWG_ATTRIBUTE_CONSTANT)},
        DWG_BLOCK_HAS_ATTDEFS);
    DwgEntRecord insert = insertOf(block);
    insert.insert.scale = {1, 1, 1};
    insert.insert.attributesFollow = 1;
    add(dwg, insert);
    add(dwg, attribute(DWG_ENT_ATTRIB, 40, 0));
    add(dwg, attribute(DWG_ENT_ATTRIB, 60, DWG_ATTRIBUTE_INVISIBLE));
    add(dwg, entity(DWG_ENT_SEQEND));

    const std::pair<int, std::vector<std::string>> cases[] = {
        {VIEW_ATTRIBUTES_NORMAL, {"20,0 21,1", "40,0 41,1"}},
        {VIEW_ATTRIBUTES_ALL, {"20,0 21,1", "40,0 41,1", "60,0 61,1"}},
        {VIEW_ATTRIBUTES_NONE, {}},
    };
    for (const auto& [display, lines] : cases) {
        Recorder recorder;
        ViewRecord* view = viewDwgNew(dwg.get(), recorder.dev, recorder.map);
        view->control.textOutline = 0;
        view->dwgControl.attributeDisplay = static_cast<uint8_t>(display);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
        EXPECT_EQ(recorder.lines, lines) << display;
    }
}

TEST_F(Text, AnEntityWhereAnInsertsSequenceShouldEndIsDrawnAsItself) {
    const int block =
        addBlock(dwg, "TAGGED", {attribute(DWG_ENT_ATTDEF, 0, 0)}, DWG_BLOCK_HAS_ATTDEFS);
    DwgEntRecord insert = insertOf(block);
    insert.insert.scale = {1, 1, 1};
    insert.insert.attributesFollow = 1;
    add(dwg, insert);
    add(dwg, attribute(DWG_ENT_ATTRIB, 40, 0));
    // The sequence's end is missing.
    add(dwg, line({100, 0, 0}, {110, 0, 0}));
    add(dwg, line({120, 0, 0}, {130, 0, 0}));
    EXPECT_THAT(linesDrawn(dwg), ElementsAre("40,0 41,1", "100,0 110,0", "120,0 130,0"));
}

TEST(FontMap, KeysAreFileNamesAndLookupsCarryAnExtension) {
    dwgFontMapReset();
    dwgFontMapAdd("txt", "plain.shx");
    dwgFontMapAdd("C:\\fonts\\romans.shx", "/fonts/simplex.shx");
    dwgFontMapAdd("/old/ROMANS.SHX", "/fonts/romand.shx");
    EXPECT_EQ(dwgFontMapGetSize(), 2);

    char name[DWG_MAX_PATH];
    char replacement[DWG_MAX_PATH] = "untouched";
    EXPECT_EQ(dwgFontMapGetReplacement("txt", replacement), 0);
    EXPECT_STREQ(replacement, "untouched");
    EXPECT_EQ(dwgFontMapGetReplacement("Romans", replacement), 1);
    EXPECT_STREQ(replacement, "/fonts/romand.shx");
    EXPECT_EQ(dwgFontMapGet(-1, name, replacement), 1);
    EXPECT_STREQ(name, "txt");
    EXPECT_EQ(dwgFontMapGet(1, name, replacement), 1);
    EXPECT_STREQ(name, "ROMANS.SHX");
    EXPECT_EQ(dwgFontMapGet(2, name, replacement), 0);

    EXPECT_EQ(dwgFontMapDelete("romans"), 0);
    EXPECT_EQ(dwgFontMapDelete("romans.shx"), 1);
    EXPECT_EQ(dwgFontMapReset(), 1);
    EXPECT_EQ(dwgFontMapReset(), 1);
    EXPECT_EQ(dwgFontMapGetSize(), 0);
}

TEST_F(Text, MissingAndDamagedFontsGiveTheDefaultFont) {
    const std::string font = shapeFile(squareGlyphs());
    for (const size_t size : {size_t(0), size_t(29), size_t(100), font.size() - 4}) {
        useFont(font.substr(0, size));
        EXPECT_EQ(dwgShxGet("main"), nullptr) << size;
    }
    // Without a default font the program's own draws the text.
    EXPECT_EQ(dwgShxDefault(), nullptr);
    EXPECT_EQ(strokesOf("A").size(), 3u);
    folder.write("damaged.shx", font.substr(0, 100));
    EXPECT_EQ(dwgShxDefaultLoad(folder.file("damaged.shx").c_str()), DWG_ERR_OPEN);
    EXPECT_EQ(dwgShxDefaultLoad(dataFile("txt.shx").c_str()), DWG_OK);
    EXPECT_EQ(dwgShxDefaultLoad("absent.shx"), DWG_ERR_OPEN);
    EXPECT_NE(dwgShxDefault(), nullptr);
    EXPECT_EQ(strokesOf("A").size(), 3u);
}

TEST_F(Text, HandlerFindsAFontOrStops) {
    static std::string asked;
    static std::string replacement;
    replacement = folder.file("main.shx");
    setStyle("c:\\fonts\\absent");
    EXPECT_EQ(dwgShxLoad(dwg.get(), "", [](char*, char**) -> int { return FILE_MISSING_STOP; }),
              DWG_STOPPED);
    dwgShxLoad(dwg.get(), "", [](char* name, char**) -> int {
        asked = name;
        dwgFontMapAdd(name, replacement.c_str());
        copyText(name, DWG_MAX_PATH, replacement);
        return FILE_MISSING_RETRY;
    });
    EXPECT_EQ(asked, "ABSENT.SHX");
    EXPECT_EQ(dwgShxGet("absent"), dwgShxGet(replacement.c_str()));
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 1,1"));
}

TEST_F(Text, EachTextFindsItsFontsAfterTheFontMapChanges) {
    folder.write("other.shx", shapeFile({{0, {1, 0, 2, 0}}, {'A', {0x14, 0}}}));
    DwgTstyle other;
    dwgTstyleReset(&other);
    dwgTstyleSetup(&other, "OTHER", "other", "", DWG_SYMBOL_USED, 0, 1, 1, 0);
    dwgTstyleAdd(dwg.get(), &other, nullptr);
    dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
    const std::vector<std::string> own = strokesOf("A");
    ASSERT_FALSE(own.empty());

    dwgFontMapAdd("main.shx", "other");
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 0,1"));
    dwgFontMapDelete("main.shx");
    EXPECT_EQ(strokesOf("A"), own);
    dwgFontMapAdd("main.shx", "other");
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 0,1"));
    dwgFontMapReset();
    EXPECT_EQ(strokesOf("A"), own);
}

TEST_F(Text, EachTextFindsTheFontsBoundLoadedOrFreedSinceTheTextBefore) {
    // The style's font is missing at first, so the text falls back on the default font, else on
    // the program's own; each change of the cached fonts must reach the next text.
    setStyle("late");
    const std::vector<std::string> builtIn = strokesOf("A");
    ASSERT_EQ(builtIn.size(), 3u);

    folder.write("default.shx", shapeFile({{0, {1, 0, 2, 0}}, {'A', {0x14, 0}}}));
    ASSERT_EQ(dwgShxDefaultLoad(folder.file("default.shx").c_str()), DWG_OK);
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 0,1"));
    ASSERT_EQ(dwgShxDefaultLoad(""), DWG_OK);
    EXPECT_EQ(strokesOf("A"), builtIn);

    folder.write("late.shx", shapeFile({{0, {1, 0, 2, 0}}, {'A', {0x10, 0}}}));
    dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 1,0"));
    // Once the drawing lets go of it, the font is idle and freed.
    dwgTstyleFreeFonts(dwg.get());
    dwgShxFree();
    ASSERT_EQ(dwgShxGet("late"), nullptr);
    EXPECT_EQ(strokesOf("A"), builtIn);

    // The style is set anew, so that its font is bound again.
    setStyle("late");
    dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
    EXPECT_THAT(strokesOf("A"), ElementsAre("0,0 1,0"));
    dwgShxCacheFree();
    EXPECT_EQ(strokesOf("A"), builtIn);
}

TEST_F(Text, ShapesAreFoundByNameAndIdleFontsFreed) {
    useFont(shapeFile({{7, {0x10, 0}, "BOLT"}}), "", DWG_TSTYLE_SHAPE_FILE);
    DwgEntRecord shape = entity(DWG_ENT_SHAPE);
    shape.shape.style = 9;
    shape.shape.size = 2;
    EXPECT_EQ(dwgShapeFind(dwg.get(), &shape, "nut"), DWG_ERR_NOT_FOUND);
    ASSERT_EQ(dwgShapeFind(dwg.get(), &shape, "bolt"), DWG_OK);
    char name[DWG_TEXT_SIZE];
    ASSERT_EQ(dwgShapeName(dwg.get(), &shape, name), DWG_OK);
    EXPECT_STREQ(name, "BOLT");
    EXPECT_THAT(strokesOf(shape), ElementsAre("0,0 2,0"));

    dwgShxFree();
    EXPECT_NE(dwgShxGet("main"), nullptr);
    dwg.reset();
    dwgShxFree();
    EXPECT_EQ(dwgShxGet("main"), nullptr);
}

TEST_F(Text, MeasuresAdvanceAndBearings) {
    useFont(shapeFile({{0, {1, 0, 0, 0}}, {' ', {2, 0x10, 0}}, {'A', {1, 0x10, 0}}}));
    EXPECT_DOUBLE_EQ(viewTextMeasure(textMeasureContext(), "main", "", " AA", kMeasureAdvance), 3);
    EXPECT_DOUBLE_EQ(viewTextMeasureLeftBearing(), 1);
    EXPECT_DOUBLE_EQ(viewTextMeasure(textMeasureContext(), "main", "", " A ", kMeasureInk), 1);
    // A missing font is measured in the program's own, and not merely estimated.
    const double estimate = 2.9;
    const double inOwnFont = viewTextMeasure(textMeasureContext(), "absent", "", "%%c12", 0);
    EXPECT_GT(inOwnFont, 0);
    EXPECT_NE(inOwnFont, estimate);
}

TEST_F(Text, MultiLineLayout) {
    const struct {
        std::string text;
        int attachment;
        double width;
        std::vector<std::string> fragments;
        int flow = 1;
    } cases[] = {
        {"abcd\\Pabcdef", 9, 0, {"abcd -4,1.67", "abcdef -6,0"}},
        {" ab  ", 2, 0, {"ab -1,-1"}},
        {"abcd efghi", 1, 10, {"abcd efghi 0,-1"}},
        {"abcd efghij", 1, 10, {"abcd 0,-1", "efghij 0,-2.67"}},
        {"abcdefghij kl", 3, 10, {"abcdefghij -10,-1", "kl -2,-2.67"}},
        {"{\\H2x;a}b", 1, 0, {"a 0,-1.33", "b 2,-1.33"}},
        {"a\\S1/12;b", 1, 0, {"a 0,-1.9", "1 1.5,-0.57", "12 1,-1.9", "b 3,-1.9"}},
        {"\\Fmain|b0|i0|c0|p34;%%065\\\\", 1, 0, {"A\\ 0,-1"}},
        {"\\U+0041", 1, 0, {"%%w0041 0,-1"}},
        {"%%tAB%%vC%%v", 1, 0, {"%%t 0,-1", "AB 0.5,-1", "%%v 3,-1", "C 3.5,-1", "%%v 5,-1"}},
        // Down a column, the place along it is taken before the leading blank goes.
        {" a\\Lb", 8, 0, {"a 0.17,5", "b 0.17,1.67"}, 3},
    };
    for (const auto& [text, attachment, width, fragments, flow] : cases) {
        EXPECT_EQ(laidOut(text, attachment, width, flow), fragments) << text;
    }
}

TEST_F(Text, MultiLineTextDrawsALongRunWhole) {
    std::string text = std::string(600, 'a') + "\\M+";
    DwgEntRecord record = entity(DWG_ENT_MTEXT);
    record.mtext.text = text.data();
    useFont(shapeFile({{0, {1, 0, 0, 0}}, {'a', {1, 0x10, 0}}}));
    const std::vector<std::string> lines = strokesOf(record);
    ASSERT_EQ(lines.size(), 600u);
    EXPECT_EQ(lines.back(), "599,-1 600,-1");
}

}  // namespace

namespace {

/// A device that folds every move and line it is given, in order, into one number: a change of
/// any coordinate's last bit, of a pen-up or of the order changes it.
class StrokeDigest : public CallDigest {
public:
    explicit StrokeDigest(bool isFlat) {
        devGENLocal local{};
        local.window = kWindow;
        local.aspect = 1;
        local.moveTo = [](DevRecord*, Vec2 point) { s_current->note(kMove, point); };
        local.lineTo = [](DevRecord*, Vec2 point) { s_current->note(kLine, point); };
        s_current = this;
        dev = devGENNew(&local);
        map = isFlat ? mapNew2D(&kWindow, devGetMap(dev)) : mapNew3D(nullptr, devGetMap(dev));
        constexpr Rect2 kShown{-3.3, -7.1, 61.7, 40.9};
        mapSetWindow(map, &kShown);
    }

    ~StrokeDigest() {
        mapFree(map);
        devFree(dev);
    }

    DevRecord* dev;
    MapRecord* map;
    static constexpr Rect2 kWindow{0, 0, 1399, 899};

private:
    static inline StrokeDigest* s_current;
};

/// A list of displacements longer than any the interpreter takes in one piece, ending on a pen-up.
std::vector<int> longList() {
    constexpr int kSteps = 75;
    std::vector<int> commands = {1, 3, 5, 9};
    for (int step = 0; step < kSteps; ++step) {
        commands.push_back((step % 7 - 3) & 0xFF);
        commands.push_back((step % 5 - 2 + (step % 7 == 3 ? 1 : 0)) & 0xFF);
    }
    for (const int end : {0, 0, 2, 9, 4, 4, 0, 0, 0}) commands.push_back(end);
    return commands;
}

/// Glyphs that reach every command of a shape: vectors at scales that leave fractions, pen-ups,
/// lists of displacements, arcs of whole octants and of fractions, bulges alone and in lists,
/// the stack, subshapes, commands for vertical text only, and the signs.
Glyphs everyCommandGlyphs() {
    Glyphs glyphs = {
        {0, {6, 2, 0, 0}},
        {' ', {2, 0x40, 0}},
        {'?', {2, 0x14, 1, 0x34, 2, 0x12, 1, 0x01C, 2, 0x40, 0}},
        {'A', {3, 3, 0x2C, 1, 0x38, 9, 3, 5, -2 & 0xFF, 7, 0, 0, 4, 3, 2, 8, 5, -1 & 0xFF, 0}},
        {'B',
         {9,  4, 6, 5,  -3 & 0xFF, 0, 0, 10,  3, 0x12, 10,         2, 0x94, 11, 30, 200, 0, 4, 0x23,
          12, 5, 5, 60, 13,        4, 0, 127, 3, 3,    -90 & 0xFF, 0, 5,    0,  0,  0,   0}},
        {'C', {5, 0x3A, 6, 7, 'A', 14, 8, 7, 7, 14, 0x30, 2, 8, 6, -1 & 0xFF, 0}},
        {'D', {4, 5, 3, 7, 0x1E, 2, 0x10, 1, 0x0F, 3, 3, 12, 3, -3 & 0xFF, -40 & 0xFF, 0}},
        {'E', {1, 0x4C, 2, 0x18, 1, 0x14, 0x1C, 2, 0x8A, 0}},
        {'F', longList()},
        {'G', {1, 0x22, 9, 3, 1, 2, -1 & 0xFF, 5}},
        {0x100, {10, 2, 0x00, 2, 0x30, 0}},
        {0x101, {0x20, 2, 0x1E, 1, 0x34, 2, 0x2C, 0}},
        {0x102, {10, 3, 0x00, 0x4C, 0x3E, 2, 0x8A, 0}},
    };
    return glyphs;
}

}  // namespace

// Every point that a text's characters reach the device with is the same double, in the same
// order, with the same pen-ups, as it was before the interpreter's road was made cheaper: the
// digests were taken from the road that mapped each point on its own.
TEST_F(Text, StrokesReachTheDeviceAsTheyDidPointForPoint) {
    const Glyphs big = {
        {0, {3, 0, 0, 2}},
        {0x8240, {9, 2, 1, 1, 3, -3 & 0xFF, 0, 0, 0}},
        {0x8241, {7, 0, 0x82, 0x40, 2, 3, 4, 0, 0x14, 7, 0, 0x82, 0x40, 0, 0, -5 & 0xFF, 3, 0}}};
    useFont(shapeFile(everyCommandGlyphs()), bigFont(big));
    const auto text = [](const char* characters, auto change) {
        return entity(DWG_ENT_TEXT, [&](DwgEntRecord& e) {
            setText(e.text.text, characters);
            e.text.insertion = {1.25, 2.5, 0};
            e.text.height = 1.7;
            change(e);
        });
    };
    const auto plain = [](DwgEntRecord&) {};
    DwgEntRecord texts[] = {
        text("ABCDE", plain),
        text("FAFG", [](DwgEntRecord& e) { e.text.rotation = 0.7; }),
        text("GA", plain),
        text("AB CD?xE", [](DwgEntRecord& e) { e.text.widthFactor = 0.63; }),
        text("BDAC", [](DwgEntRecord& e) { e.text.oblique = 0.31; }),
        text("CAB", [](DwgEntRecord& e) { e.text.rotation = 2.2; }),
        text("DEAB", [](DwgEntRecord& e) { e.text.generation = DWG_TEXT_BACKWARD; }),
        text("ABED", [](DwgEntRecord& e) { e.text.generation = DWG_TEXT_UPSIDE_DOWN; }),
        text("BA",
             [](DwgEntRecord& e) { e.text.generation = DWG_TEXT_BACKWARD | DWG_TEXT_UPSIDE_DOWN; }),
        text("%%uAB%%oCD%%uE%%o", plain),
        text("%%d%%p%%c%%%%65%%z\\U+0042", [](DwgEntRecord& e) { e.text.rotation = -0.4; }),
        text("A\x82\x41"
             "B\x82\x40\x82",
             plain),
        text("CCC",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 1;
                 e.text.verticalAlignment = 2;
                 e.text.alignmentPoint = {20.5, 13.25, 0};
             }),
        text("EDA",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 2;
                 e.text.alignmentPoint = {30, 1, 0};
             }),
        text("ABBA",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 3;
                 e.text.alignmentPoint = {41.5, 9.75, 0};
             }),
        text("BAD",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 4;
                 e.text.alignmentPoint = {12, 30, 0};
             }),
        text("DEED",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 5;
                 e.text.alignmentPoint = {50.3, 20.1, 0};
             }),
        text("ACE",
             [](DwgEntRecord& e) {
                 e.text.horizontalAlignment = 2;
                 e.text.verticalAlignment = 3;
                 e.text.alignmentPoint = {25, 35, 0};
             }),
        text("CEBAD", [](DwgEntRecord& e) { e.header.thickness = 0.8; }),
        text("ADE",
             [](DwgEntRecord& e) {
                 e.header.extrusion = {0.3, -0.2, 0.93};
                 e.text.insertion.z = 1.5;
             }),
    };
    const struct {
        bool isFlat;
        uint64_t digest;
        int calls;
    } maps[] = {
        {true, 0xa07747814a52c99, 1528},
        {false, 0x14f5363a7026ed1, 1729},
    };
    // Arcs and thick strokes take the chords and extrusion that the vectorizers hold now.
    constexpr int kChords = 24;
    constexpr int kExtrusionStep = 2;
    dwgSetVecCircle(kChords);
    const int extrusionBefore = dwgSetVecExtrusion(kExtrusionStep);
    for (const auto& [isFlat, digest, calls] : maps) {
        StrokeDigest device(isFlat);
        ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
        device.dev->ops.setClip(device.dev, &StrokeDigest::kWindow);
        for (DwgEntRecord& record : texts) viewEntRender(view, &record);
        viewDwgFree(view);
        EXPECT_EQ(device.digest, digest) << (isFlat ? "2D " : "3D ") << std::hex << device.digest;
        EXPECT_EQ(device.calls, calls) << (isFlat ? "2D" : "3D") << std::dec << device.calls;
    }
    dwgSetVecExtrusion(extrusionBefore);
}

namespace {

/// A font that allows vertical text, whose glyphs reach every command for vertical text only
/// (one within another too) and every kind of damage a definition can end in.
Glyphs verticalAndDamagedGlyphs() {
    std::vector<int> pushes(17, 5);
    pushes.push_back(0x10);
    pushes.push_back(0);
    return {
        {0, {6, 2, 2, 0}},
        {'?', {2, 0x14, 1, 0x34, 0}},
        {'A',
         {14, 3,  2,  0x21, 14, 4,    3,    0x12, 14, 8,  3,    -2 & 0xFF, 14, 9,    1,   2,  3,
          4,  0,  0,  14,   10, 2,    0x12, 14,   11, 10, 20,   0,         3,  0x23, 14,  12, 2,
          2,  40, 14, 13,   1,  1,    30,   2,    0,  0,  0,    0,         14, 7,    'B', 14, 14,
          8,  1,  1,  14,   5,  0x14, 14,   6,    14, 2,  0x30, 14,        1,  0x1C, 0}},
        {'B', {1, 0x34, 2, 0x40, 1, 0x3C, 0}},
        {'C', {0x14, 3, 0, 0x10, 0}},
        {'D', {1, 9, 2, 3, 5}},
        {'E', {1, 9, 2, 3, 0}},
        {'F', {1, 0x10, 11, 0, 10, 0}},
        {'G', {1, 0x12, 10, 2, 0x09, 0x10, 0}},
        {'H', {6, 0x10, 0}},
        {'I', pushes},
        {'J', {0x10, 4}},
        {'K', {7, 'J', 0x10, 0}},
        {'L', {0x10, 14, 11, 1}},
        {'M', {1, 13, 3, 0, 0, 2, 2, 50, 0, 3, -60 & 0xFF, 2, 2}},
        {'N', {0x10, 7}},
        {'O', {7, 'O', 7, 'P', 0x10, 0}},
        {'P', {7, 'O', 0x20, 0}},
        {'Q', {14, 14, 0x10, 8, 2, 0x12, 0}},
        // The pen's last change holds for the next character, and one before a call for the call.
        {'R', {0x10, 2, 0}},
        {'S', {2, 0x10, 1, 7, 'T', 2, 6}},
        {'T', {0x22, 0x10, 0}},
    };
}

}  // namespace

// Each glyph's program is kept with its font for the texts after it. The texts must reach the
// device as they do when every glyph is decoded anew from its bytes, in horizontal and vertical
// text of one font, after the font is read again with other glyphs, and while the font map sends
// the style's font to another; the digests were taken from the road that ran the bytes themselves.
TEST_F(Text, KeptGlyphProgramsDrawAsTheirBytes) {
    useFont(shapeFile(verticalAndDamagedGlyphs()));
    DwgTstyle vertical;
    dwgTstyleReset(&vertical);
    dwgTstyleSetup(&vertical, "UPRIGHT", "Main", "", DWG_SYMBOL_USED | int(DWG_TSTYLE_VERTICAL), 0,
                   1, 1, 0);
    dwgTstyleAdd(dwg.get(), &vertical, nullptr);
    dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
    folder.write("other.shx", shapeFile(everyCommandGlyphs()));
    DwgTstyle other;
    dwgTstyleReset(&other);
    dwgTstyleSetup(&other, "OTHER", "other", "", DWG_SYMBOL_USED, 0, 1, 1, 0);
    dwgTstyleAdd(dwg.get(), &other, nullptr);
    dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);

    const auto text = [](const char* characters, uint16_t style, double thickness) {
        return entity(DWG_ENT_TEXT, [&](DwgEntRecord& e) {
            setText(e.text.text, characters);
            e.text.insertion = {1.25, 2.5, 0};
            e.text.height = 1.7;
            e.text.rotation = 0.3;
            e.text.style = style;
            e.header.thickness = thickness;
        });
    };
    constexpr uint16_t kAcross = 0;
    constexpr uint16_t kUpright = 1;
    std::vector<DwgEntRecord> texts;
    for (const char* characters : {"AB", "ACDE", "FGQ", "HAIH", "JKL", "MNOP", "\x80Q", "RTSTRS"}) {
        texts.push_back(text(characters, kAcross, 0));
        texts.push_back(text(characters, kUpright, 0));
    }
    texts.push_back(text("AQB", kAcross, 0.8));
    texts.push_back(text("AQB", kUpright, 0.8));
    const auto draw = [&](bool isFlat) {
        StrokeDigest device(isFlat);
        ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
        device.dev->ops.setClip(device.dev, &StrokeDigest::kWindow);
        for (DwgEntRecord& record : texts) viewEntRender(view, &record);
        viewDwgFree(view);
        return std::pair(device.digest, device.calls);
    };
    // Each drawing is made from the bytes, from programs decoded on the way and from those kept.
    const auto drawnEachWay = [&](bool isFlat) {
        const bool keptBefore = viewShapeKeepPrograms(false);
        const auto fromBytes = draw(isFlat);
        viewShapeKeepPrograms(true);
        EXPECT_EQ(draw(isFlat), fromBytes) << "decoded on the way";
        EXPECT_EQ(draw(isFlat), fromBytes) << "kept";
        viewShapeKeepPrograms(keptBefore);
        return fromBytes;
    };
    // The vectorizers' settings are the process's: those of a picture drawn before are put aside.
    constexpr int kChords = 24;
    constexpr int kNoEdges = 0;
    dwgSetVecCircle(kChords);
    const int extrusionBefore = dwgSetVecExtrusion(kNoEdges);
    const struct {
        bool isFlat;
        uint64_t digest;
        int calls;
    } pictures[] = {
        {true, 0x56dc55c6799f1ae9, 335},
        {false, 0xbd0c71f5dd322f7b, 457},
    };
    for (const auto& [isFlat, digest, calls] : pictures) {
        const auto [drawnDigest, drawnCalls] = drawnEachWay(isFlat);
        EXPECT_EQ(drawnDigest, digest) << (isFlat ? "2D " : "3D ") << std::hex << drawnDigest;
        EXPECT_EQ(drawnCalls, calls) << (isFlat ? "2D " : "3D ") << std::dec << drawnCalls;
    }

    // The same font read again with other glyphs; then sent to another by the font map.
    for (const bool isMapped : {false, true}) {
        const auto before = drawnEachWay(true);
        if (isMapped) {
            dwgFontMapAdd("main.shx", "other");
        } else {
            folder.write("main.shx", shapeFile(squareGlyphs()));
            dwgShxCacheFree();
            for (int style = 0; style < dwg->textStyles.size(); ++style) {
                DwgTstyle record;
                dwgTstyleGet(dwg.get(), style, &record);
                record.flags &= ~DWG_TSTYLE_FONT_BOUND;
                dwgTstyleReplace(dwg.get(), style, &record);
            }
            dwgShxLoad(dwg.get(), folder.path().c_str(), nullptr);
        }
        EXPECT_NE(drawnEachWay(true), before) << isMapped;
    }
    dwgSetVecExtrusion(extrusionBefore);
}

// A glyph's program is decoded whole before it is kept: where memory fails while a text decodes or
// draws its glyphs, that text ends, and nothing cut short is kept for the texts after it, which
// draw every glyph as its bytes do. Memory fails at each of the text's allocations in turn, once,
// with the font read anew each time so that every glyph is decoded again.
TEST_F(Text, MemoryThatRunsOutWhileAGlyphIsDecodedKeepsNoneOfItsProgram) {
    const DwgEntRecord record = entity(DWG_ENT_TEXT, [](DwgEntRecord& e) {
        setText(e.text.text, "ABCDEFG? ABC");
        e.text.insertion = {1.25, 2.5, 0};
        e.text.height = 1.7;
        e.text.rotation = 0.3;
    });
    // Memory fails only while the text is drawn, at the allocation `failAt`, where one is given.
    const auto draw = [&](std::optional<long> failAt) {
        StrokeDigest device(true);
        ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
        device.dev->ops.setClip(device.dev, &StrokeDigest::kWindow);
        DwgEntRecord drawn = record;
        if (failAt) heapFailAt(*failAt);
        viewEntRender(view, &drawn);
        heapFailNothing();
        viewDwgFree(view);
        return std::pair(device.digest, device.calls);
    };
    useFont(shapeFile(everyCommandGlyphs()));
    const bool keptBefore = viewShapeKeepPrograms(false);
    const auto fromBytes = draw(std::nullopt);
    viewShapeKeepPrograms(true);

    constexpr long kMostAllocations = 10000;
    bool hasFailed = true;
    for (long failAt = 0; hasFailed && failAt < kMostAllocations; ++failAt) {
        useFont(shapeFile(everyCommandGlyphs()));
        const auto cutShort = draw(failAt);
        hasFailed = heapHasFailed();
        EXPECT_EQ(draw(std::nullopt), fromBytes) << "memory failed at allocation " << failAt;
        if (!hasFailed) {
            EXPECT_EQ(cutShort, fromBytes);
        }
    }
    EXPECT_FALSE(hasFailed) << "the text takes more allocations than the test tries";
    viewShapeKeepPrograms(keptBefore);
}
