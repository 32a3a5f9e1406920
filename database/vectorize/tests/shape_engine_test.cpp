/*
 * Runs the shape font engine on small fonts built in memory and written to a test folder, and
 * checks what reaches a RecordingDraw. The engine keeps its current fonts, placement and pen
 * outside any object, so the fixture resets fonts and style first, and each test loads a font,
 * sets the placement and then draws, in that order. Glyphs are written as raw command numbers,
 * which lets a test state the exact pen path. Later tests cover symbol libraries, measuring by
 * style and the search for missing fonts.
 */
#include "database/include/shape_engine.h"

#include "database/core/legacy/style_fonts.h"
#include "database/include/host_services.h"
#include "database/tables/tests/new_drawing.h"
#include "database/vectorize/fonts/shape_font.h"
#include "database/vectorize/table_kind_name.h"
#include "database/vectorize/tests/font_files.h"
#include "database/vectorize/tests/recording_draw.h"
#include "geometry/foundation/constants.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace {

using test::Glyphs;
using Commands = std::vector<int>;

// Shape 0 describes the font itself; its first number, 8, is the height that a text height is
// divided by.
const test::Glyph kInformation{0, {8, 2, 0, 0}};

class ShapeEngine : public NewDrawing {
protected:
    ShapeEngine() {
        kxdbLegacyTextStyle() = {};
        shloadfont("", KxDb::kBigFont);
        shloadfont("", KxDb::kTextFont);
    }

    /// Makes a font of that content current, under a new name.
    KxDb::FontLoadResult use(const std::string& content, int kinds = KxDb::kAnyFont) {
        const std::string name = "font" + std::to_string(++m_fontCount) + ".shx";
        folder.add(name, content);
        return shloadfont(name.c_str(), kinds);
    }

    /// At a height of 8, so that one unit of the fonts here is one of the world.
    void place() {
        draw.primitives.clear();
        // Takes away the transform that an earlier shpset left on this draw; otherwise the
        // placements would multiply. On the first call nothing is pushed and the pop does nothing.
        draw.context()->popModelTransform();
        shpset(0, 8, {}, 1, 0, 0, nullptr, 0, &draw);
    }

    int drawCommands(const Commands& commands) {
        // B calls A, so a command list that calls B makes a loop through two shapes. S steps one
        // unit up.
        use(test::shapeFile({kInformation, {'A', commands}, {'B', {7, 'A', 0}}, {'S', {0x14, 0}}}));
        place();
        return shdraw('A', false, &draw);
    }

    /// In a font whose shapes step right by their number: the numbers that a text draws.
    std::vector<int> numbersDrawn(const char* text, bool literal = false) {
        place();
        shtext(text, true, -1, literal, &draw);
        std::vector<int> numbers;
        for (const auto& line : draw.primitives) {
            const KxGeVector3d step = line.points[1] - line.points[0];
            // Undoes numberedGlyphs: 256 is drawn as the step (56, 2) and reads back as 56 + 200.
            // Taking the difference of the points removes the pen's position.
            numbers.push_back(std::lround(step.x + 100 * step.y));
        }
        return numbers;
    }

    static Glyphs numberedGlyphs(std::initializer_list<uint16_t> numbers) {
        Glyphs glyphs = {kInformation};
        for (const uint16_t number : numbers) {
            // Command 8 takes one x and one y step, each kept below 100 to fit a signed byte.
            // Numbers from 10000 on lose their upper digits: 0x8140 is 33088 and reads back as
            // 3088.
            glyphs.push_back({number, {8, number % 100, number / 100 % 100, 0}});
        }
        return glyphs;
    }

    test::FontFolder folder;
    test::RecordingDraw draw;

private:
    int m_fontCount = 0;
};

