/*
 * Checks multi-line text, from cutting its contents into runs, through wrapping, drawing and
 * exploding, to its form in files, and after it frames made of rows and cells. The expected places
 * can be worked out by hand: at text height 1 a character is 1 wide and 1 high, and the next line
 * of a multi-line text starts 5/3 lower. `MText::make` returns a text outside the drawing that the
 * test owns, and a test that passes it on to `append` or `roundTrip` releases it first.
 * `Frame::add` stores its frame in the drawing and returns the id.
 */
#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/include/fcf.h"
#include "database/include/line.h"
#include "database/include/shape.h"
#include "database/include/text.h"

namespace {

using namespace Ozra;

class MText : public AnnotationTest {
protected:
    // A width of 0 turns wrapping off, so that lines end just where the contents break them.
    std::unique_ptr<KxDbMText> make(const std::string& contents, double width = 0) {
        auto text = std::make_unique<KxDbMText>();
        text->setTextStyle(db.textstyle());
        text->setTextHeight(1);
        text->setWidth(width);
        text->setContents(contents.c_str());
        return text;
    }
};

// Codes that cannot be read come through as text: `\S12` has neither divider nor semicolon, so it
// yields itself and one error. A height of 0 is passed over without an error, so `b` keeps the 2
// that `2x` made of the base height 1, and `\H3c` works without its semicolon. The escaped slash
// in `1\/2^3` stays in the upper part, which puts 1/2 over 3. In `{\Lab}c}}` the end of the group
// ends the underline, and the two unmatched braces are two errors.
TEST_F(MText, TheParserCutsRunsAndCountsErrors) {
    // In `runs` a bar ends a run, `_` marks it as underlined, `:` stands before the lower part of
    // a stack and `@` before a height other than 1.
    const struct {
        std::string contents;
        std::string runs;
        int errors = 0;
        MTextFragmentParser::Mode mode = MTextFragmentParser::kRuns;
    } cases[] = {
        {"%%D%%x50%", "\\U+00B0|%%|x50|%|"},
        {"\\H2x;a\\H0;b\\H3c", "a@2|b@2|c@3|"},
        {"\\S1\\/2^3;\\S1/2;", "1/2:3|1:2|"},
        {"\\S12", "\\S12|", 1},
        {"\\p\\", "\\|p|\\|", 2},
        {"{\\Lab}c}}", "_ab|c|", 2},
        {"{{{{{{{{{", "", 3},
        {"\\fSome|b1|i1|c0|p34;x\\U+00", "x\\U+00|"},
        {"ab  c\\~d", "ab  |c\\~d|", 0, MTextFragmentParser::kWords},
    };
    for (auto [contents, expected, errors, mode] : cases) {
        std::string runs;
        MTextFormatState base;
        base.height = 1;
        MTextFragmentParser parser(
            contents, base, mode,
            [&](MTextRun& run) {
                // A run without text leaves no bar, so the nine open braces expect an empty string
                // and three errors.
                if (run.text.empty()) return MTextReply::kGoOn;
                runs += (run.format.isUnderlined ? "_" : "") + std::string(run.text);
                if (run.isStacked()) runs += ':' + std::string(run.lower);
                if (run.format.height != 1) runs += '@' + std::to_string(int(run.format.height));
                runs += '|';
                return MTextReply::kGoOn;
            },
            KxUnitSettings());
        parser.parseFragments();
        EXPECT_EQ(runs, expected);
        EXPECT_EQ(parser.formatErrors(), errors) << contents;
    }
}

TEST_F(MText, LinesAreWrappedAndMeasured) {
    constexpr double kLine = 5.0 / 3;
    // Blanks that end a line do not count: `ab cd  ` measures 5, not 7. Within 5.5, `ab cd` fits
    // but `ef` would reach 8, so it moves down. A word is not split: `abcdef` stays 6 wide within
    // 3, and the blank after it makes no line of its own. The stack is two rows of height 1 with
    // 1/3 between them.
    const struct {
        const char* contents;
        double wrapAt, width, height;
    } cases[] = {
        {"ab cd  ", 0, 5, 1},
        {"A\\PBC", 0, 2, 1 + kLine},
        {"ab cd ef", 5.5, 5, 1 + kLine},
        {"abcdef \\Pa", 3, 6, 1 + kLine},
        {"\\S12/3;", 0, 2, 7.0 / 3},
    };
    for (const auto& [contents, wrapAt, width, height] : cases) {
        const auto text = make(contents, wrapAt);
        EXPECT_NEAR(text->actualWidth(), width, 1e-9) << contents;
        EXPECT_NEAR(text->actualHeight(), height, 1e-9) << contents;
        // Wrapping must not write its line breaks into the contents.
        EXPECT_EQ(owned(text->contents()), contents);
    }
}

// The attachment point is the origin, where the last line ends: `A` starts 1 to the left of it and
// `BC` 2, with the upper baseline 5/3 above the lower.
TEST_F(MText, IsDrawnFromItsAttachmentPoint) {
    const auto text = make("A\\P\\C1;BC");
    text->setAttachment(KxDbMText::kBottomRight);
    text->worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "styledText styledText");
    EXPECT_SAME_PLACE(draw.primitives[0].points[0], KxGePoint3d(-1, 5.0 / 3, 0));
    EXPECT_SAME_PLACE(draw.primitives[1].points[0], KxGePoint3d(-2, 0, 0));
    EXPECT_EQ(draw.primitives[1].traits.color, 1);
}

