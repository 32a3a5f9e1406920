/*
 * Keeps a directed graph whose nodes list their edges at both ends, and finds the nodes caught in
 * cycles. Each node has a second set of links, which findCycles() copies from the real edges and
 * then peels away, so the search leaves the graph itself intact. Changes to edges or nodes set
 * m_isDirty, and while it is unset the search answers from its last result. A graph deletes the
 * nodes whose m_owner it is.
 */
#include "database/include/graph.h"

namespace {

KxDbGraphNode* asNode(void* entry) {
    return static_cast<KxDbGraphNode*>(entry);
}

KxDbGraphNode* lastOf(const KxDbVoidPtrArray& nodes) {
    return asNode(nodes[nodes.length() - 1]);
}

}  // namespace

KxDbGraphNode::~KxDbGraphNode() {
    // The neighbours still list this node. Unhooking it also writes to the owning graph, which
    // must therefore still exist.
    disconnectAll();
}

Ozra::ErrorStatus KxDbGraphNode::addRefTo(KxDbGraphNode* target) {
    if (!target) return Ozra::eNullObjectPointer;
    if (!m_owner || !target->m_owner) return Ozra::eNodeNotInGraph;
    if (const auto status = m_owner->checkMember(target); status != Ozra::eOk) return status;

    // The same edge may be added twice, and is then listed twice at both ends.
    target->m_edges.in.append(this);
    m_edges.out.append(target);
    if (m_owner->rootNode() == this) target->m_marks |= kFirstLevel;
    m_owner->m_isDirty = true;
    return Ozra::eOk;
}

// Works on the real edges or the cycle links, as the member pointer chooses, and takes one entry
// off each end.
Ozra::ErrorStatus KxDbGraphNode::unlink(Links KxDbGraphNode::*links, KxDbGraphNode* target) {
    if (!(this->*links).out.remove(target)) return Ozra::eKeyNotFound;
    return (target->*links).in.remove(this) ? Ozra::eOk : Ozra::eInvalidIndex;
}

Ozra::ErrorStatus KxDbGraphNode::removeRefTo(KxDbGraphNode* target) {
    if (!target) return Ozra::eNullObjectPointer;
    if (!m_owner || !target->m_owner) return Ozra::eNodeNotInGraph;
    if (const auto status = unlink(&KxDbGraphNode::m_edges, target); status != Ozra::eOk)
        return status;

    // When the root has two edges to the target, removing one must leave the mark in place.
    if (m_owner->rootNode() == this && !target->incoming().contains(this))
        target->m_marks &= ~kFirstLevel;
    m_owner->m_isDirty = true;
    return Ozra::eOk;
}

void KxDbGraphNode::dropCycleLinks() {
    // Reads the last entry afresh each time, as each unlink shortens the list.
    while (!m_cycleLinks.in.isEmpty())
        lastOf(m_cycleLinks.in)->unlink(&KxDbGraphNode::m_cycleLinks, this);
    while (!m_cycleLinks.out.isEmpty())
        unlink(&KxDbGraphNode::m_cycleLinks, lastOf(m_cycleLinks.out));
}

