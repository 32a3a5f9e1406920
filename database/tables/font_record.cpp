/*
 * Files the record of a loaded font to drawing filers, and drops cached styles when a record that
 * was open for write closes. One template names the fields for reading and writing, so both
 * directions share one order. The base class's data goes first, and a failure there ends the
 * filing before any field is touched.
 */
#include "database/core/database_impl.h"
#include "database/tables/font_table.h"
#include "database/tables/record_definition.h"

KXDB_DEFINE_RECORD(KxDbFontTableRecord, KxDbImpFontTableRecord, KxDbSymbolTableRecord,
                   "FONT_TABLE_RECORD");

// Any name passes, because records of the font table may share names.
Ozra::ErrorStatus KxDbImpFontTableRecord::checkNewName(const std::string& /*name*/) const {
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpFontTableRecord::subClose() {
    // A record open for read cannot have changed, so closing it leaves the caches alone.
    if (isWriteEnabled() && databaseImp()) databaseImp()->forgetLegacyStyleCaches();
    return KxDbImpSymbolTableRecord::subClose();
}

template <class Record, class Transfer>
void KxDbImpFontTableRecord::fileFields(Record& record, Transfer transfer) {
    // The order here is the filed format: eight flags, seven single values, three reals and two
    // words, 20 values in all. Moving one would misread drawings filed before. The font pointer is
    // left out, so reading does not set it.
    for (auto& flag : record.kindFlags) transfer(flag);
    transfer(record.above, record.belowRatio, record.firstShape, record.lastShape,
             record.offsetTablePosition, record.text, record.trueTypeMarker);
    for (auto& real : record.extraReals) transfer(real);
    for (auto& word : record.extraWords) transfer(word);
}

Ozra::ErrorStatus KxDbImpFontTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;
    fileFields(*this, [&](auto&... fields) { filer->read(fields...); });
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFontTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    fileFields(*this, [&](const auto&... fields) { filer->write(fields...); });
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpFontTableRecord::dxfInFields(KxDbDxfFiler* /*filer*/) {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbImpFontTableRecord::dxfOutFields(KxDbDxfFiler* /*filer*/) const {
    return Ozra::eNotImplemented;
}
