/*
 * Copies one line out of a drawing with wblock and into another with insert, and checks which
 * database the copies and their layer and linetype belong to. The fixture builds the source
 * drawing; each test gets the output as a new database that it owns. Opened objects are declared
 * after their database, so they are destroyed before it.
 */
#include <cstdlib>
#include <memory>

#include "database/core/cloning/members.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/line.h"
#include "database/include/linetype_table.h"
#include "geometry/foundation/matrix3d.h"

namespace {

using KxDb::kForRead, KxDb::kForWrite;

/// A drawing with one line on a layer and a linetype of its own.
class Wblock : public test::Drawing {
protected:
    void SetUp() override {
        layerId = addLayer("WALLS");
        KxDbOpened<KxDbLinetypeTable> linetypes(database.linetypeTableId(), kForWrite);
        const KxDbOpened linetype(new KxDbLinetypeTableRecord);
        linetype->setName("DOTS");
        ASSERT_EQ(linetypes->add(linetype.get()), Ozra::eOk);
        linetypeId = linetype->objectId();
        // Closed here and not at the end of SetUp, so the table is no longer open for write when
        // the line takes the linetype.
        linetypes.close();

        const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                     kForWrite);
        const KxDbOpened line(new KxDbLine({0, 0, 0}, {3, 4, 0}));
        line->setLayer(layerId);
        line->setLinetype(linetypeId);
        ASSERT_EQ(space->appendKxDbEntity(line.get()), Ozra::eOk);
        lineId = line->objectId();
    }

    /// The one entity of a drawing's model space, which must have exactly one.
    static KxDbObjectId onlyEntityOf(const KxDbDatabase& drawing) {
        const std::vector<KxDbObjectId> ids =
            kxdbLiveEntitiesOf(drawing.imp()->modelSpaceBlockId());
        // ASSERT_EQ works only in functions that return void, so this one goes on after a failure,
        // and an empty model space gives a null id.
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? KxDbObjectId() : ids.front();
    }

    std::unique_ptr<KxDbDatabase> wblockTheLine() {
        KxDbDatabase* made = nullptr;
        KxDbObjectIdArray ids;
        ids.append(lineId);
        // The database made here passes to the caller, who must check for null because a failed
        // expectation does not stop the test.
        EXPECT_EQ(database.wblock(made, ids, {1, 2, 0}), Ozra::eOk);
        return std::unique_ptr<KxDbDatabase>(made);
    }

    KxDbObjectId layerId;
    KxDbObjectId linetypeId;
    KxDbObjectId lineId;
};

TEST_F(Wblock, CopiesEntitiesWithWhatTheyNeedAndLeavesTheSource) {
    const std::unique_ptr<KxDbDatabase> output = wblockTheLine();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->insbase(), KxGePoint3d(1, 2, 0));
    EXPECT_EQ(output->ucsorg(), KxGePoint3d());

    const KxDbOpened<KxDbLine> copy(onlyEntityOf(*output), kForRead);
    ASSERT_TRUE(copy);
    // The base point (1, 2, 0) went into insbase; the coordinates of the line are not shifted by
    // it.
    EXPECT_EQ(copy->endPoint(), KxGePoint3d(3, 4, 0));
    EXPECT_EQ(copy->layerId().database(), output.get());
    EXPECT_EQ(copy->linetypeId().database(), output.get());
    char* layerName = copy->layer();
    EXPECT_STREQ(layerName, "WALLS");
    // The name is a buffer of the caller's own, to be released with free.
    std::free(layerName);

    EXPECT_EQ(onlyEntityOf(database), lineId);
    EXPECT_EQ(kxdbLiveEntitiesOf(database.imp()->paperSpaceBlockId()).size(), 0u);
}

TEST_F(Wblock, InsertReusesRecordsOfTheSameNameAndRefusesAMirror) {
    const std::unique_ptr<KxDbDatabase> output = wblockTheLine();
    ASSERT_TRUE(output);

    KxDbDatabase target;
    // The scope of the lambda closes the table and the layer before insert works on the target.
    const KxDbObjectId walls = [&] {
        const KxDbOpened<KxDbLayerTable> layers(target.layerTableId(), kForWrite);
        const KxDbOpened layer(new KxDbLayerTableRecord);
        layer->setName("WALLS");
        EXPECT_EQ(layers->add(layer.get()), Ozra::eOk);
        return layer->objectId();
    }();

    // Scaling by -1 along three axes has the determinant -1, which makes it a mirror.
    const KxGeMatrix3d mirror = KxGeMatrix3d::scaling(-1.0);
    EXPECT_EQ(target.insert(mirror, output.get()), Ozra::eInvalidInput);
    EXPECT_TRUE(kxdbLiveEntitiesOf(target.imp()->modelSpaceBlockId()).empty());

    ASSERT_EQ(target.insert(KxGeMatrix3d(), output.get()), Ozra::eOk);
    const KxDbOpened<KxDbLine> inserted(onlyEntityOf(target), kForRead);
    ASSERT_TRUE(inserted);
    // WALLS is already in the target, so its record is used; DOTS is not, so a linetype record has
    // to be copied in.
    EXPECT_EQ(inserted->layerId(), walls);
    EXPECT_EQ(inserted->linetypeId().database(), &target);
    EXPECT_EQ(onlyEntityOf(*output).database(), output.get());
}

}  // namespace
