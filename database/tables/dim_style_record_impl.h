#pragma once

#include "database/annotation/dim_style_data.h"
#include "database/include/dim_style_table.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbImpDimStyleTableRecord : public KxDbImpSymbolTableRecord {
public:
    static constexpr int kAnonymousFlag = 0x01;

    /// Takes the first text style of the current drawing.
    KxDbImpDimStyleTableRecord();
    /// Takes the first text style of the drawing as DIMTXSTY, or none where it has none: for a
    /// record made for a drawing that it is not in yet.
    void takeDefaultTextStyleOf(KxDbDatabase* drawing);

    /// The release-12 engine shows the name with the table index appended.
    bool isAnonymous = false;
    KxDbDimStyleData data;

    bool dimVarsChanged() const { return data.isChanged(); }
    void setDimVarsChanged(int changed) { data.setChanged(changed); }
    /// Asserts write access and marks the variables as changed.
    KxDbDimStyleData& changeData();

    virtual Ozra::ErrorStatus setDimtxsty(KxDbObjectId id);
    /// Sets the variables that release 12 did not have from the drawing's header.
    void deriveNewDimVars(const KxDbDatabase* drawing);

    Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false) override;
    Ozra::ErrorStatus postRead() override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    bool isNeededBy(const KxDbDatabase& drawing) const override;
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group);
    void dxfInStyleName(KxDbDxfFiler* filer, const char* text);

    KxDbObjectId m_defaultTextStyle;  ///< what the constructor chose
    KxDbObjectId m_pendingTextStyle;  ///< from DXF, until postRead
};
