#pragma once

#include <vector>

#include "database/include/linetype_table.h"
#include "database/tables/symbol_table_record_impl.h"

/// One element of a linetype's pattern.
struct KxDbLinetypeDash {
    enum Flag : int16_t {
        kUcsOriented = 0x01,
        kHasText = 0x02,
        kHasShape = 0x04,
        kAllFlags = 0x07
    };

    bool has(int bits) const { return (flags & bits) != 0; }
    void set(int bits, bool on) { flags = static_cast<int16_t>(on ? flags | bits : flags & ~bits); }
    /// What the text takes of the text area, with its terminator.
    size_t textBytes() const { return has(kHasText) ? text.size() + 1 : 0; }

    double length = 0;
    KxGeVector2d shapeOffset;
    double shapeScale = 1;
    double shapeRotation = 0;
    int16_t flags = 0;
    KxDbObjectId shapeStyle;
    int16_t shapeNumber = 0;
    std::string text;
};

class KxDbImpLinetypeTableRecord : public KxDbImpSymbolTableRecord {
public:
    static constexpr int kMaxDashes = 127;
    /// What DXF and release 12 can hold.
    static constexpr int kMaxLegacyDashes = 12;
    static constexpr size_t kTextAreaSize = 256;
    static constexpr char kScaledAlignment = 'S';
    static constexpr char kPlainAlignment = 'A';

    std::string description;
    double patternLength = 0;
    bool isScaledToFit = false;
    std::vector<KxDbLinetypeDash> dashes;

    char alignment() const { return isScaledToFit ? kScaledAlignment : kPlainAlignment; }
    int numDashes() const { return static_cast<int>(dashes.size()); }
    void setNumDashes(int count);
    /// An index outside the pattern is fatal.
    KxDbLinetypeDash& dashAt(int index);
    size_t textTotal() const;
    Ozra::ErrorStatus setTextAt(int index, const char* text);
    void setShapeStyleAt(int index, KxDbObjectId style);

    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus checkNewName(const std::string& name) const override;
    bool isNeededBy(const KxDbDatabase& drawing) const override;
    void dwgInTexts(KxDbDwgFiler* filer);
    void dxfInGroup(KxDbDxfFiler* filer, const resbuf& group, int& announced);
    void dxfInNextDash(KxDbDxfFiler* filer, double length, int announced);
    void dxfOutDashes(KxDbDxfFiler* filer) const;
};
