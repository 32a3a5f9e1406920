#include "database/core/peek.h"
#include "database/core/services.h"
#include "database/include/block_reference.h"
#include "database/include/dictionary.h"
#include "database/include/dxf_filer.h"
#include "database/include/fatal_error.h"
#include "database/tables/filters/filter_impl.h"

KXRX_DEFINE_CLASS(KxDbFilter, KxDbObject, .create = kxrxNew<KxDbFilter>, .dxfName = "FILTER",
                  .appName = KxDb::kAppOzra);

KxDbFilter::KxDbFilter() : KxDbObject(KxDbServices::newImp<KxDbImpFilter>()) {}

KxRxClass* KxDbFilter::indexClass() const {
    kxrx_abort("indexClass() method invoked on KxDbFilter base class");
}

KxDbObjectId KxDbImpFilter::hostBlockReferenceId() const {
    const auto* filters = kxdbPeek<KxDbDictionary>(ownerId());
    const auto* extension = filters ? kxdbPeek<KxDbDictionary>(filters->ownerId()) : nullptr;
    const auto* host = extension ? kxdbPeek<KxDbBlockReference>(extension->ownerId()) : nullptr;
    return host ? host->objectId() : KxDbObjectId();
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
