/*
 * Frames the filing of an object's fields: the outer DWG calls clear the filer controller's flags
 * and then run the field methods, which set kObjectFieldsFiled here, so that the flag shows
 * afterwards whether these versions ran.
 */
#include "database/include/x_object.h"

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"

KXRX_DEFINE_CLASS(KxDbXObject, KxRxObject);

Ozra::ErrorStatus KxDbXObject::audit(KxDbAuditInfo* /*info*/) {
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbXObject::dwgIn(KxDbDwgFiler* filer) {
    // The flags have to be cleared before dwgInFields, which sets one. What dwgInFields returns is
    // not used, as the filer keeps the status.
    filer->controller().clearFlags();
    dwgInFields(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbXObject::dwgOut(KxDbDwgFiler* filer) const {
    filer->controller().clearFlags();
    dwgOutFields(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbXObject::dxfIn(KxDbDxfFiler* filer) {
    resbuf objectType;
    // This takes the first group off the filer without looking at it, so dxfInFields starts at the
    // group after it.
    const Ozra::ErrorStatus status = filer->readResBuf(&objectType);
    return status == Ozra::eOk ? dxfInFields(filer) : status;
}

Ozra::ErrorStatus KxDbXObject::dwgInFields(KxDbDwgFiler* filer) {
    filer->controller().setFlag(KxDbFilerController::kObjectFieldsFiled);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbXObject::dwgOutFields(KxDbDwgFiler* filer) const {
    filer->controller().setFlag(KxDbFilerController::kObjectFieldsFiled);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbXObject::dxfInFields(KxDbDxfFiler* /*filer*/) {
    return Ozra::eNotImplemented;
}

Ozra::ErrorStatus KxDbXObject::dxfOutFields(KxDbDxfFiler* /*filer*/) const {
    return Ozra::eNotImplemented;
}
