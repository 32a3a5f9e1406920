/*
 * Checks the indexes and filters that narrow a walk through a block's entities, and the way they
 * are filed. The tests put lines into a block named PART, add a layer or spatial index, rebuild it
 * with update(), and walk it with an iterator made for a filter. An index has to hang on its block
 * before update() can fill it, and the block must be closed again in between. Filing runs through
 * DXF groups and through a bit stream, and the object read back is compared with the first one.
 * The last tests cover the spatial filter's own data, with and without a clip boundary.
 */
#include <set>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/include/block_reference.h"
#include "database/include/extents.h"
#include "database/include/id_buffer.h"
#include "database/include/layer_filter.h"
#include "database/include/layer_index.h"
#include "database/include/line.h"
#include "database/include/spatial_filter.h"
#include "database/include/spatial_index.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/dictionary_var.h"
#include "database/tables/entity_space_iterator.h"
#include "database/tables/filters/filter_impl.h"
#include "database/tables/id_buffer_impl.h"
#include "database/tables/indexes/layer_filter_impl.h"
#include "database/tables/indexes/layer_index_impl.h"
#include "database/tables/indexes/spatial_filter_impl.h"
#include "database/tables/indexes/spatial_index_impl.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using enum Ozra::ErrorStatus;
using KxDb::kForRead;
using KxDb::kForWrite;
using Ids = std::vector<KxDbObjectId>;
using IdSet = std::set<KxDbObjectId>;

/// A block "PART" with lines in it, indexes on it, and clipped references to it in model space.
class Indexes : public NewDrawing {
protected:
    KxDbObjectId addLine(const KxGePoint3d& start, const KxGePoint3d& end,
                         KxDbObjectId layer = {}) {
        return append(partId, new KxDbLine(start, end), layer);
    }

    static KxDbObjectId append(KxDbObjectId blockId, KxDbEntity* made, KxDbObjectId layer = {}) {
        // The holder closes the new entity when the function returns. The layer is set before the
        // entity joins the block; without a layer it lands on "0", as the counts of the layer
        // index show.
        const KxDbOpened<KxDbEntity> entity(made);
        if (layer) entity->setLayer(layer);
        KxDbObjectId id;
        EXPECT_EQ(KxDbOpened<KxDbBlockTableRecord>(blockId, kForWrite)->appendKxDbEntity(id, made),
                  eOk);
        return id;
    }

    // The index is only attached here and still empty. Both it and the block are closed on return,
    // so that update() can open the index for writing.
    template <class Index>
    KxDbObjectId addIndex() {
        const KxDbOpened<KxDbBlockTableRecord> part(partId, kForWrite);
        const KxDbOpened index(new Index);
        EXPECT_EQ(part->imp()->addIndex(index.get()), eOk);
        return index->objectId();
    }

    template <class Index>
    static Ozra::ErrorStatus update(KxDbObjectId indexId) {
        return KxDbOpened<Index>(indexId, kForWrite)->update();
    }

    /// A spatial filter on a new reference to PART at the origin, clipped to a window.
    KxDbObjectId clippedReference(const KxGePoint2d& low, const KxGePoint2d& high) {
        const KxDbObjectId referenceId =
            append(db.imp()->modelSpaceBlockId(), new KxDbBlockReference({0, 0, 0}, partId));
        const KxDbOpened<KxDbBlockReference> reference(referenceId, kForWrite);
        // The extension dictionary has to exist before its id can be opened on the next line.
        reference->createExtensionDictionary();
        const KxDbOpened<KxDbDictionary> extension(reference->extensionDictionary(), kForWrite);
        const KxDbOpened filters(new KxDbDictionary);
        // Used twice: it first receives the id of the "FILTERS" dictionary, which is then
        // overwritten by that of the filter, the one returned.
        KxDbObjectId id;
        EXPECT_EQ(extension->setAt("FILTERS", filters.get(), id), eOk);

        const KxDbOpened filter(new KxDbSpatialFilter);
        filter->imp()->setBoundary(window(low, high));
        EXPECT_EQ(filters->setAt("SPATIAL", filter.get(), id), eOk);
        return id;
    }

    /// Adds a new object to a dictionary under the name "HELD".
    static KxDbObjectId putInto(KxDbObjectId dictionaryId, KxDbObject* added) {
        const KxDbOpened<> object(added);
        KxDbObjectId id;
        EXPECT_EQ(KxDbOpened<KxDbDictionary>(dictionaryId, kForWrite)->setAt("HELD", added, id),
                  eOk);
        return id;
    }

