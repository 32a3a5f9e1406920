/*
 * Compares what inserted blocks, solids, faces, meshes, viewports and OLE frames draw, measure and
 * keep after filing. Drawing goes into a RecordingDraw, whose primitives are checked against
 * numbers worked out by hand or against the entity's own extents. Entities made with new are
 * handed to a block, a mesh or the fixture, while those on the stack stay outside the drawing. The
 * viewport tests close their entity before paging it out and open it again by id, so that they
 * read what was filed.
 */
#include "database/core/legacy/legacy_state.h"
#include "database/entities/block_reference_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/face.h"
#include "database/include/line.h"
#include "database/include/ole_frame.h"
#include "database/include/polyface_mesh.h"
#include "database/include/polygon_mesh.h"
#include "database/include/solid.h"
#include "database/include/trace.h"
#include "database/include/viewport.h"
#include "database/vectorize/tests/recording_draw.h"

namespace {

class Blocks : public EntityTest {
protected:
    /// A block with the base point (10, 0), and a line from there to (11, 2).
    Blocks() {
        // The temporary closes the block at the end of the statement, before addToBlock opens it
        // for write again. Insertion subtracts the base point, so the line runs from (0, 0) to (1,
        // 2) relative to a reference.
        KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)->setOrigin({10, 0, 0});
        addToBlock(new KxDbLine({10, 0, 0}, {11, 2, 0}));
    }

    void addToBlock(KxDbEntity* entity) {
        // Keeps the new entity open during the append and closes it on return.
        const KxDbOpened added(entity);
        KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)->appendKxDbEntity(entity);
    }

    static std::vector<KxGePoint3d> drawnPoints(KxDbEntity& entity) {
        test::RecordingDraw draw;
        entity.worldDraw(&draw);
        // Every transform pushed while drawing nested content must have been popped again.
        EXPECT_EQ(draw.sink.transforms.depth(), 0u);
        std::vector<KxGePoint3d> points;
        // Points are joined in drawing order, two for each copy of the line, so an index tells
        // which copy a point belongs to.
        for (const auto& primitive : draw.primitives)
            points.insert(points.end(), primitive.points.begin(), primitive.points.end());
        return points;
    }

    KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
};

TEST_F(Blocks, MultipleInsertDrawsWithinItsExtentsAndFollowsMirrors) {
    // Three columns 10 apart and two rows 5 apart make six copies, hence twelve points.
    KxDbMInsertBlock array({1, 1, 0}, block, 3, 2, 10, 5);
    array.setRotation(KxGe::kPi / 2);
    array.setScaleFactors({-1, 1, 1});
    const std::vector<KxGePoint3d> before = drawnPoints(array);
    ASSERT_EQ(before.size(), 12u);
    // Point 10 starts the last copy, whose offset is (20, 5). The quarter turn makes that (-5,
    // 20), and the position (1, 1) brings it to (-4, 21). The scale of -1 mirrors the content of a
    // copy but not the offsets between copies.
    EXPECT_SAME_PLACE(before[10], KxGePoint3d(-4, 21, 0));

    KxDbExtents drawn;
    for (const KxGePoint3d& point : before) drawn.addPoint(point);
    KxDbExtents extents;
    ASSERT_EQ(array.getGeomExtents(extents), Ozra::eOk);
    EXPECT_SAME_PLACE(extents.minPoint(), drawn.minPoint());
    EXPECT_SAME_PLACE(extents.maxPoint(), drawn.maxPoint());

    // A factor of -2 on all three axes keeps the proportions but reverses handedness. Comparing
    // point by point also demands that the copies keep their drawing order.
    const KxGeMatrix3d xform = KxGeMatrix3d::rotation(1, {1, 2, 3}) * KxGeMatrix3d::scaling(-2);
    ASSERT_EQ(array.transformBy(xform), Ozra::eOk);
    const std::vector<KxGePoint3d> after = drawnPoints(array);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_SAME_PLACE(after[i], xform * before[i]);
}

TEST_F(Blocks, BlockThatInsertsItselfIsVisitedOnce) {
    // The block now contains a reference to itself, so a walk that followed it each time would
    // never end.
    addToBlock(new KxDbBlockReference({0, 0, 0}, block));
    KxDbBlockReference reference({0, 0, 0}, block);
    KxDbExtents extents;
    EXPECT_EQ(reference.getGeomExtents(extents), Ozra::eOk);
    // Two points are the line drawn once; the inner reference adds nothing.
    EXPECT_EQ(drawnPoints(reference).size(), 2u);
    // The caller owns the iterator, and without attributes it is done from the start.
    EXPECT_TRUE(std::unique_ptr<KxDbObjectIterator>(reference.attributeIterator())->done());
}

