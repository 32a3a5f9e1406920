#include <memory>
#include <string>
#include <vector>

#include "database/core/filers/resbuf_in_filer.h"
#include "database/core/handle_table.h"
#include "database/core/peek.h"
#include "database/core/stub.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/linetype_table.h"

namespace {

using Entity = test::Drawing;
using KxDb::kForRead, KxDb::kForWrite;

/// What anyone could see of an entity's open state: the bits of its state word, its stub's flags
/// and its readers.
std::string openStateOf(const KxDbEntity& entity) {
    constexpr int kStateBits = 32;
    constexpr int kStubFlagBits = 16;
    const KxDbImpEntity& imp = *entity.imp();
    const KxDbStub& stub = *entity.objectId().stub();
    std::string state = "state ";
    for (int bit = 0; bit < kStateBits; ++bit) state += imp.hasState(1u << bit) ? '1' : '0';
    state += " stub ";
    for (int bit = 0; bit < kStubFlagBits; ++bit) state += stub.has(1u << bit) ? '1' : '0';
    return state + " readers " + std::to_string(stub.readers());
}

// A new entity that nobody hears of goes from write to read by the quiet road as a downgrade
// takes it there, with optional storage or without: the same state, stub marks and readers, also
// where the stub had the marks of the file and of extended data, and undo and changes were noted.
TEST_F(Entity, ANewEntityDowngradedUnheardIsLeftAsADowngradeLeavesIt) {
    constexpr uint32_t kNoted = KxDbImpObject::kWholeUndoStarted |
                                KxDbImpObject::kPartialUndoStarted | KxDbImpObject::kModified |
                                KxDbImpObject::kOwnerNewlySet;
    for (const bool hasExtras : {false, true}) {
        std::string seen[2];
        for (const bool isUnheard : {false, true}) {
            const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                         kForWrite);
            auto* entity = new KxDbEntity;
            ASSERT_EQ(space->appendKxDbEntity(entity), Ozra::eOk);
            if (hasExtras) {
                ASSERT_EQ(entity->setLinetypeScale(0.5), Ozra::eOk);
            }
            EXPECT_EQ(entity->imp()->hasExtras(), hasExtras);
            KxDbStub& stub = *entity->objectId().stub();
            stub.set(KxDbStub::kOnFile | KxDbStub::kHasXData);
            stub.clear(KxDbStub::kChanged);
            entity->imp()->setState(kNoted);
            const Ozra::ErrorStatus status =
                isUnheard ? entity->imp()->downgradeNewObjectUnheard(*database.imp())
                          : entity->downgradeOpen();
            EXPECT_EQ(status, Ozra::eOk);
            seen[isUnheard] = openStateOf(*entity);
            EXPECT_EQ(entity->close(), Ozra::eOk);
        }
        EXPECT_EQ(seen[true], seen[false]) << (hasExtras ? "with" : "without") << " extras";
    }
}

TEST_F(Entity, SettersRefuseBadValues) {
    const KxDbObjectId erasedLayer = addLayer("OLD");
    KxDbOpened<>(erasedLayer, kForWrite)->erase();

    KxDbEntity entity;
    EXPECT_EQ(entity.setColorIndex(257), Ozra::eInvalidIndex);
    EXPECT_EQ(entity.setLinetypeScale(-0.5), Ozra::eNegativeValueNotAllowed);
    EXPECT_EQ(entity.setVisibility(KxDb::Visibility(2)), Ozra::eOutOfRange);
    EXPECT_EQ(entity.setLayer("NONE"), Ozra::eKeyNotFound);
    EXPECT_EQ(entity.setLayer("old"), Ozra::eDeletedEntry);
    EXPECT_EQ(entity.setLayer(database.celtype()), Ozra::eWrongObjectType);
    EXPECT_EQ(entity.colorIndex(), KxDb::kColorNotSet);
    EXPECT_EQ(entity.imp()->layerName(), "0");
    EXPECT_EQ(entity.imp()->linetypeName(), "BYLAYER");
}

TEST_F(Entity, DefaultsFillOnlyWhatIsNotSet) {
    KxDbEntity entity;
    entity.setColorIndex(3);
    entity.setLinetype("byblock");
    database.setCeltscale(2.5);
    entity.setDatabaseDefaults(&database);

    EXPECT_EQ(entity.colorIndex(), 3);
    EXPECT_EQ(entity.imp()->linetypeName(), "BYBLOCK");
    EXPECT_EQ(entity.layerId(), database.clayer());
    EXPECT_EQ(entity.linetypeScale(), 2.5);
}