    // The inner call returns the id of a new dictionary under "HELD", and the filter goes into
    // that one. The owners from the filter upwards are therefore this dictionary, dictionaryId and
    // the owner of dictionaryId.
    static KxDbObjectId filterTwoLevelsUnder(KxDbObjectId dictionaryId) {
        return putInto(putInto(dictionaryId, new KxDbDictionary), new KxDbSpatialFilter);
    }

    static KxDbObjectId hostOf(KxDbObjectId filterId) {
        return kxdbPeek<KxDbFilter>(filterId)->imp()->hostBlockReferenceId();
    }

    static std::unique_ptr<KxDbClipBoundary> window(const KxGePoint2d& low,
                                                    const KxGePoint2d& high) {
        // Two opposite corners describe the window. It looks along z from the origin, and with
        // both transforms the identity its coordinates are those of the block.
        auto boundary = std::make_unique<KxDbClipWindow>();
        const KxDbXform identity;
        EXPECT_EQ(boundary->set({low, high}, {0, 0, 1}, {0, 0, 0}, identity, &identity), eOk);
        return boundary;
    }

    /// What an iterator gives from its start.
    static Ids walk(KxDbIndexIterator& iterator) {
        Ids ids;
        EXPECT_EQ(iterator.start(), eOk);
        // A null id ends the walk, so an iterator that starts on an empty first layer would give
        // nothing here even if later layers had entities.
        for (KxDbObjectId id = iterator.id(); id; id = iterator.next()) ids.push_back(id);
        return ids;
    }

    // The raw pointer from newIterator belongs to the caller and is wrapped at once. It is null if
    // the index cannot serve this kind of filter.
    static std::unique_ptr<KxDbIndexIterator> iteratorOf(KxDbObjectId indexId,
                                                         const KxDbFilter& filter) {
        return std::unique_ptr<KxDbIndexIterator>(
            kxdbPeek<KxDbIndex>(indexId)->newIterator(&filter));
    }

    /// Files an object into a drawing file's stream and reads it into another.
    Ozra::ErrorStatus refileAsInFile(const KxDbObject& from, KxDbObject& to) {
        KxDbBitStreamFiler filer(&db);
        from.dwgOutFields(&filer);
        // Writing leaves the position at the end, so the same stream is rewound before the second
        // object reads it.
        filer.seek(0, KxDb::kSeekStart);
        return to.dwgInFields(&filer);
    }

    // Initialised after the base class, so db is already there when the block is added.
    KxDbObjectId partId = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
};

