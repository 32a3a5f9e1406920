/*
 * Draws through the geometry interface and checks which database entities come out. The fixture's
 * geometry puts what it makes into a set, which the tests read as a string of class names or ask
 * for extents. The last test goes through a metafile instead: it records, explodes and then checks
 * the records.
 */
#include "database/include/rx_class.h"
#include "database/runtime/containers/set_impl.h"
#include "database/tables/tests/new_drawing.h"
#include "database/vectorize/explode_geometry.h"
#include "database/vectorize/metafile/recorder.h"

namespace {

constexpr KxGeVector3d kX = KxGeVector3d::kXAxis;
constexpr KxGeVector3d kZ = KxGeVector3d::kZAxis;

class Explode : public NewDrawing {
protected:
    /// The classes of the entities made since the last call.
    std::string takeClasses() {
        std::string names;
        for (auto member = made.initIterator(); !member.done(); member.next()) {
            names += (names.empty() ? "" : " ") + std::string(member.object()->isA()->name());
        }
        // Emptied so that the next check sees new entities alone.
        made.removeAll();
        return names;
    }

    KxRxGenTypedSet made{true};
    KxGiExplodeTraits traits;
    // Built from the addresses of the two members above.
    KxGiExplodeGeometry geometry{nullptr, &traits, &made};
    KxGiWorldGeometry& sink = geometry;
};

TEST_F(Explode, CurvesBecomeEntities) {
    // The three points lie on one line, so there is no circle through them.
    sink.circle({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    sink.xline({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(takeClasses(), "");
    // A sector adds the two radii to the arc as lines.
    sink.arc({}, 1, kZ, kX, 1, kArcSector);
    EXPECT_EQ(takeClasses(), "KxDbArc KxDbLine KxDbLine");

    // The last point repeats the first, so four points give three vertices.
    const KxGePoint3d ring[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    sink.polyline(4, ring);
    EXPECT_EQ(takeClasses(), "KxDb2dPolyline KxDb2dVertex KxDb2dVertex KxDb2dVertex");
}

TEST_F(Explode, AThreePointArcPassesItsMiddlePoint) {
    sink.arc({1, 0, 5}, {0, -1, 5}, {-1, 0, 5});
    KxDbExtents box;
    ASSERT_EQ(KxDbEntity::cast(made.initIterator().object())->getGeomExtents(box), Ozra::eOk);
    // The half circle around (0, 0, 5) runs below its centre; the other half would reach from y =
    // 0 to 1.
    EXPECT_EQ(box.minPoint(), KxGePoint3d(-1, -1, 5));
    EXPECT_EQ(box.maxPoint(), KxGePoint3d(1, 0, 5));
}

TEST_F(Explode, AMetafileIsTransformedOnceEvenIfItIsEndless) {
    KxGiMetafile metafile;
    KxGiMetafileWorldGeometry recorder;
    recorder.setMetafile(&metafile);
    KxDbExtents box;
    EXPECT_EQ(metafile.getGeomExtents(box), Ozra::eInvalidInput);
    recorder.circle({}, 2, kZ);
    EXPECT_EQ(metafile.getGeomExtents(box), Ozra::eOk);
    EXPECT_EQ(box.maxPoint(), KxGePoint3d(2, 2, 0));

    recorder.ray({}, {1, 0, 0});
    metafile.pendingTransform = KxGeMatrix3d::translation({10, 0, 0});
    // The ray has no end, so there are no extents, though exploding still works.
    EXPECT_EQ(metafile.getGeomExtents(box), Ozra::eInvalidInput);
    KxDbVoidPtrArray entities;
    metafile.explode(entities);
    for (void* entity : entities) made.add(static_cast<KxDbEntity*>(entity));
    EXPECT_EQ(takeClasses(), "KxDbCircle KxDbRay");
    // The records themselves have moved by 10; a transform applied twice would give 20.
    EXPECT_EQ(metafile.records()[0].points[0], KxGePoint3d(10, 0, 0));
}

}  // namespace
