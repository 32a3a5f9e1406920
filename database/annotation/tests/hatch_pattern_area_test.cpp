// The area that a pattern's lines cover: the even-odd area between the loops that cut them, or
// none where the lines do not cover it.

#include <numbers>

#include "database/annotation/hatch/hatch_pattern_area.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/annotation/tests/nested_squares_hatch.h"

namespace {

using HatchPatternArea = AnnotationTest;
using test::kMostNestedLoops;
using Points = KxGePoint2dArray;

// Five points, counterclockwise, of which the last repeats the first and so closes the loop. With
// half 6 and centerX 12 the square spans x from 6 to 18 and y from -6 to 6.
Points square(double half, double centerX = 0) {
    return {{centerX - half, -half},
            {centerX + half, -half},
            {centerX + half, half},
            {centerX - half, half},
            {centerX - half, -half}};
}

// Spacing and angle are set before setPattern, which builds the definition from the values in
// force at that moment. A later change of spacing needs another setPattern, as the too dense case
// below does.
KxDbHatch* linesHatch(double spacing = 0.5) {
    auto* hatch = new KxDbHatch;
    hatch->setPatternAngle(std::numbers::pi / 4);
    hatch->setPatternSpace(spacing);
    hatch->setPattern(KxDbHatch::kPatternByUser, nullptr);
    return hatch;
}

/// Each face of the list: its signed count and the area that it encloses.
std::vector<std::pair<int, double>> facesOf(const KxGePoint2dArray& vertices,
                                            const KxGeIntArray& faces) {
    std::vector<std::pair<int, double>> found;
    for (int at = 0; at < faces.length();) {
        // The list is a row of runs, each a count followed by that many vertex indexes. A hole has
        // a negative count, so each length is taken by std::abs.
        const int count = faces[at++];
        // The shoelace sum gives twice the signed area. For the square of half 2 each of the four
        // sides adds 8, so twice is 32 and the area 16.
        double twice = 0;
        for (int k = 0; k < std::abs(count); ++k) {
            const KxGePoint2d& a = vertices[faces[at + k]];
            // The remainder leads the last corner back to the first, since a face does not repeat
            // its first vertex.
            const KxGePoint2d& b = vertices[faces[at + (k + 1) % std::abs(count)]];
            twice += a.x * b.y - a.y * b.x;
        }
        at += std::abs(count);
        found.emplace_back(count, std::abs(twice) / 2);
    }
    return found;
}

// Faces must come from the outermost inwards with alternating signs, whatever order the loops were
// added in.
TEST_F(HatchPatternArea, NestedLoopsAlternateBetweenFacesAndHoles) {
    // Listed out of order: nesting, not the order of the loops, decides.
    const KxDbObjectId id = append([] {
        KxDbHatch* hatch = linesHatch();
        for (const double half : {2.0, 10.0, 4.0, 8.0}) {
            const int32_t type = half == 10.0 ? KxDbHatch::kLoopExternal : 0;
            hatch->appendLoop(type, square(half), KxGeDoubleArray());
        }
        return hatch;
    }());
    const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForRead);
    KxGePoint2dArray vertices;
    KxGeIntArray faces;
    ASSERT_EQ(hatch->getPatternArea(0.01, vertices, faces), Ozra::eOk);
    // The sides are twice the halves: 20, 16, 8 and 4, hence 400, 256, 64 and 16. Each area is
    // that of the whole outline, with nothing taken off for what lies inside.
    const std::vector<std::pair<int, double>> expected{{4, 400}, {-4, 256}, {4, 64}, {-4, 16}};
    EXPECT_EQ(facesOf(vertices, faces), expected);
}