TEST_F(Indexes, LayerIndexKeepsEachLayersEntitiesAndWalksTheFiltersLayersInTurn) {
    const KxDbObjectId a = addRecord<KxDbLayerTableRecord>(db.layerTableId(), "A");
    const KxDbObjectId b = addRecord<KxDbLayerTableRecord>(db.layerTableId(), "B");
    addRecord<KxDbLayerTableRecord>(db.layerTableId(), "C");
    // Two lines on A, one on B, none on C and one on layer "0" give the counts 1, 2, 1, 0 in the
    // order of the names.
    const Ids onA = {addLine({0, 0, 0}, {1, 1, 0}, a), addLine({2, 0, 0}, {3, 1, 0}, a)};
    const KxDbObjectId onB = addLine({4, 0, 0}, {5, 1, 0}, b);
    addLine({6, 0, 0}, {7, 1, 0});

    const KxDbObjectId indexId = addIndex<KxDbLayerIndex>();
    ASSERT_EQ(update<KxDbLayerIndex>(indexId), eOk);
    const KxDbImpLayerIndex& index = *kxdbPeek<KxDbLayerIndex>(indexId)->imp();
    EXPECT_EQ(index.layerNames, (std::vector<std::string>{"0", "A", "B", "C"}));
    EXPECT_EQ(index.counts, (std::vector<int32_t>{1, 2, 1, 0}));
    // Position 1 is layer A in each of the parallel lists, and its buffer belongs to the index.
    EXPECT_EQ(kxdbPeek(index.bufferIds[1])->ownerId(), indexId);

    KxDbLayerFilter filter;
    // The order differs from that of the index on purpose: the walk has to follow the filter's
    // names.
    filter.setLayerNames({"A", "C", "B"});
    auto iterator = iteratorOf(indexId, filter);
    EXPECT_EQ(walk(*iterator), (Ids{onA[0], onA[1], onB})) << "C is empty and passed over";
    EXPECT_EQ(iterator->seek(onA[1]), eKeyNotFound) << "past the end only the last layer is kept";
    // Seeking is limited to what the iterator still holds. After three steps it stands on B and
    // still has A, the layer it passed last, so the same seek now succeeds.
    iterator->start();
    iterator->next();
    EXPECT_EQ(iterator->next(), onB);
    EXPECT_EQ(iterator->seek(onA[1]), eOk) << "back in the layer before";
    EXPECT_EQ(iterator->id(), onA[1]);
    // The estimate is not a plain quotient: three layers of four count as the whole block, while
    // one of four below gives 0.25.
    EXPECT_DOUBLE_EQ(iterator->estimatedHitFraction(), 1.0) << "3 of 4 layers";

    filter.setLayerNames({"a", "B"});
    iterator = iteratorOf(indexId, filter);
    // The lower-case "a" matches no layer, so the iterator has no entity at first, but next()
    // moves on to B. A null id before the first step is thus not the end.
    EXPECT_FALSE(iterator->id()) << "names keep their case";
    EXPECT_EQ(iterator->next(), onB);
    filter.setLayerNames({"B"});
    EXPECT_DOUBLE_EQ(iteratorOf(indexId, filter)->estimatedHitFraction(), 0.25);
    // The iterator is dropped before the rebuild, so that none stands on the buffers while they
    // are filled again.
    iterator.reset();

    // A second rebuild reuses the buffers.
    const Ids buffers = index.bufferIds;
    ASSERT_EQ(update<KxDbLayerIndex>(indexId), eOk);
    EXPECT_EQ(kxdbPeek<KxDbLayerIndex>(indexId)->imp()->bufferIds, buffers);
}

TEST_F(Indexes, LayerIndexFilesItsEntriesWithWholeCounts) {
    const KxDbObjectId indexId = addIndex<KxDbLayerIndex>();
    ASSERT_EQ(update<KxDbLayerIndex>(indexId), eOk);
    KxDbImpLayerIndex& index = *kxdbPeek<KxDbLayerIndex>(indexId)->imp();
    // A value above 32767, which would not survive being filed as a signed 16-bit number.
    index.counts[0] = 40000;

    const DxfGroups groups = groupsOf(*kxdbPeek(indexId));
    const DxfGroups entry = {{8, "0"}, {360, index.bufferIds[0]}, {90, 40000}};
    // The three groups must stand next to each other in this order: name, buffer and count make up
    // one entry.
    EXPECT_TRUE(std::search(groups.begin(), groups.end(), entry.begin(), entry.end()) !=
                groups.end());
    KxDbLayerIndex read;
    ASSERT_EQ(readGroups(read, groups), eOk);
    EXPECT_EQ(read.imp()->counts, index.counts);
    EXPECT_EQ(read.imp()->bufferIds, index.bufferIds);

    KxDbLayerIndex filed;
    ASSERT_EQ(refileAsInFile(*kxdbPeek(indexId), filed), eOk);
    EXPECT_EQ(filed.imp()->layerNames, index.layerNames);
    EXPECT_EQ(filed.imp()->counts, index.counts);

    // The entry goes from its name straight to its count.
    const DxfGroups broken = {
        {100, "KxDbIndex"}, {40, 2451545.0}, {100, "KxDbLayerIndex"}, {8, "0"}, {90, 1}};
    KxDbLayerIndex damaged;
    EXPECT_NE(readGroups(damaged, broken), eOk) << "the buffer is missing";
    // A failed read must leave no half entry behind, so the name that was already read is gone.
    EXPECT_TRUE(damaged.imp()->layerNames.empty());
}

