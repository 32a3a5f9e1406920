/*
 * Checks lightweight, flat and spatial polylines, with their vertices and sequence ends, through
 * filing, undo, copying, conversion, curve arithmetic and drawing. The tests build a polyline from
 * kSquare or a short point list, then question it in memory or append it to the fixture's db and
 * go on by object id. A KxDbOpened holds an object for one statement or scope, so a check that
 * opens it again sees the state left by closing. Once release() has been called, the test itself
 * must answer for the raw pointer. The last test works on KxDbPolylineBuffer alone, without the
 * fixture.
 */
#include "database/include/polyline.h"

#include "database/entities/polyline_2d_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/entities/vertex_2d_impl.h"
#include "database/include/entity_helpers.h"
#include "database/include/id_mapping.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/polyline_buffer.h"
#include "database/include/reactors.h"
#include "database/include/vertex.h"
#include "database/include/vertex_2d.h"
#include "database/vectorize/tests/recording_draw.h"
#include "geometry/foundation/scale.h"

namespace {

using namespace Ozra;
using KxDb::kForRead;
using KxDb::kForWrite;
using KxGe::kPi;
using Polylines = EntityTest;

// Side 10, counterclockwise, area 100. A bulge of 1 on the first segment adds a half circle of
// radius 5 on the outside, with length 5 pi and area 12.5 pi; expected values further down are
// built from these numbers.
const KxGePoint3dArray kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// Only x and y of the points are used, so a height has to be set through setElevation afterwards.
// The caller owns the result and releases it when appending.
std::unique_ptr<KxDbPolyline> lightweight(const KxGePoint3dArray& points, double firstBulge = 0) {
    auto polyline = std::make_unique<KxDbPolyline>();
    for (const KxGePoint3d& point : points)
        polyline->addVertexAt(polyline->numVerts(), {point.x, point.y});
    // Applies to vertex 0, so it has to follow the loop that adds the vertices.
    polyline->setBulgeAt(0, firstBulge);
    return polyline;
}

std::vector<KxDbObjectId> verticesOf(KxDbObjectId owner) {
    std::vector<KxDbObjectId> ids;
    const KxDbOpened<> polyline(owner, kForRead);
    // The owner stays open for the whole walk. Ids come in vertex order, and a polyline without
    // vertices gives an empty list.
    for (KxDbObjectIterator it(polyline.get()); !it.done(); it.step()) ids.push_back(it.objectId());
    return ids;
}

TEST_F(Polylines, SurviveFiling) {
    auto light = lightweight(kSquare, 0.5);
    // Vertex 1 gets a start width of 1 and an end width of 2, so no constant width can stand in
    // for the list when the polyline is filed.
    light->setWidthsAt(1, 1, 2);
    light->setClosed(true);
    light->setElevation(3);
    light->setThickness(4);
    roundTrip(light.release(), [](const KxDbPolyline& read) {
        double start = 0;
        double end = 0;
        read.getWidthsAt(1, start, end);
        EXPECT_EQ(std::pair(start, end), std::pair(1.0, 2.0));
        EXPECT_TRUE(read.isClosed());
        EXPECT_EQ(read.elevation(), 3);
    });
    roundTrip(
        new KxDb3dPolyline(KxDb::k3dCubicSplinePoly, kSquare, true),
        [](const KxDb3dPolyline& read) { EXPECT_EQ(read.polyType(), KxDb::k3dCubicSplinePoly); });

    const KxDbObjectId id =
        append(new KxDb2dPolyline(KxDb::k2dQuadSplinePoly, kSquare, 0, true, 1.5, 1.5));
    roundTrip<KxDb2dPolyline>(id, [](const KxDb2dPolyline& read) {
        EXPECT_EQ(read.polyType(), KxDb::k2dQuadSplinePoly);
    });
    // Vertices are objects with ids of their own, so one of them is paged out separately: the
    // width 1.5 given to the polyline's constructor must still be on vertex 1 afterwards.
    const std::vector<KxDbObjectId> vertices = verticesOf(id);
    ASSERT_EQ(vertices.size(), 4u);
    pageOut(vertices[1]);
    EXPECT_EQ(KxDbOpened<KxDb2dVertex>(vertices[1], kForRead)->endWidth(), 1.5);
}

TEST_F(Polylines, WriteTheGroupsOfTheirRecords) {
    auto light = lightweight({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0.5);
    light->setClosed(true);
    light->setElevation(3);
    const KxDbObjectId lightId = append(light.release());
    // Group 90 counts the three vertices and 70 holds 1 for closed. A zero bulge is left out, so
    // only the first point is followed by a 42.
    EXPECT_EQ(groupsOf(*KxDbOpened<>(lightId, kForRead)),
              entityGroups({{100, "KxDbPolyline"},
                            {90, 3},
                            {70, 1},
                            {43, 0.0},
                            {38, 3.0},
                            {10, KxGePoint3d(0, 0, 0)},
                            {42, 0.5},
                            {10, KxGePoint3d(10, 0, 0)},
                            {10, KxGePoint3d(10, 10, 0)}}));

    // A vertex stands at its polyline's elevation, and leaves out the polyline's default widths.
    const KxDbObjectId id =
        append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare, 5, false, 1, 1));
    EXPECT_EQ(
        groupsOf(*KxDbOpened<>(id, kForRead)),
        entityGroups(
            {{100, "KxDb2dPolyline"}, {66, 1}, {10, KxGePoint3d(0, 0, 5)}, {40, 1.0}, {41, 1.0}}));
    const KxDbObjectId first = verticesOf(id).front();
    {
        // The inner block closes the vertex before it is opened again for reading.
        const KxDbOpened<KxDb2dVertex> vertex(first, kForWrite);
        // The height -7 is dropped: group 10 is expected as (1, 2, 5). The start width still
        // equals the default 1 and is not written, while the end width 2 differs and appears as
        // group 41.
        vertex->setPosition({1, 2, -7});
        vertex->setEndWidth(2);
        vertex->setBulge(0.25);
    }
    EXPECT_EQ(groupsOf(*KxDbOpened<KxDb2dVertex>(first, kForRead)),
              entityGroups({{100, "KxDbVertex"},
                            {100, "KxDb2dVertex"},
                            {10, KxGePoint3d(1, 2, 5)},
                            {41, 2.0},
                            {42, 0.25}}));
}