TEST_F(Blocks, ReferencesSurviveFiling) {
    auto* array = new KxDbMInsertBlock({}, block, 3, 2, 10, 5);
    array->setNormal({0, 0, -1});
    array->setPosition({1, 2, 3});
    roundTrip(array, [&](const KxDbMInsertBlock& read) {
        // With the normal (0, 0, -1) the world point (1, 2, 3) is stored as (-1, 2, -3), and
        // filing must keep that form.
        EXPECT_EQ(read.imp()->placement.position, KxGePoint3d(-1, 2, -3));
        EXPECT_EQ(read.blockTableRecord(), block);
        EXPECT_EQ(read.rows(), 2);
        EXPECT_FALSE(read.imp()->endMarkerId());
    });
}

using Surfaces = EntityTest;

TEST_F(Surfaces, SolidAndFaceSurviveFiling) {
    auto* solid = new KxDbSolid({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    solid->setThickness(3);
    roundTrip(solid, [](const KxDbSolid& read) {
        KxDbExtents extents;
        read.getGeomExtents(extents);
        // The elevation 2 and the thickness 3 put the top at z = 5.
        EXPECT_EQ(extents.maxPoint(), KxGePoint3d(1, 1, 5));
    });
    // The last argument hides edge 0, the one that is read back.
    roundTrip(new KxDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, false), [](const KxDbFace& read) {
        bool isVisible = true;
        read.isEdgeVisibleAt(0, isVisible);
        EXPECT_FALSE(isVisible);
    });
}

TEST_F(Surfaces, TraceNeedsNoCornerButFaceNeedsAllFour) {
    KxDbTrace trace({1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0});
    const DxfGroups traceGroups = {
        {100, "KxDbTrace"}, {10, KxGePoint3d(0, 0, 1)}, {12, KxGePoint3d(4, 4, 5)}};
    ASSERT_EQ(readEntity(trace, traceGroups), Ozra::eOk);
    KxGePoint3d corner;
    trace.getPointAt(1, corner);
    // No group 11 was given, so this corner keeps its x and y. Its z is 5 because the elevation of
    // the last corner read, not the 1 of the first, serves the whole trace.
    EXPECT_EQ(corner, KxGePoint3d(2, 1, 5));
    trace.getPointAt(2, corner);
    EXPECT_EQ(corner, KxGePoint3d(4, 4, 5));

    KxDbFace face({1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1});
    const DxfGroups faceGroups = {{100, "KxDbFace"},
                                  {10, KxGePoint3d(0, 0, 0)},
                                  {11, KxGePoint3d(1, 0, 0)},
                                  {12, KxGePoint3d(1, 1, 0)}};
    // Group 13 is absent, and the three corners already read must not reach the face, so corner 0
    // stays at (1, 1, 1).
    EXPECT_EQ(readEntity(face, faceGroups), Ozra::eMissingDxfCode);
    face.getVertexAt(0, corner);
    EXPECT_EQ(corner, KxGePoint3d(1, 1, 1));
}

TEST_F(Surfaces, PolyFaceMeshLeavesOutFacesWithoutVertices) {
    auto* mesh = new KxDbPolyFaceMesh;
    for (const double x : {0, 1, 2}) mesh->appendVertex(new KxDbPolyFaceMeshVertex({x, x * x, 0}));
    // Indices count from 1 and there are three vertices, so 4 is refused and the record stays with
    // the test, on the stack.
    KxDbFaceRecord refused(1, 2, 4, 0);
    EXPECT_EQ(mesh->appendFaceRecord(&refused), Ozra::eInvalidMeshVertexIndex);
    auto* damaged = new KxDbFaceRecord(1, 2, 3, 0);
    for (auto* face : {new KxDbFaceRecord(1, 2, -3, 0), new KxDbFaceRecord(1, 2, 0, 0), damaged})
        mesh->appendFaceRecord(face);
    // Changed after the append, so the bad index gets past the check made there and drawing has to
    // cope with it.
    damaged->setVertexAt(2, 999);

    test::RecordingDraw draw;
    mesh->worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "polyline shell");
    // The list gives the count 3 and then indices from 0. The sign of -3 only hides the edge that
    // starts at that vertex, which is the 0 in the visibility list.
    EXPECT_EQ(draw.primitives[1].faceList, (std::vector<int32_t>{3, 0, 1, 2}));
    EXPECT_EQ(draw.primitives[1].edgeVisibility, (std::vector<uint8_t>{1, 1, 0}));
    // Faces are left out in drawing alone; all three stay in the mesh and are filed.
    roundTrip(mesh, [](const KxDbPolyFaceMesh& read) { EXPECT_EQ(read.numFaces(), 3); });
}