TEST_F(Indexes, LayerFilterFilesItsNames) {
    KxDbLayerFilter filter;
    filter.setLayerNames({"WALLS", "doors"});
    const DxfGroups groups = groupsOf(filter);
    // The names keep their case and their order, one group of code 8 for each.
    EXPECT_EQ(
        groups,
        (DxfGroups{{100, "KxDbFilter"}, {100, "KxDbLayerFilter"}, {8, "WALLS"}, {8, "doors"}}));
    KxDbLayerFilter read;
    ASSERT_EQ(readGroups(read, groups), eOk);
    EXPECT_EQ(read.layerNames(), filter.layerNames());

    KxDbLayerFilter filed;
    ASSERT_EQ(refileAsInFile(filter, filed), eOk);
    EXPECT_EQ(filed.layerNames(), filter.layerNames());
    EXPECT_EQ(filed.hasReservedMark(), 0);

    KxDbLayerFilter stray;
    // Code 62 is no part of a layer filter and is refused, not skipped.
    EXPECT_NE(readGroups(stray, {{100, "KxDbFilter"}, {100, "KxDbLayerFilter"}, {8, "A"}, {62, 1}}),
              eOk);
    EXPECT_EQ(filter.indexClass(), KxDbLayerIndex::desc());
}

TEST_F(Indexes, SpatialIndexFramesTheBlockAndQueriesOnlyNearTheClip) {
    // The first line spans the whole block and so decides the frame. The second lies within the
    // small clip and the third far outside it.
    const KxDbObjectId across = addLine({0, 0, 0}, {1000, 1000, 0});
    const KxDbObjectId inside = addLine({1, 1, 0}, {2, 2, 0});
    const KxDbObjectId far = addLine({990, 990, 0}, {995, 995, 0});
    const KxDbObjectId indexId = addIndex<KxDbSpatialIndex>();
    ASSERT_EQ(update<KxDbSpatialIndex>(indexId), eOk);

    const KxDbImpSpatialIndex& index = *kxdbPeek<KxDbSpatialIndex>(indexId)->imp();
    EXPECT_EQ(index.origin(), KxGePoint3d(0, 0, 0));
    // The frame stretches each axis to the full unsigned 32-bit range: at x = 1000 the product is
    // 4294967295. The box below holds 65535, which is that number without its lower 16 bits.
    EXPECT_DOUBLE_EQ(index.scale()[0], 4294967295.0 / 1000);
    EXPECT_DOUBLE_EQ(index.scale()[2], 1e10) << "a flat block";
    EXPECT_EQ(index.root()->box(), (KxDbOctreeBox{0, 0, 0, 65535, 65535, 0}));

    // Kept open for reading as long as the iterators below are in use.
    const KxDbOpened<KxDbSpatialIndex> opened(indexId, kForRead);
    const KxDbObjectId small = clippedReference({0, 0}, {10, 10});
    const auto near = iteratorOf(indexId, *kxdbPeek<KxDbFilter>(small));
    const Ids found = walk(*near);
    // The walk may give an entity more than once, so it is compared as a set.
    const IdSet once(found.begin(), found.end());
    EXPECT_EQ(once, (IdSet{across, inside}));
    // The clip covers 10 by 10 of 1000 by 1000, which is 0.0001 of the area.
    EXPECT_LT(near->estimatedHitFraction(), 0.001);
    EXPECT_EQ(near->seek(across), eOk);

    // This window encloses the whole block, so the tree is not needed: the ids come in the block's
    // own order, each of them once.
    const KxDbObjectId wide = clippedReference({-10, -10}, {2000, 2000});
    const auto all = iteratorOf(indexId, *kxdbPeek<KxDbFilter>(wide));
    EXPECT_EQ(walk(*all), (Ids{across, inside, far})) << "a walk of the whole block";
    EXPECT_DOUBLE_EQ(all->estimatedHitFraction(), 1.0);

    KxDbLayerFilter otherKind;
    // A layer filter says nothing about space, so the spatial index gives no iterator for it.
    EXPECT_EQ(iteratorOf(indexId, otherKind), nullptr);
}