TEST_F(Polylines, ShortOnesAreRepairedWhenRead) {
    // One point is too few. The polyline that is read back holds it twice, and the database is
    // marked as repaired.
    const KxDbObjectId id = append(new KxDb3dPolyline(KxDb::k3dSimplePoly, {{1, 2, 3}}));
    pageOut(id);
    KxGePoint3dArray points;
    kxdbScanPline(KxDbOpened<KxDb3dPolyline>(id, kForRead).get(), points);
    EXPECT_EQ(points, KxGePoint3dArray({{1, 2, 3}, {1, 2, 3}}));
    EXPECT_TRUE(db.imp()->isRepairedOnLoad());

    // The count in group 90 is not taken at its word: with INT32_MAX announced and one point
    // present, two vertices result. The bulge that comes before the first point must not add a
    // vertex.
    KxDbPolyline light;
    EXPECT_EQ(
        readEntity(light,
                   {{100, "KxDbPolyline"}, {90, INT32_MAX}, {42, 1.0}, {10, KxGePoint3d(2, 3, 0)}}),
        eOk);
    EXPECT_EQ(light.numVerts(), 2u);
}

TEST_F(Polylines, FlatOnesGainWhatTheyLackWhenRead) {
    const struct {
        KxGePoint3dArray points;
        KxGePoint3dArray repaired;
    } cases[] = {
        {{}, {{0, 0, 0}, {0, 0, 0}}},
        {{{4, 5, 0}}, {{4, 5, 0}, {4, 5, 0}}},
    };
    // An empty polyline gains two vertices at the origin, and a single point is repeated. Paging
    // out makes the next opening read the filed form, which is where the repair shows.
    for (const auto& [points, repaired] : cases) {
        const KxDbObjectId id = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, points));
        pageOut(id);
        KxGePoint3dArray read;
        KxGeDoubleArray bulges;
        kxdbScanPline(KxDbOpened<KxDb2dPolyline>(id, kForRead).get(), read, bulges);
        EXPECT_EQ(read, repaired) << points.length();
    }

    // The elevation comes from the z of group 10. The kind needs 70 and 75 together: 4 marks a
    // spline and 6 makes it cubic.
    KxDb2dPolyline polyline;
    EXPECT_EQ(readEntity(polyline, {{100, "KxDb2dPolyline"},
                                    {66, 1},
                                    {10, KxGePoint3d(0, 0, 3)},
                                    {71, 0},
                                    {70, 4},
                                    {75, 6}}),
              eOk);
    EXPECT_EQ(polyline.elevation(), 3);
    EXPECT_EQ(polyline.polyType(), KxDb::k2dCubicSplinePoly);
}

