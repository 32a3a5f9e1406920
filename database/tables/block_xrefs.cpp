// The references to a block, and the state of a block that is an external reference.

#include <algorithm>

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/xref_graph.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/id_buffer_impl.h"
#include "database/tables/table_kinds_impl.h"

namespace {

constexpr char kReferencesKey[] = "OZRA_BLKREFS";
constexpr char kGhostsKey[] = "OZRA_GHOSTS";
// The presence of this entry is the whole flag; the buffer stored under it is never read here.
constexpr char kUnloadedKey[] = "OZRA_UNLOAD";

/// Whether the object's drawing is current in a context of the engine, in use or not.
bool isInCurrentDrawing(KxDbObjectId id) {
    // A null id is tested first and counts as outside the drawing, which fixXrefReferences relies
    // on to keep null ids out of both lists.
    return id && kxdbIsCurrentSomewhere(id.database());
}

Ozra::ErrorStatus makeWritable(KxDbObject& object) {
    // An object already open for writing needs no upgrade, so callers can use this whatever mode
    // they opened with.
    return object.isWriteEnabled() ? Ozra::eOk : object.upgradeOpen();
}

// Wraps the raw pointer so that the buffer is closed on every way out of the caller, and keeps the
// status for when there is no buffer.
KxDbOpened<KxDbIdBuffer> openBuffer(KxDbImpBlockTableRecord& block, bool ghosts,
                                    KxDb::OpenMode mode) {
    KxDbOpened<KxDbIdBuffer> buffer;
    buffer.openWith([&](auto*& found) { return block.openReferenceBuffer(found, ghosts, mode); });
    return buffer;
}

/// An entry whose object is gone for good is removed, and counts as absent.
Ozra::ErrorStatus openEntry(KxDbIdBuffer*& buffer, KxDbDictionary& dictionary, const char* key,
                            KxDb::OpenMode mode) {
    KxDbObjectId id;
    auto status = dictionary.getAt(key, id);
    if (status == Ozra::eOk) status = kxdbOpenObject(buffer, id, mode);
    // Success and ordinary failures go back unchanged. Only a permanently erased object leads to
    // the cleanup below, which makes the dictionary writable even when the buffer was wanted for
    // reading.
    if (status != Ozra::ePermanentlyErased) return status;

    status = makeWritable(dictionary);
    if (status == Ozra::eOk) status = dictionary.remove(key);
    // Reporting the key as not found lets openReferenceBuffer make a fresh buffer in place of the
    // dead one.
    return status == Ozra::eOk || status == Ozra::ePermanentlyErased ? Ozra::eKeyNotFound : status;
}

/// Leaves the new buffer open.
Ozra::ErrorStatus addEntry(KxDbOpened<KxDbIdBuffer>& buffer, KxDbDictionary& dictionary,
                           const char* key, int initialSize) {
    if (const auto status = makeWritable(dictionary); status != Ozra::eOk) return status;
    // The caller's handle takes the buffer before the dictionary does, so it is still looked after
    // if setAt fails.
    buffer = KxDbOpened(new KxDbIdBuffer(initialSize));
    KxDbObjectId id;
    return dictionary.setAt(key, buffer.get(), id);
}

Ozra::ErrorStatus eraseEntry(KxDbDictionary& dictionary, const char* key) {
    KxDbObjectId id;
    auto status = makeWritable(dictionary);
    if (status == Ozra::eOk) status = dictionary.remove(key, id);
    if (status != Ozra::eOk) return status;

    // Removing the key only detaches the buffer, so the object is then erased through the id that
    // remove returned.
    const KxDbOpened<KxDbIdBuffer> buffer(id, KxDb::kForWrite);
    return buffer ? buffer->erase() : buffer.status();
}

/// Brings an erased block back and gives it a node. The node stays null for a live block.
Ozra::ErrorStatus reviveGhost(KxDbXrefGraphNode*& node, KxDbXrefGraph& graph, KxDbObjectId id) {
    const KxDbOpened<KxDbBlockTableRecord> ghost(id, KxDb::kForWrite, true);
    if (!ghost) return ghost.status();
    // The block was opened with erased ones allowed, so a live one can turn up. It isn't an error,
    // and the null node tells addXrefEdges to drop the id.
    if (!ghost->isErased()) return Ozra::eOk;
    if (const auto status = ghost->erase(false); status != Ozra::eOk) return status;

    node = new KxDbXrefGraphNode(ghost->imp()->name().c_str(), id, ghost->xrefDatabase(false),
                                 ghost->xrefStatus());
    return graph.addNode(node);
}

}  // namespace

// References ------------------------------------------------------------------------------------