TEST_F(Indexes, SpatialIndexAlwaysYieldsWhatHasNoPlaceInTheTree) {
    addLine({0, 0, 0}, {1, 1, 0});
    addLine({99, 99, 5}, {100, 100, 5});
    const KxDbObjectId xrefBlock = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "OUTSIDE");
    // The flag makes the block an external reference. The reference to it below is listed apart
    // from the tree.
    KxDbOpened<KxDbBlockTableRecord>(xrefBlock, kForWrite)->setIsFromExternalReference(true);
    const KxDbObjectId xref = append(partId, new KxDbBlockReference({50, 50, 0}, xrefBlock));

    const KxDbObjectId indexId = addIndex<KxDbSpatialIndex>();
    ASSERT_EQ(update<KxDbSpatialIndex>(indexId), eOk);
    const KxDbImpSpatialIndex& index = *kxdbPeek<KxDbSpatialIndex>(indexId)->imp();
    EXPECT_EQ(index.unindexedIds(), Ids{xref});
    // The second line lies at z = 5, so here the third axis has a real depth to stretch and not
    // the fixed scale of a flat block.
    EXPECT_DOUBLE_EQ(index.scale()[2], 4294967295.0 / 5);

    const KxDbOpened<KxDbSpatialIndex> opened(indexId, kForRead);
    // The clip from 90 to 91 touches neither line, and the reference stands at (50, 50), outside
    // it as well. It is still given, because an entity outside the tree cannot be ruled out by its
    // place.
    const auto iterator =
        iteratorOf(indexId, *kxdbPeek<KxDbFilter>(clippedReference({90, 0}, {91, 1})));
    EXPECT_EQ(walk(*iterator), Ids{xref});
}

TEST_F(Indexes, FilterHostIsTheObjectTwoDictionariesUp) {
    const KxDbObjectId clipped = clippedReference({0, 0}, {1, 1});
    const KxDbObjectId filtersId = kxdbPeek(clipped)->ownerId();
    const KxDbObjectId extensionId = kxdbPeek(filtersId)->ownerId();
    // The owners run from the filter to "FILTERS", then to the extension dictionary, then to the
    // block reference.
    EXPECT_EQ(hostOf(clipped), kxdbPeek(extensionId)->ownerId());

    // One dictionary level only; a dictionary of the drawing's own at the top; another kind of
    // host, which opens but is no reference.
    const KxDbObjectId nearer = putInto(extensionId, new KxDbSpatialFilter);
    const KxDbObjectId unhosted = filterTwoLevelsUnder(db.namedObjectsDictionaryId());
    KxDbOpened<KxDbObject>(db.clayer(), kForWrite)->createExtensionDictionary();
    const KxDbObjectId onLayer = filterTwoLevelsUnder(kxdbPeek(db.clayer())->extensionDictionary());
    for (const KxDbObjectId filter : {nearer, unhosted, onLayer})
        EXPECT_EQ(hostOf(filter), KxDbObjectId());

    // The function starts from the dictionary that holds the filter, not from the filter. It
    // returns the host open, and the holder closes it. A layer is accepted here, although
    // hostBlockReferenceId gives null for it.
    const KxDbOpened<> host(kxdbFilterHostOpen(kxdbPeek(onLayer)->ownerId()));
    EXPECT_EQ(host->objectId(), db.clayer());
    EXPECT_EQ(kxdbFilterHostOpen(kxdbPeek(nearer)->ownerId()), nullptr);
    EXPECT_EQ(kxdbFilterHostOpen({}), nullptr);
}

TEST_F(Indexes, SpatialIndexFilesItsTreeOnWholePages) {
    // Fifty lines side by side, each 5 wide with a gap of 5. The factor is a double because braces
    // do not allow an int to narrow to one.
    for (int step = 0; step < 50; ++step) addLine({step * 10.0, 0, 0}, {step * 10.0 + 5, 5, 0});
    const KxDbObjectId xrefBlock = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "OUTSIDE");
    KxDbOpened<KxDbBlockTableRecord>(xrefBlock, kForWrite)->setIsFromExternalReference(true);
    append(partId, new KxDbBlockReference({50, 50, 0}, xrefBlock));
    const KxDbObjectId indexId = addIndex<KxDbSpatialIndex>();
    ASSERT_EQ(update<KxDbSpatialIndex>(indexId), eOk);
    const KxDbSpatialIndex& index = *kxdbPeek<KxDbSpatialIndex>(indexId);

    KxDbBitStreamFiler filer(&db);
    ASSERT_EQ(index.dwgOutFields(&filer), eOk);
    // The filed tree ends on a page border, so the length is a multiple of 256.
    EXPECT_EQ(filer.tell() % 256, 0);
    // Handles become ids again through the drawing of the index.
    const KxDbOpened copyOpened(new KxDbSpatialIndex);
    ASSERT_EQ(db.addKxDbObject(copyOpened.get()), eOk);
    KxDbSpatialIndex& copy = *copyOpened;
    filer.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(copy.dwgInFields(&filer), eOk);
    EXPECT_EQ(copy.imp()->scale(), index.imp()->scale());
    EXPECT_EQ(copy.imp()->origin(), index.imp()->origin());
    // Holds the external reference, which the tree does not contain and which must be filed next
    // to it.
    EXPECT_EQ(copy.imp()->unindexedIds(), index.imp()->unindexedIds());

    // Queries the root's own box, which covers the whole tree. The set folds repeated ids, so its
    // size is the number of entities.
    const auto idsOf = [](KxDbOctreeNode* root) {
        KxDbOctreeBoxQuery query(root, root->box());
        IdSet ids;
        for (KxDbObjectId id = query.currentId(); id; id = query.nextId()) ids.insert(id);
        return ids;
    };
    // Fifty lines and not 51: the external reference is not in the tree.
    EXPECT_EQ(idsOf(copy.imp()->root()).size(), 50u);
    EXPECT_EQ(idsOf(copy.imp()->root()), idsOf(index.imp()->root()));

    // Saving twice gives the same bytes, though the first save paged the tree out.
    KxDbBitStreamFiler again(&db);
    ASSERT_EQ(index.dwgOutFields(&again), eOk);
    EXPECT_TRUE(std::ranges::equal(again.stream().bytes(), filer.stream().bytes()));

    const DxfGroups groups = groupsOf(index);
    // Nothing follows the index's own marker, so DXF carries no tree. The copy still had its
    // external reference from the stream, and reading the groups has to clear it.
    EXPECT_EQ(groups.back(), (DxfGroup{100, "KxDbSpatialIndex"}));
    ASSERT_EQ(readGroups(copy, groups), eOk);
    EXPECT_TRUE(copy.imp()->unindexedIds().empty()) << "empty until it is rebuilt";
}