TEST_F(Polylines, OwnerLooksAfterItsMembers) {
    struct Listener : KxDbObjectReactor {
        void subObjModified(const KxDbObject*, const KxDbObject*) override { ++calls; }
        int calls = 0;
    } listener;
    const KxDbObjectId id = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare));
    const KxDbObjectId vertex = verticesOf(id)[2];
    // Each of these three openings ends with its statement. The vertex is therefore closed, and
    // its change reported, before the listener is removed; the listener is a local and must be
    // detached before it goes out of scope.
    KxDbOpened<>(id, kForRead)->addReactor(&listener);
    KxDbOpened<KxDb2dVertex>(vertex, kForWrite)->setBulge(1);
    KxDbOpened<>(id, kForRead)->removeReactor(&listener);
    EXPECT_EQ(listener.calls, 1);

    KxDbOpened<KxDb2dPolyline> polyline(id, kForWrite);
    // The colour set on the owner has to reach the sequence end and also the vertex that is opened
    // at the end of the test.
    EXPECT_EQ(polyline->setColorIndex(3), eOk);
    KxDbOpened<KxDbSequenceEnd> end;
    ASSERT_EQ(
        end.openWith([&](auto*& opened) { return polyline->openSequenceEnd(opened, kForWrite); }),
        eOk);
    EXPECT_EQ(end->colorIndex(), 3);
    // A sequence end refuses to be erased on its own; erasing goes through the polyline.
    EXPECT_EQ(end->erase(), eCannotBeErasedByCaller);
    end.close();
    polyline->erase();
    EXPECT_EQ(polyline.close(), eOk);
    const KxDbOpened<KxDb2dVertex> member(vertex, kForRead);
    EXPECT_EQ(member->colorIndex(), 3);
    // The polyline owns the vertex, yet the vertex names as its block the one in which the
    // polyline stands.
    EXPECT_EQ(member->blockId(), db.imp()->modelSpaceBlockId());
}

TEST_F(Polylines, VerticesKeepTheRulesOfTheirOwner) {
    // A plain vertex has neither a place nor flags to keep: after both setters it still answers
    // with the origin and 0.
    KxDbVertex plain;
    plain.imp()->setPosition({1, 2, 3});
    plain.imp()->setVertexFlags(0xFF);
    EXPECT_EQ(plain.imp()->position(), KxGePoint3d::kOrigin);
    EXPECT_EQ(plain.imp()->vertexFlags(), 0);
    KxDb2dVertex placed({1, 2, 3});
    placed.imp()->setVertexFlags(0xFF);
    // Of the eight bits in 0xFF, 4, 32, 64 and 128 are masked off, which leaves 27.
    EXPECT_EQ(placed.imp()->vertexFlags(), 1 + 2 + 8 + 16);

    KxDb2dPolyline loose(KxDb::k2dSimplePoly, kSquare);
    KxDbObjectId id;
    // Appending needs a database, although the constructor can hold vertices without one. The
    // refusal leaves the vertex with the caller, hence the delete.
    auto* extra = new KxDb2dVertex({5, 5, 0});
    EXPECT_EQ(loose.appendVertex(id, extra), eNoDatabase);
    delete extra;
    KxDb2dVertex* opened = nullptr;
    EXPECT_EQ(loose.openVertex(opened, {}, kForRead), eNullObjectId);
    int count = 0;
    // Iteration also covers vertices held in memory. The count of 4 shows that the refused vertex
    // was not added.
    for (KxDbObjectIterator it(&loose); !it.done(); it.step()) ++count;
    EXPECT_EQ(count, 4);
}