bool KxDbImpBlockTableRecord::mayUseReferenceBuffer() const {
    return isInCurrentDrawing(objectId());
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::openReferenceBuffer(KxDbIdBuffer*& buffer, bool ghosts,
                                                               KxDb::OpenMode mode) {
    buffer = nullptr;
    if (mode != KxDb::kForRead && mode != KxDb::kForWrite) return Ozra::eUnexpectedOpenState;

    // A missing buffer is made only for writing and only in the current drawing; otherwise the
    // caller gets eKeyNotFound and nothing is changed.
    const bool mayCreate = mode == KxDb::kForWrite && mayUseReferenceBuffer();
    if (!extensionDictionary()) {
        if (!mayCreate) return Ozra::eKeyNotFound;
        if (const auto status = createExtensionDictionary(); status != Ozra::eOk) return status;
    }
    // Opened for reading even when the buffer is to be written; the helpers upgrade it only if an
    // entry has to be added or removed.
    const KxDbOpened<KxDbDictionary> dictionary(extensionDictionary(), KxDb::kForRead);
    if (!dictionary) return dictionary.status();

    const char* key = ghosts ? kGhostsKey : kReferencesKey;
    auto status = openEntry(buffer, *dictionary, key, mode);
    if (status != Ozra::eKeyNotFound || !mayCreate) return status;

    KxDbOpened<KxDbIdBuffer> made;
    status = addEntry(made, *dictionary, key, 1);
    // The open buffer passes to the caller, who must close it. On failure the handle keeps it and
    // buffer stays null.
    if (status == Ozra::eOk) buffer = made.release();
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::addBlockReferenceId(KxDbObjectId id) {
    assertWriteEnabled();
    // The shared buffer is used only if both the block and the reference are in a current drawing.
    // A reference from elsewhere goes into the block's own array.
    if (!mayUseReferenceBuffer() || !isInCurrentDrawing(id)) return addOwnReference(id);

    const auto buffer = openBuffer(*this, false, KxDb::kForWrite);
    if (buffer.status() == Ozra::ePermanentlyErased) return addOwnReference(id);
    if (!buffer) return buffer.status();
    return buffer->imp()->contains(id) ? Ozra::eDuplicateKey : buffer->append(id);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::addOwnReference(KxDbObjectId id) {
    if (!m_references) m_references = std::make_unique<ReferenceList>();
    // The set finds duplicates quickly and the array keeps the order, so the two must change
    // together. Adding A, B and A again leaves A, B and returns eDuplicateKey. A null id is
    // accepted like any other.
    if (!m_references->members.insert(id).second) return Ozra::eDuplicateKey;
    m_references->ids.append(id);
    return Ozra::eOk;
}

// A reference may have been recorded before its drawing became the current one, or after it
// ceased to be, so both lists are searched.
Ozra::ErrorStatus KxDbImpBlockTableRecord::removeBlockReferenceId(KxDbObjectId id) {
    assertWriteEnabled();
    if (m_references && m_references->members.erase(id) > 0) {
        m_references->ids.remove(id);
        return Ozra::eOk;
    }

    // Opened for reading first, and upgraded only once the id is found, so a failed search doesn't
    // touch the buffer.
    const auto buffer = openBuffer(*this, false, KxDb::kForRead);
    if (!buffer) return buffer.status();
    int index = 0;
    if (!buffer->imp()->find(id, index)) return Ozra::eKeyNotFound;
    const auto status = makeWritable(*buffer);
    return status == Ozra::eOk ? buffer->imp()->removeAt(index) : status;
}

const KxDbObjectIdArray* KxDbImpBlockTableRecord::blockReferenceIds() const {
    return m_references ? &m_references->ids : nullptr;
}

bool KxDbImpBlockTableRecord::hasLiveReferences() const {
    const auto isLive = [](KxDbObjectId id) { return id && !id.isErased(); };
    // The block's own array is searched first, since it needs no objects opened. Null and erased
    // ids don't count.
    if (m_references && std::ranges::any_of(m_references->ids, isLive)) return true;

    KxDbBlockReferenceIdIterator* walk = nullptr;
    static_cast<KxDbBlockTableRecord*>(object())->newBlockReferenceIdIterator(walk);
    const std::unique_ptr<KxDbBlockReferenceIdIterator> owned(walk);
    // If no iterator could be made, the block counts as having no live references.
    return walk && !walk->done();
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::fixXrefReferences() {
    // The list is moved out first, so that the calls below build a new one instead of changing the
    // one being walked.
    const std::unique_ptr<ReferenceList> recorded = std::move(m_references);
    if (!recorded) return setIsUnloaded(false);

    for (const KxDbObjectId id : recorded->ids) {
        if (id && !isInCurrentDrawing(id)) addOwnReference(id);
    }
    // Walked from last to first, so the buffer receives the references in the reverse of their
    // recorded order. With null, A and B recorded and only A in the current drawing, B stays in
    // the own array, A goes to the buffer, and the null marks the block as unloaded.
    for (int i = recorded->ids.length() - 1; i >= 0; --i) {
        if (isInCurrentDrawing(recorded->ids[i])) addBlockReferenceId(recorded->ids[i]);
    }
    return setIsUnloaded(recorded->members.contains(KxDbObjectId::kNull));
}

Ozra::ErrorStatus kxdbDxfFixXrefBlocks(KxDbDatabase& database) {
    const KxDbOpened<KxDbBlockTable> blocks(database.blockTableId(), KxDb::kForRead);
    if (!blocks) return blocks.status();

    for (const KxDbObjectId id : blocks->imp()->records()) {
        if (id.isErased()) continue;
        const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
        if (!block) return block.status();
        // Blocks are opened for reading and upgraded only if they are external references, so
        // ordinary blocks aren't modified.
        if (!block->isFromExternalReference()) continue;

        auto status = block->upgradeOpen();
        if (status == Ozra::eOk) status = block->imp()->fixXrefReferences();
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

// State -----------------------------------------------------------------------------------------

KxDb::XrefStatus KxDbImpBlockTableRecord::xrefStatus() const {
    // The order decides when several conditions hold: a block that is unloaded and whose file
    // wasn't found reports kXrfUnloaded. The search for live references comes last because it may
    // have to walk them.
    if (!isFromExternalReference) return KxDb::kXrfNotAnXref;
    if (isResolved()) return KxDb::kXrfResolved;
    if (isUnloaded()) return KxDb::kXrfUnloaded;
    if (hasBlockState(kXrefFileNotFound)) return KxDb::kXrfFileNotFound;
    return hasLiveReferences() ? KxDb::kXrfUnresolved : KxDb::kXrfUnreferenced;
}

KxDbDatabase* KxDbImpBlockTableRecord::xrefDatabase(bool includeUnresolved) const {
    // With includeUnresolved, the database behind the entity list is returned even though the
    // reference isn't resolved.
    return includeUnresolved || isResolved() ? m_entities.sourceBlockId().database() : nullptr;
}

bool KxDbImpBlockTableRecord::isUnloaded() const {
    const auto* dictionary = kxdbPeek<KxDbDictionary>(extensionDictionary());
    return dictionary && dictionary->has(kUnloadedKey);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::setIsUnloaded(bool unloaded) {
    assertWriteEnabled();
    if (!isInCurrentDrawing(objectId())) return Ozra::eNotCurrentDatabase;
    // Returning early keeps a second mark from being added, and keeps eraseEntry from looking for
    // a key that isn't there.
    if (unloaded == isUnloaded()) return Ozra::eOk;

    if (!extensionDictionary()) createExtensionDictionary();
    const KxDbOpened<KxDbDictionary> dictionary(extensionDictionary(), KxDb::kForRead);
    if (!dictionary) return dictionary.status();

    KxDbOpened<KxDbIdBuffer> mark;
    return unloaded ? addEntry(mark, *dictionary, kUnloadedKey, 0)
                    : eraseEntry(*dictionary, kUnloadedKey);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::addXrefEdges(KxDbXrefGraphNode* node,
                                                        bool createMissing) {
    assertWriteEnabled();
    auto* graph = static_cast<KxDbXrefGraph*>(node->owner());
    if (!graph) return Ozra::eNodeNotInGraph;
    if (!kxdbIsCurrentSomewhere(graph->hostDwg()->database())) return Ozra::eWrongDatabase;

    const auto ghosts = openBuffer(*this, true, KxDb::kForRead);
    // A block without a ghost buffer has no nested references to link, which counts as success.
    if (!ghosts) return ghosts.status() == Ozra::eKeyNotFound ? Ozra::eOk : ghosts.status();

    auto status = ghosts->upgradeOpen();
    // Runs backwards because removeAt shifts the later entries down: after index 2 is removed,
    // indexes 1 and 0 still name the same ids. A failed upgrade skips the loop.
    for (int index = ghosts->numIds() - 1; index >= 0 && status == Ozra::eOk; --index) {
        const KxDbObjectId id = ghosts->id(index);
        KxDbXrefGraphNode* nested = graph->xrefNode(id);
        if (!nested && createMissing) status = reviveGhost(nested, *graph, id);
        if (status != Ozra::eOk) break;
        // An id that has no node by now, either because none was to be made or because its block
        // is live, is taken out of the buffer.
        status = nested ? graph->addEdge(node, nested) : ghosts->imp()->removeAt(index);
    }
    return status;
}
