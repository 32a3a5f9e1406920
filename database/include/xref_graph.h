#pragma once

#include <optional>
#include <string>

#include "database/include/block_table.h"
#include "database/include/graph.h"

/// A drawing, or one of its external references.
class KxDbXrefGraphNode : public KxDbGraphNode {
public:
    KxDbXrefGraphNode(const char* name, KxDbObjectId blockId, KxDbDatabase* database,
                      KxDb::XrefStatus status);

    /// The root may have none.
    const char* name() const { return m_name ? m_name->c_str() : nullptr; }
    Ozra::ErrorStatus setName(const char* name);
    KxDbObjectId blockId() const { return m_blockId; }
    KxDb::XrefStatus xrefStatus() const { return m_status; }
    /// Null for an external reference that is not loaded.
    KxDbDatabase* database() const { return static_cast<KxDbDatabase*>(data()); }

private:
    std::optional<std::string> m_name;
    KxDbObjectId m_blockId;
    KxDb::XrefStatus m_status;
};

/// Which drawings refer to which.
class KxDbXrefGraph : public KxDbGraph {
public:
    explicit KxDbXrefGraph(KxDbXrefGraphNode* root = nullptr) : KxDbGraph(root) {}

    /// The root.
    KxDbXrefGraphNode* hostDwg() const { return static_cast<KxDbXrefGraphNode*>(rootNode()); }
    KxDbXrefGraphNode* xrefNodeAt(int index) const {
        return static_cast<KxDbXrefGraphNode*>(node(index));
    }

    /// The first node that matches, or null.
    KxDbXrefGraphNode* xrefNode(const char* name) const;
    KxDbXrefGraphNode* xrefNode(KxDbObjectId blockId) const;
    KxDbXrefGraphNode* xrefNode(const KxDbDatabase* database) const;

    /// Gives kUnresolvedTree to the unresolved references and all they lead to; false for none.
    bool markUnresolvedTrees();
    /// Cycles count only if the root is involved.
    bool findCycles(KxDbGraphNode* start = nullptr) override;
};

/// Fills the graph for the current drawing. `withNested` adds what unresolved references are
/// remembered to hold. A failure leaves the graph empty.
Ozra::ErrorStatus getCurDwgXrefGraph(KxDbXrefGraph& graph, bool withNested = false);