TEST_F(ShapeEngine, EveryKindOfFontPlacesAGlyphAlike) {
    const Glyphs glyphs = {kInformation, {'I', {0x84, 0}}};
    for (const auto& file :
         {test::bigFont(glyphs), test::shapeFile(glyphs), test::unifont(glyphs)}) {
        ASSERT_EQ(use(file), KxDb::kFontLoaded);
        test::RecordingDraw target;
        shpset(0, 2.5, {}, 1, KxGe::kPi / 12, 0, nullptr, 0, &target);
        EXPECT_EQ(shtext("I", true, -1, false, &target), 1);
        // The placement accounts for the one transform left behind; drawing the text has to remove
        // whatever it pushes.
        EXPECT_EQ(target.sink.transforms.depth(), 1u);
        ASSERT_EQ(target.kinds(), "polyline");
        EXPECT_EQ(target.primitives[0].points[0], KxGePoint3d());
        // The stroke is 8 units up, so 2.5 high at this height, and the slant of 15 degrees moves
        // its top by 2.5 * tan 15 = 0.669873.
        EXPECT_NEAR(target.primitives[0].points[1].x, 0.669873, 1e-6);
        EXPECT_NEAR(target.primitives[0].points[1].y, 2.5, 1e-9);
        // The big font of the first round would otherwise stay current beside the fonts of the
        // next ones.
        shloadfont("", KxDb::kBigFont);
    }
}

TEST_F(ShapeEngine, EveryTruncatedFontIsRefused) {
    const Glyphs glyphs = {{'I', {0x84, 0}}, kInformation};
    testing::internal::CaptureStdout();
    for (const auto& file :
         {test::bigFont(glyphs), test::shapeFile(glyphs), test::unifont(glyphs)}) {
        // Each proper prefix is tried, the empty one included. Standard output is captured because
        // it is not what is tested here.
        for (size_t length = 0; length < file.size(); ++length) {
            EXPECT_FALSE(KxDbShapeFont::read({file.begin(), file.begin() + length}, "cut"))
                << length;
        }
    }
    testing::internal::GetCapturedStdout();
}

