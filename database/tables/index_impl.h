/*
 * Holds the last update date and filter pointer that index classes share, and files them ahead of
 * what a derived index adds.
 */
#pragma once

#include "database/core/object_impl.h"
#include "database/include/index.h"

class KxDbImpIndex : public KxDbImpObject {
public:
    KxDbDate lastUpdated;
    const KxDbFilter* indexFilter = nullptr;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
};
