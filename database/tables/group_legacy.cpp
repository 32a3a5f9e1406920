// The exchange of a group with the legacy engine's record of it.

#include <unordered_set>

#include "database/core/fatal.h"
#include "database/core/legacy/scanner.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/tables/group_impl.h"

namespace {

using Record = KxDbLegacyGroupRecord;

// Removed is tested first, so an entry that is both removed and erased goes out as 4, not 12.
int32_t legacyMark(const KxDbGroupEntries::Entry& entry) {
    if (entry.isRemoved()) return Record::kRemoved;
    return entry.isLive() ? Record::kLive : Record::kErased;
}

int16_t marksOf(const Record::Entry& entry) {
    // Only the bits of 12 count. A mark of 13 gives 12 and means erased, 5 gives 4 and means
    // removed, and 8 matches neither and counts as live.
    const int32_t mark = entry.mark & Record::kErased;
    if (mark == Record::kErased) return KxDbGroupEntries::kErased;
    return mark == Record::kRemoved ? KxDbGroupEntries::kRemoved : 0;
}

// The status of the lookup is dropped, so a null id is the only sign of failure. fromLegacyRecord
// treats that as fatal.
KxDbObjectId idOf(KxDbDatabase* database, const Record::Entry& entry) {
    KxDbObjectId id;
    if (database) database->getKxDbObjectId(id, false, entry.handle);
    return id;
}

std::vector<KxDbObjectId> liveIdsOf(KxDbDatabase* database, const Record& record) {
    std::vector<KxDbObjectId> ids;
    for (const Record::Entry& entry : record.entries) {
        if (marksOf(entry) == 0) ids.push_back(idOf(database, entry));
    }
    return ids;
}

std::vector<KxDbObjectId> without(std::vector<KxDbObjectId> ids,
                                  const std::vector<KxDbObjectId>& unwanted) {
    // The remaining ids keep their order, and an id that occurs twice among them stays twice.
    const std::unordered_set<KxDbObjectId> lookup(unwanted.begin(), unwanted.end());
    std::erase_if(ids, [&](KxDbObjectId id) { return lookup.contains(id); });
    return ids;
}

}  // namespace

void KxDbImpGroup::toLegacyRecord(Record& record) const {
    record.entries.clear();
    for (const Entry& entry : m_entries->all()) {
        record.entries.push_back({entry.id.handle(), legacyMark(entry)});
    }
    // The index of the end position is the number of live entries before it.
    record.liveCount = static_cast<int32_t>(m_entries->indexOf(m_entries->size()));
    record.description = m_description.substr(0, Record::kMaxDescriptionLength);
    record.selectable = static_cast<int16_t>(m_selectable);
    record.flags = static_cast<uint8_t>(m_flags);
    record.id = objectId();
}

void KxDbImpGroup::fromLegacyRecord(const Record& record, Record::Change change) {
    // Comes before assertWriteEnabled, so unchanged flags neither need write access nor leave an
    // undo record.
    if (change == Record::kFlagsChanged && record.flags == static_cast<uint8_t>(m_flags)) return;

    assertWriteEnabled(false);
    // Must run before the members are overwritten, because it compares the record with the old
    // entries and flags.
    if (isUndoRecording()) recordLegacyChange(record, change);

    if ((change == Record::kMembersAdded || change == Record::kCreated) && record.liveCount > 0) {
        // setReactor passes over a member that it cannot open, so the scanner gives up its entity
        // before the loop.
        scandrCloseEntityOf(database());
        for (const Record::Entry& entry : record.entries) {
            if (marksOf(entry) != KxDbGroupEntries::kRemoved) {
                setReactor(idOf(database(), entry), true);
            }
        }
    }

    std::vector<Entry> entries;
    for (const Record::Entry& entry : record.entries) {
        entries.push_back({idOf(database(), entry), marksOf(entry)});
        // Checked before assign, so a null id does not get from here into m_entries.
        if (!entries.back().id) kxdbFatal(kModule, Ozra::eUnknownHandle);
    }
    m_entries->assign(std::move(entries));
    m_description = record.description;
    m_flags = record.flags;
    m_selectable = record.selectable;
}

void KxDbImpGroup::recordLegacyChange(const Record& record, Record::Change change) {
    // Leaves the bits that differ: 1 against 3 gives 2, so only kSecondMark is set below.
    const int changedFlags = record.flags ^ m_flags;
    switch (change) {
        case Record::kMembersAdded:
            // With A and B live in the group and A, B and C live in the record, only C is written,
            // and undo marks it removed again.
            recordIds(kUndoRestoreSeveral,
                      without(liveIdsOf(database(), record), m_entries->liveIds()));
            break;
        case Record::kMembersRemoved:
            // The difference the other way round: what is live in the group but no longer in the
            // record, which undo brings back.
            recordIds(kUndoRemoveSeveral,
                      without(m_entries->liveIds(), liveIdsOf(database(), record)));
            break;
        case Record::kListReplaced:
            recordAllEntries();
            break;
        case Record::kDescriptionChanged:
            setDescription(record.description.c_str());
            break;
        case Record::kSelectableChanged:
            setSelectable(record.selectable);
            break;
        case Record::kFlagsChanged:
            for (const Flag flag : {kUnnamed, kSecondMark}) {
                if (changedFlags & flag) setFlag(flag, record.flags & flag);
            }
            break;
        // kCreated and kUnspecified write no undo record here.
        default:
            break;
    }
}
