/*
 * Writes the undo records of a group and plays them back. A record starts with its UndoKind, and
 * the fields after it must be read in the order in which the record functions wrote them. Where
 * the playback takes entries out or replaces the whole list, it first records the opposite change,
 * so that the undo can itself be taken back. Marking an entry leaves the positions alone, while
 * insertion and takeOut shift the entries behind it.
 */
#include "database/core/fatal.h"
#include "database/include/dwg_filer.h"
#include "database/tables/group_impl.h"

namespace {

std::vector<KxDbObjectId> readIds(KxDbDwgFiler& filer) {
    std::vector<KxDbObjectId> ids(filer.readCount<uint32_t>());
    for (KxDbObjectId& id : ids) filer.readHardPointer(id);
    return ids;
}

}  // namespace

KxDbDwgFiler* KxDbImpGroup::beginUndo(UndoKind kind) {
    assertWriteEnabled(false);
    return beginPartialUndo(KxDbGroup::desc(), kind);
}

void KxDbImpGroup::recordEntry(UndoKind kind, KxDbObjectId id, size_t position) {
    // Without a filer there is nothing to record. The id comes first and the position second, as
    // playBackEntry reads them.
    if (KxDbDwgFiler* undo = beginUndo(kind))
        undo->write(KxDbHardPointerId(id), uint32_t(position));
}

void KxDbImpGroup::recordIds(UndoKind kind, Ids ids, std::optional<size_t> place) {
    KxDbDwgFiler* undo = beginUndo(kind);
    if (!undo) return;

    undo->writeUInt32(uint32_t(ids.size()));
    for (const KxDbObjectId id : ids) undo->writeHardPointer(id);
    if (place) undo->writeUInt32(uint32_t(*place));
}

void KxDbImpGroup::recordAllEntries() {
    KxDbDwgFiler* undo = beginUndo(kUndoAllEntries);
    if (!undo) return;

    undo->writeUInt32(uint32_t(m_entries->size()));
    // All ids go out before the first mark, so that readIds can take them in as one run.
    for (const Entry& entry : m_entries->all()) undo->writeHardPointer(entry.id);
    for (const Entry& entry : m_entries->all()) undo->writeInt16(entry.marks);
}

Ozra::ErrorStatus KxDbImpGroup::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    if (recordClass != KxDbGroup::desc())
        return KxDbImpObject::applyPartialUndo(filer, recordClass);

    // Once the kind is read, the filer stands at the fields of that kind. A failed playback goes
    // to kxdbRequire and is not returned.
    kxdbRequire(kModule, playBack(UndoKind(filer->next<int16_t>()), *filer));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::playBack(UndoKind kind, KxDbDwgFiler& filer) {
    switch (kind) {
        case kUndoName:
            return setName(filer.next<std::string>().c_str());
        case kUndoDescription:
            setDescription(filer.next<std::string>().c_str());
            break;
        case kUndoSelectable:
            setSelectable(filer.next<int16_t>());
            break;
        case kUndoUnnamed:
            setFlag(kUnnamed, filer.next<uint16_t>() != 0);
            break;
        case kUndoSecondMark:
            setFlag(kSecondMark, filer.next<uint16_t>() != 0);
            break;
        case kUndoReverse:
            reverse();
            break;
        case kUndoAllEntries:
            playBackAllEntries(filer);
            break;
        case kUndoTransfer: {
            // Read into locals because the order in which function arguments are evaluated is not
            // fixed; several reads in one call could swap their values.
            const auto from = filer.next<uint32_t>();
            const auto to = filer.next<uint32_t>();
            return transfer(from, to, filer.next<uint32_t>());
        }
        case kUndoReplace: {
            const auto current = filer.next<KxDbHardPointerId>();
            return replace(current, filer.next<KxDbHardPointerId>());
        }
        case kUndoRestoreOne:
        case kUndoRemoveOne:
        case kUndoInsertOne:
        case kUndoTakeOutOne:
            return playBackEntry(kind, filer);
        case kUndoRestoreSeveral:
        case kUndoRemoveSeveral:
        case kUndoRestoreSeveralAt:
        case kUndoRemoveSeveralAt:
        case kUndoInsertSeveral:
        case kUndoTakeOutSeveral:
            return playBackIds(kind, filer);
        default:
            kxdbFatal(kModule);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::playBackEntry(UndoKind kind, KxDbDwgFiler& filer) {
    const KxDbObjectId id = filer.next<KxDbHardPointerId>();
    const size_t position = filer.next<uint32_t>();
    // The entry is not in the list at this point, so this case has to leave before the check that
    // the position holds it.
    if (kind == kUndoTakeOutOne) return insert(position, id);
    if (!m_entries->holds(position, id)) return Ozra::eInvalidInput;

    if (kind == kUndoInsertOne) {
        recordEntry(kUndoTakeOutOne, id, position);
        takeOut(position);
    } else {
        markRemoved(position, kind == kUndoRestoreOne);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpGroup::playBackIds(UndoKind kind, KxDbDwgFiler& filer) {
    const std::vector<KxDbObjectId> ids = readIds(filer);
    const bool hasPlace = kind != kUndoRestoreSeveral && kind != kUndoRemoveSeveral;
    const size_t position = hasPlace ? filer.next<uint32_t>() : 0;
    if (kind == kUndoTakeOutSeveral) return insert(position, ids);

    if (kind == kUndoInsertSeveral) {
        recordIds(kUndoTakeOutSeveral, ids, position);
        for (const KxDbObjectId id : ids) {
            if (!m_entries->holds(position, id)) return Ozra::eInvalidIndex;
            // The position stays the same because each removal moves the next entry down: with A
            // at 2 and B at 3, B stands at 2 once A is out.
            takeOut(position);
        }
        return Ozra::eOk;
    }

    const bool removed = kind == kUndoRestoreSeveral || kind == kUndoRestoreSeveralAt;
    for (const KxDbObjectId id : ids) {
        // Entries are found by id, so the position of the At kinds is read but not used here, and
        // an id that is not found is passed over.
        if (const auto first = m_entries->find(id)) markRemoved(*first, removed);
    }
    return Ozra::eOk;
}

void KxDbImpGroup::playBackAllEntries(KxDbDwgFiler& filer) {
    // Has to come before assign, while the old entries are still there to be written.
    recordAllEntries();
    std::vector<Entry> entries;
    // readIds runs once, before the first round, so the filer already stands at the first mark
    // when the loop body begins.
    for (const KxDbObjectId id : readIds(filer)) entries.push_back({id, filer.next<int16_t>()});
    m_entries->assign(std::move(entries));
}

void KxDbImpGroup::takeOut(size_t position) {
    // Copied before the erase, after which the position no longer stands for this entry.
    const KxDbObjectId id = m_entries->all()[position].id;
    m_entries->erase(position);
    setReactor(id, false);
}