// The text hangs down from the origin. The upper `1` is centred over the 2 wide `22`, so it starts
// at (2 - 1) / 2 = 0.5 with its baseline at -1. The bar follows 1/6 lower, and after another 1/6
// and a height of 1 the lower baseline is at -7/3.
TEST_F(MText, AFractionExplodesToTwoTextsAndABar) {
    const auto parts = exploded(*make("\\S1/22;"));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_SAME_PLACE(KxDbText::cast(parts[0].get())->position(), KxGePoint3d(0.5, -1, 0));
    EXPECT_SAME_PLACE(KxDbLine::cast(parts[1].get())->endPoint(), KxGePoint3d(2, -7.0 / 6, 0));
    EXPECT_SAME_PLACE(KxDbText::cast(parts[2].get())->position(), KxGePoint3d(0, -7.0 / 3, 0));
}

TEST_F(MText, ContentsAreCleanedAndCut) {
    // The tab becomes a blank, while the carriage return and the line feed vanish.
    const auto text = make("a\tb\r\nc");
    EXPECT_EQ(owned(text->contents()), "a bc");
    EXPECT_EQ(text->setContents(std::string(32001, 'x').c_str()), 1);
    EXPECT_EQ(owned(text->contents()).size(), 32000u);
}

TEST_F(MText, TranslatorIsSharedAndHandedBack) {
    // The cast gives the lambda the return type `const char*`; a bare `nullptr` would give it
    // another one, and it would not convert to the function pointer.
    const KxDbMText::Translator first = [](const KxDbMText*, const char*, KxDbMText::TransFunc) {
        return static_cast<const char*>(nullptr);
    };
    const KxDbMText::Translator second = [](const KxDbMText*, const char* text,
                                            KxDbMText::TransFunc) { return text; };
    // Setting a translator returns the one before it. It is shared by all texts, so the last call
    // puts back what the test found.
    const KxDbMText::Translator before = KxDbMText::translateFunction(first);
    EXPECT_EQ(KxDbMText::translateFunction(second), first);
    EXPECT_EQ(KxDbMText::translateFunction(before), second);
    EXPECT_STREQ(KxDbMText::lineBreak(), "\\p");
    EXPECT_STREQ(KxDbMText::paragraphBreak(), "\\P");
}

