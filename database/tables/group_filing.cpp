/*
 * Reads and writes groups through drawing and DXF filers. The type of the filer decides how much
 * is filed: undo and address filers carry the whole entry list with its marks, the others just the
 * live members. DXF input is first gathered in a DxfGroup and applied after the filer has proved
 * sound. A file then replaces the contents outright, while a result-buffer list is merged through
 * the ordinary editing methods. Members of release-13 groups get their reactors here, as such
 * files do not hold them.
 */
#include <unordered_set>

#include "database/core/filers/base_dxf_in_filer.h"
#include "database/core/filing_support.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/group_impl.h"

namespace {

constexpr char kSubclass[] = "KxDbGroup";
constexpr int kDescriptionGroup = KxDb::kDxfExtraText;
constexpr int kSelectableGroup = KxDb::kDxfInt16 + 1;
constexpr int kMemberGroup = KxDb::kDxfHardPointer;

/// These filers keep the entries of removed and erased members too.
bool filesMarks(const KxDbDwgFiler& filer) {
    return filer.filerType() == KxDb::kFilerUndo || filer.filerType() == KxDb::kFilerAddress;
}

struct DxfGroup {
    std::string description;
    int flags = 0;
    int selectable = 1;
    std::vector<KxDbObjectId> members;

    /// False for a group of another kind.
    bool take(const resbuf& group) {
        switch (group.code) {
            case kDescriptionGroup:
                description = group.text();
                return true;
            case KxDb::kDxfFlags:
                flags = group.value.int16;
                return true;
            case kSelectableGroup:
                selectable = group.value.int16;
                return true;
            case kMemberGroup:
                // A null member id is dropped, but the group still counts as taken, so reading
                // goes on.
                if (group.objectId()) members.push_back(group.objectId());
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

Ozra::ErrorStatus KxDbImpGroup::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpObject::dwgOutFields(filer) != Ozra::eOk) return filer->filerStatus();

    const bool withMarks = filesMarks(*filer);
    // The count goes out ahead of the ids and must equal the number that the loop writes. Of three
    // entries with one removed, an undo filer gets 3 and a file gets 2.
    const size_t count = withMarks ? m_entries->size() : m_entries->indexOf(m_entries->size());
    filer->write(m_description, uint16_t(m_flags), uint16_t(m_selectable), int32_t(count));
    for (const Entry& entry : m_entries->all()) {
        if (withMarks || entry.isLive()) filer->writeHardPointer(entry.id);
        if (withMarks) filer->writeInt16(entry.marks);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpGroup::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled(false);
    if (KxDbImpObject::dwgInFields(filer) != Ozra::eOk) return filer->filerStatus();

    filer->read(m_description);
    m_flags = filer->next<int16_t>();
    m_selectable = filer->next<int16_t>();

    const bool withMarks = filesMarks(*filer);
    std::vector<Entry> entries;
    for (int32_t left = filer->readCount<int32_t>(); left > 0 && filer->isOk(); --left) {
        Entry entry;
        filer->readHardPointer(entry.id);
        if (withMarks) filer->read(entry.marks);
        // With marks, a null id still fills its place, so that the positions match those of the
        // list that was written. Without marks it is left out.
        if (withMarks || entry.id) entries.push_back(entry);
    }
    m_entries->assign(std::move(entries));

    // Release 13 does not file a group among its members' reactors.
    if (filer->isOk() && filer->filerType() == KxDb::kFilerFile &&
        kxdbFilerVersion(filer) == kDwgVersionR13) {
        attachReactors(objectId());
    }
    // Id translation sets both flags, whatever values were just read.
    if (filer->filerType() == KxDb::kFilerIdTranslate) m_flags |= kUnnamed | kSecondMark;
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpGroup::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpObject::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();

    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(kDescriptionGroup, m_description);
    filer->write(KxDb::kDxfFlags, m_flags);
    filer->write(kSelectableGroup, m_selectable);
    // DXF has no place for the marks here, so removed and erased members are not written.
    for (const KxDbObjectId id : m_entries->liveIds()) filer->write(kMemberGroup, id);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpGroup::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled(false);
    if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass)) {
        return filer->filerStatus();
    }

