#pragma once

#include <string>
#include <unordered_set>

#include "database/include/xref_graph.h"

/// What the clones share while external references are bound to the current drawing. Whoever
/// starts that fills the graph and empties the set.
struct KxDbBindState {
    KxDbXrefGraph graph;
    std::unordered_set<KxDbObjectId> handledRecords;
};

KxDbBindState& kxdbBindState();

/// Turns the name of an external reference into "xref$number$name". False if that is too long.
bool makeBoundName(std::string& destination, const char* name, int number);