TEST_F(HatchPatternArea, ArcsAreFollowedWithinTheDeviation) {
    const KxDbObjectId id = append([] {
        KxDbHatch* hatch = linesHatch();
        // A circle of radius 5, by two half turns.
        hatch->appendLoop(KxDbHatch::kLoopExternal, Points{{-5, 0}, {5, 0}, {-5, 0}},
                          KxGeDoubleArray{1.0, 1.0, 0.0});
        return hatch;
    }());
    const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForRead);
    // A single tolerance could pass with a fixed number of sides; two that differ a hundredfold
    // show that the deviation given decides how finely the arcs are cut.
    for (const double deviation : {0.1, 0.001}) {
        KxGePoint2dArray vertices;
        KxGeIntArray faces;
        ASSERT_EQ(hatch->getPatternArea(deviation, vertices, faces), Ozra::eOk);
        const std::vector<std::pair<int, double>> found = facesOf(vertices, faces);
        ASSERT_EQ(found.size(), 1u);
        // A polygon inscribed within the deviation: its area falls short by at most the
        // perimeter's strip of that width.
        const double circle = std::numbers::pi * 25;
        EXPECT_LT(found[0].second, circle);
        // For a deviation of 0.1 the strip is 2 * pi * 5 * 0.1, about 3.14, so the area must lie
        // between about 75.4 and 78.54.
        EXPECT_GT(found[0].second, circle - 2 * std::numbers::pi * 5 * deviation) << deviation;
        // The polygon's corners must lie on the circle itself, which makes it inscribed and its
        // area smaller than the circle's.
        for (const KxGePoint2d& vertex : vertices) EXPECT_NEAR(vertex.asVector().length(), 5, 1e-9);
    }
}

// One row for each reason to refuse an area, with the status that tells it, and one accepted row
// for loops that meet without crossing.
TEST_F(HatchPatternArea, LoopsWhoseAreaTheLinesDoNotCoverHaveNone) {
    const auto withLoops = [](std::vector<std::pair<int32_t, Points>> loops) {
        KxDbHatch* hatch = linesHatch();
        for (const auto& [type, points] : loops) hatch->appendLoop(type, points, KxGeDoubleArray());
        return hatch;
    };
    struct Case {
        const char* what;
        KxDbHatch* hatch;
        Ozra::ErrorStatus status;
    };
    KxDbHatch* dashed = withLoops({{KxDbHatch::kLoopExternal, square(10)}});
    dashed->setPattern(KxDbHatch::kPatternStandard, "DASHED");
    KxDbHatch* solid = withLoops({{KxDbHatch::kLoopExternal, square(10)}});
    solid->setPattern(KxDbHatch::kPatternByUser, "SOLID");
    KxDbHatch* tooDense = withLoops({{KxDbHatch::kLoopExternal, square(10)}});
    // The new spacing reaches the pattern only through the setPattern that follows. At 1e-6 the
    // square of side 20 would need tens of millions of lines.
    tooDense->setPatternSpace(1e-6);
    tooDense->setPattern(KxDbHatch::kPatternByUser, nullptr);
    const Case cases[] = {
        {"crossing", withLoops({{KxDbHatch::kLoopExternal, square(10)}, {0, square(6, 12)}}),
         Ozra::eNotApplicable},
        {"text box",
         withLoops({{KxDbHatch::kLoopExternal, square(10)}, {KxDbHatch::kLoopTextBox, square(2)}}),
         Ozra::eNotApplicable},
        {"open", withLoops({{KxDbHatch::kLoopExternal, Points{{0, 0}, {10, 0}, {10, 10}}}}),
         Ozra::eNotApplicable},
        {"dashed", dashed, Ozra::eNotApplicable},
        {"solid", solid, Ozra::eNotApplicable},
        {"too dense", tooDense, Ozra::eAmbiguousOutput},
        {"no loops", linesHatch(), Ozra::eInvalidInput},
        {"doubled", withLoops({{KxDbHatch::kLoopExternal, square(10)}, {0, square(10)}}),
         Ozra::eNotApplicable},
        // Touching at a corner crosses nothing.
        {"touching", withLoops({{KxDbHatch::kLoopExternal, square(10)}, {0, square(5, 5)}}),
         Ozra::eOk},
    };
    for (const Case& test : cases) {
        const KxDbOpened<KxDbHatch> hatch(append(test.hatch), KxDb::kForRead);
        KxGePoint2dArray vertices;
        KxGeIntArray faces;
        EXPECT_EQ(hatch->getPatternArea(0.01, vertices, faces), test.status) << test.what;
        // A refusal must leave the face list empty, so that a caller who draws from it draws
        // nothing. The vertices are not looked at.
        if (test.status != Ozra::eOk) {
            EXPECT_TRUE(faces.isEmpty()) << test.what;
        }
    }
}

