/*
 * Checks a spatial index that sorts entity ids into a tree of boxes, from the choice of a child
 * for one box up to queries, leaf splitting and reading the tree back from its store. The fixture
 * is the owner of the tree and answers its questions about an entity's box from a map, which its
 * insert fills. Queries run over nodes in memory and over nodes still waiting in the store. The
 * last tests give hand-made or damaged bytes to the reader and look at the status and at the state
 * of the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "database/core/octree/octree.h"
#include "database/core/stub.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/id_buffer.h"

namespace {

using enum Ozra::ErrorStatus;
using Box = KxDbOctreeBox;
using Ids = std::vector<KxDbObjectId>;

// Boxes are minimum x, y, z, then maximum x, y, z. A node over 0-1600 has its midpoints at 800,
// and its loose children reach 100 past them.
constexpr Box kNode = {0, 0, 0, 1600, 1600, 1600};

// In a code, 0x01 and 0x04 mean the upper half on x and z, 0x08 a loose child, and the bits from 4
// up the axis that a slab spans. The box from 750 to 850 on x crosses 800 but fits the loose upper
// child, which starts at 700, so its code is 9. From 600 on it fits only the loose lower child,
// which ends at 900. A box too long for either on two axes has no child.
TEST(OctantCode, PlacesABoxByTheMidpointsItCrosses) {
    const struct {
        Box box;
        int code;
    } cases[] = {
        {{100, 100, 100, 200, 200, 200}, 0},
        {{900, 900, 900, 1000, 1000, 1000}, 7},
        {{900, 100, 900, 1000, 200, 1000}, 5},
        {{750, 100, 100, 850, 200, 200}, 0x01 | 0x08},     // just below the midpoint: upper, loose
        {{600, 100, 100, 850, 200, 200}, 0x08},            // just above it: lower, loose
        {{100, 100, 100, 1500, 200, 200}, 0x08 | 1 << 4},  // across x: a slab over all of x
        {{100, 100, 100, 200, 1500, 200}, 0x08 | 2 << 4},  // across y
        {{100, 100, 100, 1500, 1500, 200}, KxDbOctreeNode::kNoChild},
        {{0, 0, 0, 1600, 1600, 1600}, KxDbOctreeNode::kNoChild},
    };
    for (const auto& [box, code] : cases) {
        EXPECT_EQ(KxDbOctreeNode::octantCode(box, kNode), code) << box[0] << " " << box[3];
    }
}

// The reverse of the test above. Code 0x09 is loose and upper on x, so x runs from 800 - 100 = 700
// to 1600, while y and z run from 0 to 800 + 100 = 900. A slab keeps the whole range of its own
// axis.
TEST(OctantCode, GivesChildBoxesHalvedWithTheirOverlap) {
    const struct {
        int code;
        Box box;
    } cases[] = {
        {0, {0, 0, 0, 800, 800, 800}},
        {7, {800, 800, 800, 1600, 1600, 1600}},
        {0x09, {700, 0, 0, 1600, 900, 900}},
        {0x08 | 1 << 4, {0, 0, 0, 1600, 900, 900}},
        {0x08 | 0x04 | 2 << 4, {0, 0, 700, 900, 1600, 1600}},
    };
    for (const auto& [code, box] : cases) {
        EXPECT_EQ(KxDbOctreeNode::childBox(kNode, static_cast<uint8_t>(code)), box) << code;
    }
}

/// A tree over a drawing whose objects stand for entities, each with a box of the test's.
class Octree : public test::Drawing, public KxDbOctreeOwner {
protected:
    Octree() : tree(nullptr, &database) { tree.setOwner(this); }

    // The tree calls this when it needs the box of an id it holds. An id that did not come through
    // insert below makes at() throw.
    Ozra::ErrorStatus entityIndexExtents(KxDbObjectId id, Box& box) override {
        box = boxes.at(id);
        return eOk;
    }

    /// Objects in the order of their handles.
    Ids addObjects(int count) {
        Ids ids;
        for (int index = 0; index < count; ++index) ids.push_back(addNote());
        return ids;
    }

    // Stores the box before the insertion, so that the tree can already ask for it while it
    // inserts.
    Ozra::ErrorStatus insert(KxDbOctreeNode& node, KxDbObjectId id, const Box& box) {
        boxes[id] = box;
        return node.insert(id.stub(), box);
    }

    // A new query already stands on its first id, so the loop starts with currentId; a null id
    // ends it.
    static Ids walk(KxDbOctreeBoxQuery& query) {
        Ids ids;
        for (KxDbObjectId id = query.currentId(); id; id = query.nextId()) ids.push_back(id);
        return ids;
    }

    KxDbOctree tree;
    std::map<KxDbObjectId, Box> boxes;
};

// The expected codes are 8 to 11 on both levels: loose children with the bit for the upper half on
// z clear.
TEST_F(Octree, RootStartsWithTwoLevelsOfLowerOctants) {
    std::unique_ptr<KxDbOctreeNode> root;
    ASSERT_EQ(KxDbOctree::createRoot(root, &tree, kNode), eOk);
    int children = 0;
    for (KxDbOctreeNode* child = root->firstChild(); child; child = child->nextSibling()) {
        EXPECT_EQ(child->code(), 8 + children++);
        int grandchildren = 0;
        for (KxDbOctreeNode* inner = child->firstChild(); inner; inner = inner->nextSibling()) {
            EXPECT_EQ(inner->code(), 8 + grandchildren++);
        }
        EXPECT_EQ(grandchildren, 4);
    }
    EXPECT_EQ(children, 4);
}

TEST_F(Octree, QueriesMissNothingThatMeetsTheBoxAndSurviveTheStore) {
    std::unique_ptr<KxDbOctreeNode> root;
    ASSERT_EQ(KxDbOctree::createRoot(root, &tree, kNode), eOk);

    // The fixed seed gives the same boxes on each run of a build, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> corner(0, 1500);
    std::uniform_int_distribution<int> size(0, 300);
    const Ids ids = addObjects(2000);
    for (const KxDbObjectId id : ids) {
        Box box;
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = static_cast<uint16_t>(corner(random));
            // A corner of 1500 with a size of 300 would end at 1800, outside the root, so it is
            // cut to 1600.
            box[axis + 3] = static_cast<uint16_t>(std::min(1600, box[axis] + size(random)));
        }
        ASSERT_EQ(insert(*root, id, box), eOk);
    }
    // Inserting goes down the tree and must leave the depth as it was.
    EXPECT_EQ(tree.depth(), 0);

    const Box queries[] = {kNode,
                           {0, 0, 0, 10, 10, 10},
                           {700, 700, 0, 900, 900, 1600},
                           {1200, 100, 300, 1500, 400, 700}};
    // A query may give ids whose boxes lie outside the queried box, but it may not miss one that
    // meets it or give an id twice. For the whole box the number of ids must match as well.
    const auto check = [&](KxDbOctreeNode* start) {
        for (const Box& queried : queries) {
            KxDbOctreeBoxQuery query(start, queried);
            const Ids found = walk(query);
            const std::set<KxDbObjectId> once(found.begin(), found.end());
            EXPECT_EQ(once.size(), found.size()) << "an id came twice";
            for (const auto& [id, box] : boxes) {
                if (kxdbOctreeBoxesMeet(box, queried)) {
                    EXPECT_TRUE(once.contains(id));
                }
            }
            if (queried == kNode) {
                EXPECT_EQ(found.size(), ids.size());
            }
        }
    };
    check(root.get());

    ASSERT_EQ(root->save(), eOk);
    // The root's record starts at position 0. The new node takes its box from there and loads its
    // contents only when the query reaches them, so the same checks now run through the store.
    ASSERT_EQ(tree.seek(0), eOk);
    KxDbOctreeNode reloaded(&tree, true, {}, 0);
    EXPECT_EQ(reloaded.state(), KxDbOctreeNode::kPagedOut);
    EXPECT_EQ(reloaded.box(), kNode);
    check(&reloaded);
}

// The walk finishes a node's children before the node's own ids, so the id kept in the root comes
// last although it was inserted first.
TEST_F(Octree, WholeBoxQueryGivesChildrenBeforeTheirParent) {
    std::unique_ptr<KxDbOctreeNode> root;
    ASSERT_EQ(KxDbOctree::createRoot(root, &tree, kNode), eOk);
    const Ids ids = addObjects(3);
    insert(*root, ids[0], kNode);                         // fits no child: stays in the root
    insert(*root, ids[1], {10, 10, 10, 20, 20, 20});      // deep in the lowest octant
    insert(*root, ids[2], {1500, 10, 10, 1510, 20, 20});  // in the octant upper on x

    KxDbOctreeBoxQuery query(root.get(), kNode);
    EXPECT_EQ(walk(query), (Ids{ids[1], ids[2], ids[0]}));
    EXPECT_DOUBLE_EQ(query.coverage(), 1.0);
    // After the walk the query still stands at the root, the last node visited, so an id of the
    // root can be found again.
    EXPECT_EQ(query.seek(ids[0]), eOk);
    EXPECT_EQ(query.currentId(), ids[0]);
    EXPECT_EQ(query.seek(ids[2]), eKeyNotFound) << "neither in this node nor the one before";
}

TEST_F(Octree, SeekFindsAnIdOfTheNodeLeftPastEmptyOnes) {
    std::unique_ptr<KxDbOctreeNode> root;
    ASSERT_EQ(KxDbOctree::createRoot(root, &tree, kNode), eOk);
    const Ids ids = addObjects(2);
    insert(*root, ids[0], {10, 10, 10, 20, 20, 20});      // deep in the lowest octant
    insert(*root, ids[1], {1500, 10, 10, 1510, 20, 20});  // empty nodes lie between the two

    KxDbOctreeBoxQuery query(root.get(), kNode);
    ASSERT_EQ(query.currentId(), ids[0]);
    ASSERT_EQ(query.nextId(), ids[1]);
    // The step to the second id passed nodes without ids. Seek must go back to the node that gave
    // the first id, not to the empty one just before.
    EXPECT_EQ(query.seek(ids[0]), eOk);
    EXPECT_EQ(query.currentId(), ids[0]);
}

TEST_F(Octree, LeavesSplitBelowTheSplitLevelOnly) {
    // At level 4 the 109th insertion splits the leaf. At level 6 the leaf keeps its ids, and the
    // 113th insertion only adds a child.
    const struct {
        int level;
        int insertions;
        bool splits;
    } cases[] = {{4, 108, false}, {4, 109, true}, {6, 112, false}, {6, 113, false}};
    const Box small = {10, 10, 10, 20, 20, 20};
    for (const auto& [level, insertions, splits] : cases) {
        KxDbOctreeNode leaf(&tree, false, kNode, 0);
        for (const KxDbObjectId id : addObjects(insertions)) {
            // The leaf stands alone, without the nodes that would lie above it, so the depth is
            // set by hand: 3 puts it at level 4.
            tree.setDepth(level - 1);
            ASSERT_EQ(insert(leaf, id, small), eOk);
        }
        const bool hasChild = leaf.firstChild() != nullptr;
        // A split moves the leaf's ids into children, so none are left in the leaf itself.
        EXPECT_EQ(leaf.ids().count() == 0, splits) << level << " " << insertions;
        // At the deepest levels the box that overflows gets a tight child of its own.
        EXPECT_EQ(hasChild, splits || insertions == 113) << level << " " << insertions;
        if (insertions == 113) {
            EXPECT_EQ(leaf.firstChild()->code(), 0);
        }
    }
}

TEST_F(Octree, StorePacksIdsByHandleAndReadsAnyOfThem) {
    KxDbOctreeIdStore store(&tree, 50);
    // The ids rise with their handles, so packing by handle keeps the order of insertion and the
    // results can be compared with this list.
    const Ids ids = addObjects(300);
    for (const KxDbObjectId id : ids) ASSERT_EQ(store.add(id.stub()), eOk);
    EXPECT_GT(store.numSections(), 1) << "packed at the 258th";
    EXPECT_EQ(store.count(), 300);

    // Asked out of order, and on both sides of the packing at the 258th id, which has index 257.
    for (const int index : {299, 0, 256, 257, 12}) {
        KxDbObjectId id;
        // Starts at 1, so that the expected 0 shows that the call wrote it.
        uint8_t value = 1;
        ASSERT_EQ(store.entryAt(index, id, value), eOk);
        EXPECT_EQ(id, ids[index]) << index;
        EXPECT_EQ(value, 0);
    }
    // The cursor starts before the first entry, so next comes before currentId.
    KxDbOctreeIdCursor cursor(&store);
    Ids walked;
    while (cursor.next() == eOk) walked.push_back(cursor.currentId());
    EXPECT_EQ(walked, ids);
    EXPECT_EQ(cursor.moveTo(301), eInvalidInput);
    EXPECT_EQ(cursor.seek(ids[150]), eOk);
    EXPECT_EQ(cursor.index(), 150);
}

// Builds the bytes of one node by hand. The high byte 0x02 and a low byte of 0 give a length of 2
// * 256 = 512. The section is really that long and the record is complete, so the refusal comes
// from the length and not from running out of bytes.
TEST_F(Octree, RefusesAFiledSectionLongerThanTheLargestSection) {
    constexpr uint8_t kLongLengthHigh = 0x02;  // 512 bytes, big-endian
    constexpr size_t kLongLength = 512;
    std::vector<uint8_t> bytes = {KxDbOctree::kNodeFollows, 0};
    bytes.resize(bytes.size() + sizeof(Box), 0);
    const uint8_t oneEntry[] = {1, 0};
    bytes.insert(bytes.end(), std::begin(oneEntry), std::end(oneEntry));
    bytes.push_back(kLongLengthHigh);
    bytes.push_back(0);
    bytes.resize(bytes.size() + kLongLength, 0);       // the section
    bytes.resize(bytes.size() + sizeof(uint16_t), 0);  // the count that ends the store
    bytes.push_back(KxDbOctree::kEndOfChildren);

    auto store = std::make_unique<KxDbBitStream>();
    store->assign(platform::ByteView(bytes.data(), bytes.size()));
    KxDbOctree filed(std::move(store), &database);
    KxDbOctreeNode node(&filed, true, {}, 0);
    // The constructor reads only the start of the record, so the bad length is not met until the
    // node is loaded.
    ASSERT_EQ(node.state(), KxDbOctreeNode::kPagedOut);
    EXPECT_EQ(node.ensureLoaded(), eInvalidInput);
}

TEST_F(Octree, DamagedStoreFailsWithoutHarm) {
    std::unique_ptr<KxDbOctreeNode> root;
    ASSERT_EQ(KxDbOctree::createRoot(root, &tree, kNode), eOk);
    for (const KxDbObjectId id : addObjects(20)) insert(*root, id, {1, 1, 1, 2, 2, 2});
    ASSERT_EQ(root->save(), eOk);
    // This is a view into the store of the tree, so the tree must not be written while the loop
    // uses it.
    const platform::ByteView saved = tree.store()->bytes();

    // Cuts the store after 1, 8, 15 and so on bytes, and gives each piece a tree of its own, so
    // that one failure cannot carry over to the next.
    for (size_t cut = 1; cut < saved.size(); cut += 7) {
        auto truncated = std::make_unique<KxDbBitStream>();
        truncated->assign(saved.first(cut));
        KxDbOctree damaged(std::move(truncated), &database);
        KxDbOctreeNode node(&damaged, true, {}, 0);
        const Ozra::ErrorStatus status = node.loadAll();
        // A cut that still loads is accepted; a cut that does not must leave the tree marked as
        // failed.
        if (status != eOk) {
            EXPECT_EQ(damaged.state(), KxDbOctree::kFailed) << cut;
        }
    }
}

// The reader stops at this mark with a status of its own, and the tree does not count as failed,
// unlike one with damaged bytes.
TEST_F(Octree, AReservedRecordEndsReadingWithoutFailingTheStore) {
    const uint8_t reserved = KxDbOctree::kReservedRecord;
    auto store = std::make_unique<KxDbBitStream>();
    store->assign(platform::ByteView(&reserved, 1));
    KxDbOctree marked(std::move(store), &database);
    EXPECT_EQ(marked.beginReading(), Ozra::eNotImplemented);
    EXPECT_NE(marked.state(), KxDbOctree::kFailed);
}

}  // namespace