// There is nothing to expect besides getting through. The two glyphs use many commands and call
// each other, so a changed byte can hit a count, a shape number or an end mark.
TEST_F(ShapeEngine, EveryDamagedByteIsSurvived) {
    const Glyphs glyphs = {
        kInformation,
        {'A', {0x84, 5, 7, 'B', 6, 10, 3, 0x12, 11, 1, 2, 0, 3, 0x21, 12, 2, 3, 40, 0}},
        {'B', {14, 9, 1, 1, 0, 0, 13, 1, 1, 50, 0, 0, 7, 0, 0, 'A', 1, 1, 8, 8, 0}}};
    testing::internal::CaptureStdout();
    for (const auto& file :
         {test::bigFont(glyphs), test::shapeFile(glyphs), test::unifont(glyphs)}) {
        for (size_t at = 0; at < file.size(); ++at) {
            std::string damaged = file;
            damaged[at] = '\xFF';
            if (use(damaged) == KxDb::kFontNotLoaded) continue;
            place();
            shtext("AB", true, -1, false, &draw);
            kxdbShapeBox('B', 1, 1, 0);
            shloadfont("", KxDb::kBigFont);
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeEngine, CommandsMoveThePen) {
    const struct {
        Commands commands;
        const char* kinds;
        KxGePoint3d end;
    } cases[] = {
        {{3, 2, 0x41, 4, 2, 2, 0x1C, 0}, "polyline", {2, 0, 0}},
        {{5, 9, 1, 2, 3, -1, 0, 0, 6, 0}, "polyline polyline", {0, 0, 0}},
        {{14, 3, 2, 0x20, 0}, "polyline", {2, 0, 0}},
        {{14, 9, 1, 1, 0, 0, 0x20, 14, 13, 1, 1, 0, 0, 0, 0x10, 0}, "polyline polyline", {3, 0, 0}},
        {{7, 'S', 7, 'S', 0}, "polyline polyline", {0, 2, 0}},
        {{10, 2, 0x00, 0}, "circle", {0, 0, 0}},
        {{10, 2, 0x02, 0}, "arc", {-2, 2, 0}},
        {{10, 2, 0xA2, 0}, "arc", {2, -2, 0}},
        {{11, 0, 171, 0, 2, 0x01, 0}, "arc", {std::sqrt(3.0) - 2, 1, 0}},
        {{13, 4, 0, 127, 1, 0, 0, 0, 0, 0}, "arc polyline", {5, 0, 0}},
        {{2, 12, 4, 0, 127, 0}, "", {4, 0, 0}},
        {{7, 0, 0, 'S', 1, 1, 4, 16, 0}, "polyline", {-5.5, 2, 0}},
    };
    for (const auto& [commands, kinds, end] : cases) {
        SCOPED_TRACE(testing::PrintToString(commands));
        EXPECT_EQ(drawCommands(commands), 0);
        EXPECT_EQ(draw.kinds(), kinds);
        EXPECT_EQ(kxdbShapePen(), end);
    }
}

// From (0, 0) to (4, 0) the bulge of -127 is a clockwise half circle around (2, 0). The sink gets
// a positive sweep of pi instead, so the start vector has to point at the end, along +x.
TEST_F(ShapeEngine, AClockwiseBulgeIsDrawnFromItsEnd) {
    drawCommands({12, 4, 0, -127, 0});
    const test::Primitive& arc = draw.primitives.at(0);
    EXPECT_EQ(arc.points[0], KxGePoint3d(2, 0, 0));
    EXPECT_EQ(arc.vectors[1].normal(), KxGeVector3d::kXAxis);
    EXPECT_DOUBLE_EQ(arc.numbers[1], KxGe::kPi);
}

TEST_F(ShapeEngine, FaultyShapesFail) {
    const std::pair<Commands, const char*> cases[] = {
        {{5, 5, 5, 5, 5, 0}, "Position stack overflow in shape 65\n"},
        {{6, 0}, "Position stack underflow in shape 65\n"},
        {{7, 'A', 0}, "Illegal recursion in shape 65\n"},
        {{7, 'Z', 0}, "** Undefined shape 90\n"},
        {{15, 0}, "Bad command '15' in shape 65\n"},
        {{7, 'B', 0}, ""},
        {{3, 0, 0}, ""},
        {{9, 1, 1}, ""},
    };
    for (const auto& [commands, message] : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(drawCommands(commands), -1) << message;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), message);
    }
    // In this kind of font a shape number after command 7 takes two bytes.
    use(test::unifont({kInformation, {'A', {7, 0, 'A', 0}}}));
    EXPECT_EQ(shdraw('A', true, &draw), -1);
}

TEST_F(ShapeEngine, ControlSequencesAndEscapes) {
    using Numbers = std::vector<int>;
    use(test::shapeFile(numberedGlyphs({'%', '4', '?', 'd', 'x', 123, 256, 258})));
    // A number takes three digits at most, so the 4 is drawn as a character.
    EXPECT_EQ(numbersDrawn("%%1234"), (Numbers{123, '4'}));
    // %%D, the byte 0xB0 and a Unicode escape all lead to glyphs, 256 being the degree sign in
    // this kind of font; the unifont below has it at 0xB0.
    EXPECT_EQ(numbersDrawn("%%D\xB0\\U+2205%%%"), (Numbers{256, 256, 258, '%'}));
    EXPECT_EQ(numbersDrawn("%x%%xz%%"), (Numbers{'%', 'x', '?'}));
    EXPECT_EQ(numbersDrawn("%%d", true), (Numbers{'%', '%', 'd'}));
    // Counts glyphs without a target. The limit of 8 bytes drops the last x, and %%u draws no
    // glyph, which leaves x, the degree sign and x.
    EXPECT_EQ(shtext("%%ux%%dxx", false, 8, false, nullptr), 3);

    use(test::bigFont(numberedGlyphs({0x8140, 0xB0})), KxDb::kBigFont);
    EXPECT_EQ(numbersDrawn("\x81@\\M+18140\xB0"
                           "x"),
              (Numbers{3088, 3088, 0xB0, 'x'}));

    shloadfont("", KxDb::kBigFont);
    use(test::unifont(numberedGlyphs({'?', 'x', 0xB0, 0x20AC})));
    EXPECT_EQ(numbersDrawn("%%x%%d\x80\\U+20ACq"), (Numbers{'x', 0xB0, 0x20AC, 0x20AC, '?'}));
}