TEST_F(Polylines, SequenceEndNamesItsOwnerOnlyToFilersOfDefaults) {
    // Records groups like its base, but also asks for values that equal their defaults.
    struct WithDefaults : DxfRecorder {
        bool includesDefaultValues() const override { return true; }
    };
    const KxDbObjectId id = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare));
    KxDbOpened<KxDb2dPolyline> polyline(id, kForWrite);
    KxDbOpened<KxDbSequenceEnd> end;
    ASSERT_EQ(
        end.openWith([&](auto*& opened) { return polyline->openSequenceEnd(opened, kForWrite); }),
        eOk);
    DxfRecorder plain;
    WithDefaults withDefaults;
    end->dxfOutFields(&plain);
    end->dxfOutFields(&withDefaults);
    EXPECT_EQ(std::ranges::count(plain.groups, -2, &DxfGroup::code), 0);
    ASSERT_FALSE(withDefaults.groups.empty());
    // Group -2 comes last and carries the id of the polyline.
    EXPECT_EQ(withDefaults.groups.back(), (DxfGroup{-2, id}));
}

TEST_F(Polylines, GetTheirSequenceEndOnlyWhenAWriteOpenEnds) {
    const KxDbObjectId id = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare));
    KxDbOpened<KxDb2dPolyline> polyline(id, kForWrite);
    // As a file may have it: no sequence end, and nothing written since.
    polyline->imp()->setEndMarker({});
    // cancel() ends the opening without the step that supplies a sequence end, so the emptied
    // marker stays empty.
    polyline->cancel();
    // The wrapper has to let go here, because cancel() has already closed the object it holds.
    polyline.release();

    const auto sequenceEndAfterOpen = [&](KxDb::OpenMode mode) {
        // This temporary opens in the given mode and closes at the semicolon. The second opening
        // looks at what that closing left behind.
        KxDbOpened<KxDb2dPolyline>(id, mode);
        return KxDbOpened<KxDb2dPolyline>(id, kForRead)->imp()->endMarkerId();
    };
    // Reading has to be tried first: once the write has supplied a sequence end, a read could no
    // longer show that it adds none.
    EXPECT_TRUE(sequenceEndAfterOpen(kForRead).isNull());
    EXPECT_FALSE(sequenceEndAfterOpen(kForWrite).isNull());
}

TEST_F(Polylines, CopiesAndSwapsKeepVerticesApart) {
    const KxDbObjectId first = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare));
    // clone() copies the polyline without its vertices. The deep clone below gets four vertices
    // with ids of their own.
    const KxDbObjectId shallow = append(KxDbEntity::cast(KxDbOpened<>(first, kForRead)->clone()));
    EXPECT_TRUE(verticesOf(shallow).empty());

    KxDbIdMapping mapping;
    KxDbObjectId space = db.imp()->modelSpaceBlockId();
    KxDbObjectIdArray originals{first};
    ASSERT_EQ(db.deepCloneObjects(originals, space, mapping), eOk);
    // The pair goes in with the original's id as its key and gets the clone's id as its value from
    // compute.
    KxDbIdPair pair(first);
    ASSERT_TRUE(mapping.compute(pair));
    const std::vector<KxDbObjectId> cloned = verticesOf(pair.value());
    ASSERT_EQ(cloned.size(), 4u);
    EXPECT_NE(cloned, verticesOf(first));

    // After the swap, the id in first stands for the clone. The cloned vertices keep their ids, so
    // their owner id has to change to first, or they would name the other polyline.
    ASSERT_EQ(KxDbOpened<>(first, kForWrite)->swapIdWith(pair.value()), eOk);
    EXPECT_EQ(verticesOf(first), cloned);
    EXPECT_EQ(KxDbOpened<>(cloned[0], kForRead)->ownerId(), first);
}

