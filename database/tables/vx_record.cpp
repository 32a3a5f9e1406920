/*
 * Files records that hold a flag, a viewport id and a link to another record, and offers iterator
 * access as plain functions. In DWG the shared record part comes first, and the form of the
 * viewport id depends on the kind of filer.
 */
#include "database/tables/record_definition.h"
#include "database/tables/vx_table.h"

KXDB_DEFINE_RECORD(KxDbVXTableRecord, KxDbImpVXTableRecord, KxDbSymbolTableRecord,
                   "VX_TABLE_RECORD");

Ozra::ErrorStatus KxDbImpVXTableRecord::checkNewName(const std::string& name) const {
    return validateName(name.c_str(), false, true);
}

// Names are not unique here, so none stands in the way of unerasing.
Ozra::ErrorStatus KxDbImpVXTableRecord::subErase(bool erasing) {
    // The qualified call passes over whatever KxDbImpSymbolTableRecord does on erasing.
    return KxDbImpObject::subErase(erasing);
}

Ozra::ErrorStatus KxDbImpVXTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;

    filer->read(flag);
    // An address filer carries the viewport id as a raw pointer, which has meaning just within the
    // running process. dwgOutFields() must branch on the same test, or the values would be
    // misread.
    if (filer->filerType() == KxDb::kFilerAddress) {
        void* address = nullptr;
        filer->readAddress(&address);
        viewportId = static_cast<KxDbStub*>(address);
    } else {
        filer->readSoftPointer(viewportId);
    }
    filer->readHardPointer(linkedRecordId);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpVXTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;

    filer->write(flag);
    if (filer->filerType() == KxDb::kFilerAddress) {
        filer->writeAddress(viewportId.stub());
    } else {
        filer->writeSoftPointer(viewportId);
    }
    filer->writeHardPointer(linkedRecordId);
    return filer->filerStatus();
}

Ozra::ErrorStatus kxdbIterGetViewportRecord(const KxDbVXTableIterator* iterator,
                                            KxDbVXTableRecord*& record, KxDb::OpenMode mode,
                                            bool openErased) {
    return iterator->getRecord(record, mode, openErased);
}

Ozra::ErrorStatus kxdbIterGetRecord(const KxDbSymbolTableIterator* iterator, KxDbObject*& record,
                                    KxDb::OpenMode mode, bool openErased) {
    // A KxDbObject* can't bind to the KxDbSymbolTableRecord*& that getRecord() takes, so the
    // result goes through a local. If nothing is found and the local stays untouched, `record`
    // becomes null.
    KxDbSymbolTableRecord* found = nullptr;
    const auto status = iterator->getRecord(found, mode, openErased);
    record = found;
    return status;
}