TEST_F(ShapeEngine, AnOpenScoreLineEndsWithTheText) {
    use(test::shapeFile(test::squareGlyphs()));
    place();
    shtext("A%%oB", true, -1, false, &draw);
    // The line is 8 long, the advance of the one glyph B, and lies at 1.2 times the height of 8.
    // It comes last, as nothing closes it before the text ends.
    EXPECT_EQ(draw.primitives.back().points,
              (std::vector<KxGePoint3d>{{6.8, 9.6, 0}, {14.8, 9.6, 0}}));
}

TEST_F(ShapeEngine, TheFirstVersionDerivesTheDegreeSignFromTheLaterSource) {
    // With both 248 and 127 in the font, %%d draws the glyph of 127. Without the version "1.0" no
    // shape 256 is derived at all.
    use(test::shapeFile(numberedGlyphs({248, 127}), "1.0"));
    EXPECT_EQ(numbersDrawn("%%d"), std::vector{127});
    use(test::shapeFile(numberedGlyphs({248, 127})));
    EXPECT_FALSE(shfind(256));
}

TEST_F(ShapeEngine, ASymbolLibraryIsNoTextFontAndHasNoReplacement) {
    // Both shapes bear the name BOX, and the search by name answers the '?'. Number 71 must fail,
    // although a text font would fall back on '?' for it.
    const std::string file = test::shapeFile({{'?', {0x10, 0}, "BOX"}, {70, {0x10, 0}, "BOX"}});
    EXPECT_EQ(use(file, KxDb::kTextFont), KxDb::kFontNotLoaded);
    EXPECT_EQ(use(file, KxDb::kSymbolLibrary), KxDb::kFontLoaded);
    std::string name;
    EXPECT_EQ(shname(71, name), -1);
    EXPECT_EQ(shname(70, name), 0);
    EXPECT_EQ(kxdbShapeNumber(name.c_str()), '?');
    EXPECT_FALSE(kxdbCurrentFontsCoverText());
}

TEST_F(ShapeEngine, TheBuiltSymbolLibraryNamesEachShapeAndDrawsIt) {
    const std::optional<platform::Bytes> file =
        platform::readFile(platform::joinPath(platform::programFolder(), "symbols.shx"));
    ASSERT_TRUE(file);
    ASSERT_EQ(use(std::string(platform::asText(*file)), KxDb::kSymbolLibrary), KxDb::kFontLoaded);
    const char* names[] = {"EARTH", "NORTH", "PUMP", "VALVE"};
    // The shapes are numbered from 1 in the order of the names; the count moves on in the call of
    // shdraw, the last use in each round.
    for (int number = 1; const char* name : names) {
        std::string found;
        EXPECT_EQ(shname(number, found), 0) << name;
        EXPECT_EQ(found, name);
        EXPECT_EQ(kxdbShapeNumber(name), number);
        place();
        EXPECT_EQ(shdraw(number++, false, &draw), 0) << name;
        EXPECT_FALSE(draw.primitives.empty()) << name;
    }
    EXPECT_FALSE(kxdbCurrentFontsCoverText());
}