TEST_F(Surfaces, PolygonMeshClosesItsGridAndDistrustsItsSizes) {
    KxDbPolygonMesh mesh(KxDb::kSimpleMesh, 2, 2, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
                         true, true);
    test::RecordingDraw draw;
    mesh.worldDraw(&draw);
    std::vector<double> xs;
    for (const KxGePoint3d& point : draw.primitives.at(0).points) xs.push_back(point.x);
    // Closing a 2 by 2 grid both ways draws it as 3 by 3: each row repeats its first point, and
    // the first row comes again at the end.
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 1, 3, 4, 3, 1, 2, 1}));

    // Neither size fits four vertices. The recorder still holds the first mesh, so a single "mesh"
    // afterwards means that nothing was added.
    for (const int16_t size : {-1, 32767}) {
        mesh.setMSize(size);
        mesh.worldDraw(&draw);
    }
    EXPECT_EQ(draw.kinds(), "mesh");
}

using Frames = EntityTest;

TEST_F(Frames, FirstViewportBringsTheOverallOneAndKeepsItsView) {
    KxDbOpened viewport(new KxDbViewport);
    EXPECT_EQ(viewport->setOn(), Ozra::eNotInDatabase);
    KxDbOpened<KxDbBlockTableRecord>(db.imp()->paperSpaceBlockId(), KxDb::kForWrite)
        ->appendKxDbEntity(viewport.get());
    // Set before setOn, so that switching on has to keep these values instead of putting others in
    // their place.
    viewport->setLensLength(35);
    viewport->setFrontClipAtEyeOff();
    ASSERT_EQ(viewport->setOn(), Ozra::eOk);
    const KxDbObjectId id = viewport->objectId();
    viewport.close();

    pageOut(id);
    ASSERT_EQ(viewport.open(id, KxDb::kForRead), Ozra::eOk);
    EXPECT_TRUE(viewport->isOn());
    EXPECT_EQ(viewport->lensLength(), 35);
    EXPECT_FALSE(viewport->isFrontClipAtEyeOn());
}

TEST_F(Frames, AViewportOfADrawingThatIsNotCurrentStartsAsItsOwnDrawingsView) {
    constexpr double kOwnLens = 35;
    db.imp()->legacyState()->currentView->lensLength = kOwnLens;
    // Another drawing, with a view of its own, becomes the current one.
    const KxDbDatabase current;
    ASSERT_FALSE(db.imp()->isCurrent());
    // Differs from the lens of the viewport's own drawing, so that a value taken from the wrong
    // drawing shows.
    current.imp()->legacyState()->currentView->lensLength = 80;

    KxDbOpened viewport(new KxDbViewport);
    KxDbOpened<KxDbBlockTableRecord>(db.imp()->paperSpaceBlockId(), KxDb::kForWrite)
        ->appendKxDbEntity(viewport.get());
    EXPECT_EQ(viewport->lensLength(), kOwnLens);
    const KxDbObjectId id = viewport->objectId();
    viewport.close();
    // Appending must leave the other drawing current.
    EXPECT_EQ(kxdbCurDwg(), &current);
    EXPECT_FALSE(db.imp()->isCurrent());

    pageOut(id);
    ASSERT_EQ(viewport.open(id, KxDb::kForRead), Ozra::eOk);
    EXPECT_EQ(viewport->lensLength(), kOwnLens);
}

TEST_F(Frames, OleBytesAreCopied) {
    const KxDbOleData data{{}, std::vector<char>(70, 'x')};
    auto* frame = new KxDbOle2Frame;
    frame->setOleObject(&data);
    const KxDbObjectId id = append(frame);
    // The clone belongs to the caller. Its bytes are compared by content with the source data.
    const std::unique_ptr<KxRxObject> copy(KxDbOpened<>(id, KxDb::kForRead)->clone());
    EXPECT_EQ(static_cast<KxDbOleData*>(KxDbOle2Frame::cast(copy.get())->getOleObject())->bytes,
              data.bytes);
}

}  // namespace
