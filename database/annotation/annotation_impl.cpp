/*
 * Gives the annotation entities field changes, DXF output of records by name, and lookups in a
 * drawing's symbol tables. Text setters end in `change`, which calls recordModified before the new
 * value goes in. The const lookups hand the entity's working database to static versions of the
 * same name, so a missing drawing or table gives a null id on either path.
 */
#include "database/annotation/annotation_impl.h"

#include "database/core/filing_support.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/fatal_error.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/symbol_table.h"
#include "database/runtime/code_page_text.h"

namespace {

constexpr KxDbFormatVersion kFirstNewFormat{kDwgVersionR13, 128};

KxDbObjectId firstRecord(KxDb::LegacyIndexKind kind, KxDbDatabase* database) {
    return database ? getIdFromIndex(0, kind, database) : KxDbObjectId();
}

}  // namespace

Ozra::ErrorStatus KxDbImpAnnotation::changeText(std::string& field, const char* text) {
    // The copy comes first, so `text` may point into the field itself. Giving the same code page
    // as source and target leaves just the character escapes to resolve.
    std::string stored = text ? text : "";
    convertStringCodePage(currentCodePage(), stored, currentCodePage());
    return change(field, stored);
}

Ozra::ErrorStatus KxDbImpAnnotation::dxfOutRecordName(KxDbDxfFiler* filer, int code,
                                                      KxDbObjectId id) {
    const KxDbOpened<KxDbSymbolTableRecord> record(id, KxDb::kForRead);
    if (!record) return record.status();

    const char* name = nullptr;
    const Ozra::ErrorStatus status = record->getName(name);
    return status == Ozra::eOk ? filer->write(code, name) : status;
}

Ozra::ErrorStatus KxDbImpAnnotation::dxfOutTextStyle(KxDbDxfFiler* filer, KxDbObjectId style,
                                                     bool always) {
    // A null style writes nothing and still succeeds, even with `always`. The index is looked up
    // just when `always` is false.
    if (!style || (!always && getIndexFromId(style, KxDb::kTextStyleIndex) == 0)) return Ozra::eOk;
    return dxfOutRecordName(filer, KxDb::kDxfTextStyleName, style);
}

template <class Filer>
bool KxDbImpAnnotation::isOldFormat(const Filer* filer) {
    return kxdbFormatVersion(*filer) < kFirstNewFormat;
}
// The template's body is in this source file, so the filer types that other sources use are
// instantiated here; a further type needs its own line.
template bool KxDbImpAnnotation::isOldFormat(const KxDbDwgFiler*);
template bool KxDbImpAnnotation::isOldFormat(const KxDbDxfFiler*);

KxDbObjectId KxDbImpAnnotation::findRecord(KxDbObjectId (KxDbDatabase::*tableId)() const,
                                           const char* name) const {
    return findRecord(workingDatabase(), tableId, name);
}

KxDbObjectId KxDbImpAnnotation::firstTextStyle() const {
    return firstTextStyle(workingDatabase());
}

KxDbObjectId KxDbImpAnnotation::firstDimStyle() const {
    return firstDimStyle(workingDatabase());
}

KxDbObjectId KxDbImpAnnotation::findRecord(const KxDbDatabase* drawing,
                                           KxDbObjectId (KxDbDatabase::*tableId)() const,
                                           const char* name) {
    const auto* table = drawing ? kxdbPeek<KxDbSymbolTable>((drawing->*tableId)()) : nullptr;
    KxDbObjectId id;
    // Whatever a failed getAt left in `id` is dropped.
    return table && table->getAt(name, id) == Ozra::eOk ? id : KxDbObjectId();
}

KxDbObjectId KxDbImpAnnotation::firstTextStyle(KxDbDatabase* drawing) {
    return firstRecord(KxDb::kTextStyleIndex, drawing);
}

KxDbObjectId KxDbImpAnnotation::firstDimStyle(KxDbDatabase* drawing) {
    return firstRecord(KxDb::kDimStyleIndex, drawing);
}

bool KxDbImpAnnotation::mirrorsText() const {
    return !workingDatabase() || workingDatabase()->mirrtext();
}

char* kxdbCopyOrNull(const std::string& text, const char* operation) {
    char* copy = nullptr;
    // Empty text skips the allocation, so a null copy means "empty"; running out of memory ends in
    // the abort instead.
    if (!text.empty() && newString(text.c_str(), copy) != Ozra::eOk) {
        kxrx_abort("Out of memory in %s()\n", operation);
    }
    return copy;
}