Ozra::ErrorStatus KxDbGraphNode::disconnectAll() {
    if (!m_owner) return Ozra::eOk;

    Ozra::ErrorStatus status = Ozra::eOk;
    while (status == Ozra::eOk && !incoming().isEmpty())
        status = lastOf(incoming())->removeRefTo(this);
    while (status == Ozra::eOk && !outgoing().isEmpty()) status = removeRefTo(lastOf(outgoing()));
    if (status != Ozra::eOk) return status;

    dropCycleLinks();
    m_marks &= ~kFirstLevel;
    m_owner->m_isDirty = true;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGraphNode::markAs(uint8_t marks) {
    // One reserved bit refuses the whole request, and the other bits are not set either.
    if (marks & kReservedMarks) return Ozra::eInvalidInput;
    m_marks |= marks;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGraphNode::clear(uint8_t marks) {
    if (marks & kReservedMarks) return Ozra::eInvalidInput;
    m_marks &= ~marks;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGraphNode::markTree(uint8_t marks, KxDbVoidPtrArray* collected) {
    if (marks & kReservedMarks) return Ozra::eInvalidInput;
    if (marks == 0) return Ozra::eOk;

    KxDbGraphStack pending;
    for (KxDbGraphNode* node = this; node; node = pending.pop()) {
        // Stops the walk in a cycle, and also leaves out what lies below a node that had the marks
        // beforehand.
        if (node->isMarkedAs(marks)) continue;
        node->m_marks |= marks;
        if (collected) collected->append(node);
        // Pushed backwards so that they pop in order: for targets B and C, C goes in first and B
        // is visited first.
        for (int index = node->outgoing().length(); index-- > 0;)
            pending.push(asNode(node->outgoing()[index]));
    }
    return Ozra::eOk;
}

KxDbGraph::KxDbGraph(KxDbGraphNode* root) {
    if (!root) return;
    m_nodes.append(root);
    // A root that belongs to another graph is listed but not adopted, so reset() does not delete
    // it.
    if (!root->m_owner) root->m_owner = this;
}

Ozra::ErrorStatus KxDbGraph::checkMember(const KxDbGraphNode* node) const {
    if (!node) return Ozra::eNullObjectPointer;
    return node->m_owner == this ? Ozra::eOk : Ozra::eCloneHasNoOwner;
}

Ozra::ErrorStatus KxDbGraph::addNode(KxDbGraphNode* node) {
    if (!node) return Ozra::eNullObjectPointer;
    if (node->m_owner) return Ozra::eCloneHasNoOwner;

    node->m_owner = this;
    m_nodes.append(node);
    m_isDirty = true;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGraph::addEdge(KxDbGraphNode* from, KxDbGraphNode* to) {
    if (const auto status = checkMember(from); status != Ozra::eOk) return status;
    m_isDirty = true;
    return from->addRefTo(to);
}

Ozra::ErrorStatus KxDbGraph::delNode(KxDbGraphNode* node) {
    if (const auto status = checkMember(node); status != Ozra::eOk) return status;
    if (!m_nodes.contains(node)) return Ozra::eKeyNotFound;

    node->disconnectAll();
    m_nodes.remove(node);
    m_cycleNodes.remove(node);
    delete node;
    return Ozra::eOk;
}

void KxDbGraph::reset() {
    while (!m_nodes.isEmpty()) {
        KxDbGraphNode* last = lastOf(m_nodes);
        m_nodes.removeLast();
        if (last->m_owner == this) delete last;
    }
    m_cycleNodes.setLogicalLength(0);
    // Comes last, since the destructors above set the flag again while they unhook edges.
    m_isDirty = false;
}

void KxDbGraph::clearAll(uint8_t marks) {
    for (void* entry : m_nodes) asNode(entry)->clear(marks);
}

void KxDbGraph::getOutgoing(KxDbVoidPtrArray& nodes) {
    // Marks the starting nodes so that markTree() does not append them a second time. A node that
    // has kInList from earlier is left out, so marks need clearing between calls.
    for (void* entry : nodes)
        asNode(entry)->markAs(KxDbGraphNode::kSelected | KxDbGraphNode::kInList);
    // The list grows inside the loop, so its length is read afresh and an index takes the place of
    // an iterator.
    for (int index = 0; index < nodes.length(); ++index) {
        for (void* target : asNode(nodes[index])->outgoing())
            asNode(target)->markTree(KxDbGraphNode::kInList, &nodes);
    }
}

// Peels off the nodes that lead nowhere. What cannot be peeled is cyclic.
bool KxDbGraph::findCycles(KxDbGraphNode* start) {
    if (!m_isDirty) return !m_cycleNodes.isEmpty();
    m_isDirty = false;
    if (numNodes() <= 1) return false;

    KxDbGraphStack deadEnds;
    if (!start) {
        // For edges A to B, B to C, C to B and C to D, only D is peeled: A stays because it leads
        // into the cycle, though it is not on it.
        m_cycleNodes = m_nodes;
        for (void* entry : m_nodes) {
            KxDbGraphNode* node = asNode(entry);
            node->m_cycleLinks = node->m_edges;
            node->clear(KxDbGraphNode::kVisited);
            if (node->outgoing().isEmpty()) deadEnds.push(node);
        }
    } else if (start->m_cycleLinks.out.isEmpty()) {
        // With a start, the links left by the last search are used again, and only that node is
        // tried as a new dead end.
        deadEnds.push(start);
    }

    while (KxDbGraphNode* node = deadEnds.pop()) {
        while (!node->m_cycleLinks.in.isEmpty()) {
            KxDbGraphNode* source = lastOf(node->m_cycleLinks.in);
            source->unlink(&KxDbGraphNode::m_cycleLinks, node);
            if (source->m_cycleLinks.out.isEmpty()) deadEnds.push(source);
        }
        m_cycleNodes.remove(node);
    }
    return !m_cycleNodes.isEmpty();
}

Ozra::ErrorStatus KxDbGraph::breakCycleEdge(KxDbGraphNode* from, KxDbGraphNode* to) {
    Ozra::ErrorStatus status = checkMember(from);
    // Sets the dirty flag, without which findCycles() below would return its old answer. Both sets
    // of links must lose the edge before that search goes on.
    if (status == Ozra::eOk) status = from->removeRefTo(to);
    if (status == Ozra::eOk) status = from->unlink(&KxDbGraphNode::m_cycleLinks, to);
    if (status == Ozra::eOk) findCycles(from);
    return status;
}

Ozra::ErrorStatus KxDbGraph::clearAllCycles() {
    for (void* entry : m_cycleNodes) asNode(entry)->dropCycleLinks();
    m_cycleNodes.setLogicalLength(0);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbGraphStack::push(KxDbGraphNode* node) {
    m_nodes.append(node);
    return Ozra::eOk;
}

KxDbGraphNode* KxDbGraphStack::pop() {
    // Null for an empty stack is what ends the loops that pop.
    if (m_nodes.isEmpty()) return nullptr;
    KxDbGraphNode* top = lastOf(m_nodes);
    m_nodes.removeLast();
    return top;
}
