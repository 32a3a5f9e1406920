#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "database/include/xref_graph.h"

namespace {

using Edges = std::vector<std::pair<int, int>>;

/// A graph of four nodes, 0 to 3, the first of them its root.
class Graph : public testing::Test {
protected:
    void SetUp() override {
        for (auto*& node : nodes) {
            node = new KxDbGraphNode;
            ASSERT_EQ(graph.addNode(node), Ozra::eOk);
        }
    }

    void join(const Edges& edges) {
        for (const auto& [from, to] : edges)
            ASSERT_EQ(graph.addEdge(nodes[from], nodes[to]), Ozra::eOk);
    }

    std::set<int> numbersOf(const KxDbVoidPtrArray& list) const {
        std::set<int> numbers;
        for (void* entry : list) {
            for (int index = 0; index < static_cast<int>(nodes.size()); ++index) {
                if (nodes[index] == entry) numbers.insert(index);
            }
        }
        return numbers;
    }

    KxDbGraph graph;
    std::array<KxDbGraphNode*, 4> nodes = {};
};

TEST_F(Graph, CyclesAreWhatCannotBePeeledOff) {
    const struct {
        Edges edges;
        bool hasCycles;
        std::set<int> cyclic;
    } cases[] = {
        {{}, false, {}},
        {{{0, 1}, {1, 0}}, true, {0, 1}},
        {{{0, 1}, {1, 2}}, false, {}},
        {{{0, 1}, {1, 2}, {2, 1}}, true, {0, 1, 2}},
    };
    for (const auto& [edges, hasCycles, cyclic] : cases) {
        graph.reset();
        SetUp();
        join(edges);
        EXPECT_EQ(graph.findCycles(), hasCycles) << edges.size();
        EXPECT_EQ(numbersOf(graph.cycleNodes()), cyclic) << edges.size();
    }
}

TEST_F(Graph, BreakingTheEdgeOfACycleEndsIt) {
    join({{0, 1}, {1, 0}});
    ASSERT_TRUE(graph.findCycles());
    EXPECT_EQ(graph.breakCycleEdge(nodes[1], nodes[0]), Ozra::eOk);
    EXPECT_FALSE(graph.findCycles());
    EXPECT_EQ(graph.breakCycleEdge(nodes[1], nodes[0]), Ozra::eKeyNotFound);
}

TEST_F(Graph, EdgesJoinOnlyNodesOfOneGraph) {
    KxDbGraphNode loose;
    EXPECT_EQ(nodes[0]->addRefTo(&loose), Ozra::eNodeNotInGraph);
    KxDbGraph other;
    auto* stranger = new KxDbGraphNode;
    ASSERT_EQ(other.addNode(stranger), Ozra::eOk);
    EXPECT_EQ(nodes[0]->addRefTo(stranger), Ozra::eCloneHasNoOwner);
    EXPECT_EQ(graph.addNode(stranger), Ozra::eCloneHasNoOwner);

    join({{0, 1}});
    EXPECT_TRUE(nodes[1]->isMarkedAs(KxDbGraphNode::kFirstLevel));
    EXPECT_EQ(nodes[0]->removeRefTo(nodes[1]), Ozra::eOk);
    EXPECT_FALSE(nodes[1]->isMarkedAs(KxDbGraphNode::kFirstLevel));
    EXPECT_EQ(nodes[0]->removeRefTo(nodes[1]), Ozra::eKeyNotFound);
}

TEST_F(Graph, MarksKeepTheirReservedBitsAndTreesReachEverythingOnce) {
    EXPECT_EQ(nodes[1]->markAs(KxDbGraphNode::kFirstLevel), Ozra::eInvalidInput);
    EXPECT_EQ(nodes[1]->markTree(0x80), Ozra::eInvalidInput);

    join({{0, 1}, {1, 2}, {3, 0}, {2, 1}});
    KxDbVoidPtrArray reached;
    reached.append(nodes[0]);
    graph.getOutgoing(reached);
    EXPECT_EQ(reached.length(), 3);
    EXPECT_EQ(numbersOf(reached), (std::set<int>{0, 1, 2}));
}

TEST(XrefGraph, OnlyCyclesThatTheRootLeadsIntoCountAndUnresolvedTreesAreMarked) {
    const auto node = [](const char* name, KxDb::XrefStatus status) {
        return new KxDbXrefGraphNode(name, {}, nullptr, status);
    };
    KxDbXrefGraph graph(node(nullptr, KxDb::kXrfResolved));
    KxDbXrefGraphNode* missing = node("MISSING", KxDb::kXrfFileNotFound);
    KxDbXrefGraphNode* leaf = node("LEAF", KxDb::kXrfResolved);
    KxDbXrefGraphNode* found = node("FOUND", KxDb::kXrfResolved);
    KxDbXrefGraphNode* other = node("OTHER", KxDb::kXrfResolved);
    for (KxDbXrefGraphNode* each : {missing, leaf, found, other})
        ASSERT_EQ(graph.addNode(each), Ozra::eOk);
    const std::pair<KxDbXrefGraphNode*, KxDbXrefGraphNode*> edges[] = {
        {graph.hostDwg(), missing}, {missing, leaf}, {found, other}, {other, found}};
    for (const auto& [from, to] : edges) ASSERT_EQ(graph.addEdge(from, to), Ozra::eOk);

    EXPECT_FALSE(graph.findCycles());
    EXPECT_TRUE(graph.cycleNodes().isEmpty());
    EXPECT_EQ(graph.xrefNode("FOUND"), found);
    EXPECT_EQ(graph.xrefNode("NOWHERE"), nullptr);

    EXPECT_TRUE(graph.markUnresolvedTrees());
    for (KxDbXrefGraphNode* each : {missing, leaf})
        EXPECT_TRUE(each->isMarkedAs(KxDbGraphNode::kUnresolvedTree)) << each->name();
    for (KxDbXrefGraphNode* each : {graph.hostDwg(), found, other})
        EXPECT_FALSE(each->isMarkedAs(KxDbGraphNode::kUnresolvedTree)) << each->name();

    ASSERT_EQ(graph.addEdge(leaf, found), Ozra::eOk);
    EXPECT_TRUE(graph.findCycles());
}

}  // namespace