TEST_F(Indexes, SpatialIndexKeepsTheTreeOfALiveQueryWhenItIsFiled) {
    for (int step = 0; step < 50; ++step) addLine({step * 10.0, 0, 0}, {step * 10.0 + 5, 5, 0});
    const KxDbObjectId indexId = addIndex<KxDbSpatialIndex>();
    ASSERT_EQ(update<KxDbSpatialIndex>(indexId), eOk);
    const KxDbOpened<KxDbSpatialIndex> opened(indexId, kForRead);
    const KxDbFilter& filter = *kxdbPeek<KxDbFilter>(clippedReference({0, 0}, {60, 5}));
    // A first walk without any filing gives the expected ids. The clip reaches x = 60, so part of
    // the fifty lines is found, and the bounds below make sure that this is neither a trivial
    // result nor a walk of the whole block.
    const Ids unsaved = walk(*iteratorOf(indexId, filter));
    ASSERT_GT(unsaved.size(), 2u);
    ASSERT_LT(unsaved.size(), 50u) << "the iterator queries the tree";

    const auto iterator = iteratorOf(indexId, filter);
    ASSERT_EQ(iterator->start(), eOk);
    Ids found = {iterator->id()};
    KxDbBitStreamFiler filer(&db);
    // The save falls between the first id and the second, while the iterator stands in the tree.
    // The ids that follow must be the same and in the same order, so the save may not take away
    // the nodes that the query still uses.
    ASSERT_EQ(opened->dwgOutFields(&filer), eOk);
    for (KxDbObjectId id = iterator->next(); id; id = iterator->next()) found.push_back(id);
    EXPECT_EQ(found, unsaved);
}

// These indexes live on the stack and have no owner, so update() finds no block to read and
// returns an error.
TEST_F(Indexes, IndexesNeedTheirBlock) {
    KxDbSpatialIndex spatial;
    EXPECT_EQ(spatial.update(), eWrongObjectType);
    KxDbLayerIndex layers;
    EXPECT_EQ(layers.update(), eWrongObjectType);
    EXPECT_EQ(layers.imp()->rebuild(nullptr, nullptr), eWrongDatabase);
}