TEST_F(MText, NormalsTooShortAreRefusedByEveryTextKind) {
    // A vector of length 1e-6 is refused and the former normal stays. `tilted` is not of unit
    // length and is accepted, so the checks below compare directions, not components.
    const KxGeVector3d tooShort(0, 0, 1e-6);
    const KxGeVector3d tilted(0, 1, 1);
    KxDbText text;
    KxDbShape shape;
    KxDbMText mtext;
    ASSERT_EQ(text.setNormal(tilted), eOk);
    ASSERT_EQ(shape.setNormal(tilted), eOk);
    ASSERT_EQ(mtext.setNormal(tilted), eOk);

    EXPECT_EQ(text.setNormal(tooShort), eDegenerateGeometry);
    EXPECT_EQ(shape.setNormal(tooShort), eDegenerateGeometry);
    EXPECT_EQ(mtext.setNormal(tooShort), eDegenerateGeometry);
    EXPECT_TRUE(text.normal().isParallelTo(tilted));
    EXPECT_TRUE(shape.normal().isParallelTo(tilted));
    EXPECT_TRUE(mtext.normal().isParallelTo(tilted));
}

TEST_F(MText, KeepsLongTextAndItsDirectionInFiles) {
    const std::string contents(600, 'x');
    auto text = make(contents, 4);
    text->setNormal({0, 0, -1});
    text->setDirection({1, 0, 0});
    // The 600 characters are split into pieces of 250, 250 and 100; the two full ones go out under
    // code 3.
    EXPECT_EQ(std::ranges::count(groupsOf(*text), 3, &DxfGroup::code), 2);
    roundTrip(text.release(), [&](const KxDbMText& read) {
        EXPECT_EQ(owned(read.contents()), contents);
        EXPECT_EQ(read.direction(), KxGeVector3d::kXAxis);
    });
}

// The marker string goes together with the integer and the string behind it, so `kept` moves up to
// follow the application's name.
TEST_F(MText, LosesItsRoundTripDataWhenReadFromAFile) {
    KxDbResBufBuilder items;
    items.append(1001).setText("OZRA");
    items.append(1000).setText("R13 ROUND TRIP");
    items.append(1071);
    items.append(1000).setText("old");
    items.append(1000).setText("kept");
    const KxDbObjectId id = append(make("a").release());
    ASSERT_EQ(KxDbOpened<>(id, KxDb::kForWrite)->setXData(items.head()), eOk);
    // Paging out forces the next open to read the text from its record, which is where the items
    // are dropped.
    pageOut(id);
    const KxDbResBufChain left(KxDbOpened<>(id, KxDb::kForRead)->xData());
    EXPECT_STREQ(left->next->text(), "kept");
}

// The box now lies to the left of its point, so the attachment changes from left to right while
// the letters still run along X.
TEST_F(MText, StaysReadableInAMirror) {
    db.setMirrtext(false);
    const auto text = make("a");
    text->transformBy(mirrorInX());
    EXPECT_EQ(text->attachment(), KxDbMText::kTopRight);
    EXPECT_EQ(text->direction(), KxGeVector3d::kXAxis);
}

class Frame : public AnnotationTest {
protected:
    // With text height 1 and gap 0.5, a row is 1 + 2 * 0.5 = 2 high, and a cell is 1 wider than
    // its text.
    KxDbObjectId add(const char* text) {
        db.setDimtxt(1);
        db.setDimgap(0.5);
        return append(new KxDbFcf(text, {}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis));
    }
};

