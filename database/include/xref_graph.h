#pragma once

#include "database/include/block_table.h"
#include "database/include/graph.h"

/// A drawing, or one of its external references.
class KxDbXrefGraphNode : public KxDbGraphNode {
public:
    KxDbXrefGraphNode(const char* name, KxDbObjectId blockId, KxDbDatabase* database,
                      KxDb::XrefStatus status);

    /// Null for an external reference that is not loaded.
    KxDbDatabase* database() const;
};

/// Which drawings refer to which.
class KxDbXrefGraph : public KxDbGraph {
public:
    /// The root.
    KxDbXrefGraphNode* hostDwg() const;
    /// The node of a block, or null.
    KxDbXrefGraphNode* xrefNode(KxDbObjectId blockId) const;
};
