/*
 * Holds the flag byte of a registered application record and overrides the four filing methods of
 * the base class to carry it.
 */
#pragma once

#include "database/include/reg_app_table.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbImpRegAppTableRecord : public KxDbImpSymbolTableRecord {
public:
    bool excludeFromSaveAsR12() const { return (m_flags & kExcludeFromR12) != 0; }
    void setExcludeFromSaveAsR12(bool exclude);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    static constexpr uint8_t kExcludeFromR12 = 0x01;

    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group);

    /* Filed as a whole byte, so bits other than kExcludeFromR12 outlive a read and a write. */
    uint8_t m_flags = 0;
};
