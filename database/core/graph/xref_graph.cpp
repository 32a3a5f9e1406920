/*
 * Builds the graph of external references for the current drawing, and marks or searches it.
 * getCurDwgXrefGraph() first makes a node for the drawing and for each externally referenced
 * block, then links each node to the drawings that hold references to its block. Nodes come before
 * edges, since a referrer is looked up among them by its database. A failure on the way empties
 * the graph.
 */
#include "database/include/xref_graph.h"

#include <cstring>
#include <filesystem>

#include "database/core/cloning/members.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/block_record_impl.h"

namespace {

template <class Matches>
KxDbXrefGraphNode* firstNode(const KxDbXrefGraph& graph, Matches matches) {
    for (int index = 0; index < graph.numNodes(); ++index) {
        if (matches(*graph.xrefNodeAt(index))) return graph.xrefNodeAt(index);
    }
    return nullptr;
}

Ozra::ErrorStatus addNodes(KxDbXrefGraph& graph, KxDbDatabase& drawing) {
    // Goes in first, so it is node 0, and counts as resolved so that it can act as a referrer when
    // edges are added.
    auto* root =
        new KxDbXrefGraphNode(nullptr, kxdbCurDwgRootBlockId(), &drawing, KxDb::kXrfResolved);
    // A path ending in site.dwg names the root "site"; without a path it stays unnamed.
    if (const char* path = kxdbHostCurrentDrawingName())
        root->setName(std::filesystem::path(path).stem().c_str());
    graph.addNode(root);

    for (const KxDbObjectId id : kxdbLiveRecordsOf(drawing.blockTableId())) {
        const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
        if (!block) return block.status();
        if (!block->isFromExternalReference()) continue;
        graph.addNode(new KxDbXrefGraphNode(block->imp()->name().c_str(), id,
                                            block->xrefDatabase(false), block->xrefStatus()));
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus addEdgesFromReferrers(KxDbXrefGraph& graph, KxDbXrefGraphNode* node,
                                        const KxDbBlockTableRecord& block) {
    KxDbBlockReferenceIdIterator* made = nullptr;
    Ozra::ErrorStatus status = block.newBlockReferenceIdIterator(made);
    // Takes the iterator before the status is looked at, so it is freed on each way out.
    const std::unique_ptr<KxDbBlockReferenceIdIterator> walk(made);
    if (status == Ozra::eOk && !walk) return Ozra::eOutOfMemory;
    for (; status == Ozra::eOk && !walk->done(); walk->step()) {
        KxDbDatabase* holder = nullptr;
        status = walk->getDatabase(holder);
        // A null holder must not reach the lookup, where it would match a node whose database is
        // null.
        KxDbXrefGraphNode* referrer = holder ? graph.xrefNode(holder) : nullptr;
        // Three references in one drawing still give one edge, and a drawing that is not resolved
        // gives none.
        if (referrer && referrer->xrefStatus() == KxDb::kXrfResolved &&
            !referrer->outgoing().contains(node)) {
            status = graph.addEdge(referrer, node);
        }
    }
    return status;
}

Ozra::ErrorStatus addEdges(KxDbXrefGraph& graph, KxDbXrefGraphNode* node, bool withNested) {
    if (!node->blockId()) return Ozra::eOk;
    const KxDbOpened<KxDbBlockTableRecord> block(node->blockId(), KxDb::kForRead);
    if (!block) return block.status();

    Ozra::ErrorStatus status = addEdgesFromReferrers(graph, node, *block);
    if (status != Ozra::eOk || !withNested || node->xrefStatus() == KxDb::kXrfResolved)
        return status;
    // The block was opened for read, and the nested step asks for write access first.
    status = block->upgradeOpen();
    return status == Ozra::eOk ? block->imp()->addXrefEdges(node, false) : status;
}

}  // namespace

KxDbXrefGraphNode::KxDbXrefGraphNode(const char* name, KxDbObjectId blockId, KxDbDatabase* database,
                                     KxDb::XrefStatus status)
    : KxDbGraphNode(database), m_blockId(blockId), m_status(status) {
    setName(name);
}

Ozra::ErrorStatus KxDbXrefGraphNode::setName(const char* name) {
    // Null and an empty name stay distinct: null leaves the node unnamed.
    m_name = name ? std::optional<std::string>(name) : std::nullopt;
    return Ozra::eOk;
}

KxDbXrefGraphNode* KxDbXrefGraph::xrefNode(const char* name) const {
    return firstNode(*this, [&](auto& node) {
        // Neither a null name nor an unnamed node matches, which also keeps strcmp() from a null.
        return name && node.name() && std::strcmp(node.name(), name) == 0;
    });
}

KxDbXrefGraphNode* KxDbXrefGraph::xrefNode(KxDbObjectId blockId) const {
    return firstNode(*this, [&](auto& node) { return node.blockId() == blockId; });
}

KxDbXrefGraphNode* KxDbXrefGraph::xrefNode(const KxDbDatabase* database) const {
    return firstNode(*this, [&](auto& node) { return node.database() == database; });
}

bool KxDbXrefGraph::markUnresolvedTrees() {
    clearAll(KxDbGraphNode::kUnresolvedTree);
    bool hasMarked = false;
    // Starts after node 0, the drawing itself.
    for (int index = 1; index < numNodes(); ++index) {
        const KxDb::XrefStatus status = xrefNodeAt(index)->xrefStatus();
        if (status == KxDb::kXrfResolved || status == KxDb::kXrfUnreferenced) continue;
        node(index)->markTree(KxDbGraphNode::kUnresolvedTree);
        hasMarked = true;
    }
    return hasMarked;
}

bool KxDbXrefGraph::findCycles(KxDbGraphNode* start) {
    if (!KxDbGraph::findCycles(start)) return false;
    // The root remains after peeling if it is on a cycle or leads into one. Cycles out of its
    // reach are dropped and do not count.
    if (rootNode()->isCycleNode()) return true;
    clearAllCycles();
    return false;
}

Ozra::ErrorStatus getCurDwgXrefGraph(KxDbXrefGraph& graph, bool withNested) {
    graph.reset();
    KxDbDatabase* drawing = kxdbCurDwg();
    if (!drawing) return Ozra::eNoDatabase;

    Ozra::ErrorStatus status = addNodes(graph, *drawing);
    // The count is read on each pass, so a node appended while edges are added gets its turn too.
    for (int index = 0; status == Ozra::eOk && index < graph.numNodes(); ++index) {
        status = addEdges(graph, graph.xrefNodeAt(index), withNested);
    }
    if (status != Ozra::eOk) graph.reset();
    return status;
}