TEST_F(Entity, LinksSkipErasedNeighboursAndSurviveACircle) {
    const KxDbObjectId ids[] = {addEntity(), addEntity(), addEntity(), addEntity()};
    KxDbOpened<>(ids[1], kForWrite)->erase();
    KxDbOpened<>(ids[2], kForWrite)->erase();

    const KxDbOpened<KxDbEntity> last(ids[3], kForRead);
    KxDbObjectId previous;
    EXPECT_EQ(last->imp()->prevEntityId(previous, true), Ozra::eOk);
    EXPECT_EQ(previous, ids[0]);

    KxDbOpened<KxDbEntity>(ids[1], kForWrite, true)->imp()->setPrevEntityId(ids[2]);
    EXPECT_EQ(last->imp()->prevEntityId(previous, true), Ozra::eDwgObjectImproperlyRead);
}

/// The ids of a list from `first` on, walked by the next links, and back from the end.
std::vector<KxDbObjectId> walkOf(KxDbObjectId first, bool backwards = false) {
    std::vector<KxDbObjectId> walked;
    for (KxDbObjectId id = first; id;) {
        walked.push_back(id);
        const auto* entity = kxdbPeek<KxDbEntity>(id);
        if (!entity) break;
        backwards ? entity->imp()->prevEntityId(id) : entity->imp()->nextEntityId(id);
    }
    return walked;
}

bool keepsStorage(KxDbObjectId id) {
    return kxdbPeek<KxDbEntity>(id)->imp()->hasExtras();
}

TEST_F(Entity, OptionalStorageStaysWithItsOwnObjectWhileOthersComeAndGo) {
    // Enough objects that the table of optional storage grows and shrinks again, and that
    // entries move back over the gaps that others leave.
    constexpr int kCount = 5000;
    std::vector<std::unique_ptr<KxDbEntity>> entities;
    for (int i = 0; i < kCount; ++i) {
        entities.push_back(std::make_unique<KxDbEntity>());
        entities.back()->setLinetypeScale(2.0 + i);
    }
    // The default scale leaves nothing to keep: every third object gives its storage up.
    for (int i = 0; i < kCount; i += 3) entities[i]->setLinetypeScale(1.0);
    // Every fifth object goes, scattered through the table.
    for (int i = kCount - 1; i >= 0; i -= 5) entities[i].reset();

    int kept = 0;
    for (int i = 0; i < kCount; ++i) {
        if (!entities[i]) continue;
        const bool released = i % 3 == 0;
        EXPECT_EQ(entities[i]->imp()->hasExtras(), !released) << i;
        EXPECT_EQ(entities[i]->linetypeScale(), released ? 1.0 : 2.0 + i) << i;
        kept += released ? 0 : 1;
    }
    EXPECT_GT(kept, kCount / 2);

    entities.clear();
    KxDbEntity fresh;
    EXPECT_FALSE(fresh.imp()->hasExtras());
    EXPECT_EQ(fresh.linetypeScale(), 1.0);
}

TEST_F(Entity, OptionalStorageIsFoundForItsOwnObjectAfterOthersAreAskedOrGiveTheirsUp) {
    KxDbEntity first;
    KxDbEntity second;
    KxDbEntity third;
    first.setLinetypeScale(2.0);
    second.setLinetypeScale(3.0);
    // Asked in turns, and each twice in a row.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first.linetypeScale(), 2.0);
        EXPECT_EQ(first.linetypeScale(), 2.0);
        EXPECT_EQ(second.linetypeScale(), 3.0);
    }

    // The storage asked for last is given up; the others are asked for theirs, and it is made
    // again after another's. Under the memory checker, a search that still gave the storage given
    // up would read freed memory.
    EXPECT_EQ(first.linetypeScale(), 2.0);
    first.setLinetypeScale(1.0);
    EXPECT_FALSE(first.imp()->hasExtras());
    EXPECT_EQ(second.linetypeScale(), 3.0);
    EXPECT_EQ(first.linetypeScale(), 1.0);
    third.setLinetypeScale(4.0);
    first.setLinetypeScale(5.0);
    EXPECT_EQ(third.linetypeScale(), 4.0);
    EXPECT_EQ(first.linetypeScale(), 5.0);
    EXPECT_EQ(second.linetypeScale(), 3.0);

    // Given up by an object that another asked after it, and that one's still found.
    third.setLinetypeScale(1.0);
    EXPECT_EQ(second.linetypeScale(), 3.0);
    EXPECT_EQ(first.linetypeScale(), 5.0);
    EXPECT_EQ(third.linetypeScale(), 1.0);
}

