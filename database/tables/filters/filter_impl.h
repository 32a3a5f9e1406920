#pragma once

#include "database/core/object_impl.h"
#include "database/include/filter.h"

/// The object whose extension dictionary holds the dictionary that holds a filter, given the
/// filter's owner; open for read, for the caller to close. Null unless both levels are dictionaries
/// with owners and the object opens; whatever was opened on the way is closed.
KxDbObject* kxdbFilterHostOpen(KxDbObjectId filterOwnerId);

class KxDbImpFilter : public KxDbImpObject {
public:
    /// The block reference whose extension dictionary holds the filter's dictionary, or null.
    KxDbObjectId hostBlockReferenceId() const;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    /// Without the filter's marker it answers eWrongObjectType, and the filer can go on.
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
