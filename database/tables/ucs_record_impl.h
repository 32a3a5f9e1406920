/*
 * Holds an origin with x and y axes as plain fields and overrides the record's transfer to and
 * from the DWG, DXF and legacy table forms.
 */
#pragma once

#include "database/include/ucs_table.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbImpUCSTableRecord : public KxDbImpSymbolTableRecord {
public:
    KxGePoint3d origin;
    /* The default axes have unit length and are perpendicular, so they pass hasOrthonormalAxes(). */
    KxGeVector3d xAxis{1, 0, 0};
    KxGeVector3d yAxis{0, 1, 0};

    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    bool hasOrthonormalAxes() const;
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group);
};