TEST_F(Entity, LinksToTheStubsBesideItsOwnCostNoStorageAndFollowWhereverTheStubsGo) {
    const std::vector<KxDbObjectId> ids = {addEntity(), addEntity(), addEntity(), addEntity()};
    const std::vector<KxDbObjectId> backwards(ids.rbegin(), ids.rend());
    for (const KxDbObjectId id : ids) EXPECT_FALSE(keepsStorage(id)) << id.handle().value();

    // A stub that another handle takes leaves its neighbours' links to it whole.
    KxDbHandleTable& handles = *database.imp()->handleTable();
    const KxDbHandle before = ids[1].handle();
    constexpr uint64_t kFarHandle = 0x4000;
    ASSERT_EQ(handles.moveStub(ids[1].stub(), KxDbHandle(kFarHandle)), Ozra::eOk);
    EXPECT_EQ(walkOf(ids[0]), ids);
    EXPECT_EQ(walkOf(ids[3], true), backwards);
    EXPECT_TRUE(keepsStorage(ids[0]));

    // Back beside them, it costs nothing again.
    ASSERT_EQ(handles.moveStub(ids[1].stub(), before), Ozra::eOk);
    EXPECT_EQ(walkOf(ids[0]), ids);
    for (const KxDbObjectId id : ids) EXPECT_FALSE(keepsStorage(id)) << id.handle().value();

    // Two entities that swap ids keep the places of the ids in the list.
    KxDbOpened<KxDbEntity>(ids[3], kForWrite)->setColorIndex(4);
    ASSERT_EQ(KxDbOpened<KxDbEntity>(ids[0], kForWrite)->swapIdWith(ids[3]), Ozra::eOk);
    EXPECT_EQ(walkOf(ids[0]), ids);
    EXPECT_EQ(walkOf(ids[3], true), backwards);
    EXPECT_EQ(kxdbPeek<KxDbEntity>(ids[0])->colorIndex(), 4);

    // An entity that takes another's place takes its links.
    {
        KxDbOpened<KxDbEntity> old(ids[2], kForWrite);
        const KxDbOpened heir(new KxDbEntity);
        ASSERT_EQ(old->handOverTo(heir.get()), Ozra::eObjectToBeDeleted);
        old.close();
    }
    EXPECT_EQ(walkOf(ids[0]), ids);
    EXPECT_EQ(walkOf(ids[3], true), backwards);
    EXPECT_FALSE(keepsStorage(ids[2]));
}

TEST_F(Entity, CopyingLeavesItInItsList) {
    const KxDbObjectId before = addEntity();
    const KxDbOpened<KxDbEntity> entity(addEntity(), kForWrite);
    KxDbEntity loose;
    loose.setColorIndex(5);
    entity->copyFrom(&loose);

    KxDbObjectId previous;
    entity->imp()->prevEntityId(previous);
    EXPECT_EQ(entity->colorIndex(), 5);
    EXPECT_EQ(entity->blockId(), database.imp()->modelSpaceBlockId());
    EXPECT_EQ(previous, before);
}

TEST_F(Entity, ReadsItsGroups) {
    const KxDbObjectId layer = addLayer("WALLS");
    const KxDbObjectId reactor = addNote();
    const auto read = [&](KxDbEntity& entity, int16_t color, const char* afterReactors) {
        KxDbResBufBuilder chain;
        chain.append(KxDb::kDxfControlString).setText("{OZRA_REACTORS");
        chain.append(KxDb::kDxfSoftPointer).setObjectId(reactor);
        chain.append(KxDb::kDxfControlString).setText(afterReactors);
        chain.append(KxDb::kDxfSubclass).setText("KxDbEntity");
        chain.append(KxDb::kDxfLayerName).setText("walls");
        chain.append(KxDb::kDxfColor).value.int16 = color;
        KxDbResBufInFiler filer(chain.head());
        filer.absorbCommonGroups(true);
        return entity.dxfIn(&filer);
    };

    KxDbEntity entity;
    ASSERT_EQ(read(entity, 4, "}"), Ozra::eOk);
    EXPECT_EQ(entity.layerId(), layer);
    EXPECT_EQ(entity.colorIndex(), 4);
    EXPECT_EQ(entity.imp()->persistentReactors(), KxDbObjectIdArray({reactor}));
    EXPECT_EQ(read(entity, 300, "}"), Ozra::eBadDxfColor);
    EXPECT_EQ(read(entity, 4, "{OZRA_REACTORS"), Ozra::eBadDxfSequence);
}

}  // namespace

