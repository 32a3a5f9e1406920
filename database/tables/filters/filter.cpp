/*
 * Supplies the base behaviour of filters: finding the object that a filter hangs on, and filing.
 * The way to the host climbs by owner ids, from the filter's dictionary through the extension
 * dictionary above it. The DXF methods add a subclass marker to what the base object files; no
 * method here files data of its own.
 */
#include "database/core/services.h"
#include "database/include/block_reference.h"
#include "database/include/dictionary.h"
#include "database/include/dxf_filer.h"
#include "database/include/fatal_error.h"
#include "database/include/opened.h"
#include "database/tables/filters/filter_impl.h"

KXRX_DEFINE_CLASS(KxDbFilter, KxDbObject, .create = kxrxNew<KxDbFilter>, .dxfName = "FILTER",
                  .appName = KxDb::kAppOzra);

KxDbFilter::KxDbFilter() : KxDbObject(KxDbServices::newImp<KxDbImpFilter>()) {}

// A derived class has to override this, since KxDbFilterIndexSet::build asks the filters it is
// given for their index class.
KxRxClass* KxDbFilter::indexClass() const {
    kxrx_abort("indexClass() method invoked on KxDbFilter base class");
}

KxDbObject* kxdbFilterHostOpen(KxDbObjectId filterOwnerId) {
    // The filter's own dictionary, then the extension dictionary of the host.
    constexpr int kDictionaryLevels = 2;
    KxDbObjectId id = filterOwnerId;
    for (int level = 0; level < kDictionaryLevels; ++level) {
        const KxDbOpened<KxDbDictionary> dictionary(id, KxDb::kForRead);
        if (!dictionary || !dictionary->ownerId()) return nullptr;
        // The first pass moves id to the extension dictionary, the second to the host. The
        // dictionary opened in a pass is closed before the next one begins.
        id = dictionary->ownerId();
    }
    KxDbObject* host = nullptr;
    return kxdbOpenObject(host, id, KxDb::kForRead) == Ozra::eOk ? host : nullptr;
}

KxDbObjectId KxDbImpFilter::hostBlockReferenceId() const {
    // The wrapper takes over the open host and closes it on return, so just an id leaves this
    // method.
    const KxDbOpened<> host(kxdbFilterHostOpen(ownerId()));
    return KxDbBlockReference::cast(host.get()) ? host->objectId() : KxDbObjectId();
}

Ozra::ErrorStatus KxDbImpFilter::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    return KxDbImpObject::dwgInFields(filer);
}

Ozra::ErrorStatus KxDbImpFilter::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk) return status;
    if (filer->atSubclassData("KxDbFilter")) return filer->filerStatus();
    filer->resetFilerStatus();
    return Ozra::eWrongObjectType;
}

Ozra::ErrorStatus KxDbImpFilter::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpObject::dxfOutFields(filer) == Ozra::eOk)
        filer->write(KxDb::kDxfSubclass, "KxDbFilter");
    return filer->filerStatus();
}
