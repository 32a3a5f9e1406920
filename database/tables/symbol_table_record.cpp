/*
 * Keeps a symbol table record's name, external reference state and cached table index, and files
 * the record to DWG and DXF. KxDbSymbolTableRecord only forwards to KxDbImpSymbolTableRecord. A
 * name set by setName(), dxfInName() or dwgInFields() is followed by updateTableIndex(), so that
 * the owning table can find the record under it. For DXF, dxfInGroups() and dxfOutHead() handle
 * this class's section first and then the section of the class that the caller names.
 */
#include <algorithm>
#include <cstring>

#include "database/core/peek.h"
#include "database/include/opened.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/record_definition.h"
#include "database/tables/symbol_table_impl.h"

namespace {

constexpr char kClassName[] = "KxDbSymbolTableRecord";

}  // namespace

// A null name gives an empty string, so callers need no test of their own.
std::string kxdbUpperCaseName(const char* name) {
    std::string text = name ? name : "";
    upperCaseDwgString(text);
    return text;
}

KXDB_DEFINE_RECORD(KxDbSymbolTableRecord, KxDbImpSymbolTableRecord, KxDbObject,
                   "SYMBOL_TABLE_RECORD");

KxDbSymbolTableRecord::KxDbSymbolTableRecord(KxDbSystemInternals* internals)
    : KxDbObject(internals) {}

Ozra::ErrorStatus KxDbSymbolTableRecord::getName(char*& name) const {
    return imp()->getName(name);
}

Ozra::ErrorStatus KxDbSymbolTableRecord::getName(const char*& name) const {
    return imp()->namePointer(name);
}

Ozra::ErrorStatus KxDbSymbolTableRecord::setName(const char* name) {
    return imp()->setName(name);
}

bool KxDbSymbolTableRecord::isDependent() const {
    return imp()->isDependent();
}

bool KxDbSymbolTableRecord::isResolved() const {
    return imp()->isResolved();
}

// The name --------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTableRecord::namePointer(const char*& text) const {
    text = name().c_str();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::getName(char*& copy) const {
    return newString(name().c_str(), copy);
}

