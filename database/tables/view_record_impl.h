/*
 * Declares the state that views and viewports have in common and what each adds to it. The shared
 * base joins a symbol table record with the view parameters, so the DWG code of both kinds first
 * moves the base's fields and then its own. Viewport settings can also pass to and from the
 * current view of the legacy engine.
 */
#pragma once

#include "database/include/view_table.h"
#include "database/include/viewport_table.h"
#include "database/tables/symbol_table_record_impl.h"
#include "database/tables/view_params.h"

class KxDbImpAbstractViewTableRecord : public KxDbImpSymbolTableRecord, public KxDbViewParams {
public:
    // Reads the limits and the current view of the legacy engine, so that state must be in place
    // before a view or viewport record is constructed.
    KxDbImpAbstractViewTableRecord() { setDefaultsFromLimits(); }

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;

protected:
    /// The lens length and the clipping distances, whose groups views and viewports share.
    void dxfInLensGroup(KxDbDxfFiler* filer, const resbuf& group);
    void dxfOutLensGroups(KxDbDxfFiler* filer) const;
};

class KxDbImpViewTableRecord : public KxDbImpAbstractViewTableRecord {
public:
    // A bit of the DXF flags group, which holds the xref flags as well.
    static constexpr int kPaperspaceFlag = 0x01;

    bool isPaperspaceView = false;

    Ozra::ErrorStatus subClose() override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    bool isPlainPlanView() const;
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group);
};

class KxDbImpViewportTableRecord : public KxDbImpAbstractViewTableRecord {
public:
    // The two bits are independent: 0x03 means that the icon is on and at the origin.
    enum IconFlag : int { kIconOn = 0x01, kIconAtOrigin = 0x02 };

    KxGePoint2d lowerLeftCorner{0, 0};
    KxGePoint2d upperRightCorner{1, 1};
    bool ucsFollowMode = false;
    uint16_t circleSides = 100;
    bool fastZoomsEnabled = true;
    bool iconEnabled = true;
    bool iconAtOrigin = false;
    bool gridEnabled = false;
    KxGePoint2d gridIncrements{0, 0};
    bool snapEnabled = false;
    bool isometricSnapEnabled = false;
    int16_t snapPair = 0;
    double snapAngle = 0;
    KxGePoint2d snapBase{0, 0};
    KxGePoint2d snapIncrements{1, 1};

    /// Width over height; 1 for a view that has no size.
    double aspectRatio() const { return width > 0 && height > 0 ? width / height : 1; }
    // Packs iconEnabled and iconAtOrigin into one value; setIconFlags() is the inverse.
    int iconFlags() const;
    void setIconFlags(int flags);

    /// All settings but the corners, to and from the current view of the engine's state given.
    void toLegacyGlobals(KxDbLegacyState& legacy) const;
    void fromLegacyGlobals(KxDbLegacyState& legacy);

    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus checkNewName(const std::string& name) const override;
    // Leaves the ratio in `aspect` instead of setting the width, which needs the height as well.
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group, double& aspect);
    void dxfInSettingGroup(KxDbDxfFiler* filer, const resbuf& group);

    // The body is in a .cpp file, so the template can be instantiated just there.
    template <class Record, class Transfer>
    static void fileFields(Record& record, Transfer transfer);
};