TEST(GraphicsCache, AnEntityKeepsItsRecordUntilItHandsItOverOrDropsIt) {
    kxdbResetGraphicsCacheSerial();
    KxDbEntity first;
    KxDbEntity second;
    KxDbEntity heir;
    first.imp()->createGraphicsCache();
    second.imp()->createGraphicsCache();
    first.imp()->graphicsCache()->setData(7);

    const KxDbGraphicsCache* record = first.imp()->graphicsCache();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->serialNumber(), 0u);
    EXPECT_TRUE(record->has(KxDbGraphicsCache::kAllocated));
    EXPECT_EQ(record->extents(), KxDbGraphicsCache::kDefaultExtents);
    EXPECT_EQ(second.imp()->graphicsCache()->serialNumber(), 1u);
    EXPECT_EQ(heir.imp()->graphicsCache(), nullptr);

    ASSERT_EQ(first.imp()->subHandOverTo(&heir), Ozra::eOk);
    EXPECT_EQ(first.imp()->graphicsCache(), nullptr);
    ASSERT_NE(heir.imp()->graphicsCache(), nullptr);
    EXPECT_EQ(heir.imp()->graphicsCache()->serialNumber(), 0u);
    EXPECT_EQ(heir.imp()->graphicsCache()->data(), 7u);

    // A new record replaces the old one, with the next number.
    heir.imp()->createGraphicsCache();
    EXPECT_EQ(heir.imp()->graphicsCache()->serialNumber(), 2u);
    EXPECT_EQ(heir.imp()->graphicsCache()->data(), 0u);
    heir.imp()->deleteGraphicsCache();
    EXPECT_EQ(heir.imp()->graphicsCache(), nullptr);
}

TEST(GraphicsCache, OnlyTheThreeModesMakeARecord) {
    for (const int mode : {0, 1, 2}) EXPECT_TRUE(KxDbGraphicsCache::create(mode)) << mode;
    for (const int mode : {-1, 3}) EXPECT_FALSE(KxDbGraphicsCache::create(mode)) << mode;
}

TEST_F(Entity, KeepsALinetypeAndScaleOfItsOwnThroughFilingAndBackToTheStandardOnes) {
    KxDbObjectId dashed;
    {
        const KxDbOpened<KxDbLinetypeTable> linetypes(database.linetypeTableId(), kForWrite);
        const KxDbOpened record(new KxDbLinetypeTableRecord);
        record->setName("DASHED");
        ASSERT_EQ(linetypes->add(record.get()), Ozra::eOk);
        dashed = record->objectId();
    }

    const KxDbOpened<KxDbEntity> entity(addEntity(), kForWrite);
    EXPECT_EQ(entity->linetypeScale(), 1.0);
    ASSERT_EQ(entity->setLinetype("dashed"), Ozra::eOk);
    ASSERT_EQ(entity->setLinetypeScale(0.25), Ozra::eOk);
    EXPECT_EQ(entity->linetypeId(), dashed);
    EXPECT_EQ(entity->linetypeScale(), 0.25);

    KxDbEntity copy;
    copy.copyFrom(entity.get());
    EXPECT_EQ(copy.linetypeId(), dashed);
    EXPECT_EQ(copy.linetypeScale(), 0.25);

    ASSERT_EQ(entity->setLinetype("bylayer"), Ozra::eOk);
    ASSERT_EQ(entity->setLinetypeScale(1.0), Ozra::eOk);
    EXPECT_EQ(entity->imp()->linetypeName(), "BYLAYER");
    EXPECT_EQ(entity->linetypeScale(), 1.0);
    EXPECT_EQ(copy.linetypeId(), dashed);
}