// The pointer leads into m_name and holds only until the name changes; getStoredName() gives a
// copy instead.
Ozra::ErrorStatus KxDbImpSymbolTableRecord::storedNamePointer(const char*& text) const {
    text = m_name.c_str();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::getStoredName(char*& copy) const {
    return newString(m_name.c_str(), copy);
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::setName(const char* name) {
    assertWriteEnabled();
    // The limit counts bytes, not characters, and leaves out the closing zero, so a name of
    // exactly kMaxNameBytes passes.
    if (name && std::strlen(name) > kMaxNameBytes) return Ozra::eStringTooLong;

    std::string upperCased = kxdbUpperCaseName(name);
    // The check sees the upper-cased text, the same that is stored. A refusal leaves the old name
    // in place.
    if (const auto status = checkNewName(upperCased); status != Ozra::eOk) return status;
    storeName(std::move(upperCased));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::checkNewName(const std::string& name) const {
    return validateName(name.c_str(), true, true);
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::validateName(const char* name, bool checkDuplicate,
                                                         bool checkSyntax) const {
    // Without an owner there is no table to search, so only the syntax is checked. The search
    // comes first: a name that is both taken and malformed gives eDuplicateRecordName.
    if (checkDuplicate && ownerId()) {
        const KxDbOpened<KxDbSymbolTable> owner(ownerId(), KxDb::kForRead);
        if (!owner) return owner.status();
        if (owner->has(name)) return Ozra::eDuplicateRecordName;
    }
    return checkSyntax && !validSymbolName(name, true) ? Ozra::eInvalidInput : Ozra::eOk;
}

void KxDbImpSymbolTableRecord::storeName(std::string name) {
    // The name has to be in place before the table is told, since the refresh passes only the
    // record's id.
    m_name = std::move(name);
    updateTableIndex();
}

void KxDbImpSymbolTableRecord::updateTableIndex() const {
    // A table that is still on file has no name index.
    const auto* owner = ownerId() ? KxDbSymbolTable::cast(ownerId()->residentObject()) : nullptr;
    if (owner) owner->imp()->refreshNameIndexEntry(objectId());
}

// The table and the external reference ----------------------------------------------------------

KxDbImpSymbolTable* KxDbImpSymbolTableRecord::table() const {
    const auto* owner = kxdbPeek<KxDbSymbolTable>(ownerId());
    return owner ? owner->imp() : nullptr;
}

int KxDbImpSymbolTableRecord::tableIndex() const {
    // The index is looked up once and then kept, which is why a const method may fill it. Without
    // a table it stays kUnknownTableIndex, and the next call tries again.
    if (m_tableIndex == KxDb::kUnknownTableIndex) {
        if (const KxDbImpSymbolTable* owner = table()) owner->indexOf(objectId(), m_tableIndex);
    }
    return m_tableIndex;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::setXrefBlockId(KxDbObjectId id) {
    change(m_xrefBlockId, id);
    return Ozra::eOk;
}

// Only the resolved state has a bit. Any other state packs to no bit, and setXrefFlags() turns
// that into kXrefNone, whereas the DWG fields carry the state itself.
int KxDbImpSymbolTableRecord::xrefFlags() const {
    return (m_isDependent ? kDependentFlag : 0) |
           (m_xrefState == kXrefResolved ? kResolvedFlag : 0);
}

void KxDbImpSymbolTableRecord::setXrefFlags(int flags) {
    m_isDependent = (flags & kDependentFlag) != 0;
    m_xrefState = (flags & kResolvedFlag) ? kXrefResolved : kXrefNone;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::checkPointerTarget(KxDbObjectId id) const {
    const KxDbOpened<> target(id, KxDb::kForRead, true);
    if (!target) return target.status();
    // A record that is in no database yet accepts a target from any of them.
    return database() && id.database() != database() ? Ozra::eWrongDatabase : Ozra::eOk;
}

void KxDbImpSymbolTableRecord::setStub(KxDbStub* stub) {
    KxDbImpObject::setStub(stub);
    // The index kept so far was found under the former id, so it is dropped and tableIndex()
    // searches anew.
    m_tableIndex = KxDb::kUnknownTableIndex;
    updateTableIndex();
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::bindStub(KxDbStub* stub, bool relink) {
    const auto status = KxDbImpObject::bindStub(stub, relink);
    updateTableIndex();  // only now does the id lead here
    return status;
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::subErase(bool erasing) {
    if (erasing) {
        // A dependent record may be erased even if the database needs a record like it; the
        // question is asked only of the drawing's own records.
        const bool isNeeded = !m_isDependent && database() && isNeededBy(*database());
        if (isNeeded) return Ozra::eCannotBeErasedByCaller;
    } else if (!hasState(kOpenForUndo) && !m_name.empty()) {
        const KxDbImpSymbolTable* owner = table();
        // Another record may have taken the name while this one was erased, so bringing it back is
        // refused then. Undo skips the test, and so does a record without a name. Both refusals
        // come before the base class is called.
        if (owner && owner->has(m_name.c_str())) return Ozra::eDuplicateKey;
    }
    return KxDbImpObject::subErase(erasing);
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk) return status;

    filer->read(m_name);
    // dwgOutFields() writes a constant true here. The value is not used, but it must be read to
    // keep the fields after it aligned.
    filer->next<bool>();
    m_xrefState = static_cast<XrefState>(filer->next<int16_t>());
    filer->read(m_isDependent);
    filer->readHardPointer(m_xrefBlockId);
    // The name was read straight into m_name, past storeName(), so the table has to be told here.
    updateTableIndex();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk) return status;

    // The order and the 16-bit width of the state must match what dwgInFields() reads.
    filer->write(m_name, true, static_cast<int16_t>(m_xrefState), m_isDependent);
    filer->writeHardPointer(m_xrefBlockId);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    // This section holds no data that is kept, so its groups are read past to reach the next
    // section. The state starts from none, and flags read later may set it.
    for (resbuf ignored; filer->nextGroup(ignored);) continue;
    m_xrefState = kXrefNone;
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, kClassName);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dxfInGroups(KxDbDxfFiler* filer, const char* className,
                                                        const GroupReader& readGroup,
                                                        const std::function<void()>& checkWhole) {
    // The qualified call reads this class's section without going through a derived override,
    // which may itself be the caller.
    if (const auto status = KxDbImpSymbolTableRecord::dxfInFields(filer); status != Ozra::eOk) {
        return status;
    }
    if (!filer->atSubclassData(className)) return filer->filerStatus();

    bool hasName = false;
    // A record type without flags counts as having them, so their absence is no error.
    bool hasFlags = !hasDxfFlags();
    for (resbuf group; filer->isOk() && filer->nextGroup(group);) {
        hasName |= group.code == KxDb::kDxfName;
        hasFlags |= group.code == KxDb::kDxfFlags;
        readGroup(group);
    }
    // An error from a group ends the loop early, and returning here keeps it from being overlaid
    // by one about a missing name or flags.
    if (!filer->isOk()) return filer->filerStatus();

    if (!hasName) {
        filer->setError(kxdbString(KxDbTableMessage::kMissingName), className);
    } else if (!hasFlags) {
        filer->setError(kxdbString(KxDbTableMessage::kMissingFlags), className);
    } else if (checkWhole) {
        checkWhole();
    }
    return filer->filerStatus();
}

void KxDbImpSymbolTableRecord::dxfInName(KxDbDxfFiler* filer, const char* text, bool allowBar,
                                         int messageId,
                                         std::initializer_list<const char*> alsoAllowed) {
    std::string name = kxdbUpperCaseName(text);
    // The comparison is by content and against the upper-cased name, so the entries of alsoAllowed
    // must be in upper case. A match skips the syntax check.
    const bool isAllowed = std::ranges::find(alsoAllowed, name) != alsoAllowed.end();
    if (isAllowed || validSymbolName(name.c_str(), allowBar)) {
        storeName(std::move(name));
    } else {
        filer->setError(Ozra::eInvalidSymbolTableName, kxdbString(messageId), name.c_str());
    }
}

void KxDbImpSymbolTableRecord::dxfInLastingXrefFlags(KxDbDxfFiler* filer, int flags,
                                                     int messageId) {
    // A resbuf list cannot clear the dependent flag of a record that has it: flags of 0 give an
    // error and leave the record as it was. Other filers may clear it.
    if (filer->filerType() == KxDb::kFilerResBuf && m_isDependent && !(flags & kDependentFlag)) {
        filer->setError(Ozra::eInvalidSymTableFlag, kxdbString(messageId));
    } else {
        dxfInXrefFlags(flags);
    }
}

Ozra::ErrorStatus KxDbImpSymbolTableRecord::dxfOutHead(KxDbDxfFiler* filer, const char* className,
                                                       int ownFlags, const char* name) const {
    if (const auto status = KxDbImpSymbolTableRecord::dxfOutFields(filer); status != Ozra::eOk) {
        return status;
    }
    filer->write(KxDb::kDxfSubclass, className);
    filer->write(KxDb::kDxfName, name ? name : this->name().c_str());
    // Both sets of bits share one group, so ownFlags must keep clear of the dependent and resolved
    // bits, or setXrefFlags() would take them for its own.
    if (hasDxfFlags()) filer->write(KxDb::kDxfFlags, xrefFlags() | ownFlags);
    return filer->filerStatus();
}

bool KxDbImpSymbolTableRecord::isDependentInFile(const KxDbDxfFiler* filer) const {
    return m_isDependent && filer->filerType() == KxDb::kFilerFile;
}

bool KxDbImpSymbolTableRecord::isForeignInFile(const KxDbDxfFiler* filer) const {
    // True only when the external reference block belongs to another database than the record
    // does.
    return isDependentInFile(filer) && m_xrefBlockId.database() != database();
}