TEST_F(Polylines, ConversionsHandOverTheId) {
    const KxDbObjectId id = append(lightweight(kSquare, 1).release());
    KxDbPolyline* light = KxDbOpened<KxDbPolyline>(id, kForWrite).release();
    KxDb2dPolyline* heavy = nullptr;
    // eObjectToBeDeleted is the successful outcome: the new polyline has taken over the id, and
    // the old object, already released from its wrapper, is left to the caller to delete.
    ASSERT_EQ(light->convertTo(heavy), eObjectToBeDeleted);
    delete light;
    heavy->close();
    EXPECT_EQ(verticesOf(id).size(), 4u);

    KxDbEntity* source = KxDbOpened<KxDbEntity>(id, kForWrite).release();
    const KxDbOpened back(new KxDbPolyline);
    ASSERT_EQ(back->convertFrom(source), eOk);
    EXPECT_EQ(back->objectId(), id);
    double area = 0;
    back->getArea(area);
    // The square gives 100 and the half disc of radius 5 gives 12.5 pi. The polyline was not
    // closed, so the area counts the line from the last vertex back to the first.
    EXPECT_NEAR(area, 100 + 12.5 * kPi, 1e-9);
}

TEST_F(Polylines, HalfCircleBendsByItsSign) {
    for (const double bulge : {1.0, -1.0}) {
        const auto polyline = lightweight({{0, 0, 0}, {10, 0, 0}}, bulge);
        KxGePoint3d point;
        polyline->getPointAtParam(0.5, point);
        // A positive bulge turns counterclockwise. From (0, 0) to (10, 0) with bulge 1, the centre
        // is (5, 0), the radius 5 and the middle (5, -5); with -1 the middle is (5, 5).
        EXPECT_SAME_PLACE(point, KxGePoint3d(5, -5 * bulge, 0));
        // The given point lies 4 outside the arc and 1 above its plane, and the middle is still
        // the nearest place.
        polyline->getClosestPointTo({5, -9 * bulge, 1}, point);
        EXPECT_SAME_PLACE(point, KxGePoint3d(5, -5 * bulge, 0));
        KxGeVector3d inward;
        // A length of 5, the radius, means that the derivative is taken over the angle. Taken over
        // the parameter it would be 5 pi squared.
        polyline->getSecondDeriv(0.5, inward);
        EXPECT_SAME_PLACE(inward, KxGeVector3d(0, 5 * bulge, 0));

        // The start moves back by a quarter turn, so the arc covers 270 degrees and is 7.5 pi
        // long. The second call adds a sixth of that: 7.5 pi * 7 / 6 = 8.75 pi.
        ASSERT_EQ(polyline->extend(true, {5, 5 * bulge, 0}), eOk);
        ASSERT_EQ(polyline->extend(1 / 6.0), eOk);
        double length = 0;
        polyline->getDistAtParam(1, length);
        EXPECT_NEAR(length, 8.75 * kPi, 1e-9);
    }
}