// The area is asked for again and again while the arrays passed in, the hatch and the drawing's
// fill mode change in turn, so an answer kept from an earlier call must not outlive what it was
// made from.
TEST_F(HatchPatternArea, TheAreaFoundAgainIsThatOfTheHatchAndTheDrawingAsTheyAreNow) {
    const KxDbObjectId id = append([] {
        KxDbHatch* hatch = linesHatch();
        hatch->appendLoop(KxDbHatch::kLoopExternal, square(10), KxGeDoubleArray());
        hatch->appendLoop(0, square(4), KxGeDoubleArray());
        return hatch;
    }());
    // The hatch is opened for each call and closed on return, which lets the block further down
    // open it for write.
    const auto areaOf = [&](KxGePoint2dArray& vertices, KxGeIntArray& faces) {
        const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForRead);
        return hatch->getPatternArea(0.01, vertices, faces);
    };
    KxGePoint2dArray first;
    KxGeIntArray firstFaces;
    ASSERT_EQ(areaOf(first, firstFaces), Ozra::eOk);
    const std::vector<std::pair<int, double>> framed{{4, 400}, {-4, 64}};
    EXPECT_EQ(facesOf(first, firstFaces), framed);

    // Again, after a shell of one face: the same vertices and faces after it, counted on.
    KxGePoint2dArray again = square(1);
    // The arrays come in with five vertices and six list entries. The call must add to them: new
    // vertices start at 5, new faces at entry 6, and new indexes count from 5.
    KxGeIntArray againFaces{5, 0, 1, 2, 3, 4};
    ASSERT_EQ(areaOf(again, againFaces), Ozra::eOk);
    ASSERT_EQ(again.length(), 5 + first.length());
    ASSERT_EQ(againFaces.length(), 6 + firstFaces.length());
    for (int k = 0; k < first.length(); ++k) EXPECT_EQ(again[5 + k], first[k]) << k;
    // Counts must be equal while indexes shift by 5, so the list is walked face by face: a face 4,
    // 0, 1, 2, 3 would become 4, 5, 6, 7, 8.
    for (int at = 0; at < firstFaces.length();) {
        const int count = firstFaces[at];
        EXPECT_EQ(againFaces[6 + at], count) << at;
        for (int k = 1; k <= std::abs(count); ++k) {
            EXPECT_EQ(againFaces[6 + at + k], 5 + firstFaces[at + k]) << at + k;
        }
        at += 1 + std::abs(count);
    }

    // A changed hatch has the area of its new loops.
    {
        // The block ends the write access before areaOf opens the hatch for read.
        KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
        ASSERT_EQ(hatch->appendLoop(0, square(2), KxGeDoubleArray()), Ozra::eOk);
    }
    KxGePoint2dArray changed;
    KxGeIntArray changedFaces;
    ASSERT_EQ(areaOf(changed, changedFaces), Ozra::eOk);
    // The loop of half 2 lies inside the hole of half 4, so it is a face again, of area 4 * 4.
    const std::vector<std::pair<int, double>> nested{{4, 400}, {-4, 64}, {4, 16}};
    EXPECT_EQ(facesOf(changed, changedFaces), nested);

    // With the drawing's fill turned off, the lines and so the area are none.
    ASSERT_EQ(db.setFillmode(0), Ozra::eOk);
    KxGePoint2dArray none;
    KxGeIntArray noFaces;
    EXPECT_EQ(areaOf(none, noFaces), Ozra::eAmbiguousOutput);
    EXPECT_TRUE(noFaces.isEmpty());
    // With the fill on again the same area must return, so the refusal before must not have been
    // kept as the answer.
    ASSERT_EQ(db.setFillmode(1), Ozra::eOk);
    KxGePoint2dArray back;
    KxGeIntArray backFaces;
    ASSERT_EQ(areaOf(back, backFaces), Ozra::eOk);
    EXPECT_EQ(facesOf(back, backFaces), nested);
}