TEST_F(Indexes, DrawingIndexUpdateMakesBothIndexesOfALargeModelSpace) {
    const KxDbObjectId model = db.imp()->modelSpaceBlockId();
    // The factor 1.0 turns the step into a double, which the braces require.
    for (int step = 0; step < 1501; ++step)
        append(model, new KxDbLine({0, 0, 0}, {1.0 * step, 1, 0}));
    // The variable is set before the update, which then has to make both indexes without a call to
    // addIndex.
    ASSERT_TRUE(kxdbSetDictionaryVar(&db, "indexctl", "3"));
    ASSERT_EQ(db.imp()->updateIndexes(), eOk);

    const KxDbOpened<KxDbBlockTableRecord> block(model, kForRead);
    const KxDbOpened spatial(block->imp()->getIndex(KxDbSpatialIndex::desc(), kForRead));
    const KxDbOpened layers(block->imp()->getIndex(KxDbLayerIndex::desc(), kForRead));
    ASSERT_TRUE(spatial && layers);
    // Both dates must agree, so that the index counts as up to date with the drawing.
    EXPECT_EQ(spatial->lastUpdated(), db.tdupdate());
    // getIndex returns the general type, hence the cast. The lines were given no layer, so the
    // first entry holds all 1501.
    EXPECT_EQ(static_cast<const KxDbLayerIndex*>(layers.get())->imp()->counts.front(), 1501);
}

TEST_F(Indexes, FilteredWalkOfAListFromAnotherDrawingTakesTheLayerIndexOfItsSource) {
    const Ids lines = {addLine({0, 0, 0}, {1, 1, 0}), addLine({2, 0, 0}, {3, 1, 0})};
    KxDbDatabase source;
    KxDbObjectId sourceBlock;
    {
        KxDbOpened record(new KxDbBlockTableRecord);
        record->setName("SOURCE");
        ASSERT_EQ(KxDbOpened<KxDbBlockTable>(source.blockTableId(), kForWrite)->add(record.get()),
                  eOk);
        sourceBlock = record->objectId();
        const KxDbOpened index(new KxDbLayerIndex);
        ASSERT_EQ(record->imp()->addIndex(index.get()), eOk);
        // The block is closed before the rebuild, because update() has to open it itself.
        record.close();
        ASSERT_EQ(index->update(), eOk);
        // Gives the index the date of its drawing, so that it is not taken for an outdated one.
        index->setLastUpdated(source.tdupdate());
        // Only the first line is on the source's layer "0".
        KxDbOpened<KxDbIdBuffer>(index->imp()->bufferIds[0], kForWrite)->imp()->append(lines[0]);
    }
    // The list of PART as a list that came from the source drawing.
    KxDbEntitySpace* space =
        KxDbOpened<KxDbBlockTableRecord>(partId, kForRead)->imp()->entitySpace();
    // Attaching the list to the source block and then back to PART leaves it in PART with the
    // source drawing behind it.
    ASSERT_EQ(space->attachToOwner(sourceBlock), eOk);
    ASSERT_EQ(space->attachToOwner(partId), eOk);

    KxDbLayerFilter filter;
    // In PART both lines lie on "0", so a plain check of layers would give two. The single result
    // below can only come from the buffer that was filled by hand.
    filter.setLayerNames({"0"});
    const KxDbFilterStack filters = {{&filter}};
    KxDbEntitySpaceIterator walk;
    walk.setFilterStack(&filters);
    walk.start(space);
    Ids walked;
    for (KxDbObjectId id = walk.current(); id; id = walk.step()) walked.push_back(id);
    EXPECT_EQ(walked, Ids{lines[0]});

    KxDbEntitySpaceIterator plain;
    // The same list without a filter stack, to show that the second line is still in it.
    plain.start(space);
    walked.clear();
    for (KxDbObjectId id = plain.current(); id; id = plain.step()) walked.push_back(id);
    EXPECT_EQ(walked, lines) << "without filters";

    // A scanner's walk that is sent to an entity that its filters passed over goes on without
    // them, and empties the scan stack of its own scanner, not that of another.
    KxDbScanner scanner;
    KxDbScanner other;
    // Set to false first, so that the true expected after the seek is a visible change.
    scanner.keepsFilterState = false;
    walk.setScanner(&scanner);
    walk.start(space);
    // Two scanners save the same walk. The seek to a line outside the filtered result clears the
    // entry of the scanner that the walk belongs to and leaves the other in use.
    walk.saveToScanStack(scanner);
    walk.saveToScanStack(other);
    walk.seek(lines[1]);
    EXPECT_EQ(walk.filterStack(), nullptr);
    EXPECT_EQ(walk.current(), lines[1]);
    EXPECT_FALSE(scanner.scanStack.saved[0].isUsed);
    EXPECT_TRUE(scanner.keepsFilterState);
    EXPECT_TRUE(other.scanStack.saved[0].isUsed);
}