TEST_F(ShapeEngine, StyleMeasuresAlikeWithAndWithoutATarget) {
    folder.add("square.shx", test::shapeFile(test::squareGlyphs()));
    // The font is found as square.shx although the style gives a folder, capitals and no
    // extension.
    KxGiTextStyle style("C:\\FONTS\\SQUARE", nullptr, 2, 0.5, 0, 1, true, false, false, false,
                        false);
    EXPECT_EQ(style.loadStyleRec(), KxGiTextStyle::kFontsLoaded);
    // The scaling by 7 must not show in the measured sizes, with or without a target.
    draw.context()->pushModelTransform(KxGeMatrix3d::scaling(7));
    EXPECT_EQ(style.extents("ABC ", false, -1, false), KxGePoint2d(3, 2));
    EXPECT_EQ(style.extents("ABC ", true, -1, false, &draw), KxGePoint2d(4, 2));
    EXPECT_EQ(style.extents("", false, -1, false), KxGePoint2d());

    style.setUnderlined(true);
    style.setTrackingPercent(2);
    // The underline adds to the height: 2.4 is 1.2 times the text size of 2.
    EXPECT_EQ(style.extents("ABC", false, -1, false), KxGePoint2d(4, 2.4));
    EXPECT_TRUE(draw.primitives.empty());
}

TEST_F(ShapeEngine, TheAlternateFontServesForAMissingOne) {
    KxGiTextStyle style;
    style.setFileName("absent");
    EXPECT_EQ(style.loadStyleRec(), KxGiTextStyle::kFontMissing);

    folder.add("spare.shx", test::shapeFile(test::squareGlyphs()));
    setFontAlt("spare");
    // The alternate font does not stand in for a big font.
    EXPECT_EQ(shloadfont("absent", KxDb::kBigFont), KxDb::kFontNotLoaded);
    EXPECT_EQ(style.loadStyleRec(), KxGiTextStyle::kFontsLoaded | KxGiTextStyle::kFontReplaced);
    EXPECT_STREQ(style.fileName(), "spare.shx");
    // The entry made for "absent" is also found with a folder, capitals, trailing underscores and
    // an extension.
    EXPECT_EQ(*kxdbFontMap().find("dir/ABSENT__.shx"), "spare");

    // The drawing's own style names a font that is not here either.
    EXPECT_EQ(kxdbTextBox("AB", 3, false, -1, false), 0);
    EXPECT_EQ(kxdbTextExtents().maximum, KxGePoint2d(6, 3));
}

TEST_F(ShapeEngine, TheHostLocatesAFontWhateverTheLengthOfItsPath) {
    struct Host : KxDbHostApplicationServices {
        bool locateOrReplaceFile(char* result, int capacity, const char*, KxDbDatabase*,
                                 FindFileHint) override {
            return path.copy(result, capacity) > 0;
        }
        std::string path;
    } host;
    const std::string longName(64, 'f');
    std::filesystem::create_directory(folder.path / longName);
    for (const std::string& name : {longName + "/far", longName + "/near", longName}) {
        folder.add(name + ".shx", test::shapeFile(test::squareGlyphs()));
    }
    // A file of this name does exist, yet a name of 64 characters is refused.
    EXPECT_EQ(shloadfont(longName.c_str(), KxDb::kTextFont), KxDb::kFontNotLoaded);

    host.path = folder.path / longName / "far.shx";
    kxdbSetHostApplicationServices(&host);
    EXPECT_EQ(shloadfont("far", KxDb::kTextFont, true), KxDb::kFontSubstituted);
    // The host is a local object, so it has to be withdrawn before it goes out of scope. The two
    // loads that follow must succeed without it: far was located before, and near lies in the same
    // folder.
    kxdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(shloadfont("far", KxDb::kTextFont), KxDb::kFontSubstituted);
    EXPECT_EQ(shloadfont("near", KxDb::kTextFont), KxDb::kFontSubstituted);
}

TEST(LegacyTableKind, Names) {
    EXPECT_STREQ(kxdbLegacyTableKindName(4), "linetype");
    // An empty name is an answer within the range, while null marks a number beyond it.
    EXPECT_STREQ(kxdbLegacyTableKindName(10), "");
    EXPECT_STRNE(kxdbLegacyTableKindName(14), "");
    EXPECT_EQ(kxdbLegacyTableKindName(15), nullptr);
}

}  // namespace
