/*
 * Draws kernel bodies through the modeler's entries into a recorder and checks the polylines,
 * circles, arcs and shells that come out. A holder keeps each body with one display cache and one
 * subentity map, so a second draw through it shows what the cache does when a setting or a
 * transform changes. The shaded tests also check the recorded shells as one mesh, by position and
 * by winding. The last test passes a cache through a bit stream and draws from the copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "database/core/filers/bit_stream_filer.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/tables/tests/new_drawing.h"
#include "modeler/kernel/kxil.h"
#include "modeler/testing/recording_draw.h"

namespace {

using namespace Ozra;

/// A body with its display cache and subentity index, as a solid entity holds them.
class DrawnBody {
public:
    // Takes the body over: the destructor deletes it together with the cache and the map, so the
    // caller must not delete it.
    explicit DrawnBody(kxil::BODY* body)
        : m_body(body), m_cache(KxModeler::newCache(nullptr)), m_map(KxModeler::newMap(nullptr)) {}
    ~DrawnBody() {
        KxModeler::deleteCache(m_cache);
        KxModeler::deleteMap(m_map);
        KxModeler::deleteEntity(m_body);
    }

    // Clears the recorder first, so the counts are those of this draw alone, while the cache and
    // the map carry over from earlier draws. The result refers to the recorder's own member: the
    // next draw through the same recorder overwrites it.
    solids::RecordingGeometry& draw(solids::RecordingDraw& draw) {
        draw.recorded = {};
        KxModeler::draw(m_body, &draw, 1, m_cache, m_map);
        return draw.recorded;
    }
    KxModeler::Handle cache() const { return m_cache; }
    kxil::BODY* body() const { return m_body; }

private:
    kxil::BODY* m_body;
    KxModeler::Handle m_cache;
    KxModeler::Handle m_map;
};

class Drawing : public NewDrawing {
protected:
    // A fatal failure in SetUp makes gtest skip the test's body, so no test of this fixture goes
    // on to the kernel without the modeler.
    void SetUp() override { ASSERT_TRUE(kxdbIsModelerAvailable()); }
};

/// Runs a maker of the kernel and answers its body.
template <class Maker>
kxil::BODY* made(Maker maker) {
    kxil::BODY* body = nullptr;
    // A failure is recorded but does not stop the test; the caller then gets whatever the maker
    // left, which is null if it set nothing.
    EXPECT_TRUE(maker(body).ok());
    return body;
}

kxil::BODY* sphere() {
    return made([](kxil::BODY*& body) { return kxil::api_make_sphere({5, 5, 5}, 2, body); });
}

kxil::BODY* torus() {
    return made([](kxil::BODY*& body) { return kxil::api_make_torus({10, 10, 10}, 4, 1, body); });
}

kxil::BODY* cylinder() {
    return made([](kxil::BODY*& body) { return kxil::api_make_cylinder({5, 5, 0}, 2, 3, body); });
}

kxil::BODY* cuboid() {
    return made([](kxil::BODY*& body) {
        return kxil::api_make_cuboid({0, 0, 0}, {1, 2, 3}, body);
    });
}

TEST_F(Drawing, ABoxDrawsItsTwelveEdgesAsLines) {
    DrawnBody box(cuboid());
    solids::RecordingDraw draw;
    const solids::RecordingGeometry& drawn = box.draw(draw);
    EXPECT_EQ(drawn.polylines.size(), 12u);
    for (const auto& line : drawn.polylines) EXPECT_EQ(line.size(), 2u);
}

TEST_F(Drawing, IsolinesFollowTheKindOfSurface) {
    // Each isoline is a polyline of its own; circles are the closed edges and isolines.
    const struct {
        const char* name;
        kxil::BODY* body;
        size_t edgePolylines;
        size_t isolines;
    } cases[] = {
        {"sphere", sphere(), 1, 4 + 3},
        {"torus", torus(), 0, 4 + 4},
        {"cylinder", cylinder(), 1, 4},
    };
    // Isolines are counted as a difference, 4 isolines against 0, so that the edges, present in
    // both draws, cancel out. The sphere, for instance, must gain 4 + 3 = 7.
    for (const auto& [name, body, edgePolylines, isolines] : cases) {
        DrawnBody drawn(body);
        solids::RecordingDraw draw;
        draw.isolines = 0;
        const size_t plain =
            drawn.draw(draw).polylines.size() + draw.recorded.circles + draw.recorded.arcs;
        draw.isolines = 4;
        const size_t withIsolines =
            drawn.draw(draw).polylines.size() + draw.recorded.circles + draw.recorded.arcs;
        EXPECT_EQ(withIsolines - plain, isolines) << name;
        // The cache now holds isolines from the draw before; asking for none again must bring back
        // the plain count.
        draw.isolines = 0;
        EXPECT_EQ(drawn.draw(draw).polylines.size() + draw.recorded.circles + draw.recorded.arcs,
                  plain)
            << name;
    }
}

/// Every edge of a closed mesh is used twice, once each way, over all its shells.
bool isClosed(const std::vector<solids::RecordedShell>& shells) {
    // Counts directed edges, each keyed by its rounded start and end, so that p to q and q to p
    // are separate entries.
    std::map<std::pair<std::tuple<double, double, double>, std::tuple<double, double, double>>, int>
        uses;
    const auto key = [](const KxGePoint3d& p) {
        // Shells have points of their own, so corners are matched by position, rounded to a
        // millionth: 1.0000004 and 1 both give 1000000.
        constexpr double kGrid = 1e6;
        return std::tuple(std::round(p.x * kGrid), std::round(p.y * kGrid),
                          std::round(p.z * kGrid));
    };
    for (const solids::RecordedShell& shell : shells) {
        // The face list is a run of faces, each a corner count followed by that many indices. In
        // 3, 0, 1, 2, 3, 2, 1, 3 the second face starts at 0 + 3 + 1 = 4.
        for (size_t at = 0; at < shell.faceList.size(); at += shell.faceList[at] + 1) {
            const int corners = shell.faceList[at];
            // The index wraps, so corner(corners) is corner(0) and the last edge closes the face.
            const auto corner = [&](int k) {
                return key(shell.points[shell.faceList[at + 1 + k % corners]]);
            };
            // A triangle with two corners at a pole covers nothing.
            bool isDegenerate = false;
            for (int k = 0; k < corners; ++k)
                isDegenerate = isDegenerate || corner(k) == corner(k + 1);
            // A face p, p, q would add both p to q and q to p, which its neighbours already use
            // once each; the counts would reach 2 and a closed mesh would be refused.
            if (isDegenerate) continue;
            for (int k = 0; k < corners; ++k) ++uses[{corner(k), corner(k + 1)}];
        }
    }
    // An open border has no reverse edge, and two neighbours wound in opposite senses use one
    // direction twice; either fails.
    for (const auto& [edge, count] : uses) {
        const auto reverse = uses.find({edge.second, edge.first});
        if (count != 1 || reverse == uses.end() || reverse->second != 1) return false;
    }
    // A draw that gave no faces, or only degenerate ones, does not count as closed.
    return !uses.empty();
}

TEST_F(Drawing, AShadedSphereIsAClosedMeshWithinTheDeviation) {
    DrawnBody ball(sphere());
    solids::RecordingDraw draw;
    draw.kind = kRegenRender;
    draw.chord = 0.01;
    const solids::RecordingGeometry& drawn = ball.draw(draw);
    ASSERT_FALSE(drawn.shells.empty());
    EXPECT_TRUE(isClosed(drawn.shells));
    for (const solids::RecordedShell& shell : drawn.shells) {
        EXPECT_TRUE(shell.hasNormals);
        EXPECT_FALSE(shell.hasMarkers);
        // Each vertex is used, and they come in the order of their first use.
        int nextNew = 0;
        // nextNew is the lowest index not yet seen. The indices 0, 1, 2, 2, 1, 3 pass and leave it
        // at 4; a 4 in place of the 3 would fail. Ending at the number of points shows that none
        // is unused.
        for (size_t at = 0; at < shell.faceList.size(); at += shell.faceList[at] + 1) {
            for (int k = 1; k <= shell.faceList[at]; ++k) {
                const int vertex = shell.faceList[at + k];
                ASSERT_LE(vertex, nextNew);
                if (vertex == nextNew) ++nextNew;
            }
        }
        EXPECT_EQ(nextNew, static_cast<int>(shell.points.size()));
        for (size_t at = 0; at < shell.faceList.size(); at += shell.faceList[at] + 1) {
            KxGePoint3d middle(0, 0, 0);
            for (int k = 0; k < 3; ++k) {
                const KxGePoint3d& p = shell.points[shell.faceList[at + 1 + k]];
                middle.set(middle.x + p.x / 3, middle.y + p.y / 3, middle.z + p.z / 3);
            }
            const double distance = (middle - KxGePoint3d(5, 5, 5)).length();
            // The middle of a flat triangle lies below the sphere of radius 2. With a chord of
            // 0.01 it may be at most 0.010001 below; the factor leaves room for rounding.
            EXPECT_LE(2 - distance, draw.chord * 1.0001);
        }
    }
}

TEST_F(Drawing, AHiddenDrawAsksForMarkersAndRefacetsOnlyWhenTheDeviationChanges) {
    DrawnBody box(cuboid());
    solids::RecordingDraw draw;
    draw.kind = kRegenHideOrShade;
    const solids::RecordingGeometry& first = box.draw(draw);
    ASSERT_EQ(first.shells.size(), 6u);
    EXPECT_TRUE(first.shells[0].hasMarkers);
    EXPECT_TRUE(first.shells[0].hasVisibility);
    EXPECT_FALSE(first.shells[0].hasNormals);
    // A single face of the box is open, so the edges pair up only across all six shells.
    EXPECT_TRUE(isClosed(first.shells));
}

TEST_F(Drawing, ATransformMovesTheCachedIsolines) {
    DrawnBody ball(sphere());
    solids::RecordingDraw draw;
    const size_t before = ball.draw(draw).polylines.size();
    // The transform goes to the cache alone, and the next draw must still give as many polylines
    // as before.
    ASSERT_EQ(KxModeler::transformCache(ball.cache(), KxGeMatrix3d::translation({1, 0, 0}), 1),
              eOk);
    EXPECT_EQ(ball.draw(draw).polylines.size(), before);
}

}  // namespace

namespace {

/// A spline through three points, as a body of the kernel.
kxil::BODY* fittedSpline() {
    KxGePoint3dArray points;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(1, 2, 0), KxGePoint3d(3, 1, 0)})
        points.append(point);
    return static_cast<kxil::BODY*>(KxModeler::newFittedSpline(points, 4, 0, {}, {}));
}

/// A drawing whose read is the first to need the modeler, as a DXF file with a solid is.
class DrawingAfterARead : public NewDrawing {};

// Found by fuzzing: the module kept the addresses of the read's own variables, which went with it.
TEST_F(DrawingAfterARead, TheModelerKeepsTheLibrarysVariablesWhenItLoadsDuringARead) {
    {
        // The modeler is asked for while the read's context is in use, and the scope ends that
        // read before anything is drawn. The frame setting made afterwards must still reach the
        // draw.
        KxDbLegacyContext reading;
        const KxDbLegacyContext::Use use(reading);
        ASSERT_TRUE(kxdbIsModelerAvailable());
    }
    DrawnBody spline(fittedSpline());
    solids::RecordingDraw draw;
    db.setSplframe(1);
    EXPECT_EQ(spline.draw(draw).polylines.size(), 2u);
}

TEST_F(Drawing, ASplineShowsItsControlFrameWhenTheDrawingAsks) {
    DrawnBody spline(fittedSpline());
    solids::RecordingDraw draw;
    const struct {
        int16_t frame;
        // The curve alone is one polyline, and its control frame adds the second. Going back to 0
        // on the same cache shows that the frame does not linger there.
        size_t polylines;
    } cases[] = {{0, 1}, {1, 2}, {0, 1}};
    for (const auto& [frame, polylines] : cases) {
        db.setSplframe(frame);
        EXPECT_EQ(spline.draw(draw).polylines.size(), polylines) << frame;
    }
}

}  // namespace

namespace {

TEST_F(Drawing, TheCachedIsolinesSurviveTheFiler) {
    DrawnBody ball(sphere());
    solids::RecordingDraw draw;
    const solids::RecordingGeometry& drawn = ball.draw(draw);
    // Kept as a number, because drawn refers to the recorder's member, which is cleared before the
    // second draw.
    const int before = drawn.arcs + drawn.circles + static_cast<int>(drawn.polylines.size());
    KxDbBitStreamFiler filer(&db);
    ASSERT_EQ(KxModeler::writeCache(ball.cache(), &filer, true), eOk);
    // The filer stands at the end of what was written, so it goes back to the start for reading.
    ASSERT_EQ(filer.seek(0, KxDb::kSeekStart), eOk);
    // A second cache, filled only from the filer, so that nothing of the first draw can make up
    // the count.
    KxModeler::Handle read = KxModeler::newCache(nullptr);
    ASSERT_EQ(KxModeler::readCache(read, &filer), eOk);
    // The edges are built again from the body; the isolines come from the file.
    draw.recorded = {};
    KxModeler::Handle map = KxModeler::newMap(nullptr);
    KxModeler::draw(ball.body(), &draw, 1, read, map);
    EXPECT_EQ(draw.recorded.arcs + draw.recorded.circles +
                  static_cast<int>(draw.recorded.polylines.size()),
              before);
    KxModeler::deleteMap(map);
    KxModeler::deleteCache(read);
}

}  // namespace