TEST_F(HatchPatternArea, AThousandNestedLoopsTakeLittleTime) {
    const KxDbOpened<KxDbHatch> hatch(append(test::nestedSquaresHatch(test::kMostNestedLoops)),
                                      KxDb::kForRead);
    KxGePoint2dArray vertices;
    KxGeIntArray faces;
    ASSERT_EQ(hatch->getPatternArea(0.01, vertices, faces), Ozra::eOk);
    // Four vertices for each loop: the repeated closing point is left out.
    EXPECT_EQ(vertices.length(), 4 * test::kMostNestedLoops);
    int outer = 0;
    // Faces have positive counts and holes negative ones. With strict nesting they alternate, so
    // half of the loops are faces.
    for (const auto& [count, area] : facesOf(vertices, faces)) outer += count > 0 ? 1 : 0;
    EXPECT_EQ(outer, test::kMostNestedLoops / 2);
}

}  // namespace

// The last argument of getPatternArea and drawPatternLines picks pattern definitions by index. An
// area is given only if the picked ones cover it.
TEST_F(HatchPatternArea, OnlyTheListedFamiliesCountAndAreDrawn) {
    // Courses of continuous lines, and joints across them with gaps between.
    auto* made = new KxDbHatch;
    ASSERT_EQ(made->setPattern(KxDbHatch::kPatternStandard, "BRICKS"), Ozra::eOk);
    made->appendLoop(KxDbHatch::kLoopExternal, square(3), KxGeDoubleArray());
    ASSERT_EQ(made->evaluateHatch(), Ozra::eOk);
    const KxDbOpened<KxDbHatch> opened(append(made), KxDb::kForRead);
    const KxDbHatch& hatch = *opened;
    ASSERT_EQ(hatch.numPatternDefinitions(), 2);

    // Family 0 is continuous and has an area, while family 1 has gaps and spoils the area alone or
    // together with 0. Only indexes 0 and 1 exist, so 2 and -1 are invalid, even beside a valid
    // one.
    const struct {
        KxGeIntArray families;
        Ozra::ErrorStatus status;
    } cases[] = {
        {{0, 1}, Ozra::eNotApplicable}, {{0}, Ozra::eOk},
        {{1}, Ozra::eNotApplicable},    {{0, 2}, Ozra::eInvalidInput},
        {{-1}, Ozra::eInvalidInput},
    };
    for (const auto& [families, status] : cases) {
        KxGePoint2dArray vertices;
        KxGeIntArray faces;
        EXPECT_EQ(hatch.getPatternArea(0.01, vertices, faces, families), status)
            << families.length() << " " << families.first();
    }

    // The lines of both families, one family after the other, are the hatch's lines in order.
    KxGePoint2dArray starts;
    KxGePoint2dArray ends;
    ASSERT_EQ(hatch.getHatchLinesData(starts, ends), Ozra::eOk);
    std::vector<test::Primitive> drawn;
    // A new recorder for each family keeps the families apart until they are joined in the order
    // of the definitions.
    for (const int family : {0, 1}) {
        test::RecordingDraw draw;
        ASSERT_EQ(hatch.drawPatternLines(&draw, KxGeIntArray{family}), Ozra::eOk);
        EXPECT_GT(draw.primitives.size(), 0u) << family;
        drawn.insert(drawn.end(), draw.primitives.begin(), draw.primitives.end());
    }
    // Equal counts come first, as the loop below indexes both lists with the same k.
    ASSERT_EQ(int(drawn.size()), starts.length());
    for (int k = 0; k < starts.length(); ++k) {
        ASSERT_EQ(drawn[size_t(k)].kind, "polyline");
        ASSERT_EQ(drawn[size_t(k)].points.size(), 2u);
        EXPECT_TRUE(drawn[size_t(k)].points[0].isEqualTo({starts[k].x, starts[k].y, 0})) << k;
        EXPECT_TRUE(drawn[size_t(k)].points[1].isEqualTo({ends[k].x, ends[k].y, 0})) << k;
    }
    test::RecordingDraw draw;
    // An index past the last definition is refused before a single line is drawn.
    EXPECT_EQ(hatch.drawPatternLines(&draw, KxGeIntArray{2}), Ozra::eInvalidInput);
    EXPECT_TRUE(draw.primitives.empty());
}
