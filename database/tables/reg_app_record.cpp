/*
 * Keeps one byte of flags for a registered application record and carries it through DWG and DXF.
 * In DWG the byte follows the fields of the base class, on reading and on writing alike. In DXF
 * the base class walks the groups and hands them to a switch that picks out the name, the xref
 * flags and the record's own flags. The public methods only forward to the implementation, which
 * holds the byte.
 */
#include "database/tables/record_definition.h"
#include "database/tables/reg_app_record_impl.h"

namespace {

constexpr char kClassName[] = "KxDbRegAppTableRecord";
constexpr int kOwnFlagsGroup = 71;

}  // namespace

KXDB_DEFINE_RECORD(KxDbRegAppTableRecord, KxDbImpRegAppTableRecord, KxDbSymbolTableRecord, "APPID");

bool KxDbRegAppTableRecord::excludeFromSaveAsR12() const {
    return imp()->excludeFromSaveAsR12();
}

void KxDbRegAppTableRecord::setExcludeFromSaveAsR12(bool exclude) {
    imp()->setExcludeFromSaveAsR12(exclude);
}

void KxDbImpRegAppTableRecord::setExcludeFromSaveAsR12(bool exclude) {
    // Changes one bit and keeps the others: flags 0x05 with `exclude` false become 0x04. The
    // arithmetic is done in int, hence the cast back to a byte.
    m_flags =
        static_cast<uint8_t>(exclude ? m_flags | kExcludeFromR12 : m_flags & ~kExcludeFromR12);
    if (stub()) stub()->clear(KxDbStub::kFileState);
}

Ozra::ErrorStatus KxDbImpRegAppTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    // The base fields come first in the stream. If they fail, the flags keep their old value.
    const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer);
    return status == Ozra::eOk ? filer->read(m_flags) : status;
}

Ozra::ErrorStatus KxDbImpRegAppTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer);
    return status == Ozra::eOk ? filer->write(m_flags) : status;
}

Ozra::ErrorStatus KxDbImpRegAppTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInGroups(filer, kClassName, [&](const resbuf& group) { dxfInGroup(filer, group); });
}

void KxDbImpRegAppTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), false, KxDbTableMessage::kBadApplicationName);
            break;
        case KxDb::kDxfFlags:
            dxfInXrefFlags(group.value.int16);
            break;
        case kOwnFlagsGroup:
            // Takes the low byte of the group whole, with bits that have no name here: 0x0102 is
            // kept as 0x02.
            m_flags = static_cast<uint8_t>(group.value.int16);
            break;
    }
}

Ozra::ErrorStatus KxDbImpRegAppTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    // Asked before the first group is written, so that a refused record leaves nothing of itself
    // in the file.
    if (isDependentInFile(filer)) return Ozra::eXRefDependent;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    // A zero is left out, which reads back alike, since a new record starts with zero flags.
    if (m_flags != 0) filer->write(kOwnFlagsGroup, int32_t{m_flags});
    return filer->filerStatus();
}