// Adds nothing to its base; it only gives the tests of the filter a group name of their own.
class SpatialFilter : public Indexes {};

TEST_F(SpatialFilter, FilesWithAndWithoutABoundary) {
    KxDbSpatialFilter empty;
    KxDbSpatialFilter copy;
    // The copy starts with a boundary, so a null one afterwards shows that reading removed it.
    copy.imp()->setBoundary(window({0, 0}, {1, 1}));
    ASSERT_EQ(refileAsInFile(empty, copy), eOk);
    EXPECT_EQ(copy.imp()->boundary(), nullptr);
    KxDbExtents bounds;
    copy.queryBounds(bounds, nullptr);
    EXPECT_EQ(bounds.maxPoint(), KxGePoint3d(1, 1, 1));

    const DxfGroups groups = groupsOf(empty);
    const DxfGroups head = {{100, "KxDbFilter"},
                            {100, "KxDbSpatialFilter"},
                            {70, 0},
                            {210, KxGePoint3d(0, 0, 1)},
                            {11, KxGePoint3d(0, 0, 0)},
                            {71, 1},
                            {72, 0},
                            {73, 0}};
    // Stops the test if the count is wrong, because the loop below indexes 24 values after the
    // head.
    ASSERT_EQ(groups.size(), head.size() + 24);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), groups.begin()));
    for (size_t value = 0; value < 24; ++value) {
        const bool isOne = value % 12 == 0 || value % 12 == 5 || value % 12 == 9;
        EXPECT_EQ(groups[head.size() + value], (DxfGroup{40, isOne ? 1.0 : 0.0})) << value;
    }

    for (const int points : {2, 3}) {
        KxDbSpatialFilter shaped;
        // Two points make a window and three a polygon, and both end up in a pointer to the common
        // base.
        auto boundary = points == 2 ? window({0, 0}, {4, 3}) : std::make_unique<KxDbClipPolygon>();
        if (points == 3) {
            const KxDbXform identity;
            boundary->set({{0, 0}, {4, 0}, {0, 3}}, {0, 0, 1}, {1, 2, 3}, identity, &identity);
        }
        boundary->setBackClip(-2);
        boundary->setFrontClip(5);
        // The filter takes over the boundary here, so the later comparison reads it back through
        // the filter.
        shaped.imp()->setBoundary(std::move(boundary));
        for (const bool isDxf : {false, true}) {
            KxDbSpatialFilter read;
            ASSERT_EQ(isDxf ? readGroups(read, groupsOf(shaped)) : refileAsInFile(shaped, read),
                      eOk);
            const KxDbClipBoundary* filed = read.imp()->boundary();
            ASSERT_NE(filed, nullptr);
            // The kind has to survive as well: a boundary filed with two points comes back as a
            // window, one with three does not.
            EXPECT_EQ(dynamic_cast<const KxDbClipWindow*>(filed) != nullptr, points == 2);
            EXPECT_EQ(filed->points().length(), points);
            EXPECT_EQ(filed->frontClip(), 5.0);
            EXPECT_EQ(filed->backClip(), -2.0);
            EXPECT_EQ(filed->origin(), shaped.imp()->boundary()->origin());
        }
    }
}

TEST_F(SpatialFilter, NamesTheGroupThatDxfLacks) {
    DxfGroups groups = groupsOf(KxDbSpatialFilter());
    DxfGroups stray = groups;
    // Position 7 lies between the groups 72 and 73. Since 72 is 0 no distance may follow it, and
    // the reader refuses the 40 where it expects 73.
    stray.insert(stray.begin() + 7, {40, 1.0});  // a front distance after "front clip off"
    KxDbSpatialFilter read;
    EXPECT_EQ(readGroups(read, stray), eInvalidDxfCode);

    DxfGroups short_ = groups;
    // Drops the last of the 24 values, so the reader runs into the end while it still waits for a
    // 40.
    short_.pop_back();
    EXPECT_EQ(readGroups(read, short_), eInvalidDxfCode);
    EXPECT_NE(read.imp()->boundary(), nullptr) << "made as soon as the count was read";

    // Skips both leading markers, so the list begins with group 70.
    const DxfGroups withoutBase(groups.begin() + 2, groups.end());
    EXPECT_EQ(readGroups(read, withoutBase), eOk) << "a filter without the base's marker";
    EXPECT_EQ(read.indexClass(), KxDbSpatialIndex::desc());
}

}  // namespace
