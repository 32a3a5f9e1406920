#pragma once

#include "geometry/foundation/error_status.h"

class KxDbGraph;

/// A node of a directed graph.
class KxDbGraphNode {
public:
    virtual ~KxDbGraphNode();

    /// Null until the node is added to a graph.
    KxDbGraph* owner() const;
};

/// A directed graph, which owns its nodes. The first is the root.
class KxDbGraph {
public:
    Ozra::ErrorStatus addNode(KxDbGraphNode* node);
    Ozra::ErrorStatus addEdge(KxDbGraphNode* from, KxDbGraphNode* to);
};