TEST_F(Polylines, SplitOfAClosedOneRunsThroughItsStart) {
    const auto polyline = lightweight(kSquare, 1);
    polyline->setClosed(true);
    KxDbVoidPtrArray pieces;
    // The closed outline runs over the parameters 0 to 4. One piece goes from 0.5 to 2.5, the
    // other from 2.5 through the start to 0.5. Both hold half of the arc, 2.5 pi, a whole side and
    // half a side, so 15 + 2.5 pi fits either of them.
    ASSERT_EQ(polyline->getSplitCurves(KxGeDoubleArray{0.5, 2.5}, pieces), eOk);
    ASSERT_EQ(pieces.length(), 2);
    for (void* address : pieces) {
        // The pieces arrive as bare addresses and belong to the caller.
        const std::unique_ptr<KxDbPolyline> piece(static_cast<KxDbPolyline*>(address));
        double length = 0;
        EXPECT_EQ(piece->getDistAtParam(3, length), eOk);
        EXPECT_NEAR(length, 15 + 2.5 * kPi, 1e-9);
    }
}

TEST_F(Polylines, CancelTakesBackEveryEdit) {
    auto polyline = lightweight(kSquare, 1);
    polyline->setConstantWidth(0.3);
    const KxDbObjectId id = append(polyline.release());
    db.imp()->setUndoRecording(true);
    KxDbPolyline* edited = KxDbOpened<KxDbPolyline>(id, kForWrite).release();
    const DxfGroups before = groupsOf(*edited);
    // The edits go from a constant width to widths per vertex and back, and the vertex count goes
    // from 4 to 5 to 4, so cancelling has to restore whole lists and not just single values.
    edited->addVertexAt(1, {5, 5}, 0.2, 0.3, 0.4);
    edited->setWidthsAt(0, 1, 2);
    edited->removeVertexAt(0);
    edited->setConstantWidth(7);
    edited->setPointAt(2, {8, 8});
    edited->setClosed(true);
    // cancel() also ends the opening, so edited is not used after it and the check opens the id
    // anew.
    edited->cancel();
    EXPECT_EQ(groupsOf(*KxDbOpened<>(id, kForRead)), before);
}

TEST_F(Polylines, DrawTheirSegments) {
    test::RecordingDraw draw;
    KxDb3dPolyline(KxDb::k3dSimplePoly, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}, true).worldDraw(&draw);
    KxDb2dPolyline(KxDb::k2dFitCurvePoly, kSquare).worldDraw(&draw);
    // The closed spatial polyline draws its three segments one by one; the flat one is drawn
    // whole, as a single pline.
    EXPECT_EQ(draw.kinds(), "polyline polyline polyline pline");
}

TEST_F(Polylines, SpatialAreaNeedsAPlane) {
    double area = 0;
    EXPECT_EQ(KxDb3dPolyline(KxDb::k3dSimplePoly, kSquare).getArea(area), eOk);
    EXPECT_NEAR(area, 100, 1e-9);
    // These points lie on one line, which leaves the plane undetermined.
    EXPECT_EQ(KxDb3dPolyline(KxDb::k3dSimplePoly, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}).getArea(area),
              eInvalidInput);
}

TEST_F(Polylines, KindComesFromFlagsAndTheDrawingsSplineType) {
    KxDb2dPolyline polyline(KxDb::k2dSimplePoly, kSquare, 0, true, 0, 0);
    polyline.setLinetypeGenerationOn();
    polyline.setPolyType(KxDb::k2dQuadSplinePoly);
    const KxDbImp2dPolyline& imp = *polyline.imp();
    // 1 is closed, 4 spline and 128 linetype generation. Changing to a fit curve swaps 4 for 2 and
    // resets the curve type to 0, while 1 and 128 stay.
    EXPECT_EQ(imp.flags(), 1 + 4 + 128);
    EXPECT_EQ(imp.curveType(), 5);
    EXPECT_EQ(polyline.polyType(), KxDb::k2dQuadSplinePoly);
    polyline.setPolyType(KxDb::k2dFitCurvePoly);
    EXPECT_EQ(imp.flags(), 1 + 2 + 128);
    EXPECT_EQ(imp.curveType(), 0);

    // A curve type without either bit leaves the choice to the drawing.
    polyline.imp()->setFlags(4, 8);
    EXPECT_EQ(polyline.polyType(), KxDb::k2dCubicSplinePoly);
    const KxDbObjectId id = append(new KxDb2dPolyline(KxDb::k2dSimplePoly, kSquare));
    const KxDbOpened<KxDb2dPolyline> stored(id, kForWrite);
    stored->imp()->setFlags(4, 8);
    // Flags and curve type stay the same throughout; only the drawing's setting changes, and the
    // kind follows it at the next call.
    for (const auto& [splineType, kind] :
         {std::pair{6, KxDb::k2dCubicSplinePoly}, std::pair{5, KxDb::k2dQuadSplinePoly}}) {
        db.setSplinetype(splineType);
        EXPECT_EQ(stored->polyType(), kind) << splineType;
    }

    KxDbEntity* copy = nullptr;
    KxDbVoidPtrArray pieces;
    EXPECT_EQ(polyline.getTransformedCopy(KxGeMatrix3d(), copy), eNotSupported);
    EXPECT_EQ(polyline.explode(pieces), eNotApplicable);
}