// `A` takes a cell of 2 and `BC` one of 3, and the empty cell between them adds nothing, so the
// frame is 5 wide and its two rows run from y = 1 to -3. Doubled, that gives the corners (0, 2)
// and (10, -6). The copy must yield them too, although the drawing's own text height is still 1.
TEST_F(Frame, ScalesThroughItsOverridesAndKeepsThemInCopies) {
    const KxDbOpened<KxDbFcf> frame(add("A%%v%%vBC\nD\n"), KxDb::kForWrite);
    EXPECT_EQ(owned(frame->text(1)) + owned(frame->text(2)), "D<none>");
    frame->transformBy(KxGeMatrix3d::scaling(2));

    const std::unique_ptr<KxDbFcf> copy(KxDbFcf::cast(frame->clone()));
    KxGePoint3dArray corners;
    copy->getBoundingPoints(corners);
    EXPECT_SAME_PLACE(corners[0], KxGePoint3d(0, 2, 0));
    EXPECT_SAME_PLACE(corners[2], KxGePoint3d(10, -6, 0));
}

// `B` is the third line but cannot be reached by its index, while the whole string still holds it.
TEST_F(Frame, LinesEndAtTheFirstEmptyOne) {
    const KxDbOpened<KxDbFcf> frame(add("A\n\nB"), KxDb::kForRead);
    EXPECT_EQ(owned(frame->text(0)) + owned(frame->text(2)), "A<none>");
    EXPECT_EQ(owned(frame->text()), "A\n\nB");
}

// With a null text the constructor ignores the other arguments as well, so the point and both
// vectors keep their defaults.
TEST_F(Frame, WithoutTextKeepsItsDefaults) {
    const KxDbFcf unplaced(nullptr, {1, 2, 3}, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis);
    EXPECT_EQ(unplaced.location(), KxGePoint3d::kOrigin);
    EXPECT_EQ(unplaced.normal(), KxGeVector3d::kZAxis);
    EXPECT_EQ(unplaced.direction(), KxGeVector3d::kXAxis);
    EXPECT_EQ(owned(unplaced.text()), "<none>");

    const KxDbFcf placed("A", {1, 2, 3}, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis);
    EXPECT_EQ(placed.location(), KxGePoint3d(1, 2, 3));
    EXPECT_EQ(placed.normal(), KxGeVector3d::kXAxis);
}

TEST_F(Frame, ShowsByBlockInTheColourThatNewEntitiesOfItsDrawingTake) {
    constexpr int16_t kGreen = 3;
    KxCmColor green;
    green.setColorIndex(kGreen);
    ASSERT_EQ(db.setCecolor(green), eOk);
    const KxDbObjectId id = add("A");
    KxDbFcf unplaced("A", {}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis);
    // Another drawing, whose new entities take another colour, becomes the current one.
    const KxDbDatabase current;

    KxDbOpened<KxDbFcf>(id, KxDb::kForRead)->worldDraw(&draw);
    // The second frame is in no drawing, so the sink has to name the one whose colour applies.
    draw.sink.transforms.drawing = &db;
    unplaced.worldDraw(&draw);
    // The frame of each; the text of the one in no drawing has no font of the current drawing.
    ASSERT_EQ(draw.kinds(), "styledText polyline polyline");
    for (const test::Primitive& stroke : {draw.primitives[1], draw.primitives[2]})
        EXPECT_EQ(stroke.traits.color, kGreen);
}

// The equal symbols at the start of both lines are drawn once, in a cell that spans the rows:
// three texts appear, not four. The symbol's cell is 2 wide and the first row ends at 1 - 2 = -1,
// hence the point (2, -1).
TEST_F(Frame, TwoLinesShareTheirSymbol) {
    const KxDbObjectId id = add("{\\Fgdt;j}%%vA\n{\\Fgdt;j}%%vB");
    KxDbOpened<KxDbFcf>(id, KxDb::kForRead)->worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "styledText polyline styledText polyline polyline styledText polyline");
    EXPECT_SAME_PLACE(draw.primitives[3].points.back(), KxGePoint3d(2, -1, 0));
    roundTrip<KxDbFcf>(
        id, [&](const KxDbFcf& read) { EXPECT_EQ(read.dimensionStyle(), db.dimstyle()); });
}

}  // namespace