    // Starting from the present values keeps any field that the input does not mention. The member
    // list starts empty, so members that are not mentioned are dropped.
    DxfGroup read{m_description, m_flags, m_selectable, {}};
    bool readAny = false;
    // The step that sets readAny runs only after a group was taken. If the first group is foreign,
    // the loop breaks with readAny still false.
    for (resbuf group; filer->nextGroup(group); readAny = true) {
        if (!read.take(group)) {
            // The foreign group goes back to the filer for whoever reads next.
            filer->pushBackItem();
            break;
        }
    }
    if (!filer->isOk()) return Ozra::eFilerError;
    // Without any data of its own, a group that already has an id keeps its contents.
    if (!readAny && objectId()) return Ozra::eOk;

    if (filer->filerType() == KxDb::kFilerFile) {
        KxDbObjectId filedId;
        // The lookup comes before the first assignment, so a failure leaves the members and fields
        // as they were.
        if (const auto status = findFiledId(*filer, filedId); status != Ozra::eOk) return status;

        std::vector<Entry> entries;
        for (const KxDbObjectId id : read.members) entries.push_back({id});
        m_entries->assign(std::move(entries));
        m_description = read.description;
        m_flags = read.flags;
        m_selectable = read.selectable;
        // A null id, as for files later than release 13, makes this do nothing.
        attachReactors(filedId);
    } else if (filer->filerType() == KxDb::kFilerResBuf) {
        // The merge and the setters below go through the editing methods, which write undo records
        // and keep the members' reactors in step. Plain assignment would do neither.
        if (const auto status = mergeMembers(read.members); status != Ozra::eOk) return status;
        setSelectable(read.selectable);
        setDescription(read.description.c_str());
        setFlag(kUnnamed, read.flags & kUnnamed);
        setFlag(kSecondMark, read.flags & kSecondMark);
    }
    return filer->filerStatus();
}

/// The id that a group of a release-13 file is about to get. Null for a later file, whose entities
/// list their groups themselves.
Ozra::ErrorStatus KxDbImpGroup::findFiledId(const KxDbDxfFiler& filer, KxDbObjectId& id) const {
    const auto* input = dynamic_cast<const BaseDxfInFiler*>(&filer);
    KxDbLegacyContext* read = filer.legacyContext();
    // Without a legacy context the working database stands in for the drawing being read.
    KxDbDatabase* drawing = read ? kxdbLegacyStateOf(*read).currentDrawing : workingDatabase();
    if (!input || !drawing || kxdbFilerVersion(input) != kDwgVersionR13) return Ozra::eOk;

    const Ozra::ErrorStatus status =
        drawing->getKxDbObjectId(id, false, input->commonGroups().handle);
    if (status != Ozra::eOk)
        kxdbPrintf("Group:%s: was not defined in GroupTable", m_description.c_str());
    return status;
}

// Turns the live members into the given set. Live A and B with ids B and C first become A, B, C
// and then B, C. Members that stay keep their order, whatever the order of ids, and a repeated id
// is skipped because its first occurrence is live by then. Insertion comes first, so an id that
// cannot be added ends the call before any member is removed.
Ozra::ErrorStatus KxDbImpGroup::mergeMembers(Ids ids) {
    for (const KxDbObjectId id : ids) {
        if (m_entries->findLive(id)) continue;
        if (const auto status = insert(m_entries->size(), id); status != Ozra::eOk) return status;
    }

    const std::unordered_set<KxDbObjectId> wanted(ids.begin(), ids.end());
    // liveIds returns a copy, so marking entries inside the loop does not disturb it.
    for (const KxDbObjectId id : m_entries->liveIds()) {
        if (!wanted.contains(id)) remove(m_entries->findLive(id), Ozra::eOk);
    }
    return Ozra::eOk;
}