TEST_F(Polylines, MirrorMovesVerticesHeldInMemoryAndTurnsTheirBulges) {
    const KxGeDoubleArray bulges{0.5, 0, -0.25, 0};
    KxDb2dPolyline polyline(KxDb::k2dSimplePoly, kSquare, 2, true, 1, 3, &bulges);
    // Mirrors x and doubles all lengths: corner (10, 0) at elevation 2 goes to (-20, 0, 4), and
    // the widths 1 and 3 become 2 and 6.
    const KxGeMatrix3d mirror = KxGeMatrix3d(KxGeScale3d(-2, 2, 2));
    ASSERT_EQ(polyline.transformBy(mirror), eOk);
    EXPECT_EQ(polyline.normal(), KxGeVector3d::kZAxis);
    EXPECT_EQ(polyline.elevation(), 4);
    EXPECT_EQ(polyline.defaultStartWidth(), 2);
    EXPECT_EQ(polyline.defaultEndWidth(), 6);

    std::vector<KxGePoint3d> world;
    std::vector<double> turned;
    for (KxDbObjectIterator it(&polyline); !it.done(); it.step()) {
        const auto* vertex = KxDb2dVertex::cast(it.entity());
        ASSERT_NE(vertex, nullptr);
        world.push_back(polyline.vertexPosition(*vertex));
        turned.push_back(vertex->bulge());
    }
    ASSERT_EQ(world.size(), 4u);
    for (size_t i = 0; i < world.size(); ++i) {
        EXPECT_SAME_PLACE(world[i], mirror * KxGePoint3d(kSquare[i].x, kSquare[i].y, 2)) << i;
    }
    // The mirror reverses the sense of turning while the normal stays on z, so the bulges change
    // sign and keep their size.
    EXPECT_EQ(turned, std::vector<double>({-0.5, 0, 0.25, 0}));
}

TEST(PolylineBuffer, SparseListsFollowTheirVertices) {
    KxDbPolylineBuffer buffer(4, 1, 1, true, true);
    buffer.addVertexAt(0, {}, 0);
    buffer.addVertexWithVariableWidth(1, {}, 0.5, 2, 2);
    // Goes in at the front and pushes the bulged vertex to index 2. The two removals at 0 then
    // bring it to index 0, and its bulge and widths have to move along with it.
    buffer.addVertexAt(0, {}, 0);
    EXPECT_FALSE(buffer.hasConstantWidth());
    buffer.removeVertexAt(0);
    buffer.removeVertexAt(0);

    double value = 0;
    buffer.getBulgeAt(0, value);
    EXPECT_EQ(value, 0.5);
    // The order of these calls matters. Removing vertices does not by itself bring back a constant
    // width, so the first request fails; hasConstantWidth finds the remaining widths equal, and
    // after that the same request gives 2.
    EXPECT_EQ(buffer.getConstantWidth(value), eInvalidInput);
    EXPECT_TRUE(buffer.hasConstantWidth());
    EXPECT_EQ(buffer.getConstantWidth(value), eOk);
    EXPECT_EQ(value, 2);
}

}  // namespace
