/*
 * Separates the calls that file an object from the virtual functions that file its fields. Callers
 * use the non-virtual dwgIn, dwgOut, dxfIn and dxfOut; derived classes override the matching
 * Fields functions.
 */
#pragma once

#include "database/include/rx_object.h"
#include "geometry/foundation/error_status.h"

class KxDbAuditInfo;
class KxDbDwgFiler;
class KxDbDxfFiler;

/// A runtime object that can be filed, but has no id of its own.
class KxDbXObject : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbXObject);

    virtual Ozra::ErrorStatus audit(KxDbAuditInfo* info);

    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer);
    // Adds nothing around the fields: the status of the override goes straight to the caller.
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const { return dxfOutFields(filer); }

    virtual Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    virtual Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    virtual Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    virtual Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;
};
