#pragma once

#include <cstdint>

#include "database/include/id_arrays.h"
#include "geometry/foundation/error_status.h"

class KxDbGraph;

/// A node of a directed graph. Its lists hold `KxDbGraphNode*`.
class KxDbGraphNode {
public:
    enum Mark : uint8_t {
        kVisited = 0x01,
        kSelected = 0x04,
        kInList = 0x08,
        kFirstLevel = 0x10,  ///< The root refers to this node.
        kUnresolvedTree = 0x20,
        kReservedMarks = 0xD0,
    };

    explicit KxDbGraphNode(void* data = nullptr) : m_data(data) {}
    KxDbGraphNode(const KxDbGraphNode&) = delete;
    KxDbGraphNode& operator=(const KxDbGraphNode&) = delete;
    virtual ~KxDbGraphNode();

    /// Null until the node is added to a graph.
    KxDbGraph* owner() const { return m_owner; }
    void* data() const { return m_data; }
    const KxDbVoidPtrArray& outgoing() const { return m_edges.out; }
    const KxDbVoidPtrArray& incoming() const { return m_edges.in; }
    /// Whether the last search left the node on a cycle, or on the way into one.
    bool isCycleNode() const { return !m_cycleLinks.in.isEmpty() || !m_cycleLinks.out.isEmpty(); }

    Ozra::ErrorStatus addRefTo(KxDbGraphNode* target);
    Ozra::ErrorStatus removeRefTo(KxDbGraphNode* target);
    Ozra::ErrorStatus disconnectAll();

    bool isMarkedAs(uint8_t marks) const { return (m_marks & marks) != 0; }
    /// These refuse the reserved marks with eInvalidInput.
    Ozra::ErrorStatus markAs(uint8_t marks);
    Ozra::ErrorStatus clear(uint8_t marks);
    /// Marks all that can be reached without passing a node that has one of the marks.
    Ozra::ErrorStatus markTree(uint8_t marks, KxDbVoidPtrArray* collected = nullptr);

private:
    friend class KxDbGraph;

    struct Links {
        KxDbVoidPtrArray out;
        KxDbVoidPtrArray in;
    };

    Ozra::ErrorStatus unlink(Links KxDbGraphNode::*links, KxDbGraphNode* target);
    void dropCycleLinks();

    Links m_edges;
    Links m_cycleLinks;
    uint8_t m_marks = 0;
    void* m_data;
    KxDbGraph* m_owner = nullptr;
};

/// A directed graph, which owns its nodes. The first is the root.
class KxDbGraph {
public:
    explicit KxDbGraph(KxDbGraphNode* root = nullptr);
    KxDbGraph(const KxDbGraph&) = delete;
    KxDbGraph& operator=(const KxDbGraph&) = delete;
    virtual ~KxDbGraph() { reset(); }

    int numNodes() const { return m_nodes.length(); }
    KxDbGraphNode* node(int index) const { return static_cast<KxDbGraphNode*>(m_nodes[index]); }
    KxDbGraphNode* rootNode() const { return m_nodes.isEmpty() ? nullptr : node(0); }

    Ozra::ErrorStatus addNode(KxDbGraphNode* node);
    Ozra::ErrorStatus addEdge(KxDbGraphNode* from, KxDbGraphNode* to);
    Ozra::ErrorStatus delNode(KxDbGraphNode* node);
    void reset();
    void clearAll(uint8_t marks);

    /// Appends every node that can be reached from those in the array.
    void getOutgoing(KxDbVoidPtrArray& nodes);

    /// With a start node, carries the last search on from there.
    virtual bool findCycles(KxDbGraphNode* start = nullptr);
    const KxDbVoidPtrArray& cycleNodes() const { return m_cycleNodes; }
    Ozra::ErrorStatus breakCycleEdge(KxDbGraphNode* from, KxDbGraphNode* to);

protected:
    Ozra::ErrorStatus clearAllCycles();

private:
    friend class KxDbGraphNode;

    Ozra::ErrorStatus checkMember(const KxDbGraphNode* node) const;

    KxDbVoidPtrArray m_nodes;
    KxDbVoidPtrArray m_cycleNodes;
    bool m_isDirty = false;
};

class KxDbGraphStack {
public:
    explicit KxDbGraphStack(int initialLength = 0, int growLength = 8)
        : m_nodes(initialLength, growLength) {}

    Ozra::ErrorStatus push(KxDbGraphNode* node);
    /// Null when the stack is empty.
    KxDbGraphNode* pop();

private:
    KxDbVoidPtrArray m_nodes;
};
