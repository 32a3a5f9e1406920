#pragma once

#include <string>
#include <unordered_set>

#include "database/include/xref_graph.h"

class KxDbIdMapping;

/// What the clones share while external references are bound to the current drawing. Whoever
/// starts that fills the graph of the mapping that the bind clones with; the set starts empty.
struct KxDbBindState {
    KxDbXrefGraph graph;
    std::unordered_set<KxDbObjectId> handledRecords;
};

/// The state of the bind that clones with the mapping.
KxDbBindState& kxdbBindStateOf(KxDbIdMapping& mapping);

/// Turns the name of an external reference into "xref$number$name". False if that is too long.
bool makeBoundName(std::string& destination, const char* name, int number);
