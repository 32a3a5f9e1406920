#pragma once

#include <optional>
#include <vector>

#include "database/include/text_style_table.h"
#include "database/tables/symbol_table_record_impl.h"

/// The TrueType face of a text style. A drawing holds it in the style's extended data.
struct KxDbStyleFace {
    static constexpr int kDefaultCharacterSet = 1;

    /// The four numbers as one word of extended data.
    int32_t packed() const;
    void unpack(int32_t word);

    std::string name;  ///< the English one; empty for a shape font
    bool isBold = false;
    bool isItalic = false;
    int characterSet = kDefaultCharacterSet;
    int pitchAndFamily = 0;
};

class KxDbImpTextStyleTableRecord : public KxDbImpSymbolTableRecord {
public:
    /// The bits of DXF group 70, and of a release-12 entry.
    enum StyleFlag : int { kShapeFileFlag = 0x01, kVerticalFlag = 0x04 };

    bool isShapeFile = false;
    bool isVertical = false;
    double textSize = 0;
    double xScale = 1;
    double obliquingAngle = 0;
    uint8_t flagBits = 0;
    double priorSize = 0.2;
    std::string fileName;
    std::string bigFontFileName;
    KxDbStyleFace face;
    /// Set by reading until `face` has been brought in line with what the extended data says.
    bool isFontDataPending = false;

    int styleFlags() const;
    void setStyleFlags(int flags);
    /// Nothing for a style that has no extended data of the application "OZRA".
    std::optional<KxDbStyleFace> faceInXData() const;

    Ozra::ErrorStatus setTextSize(double size);
    Ozra::ErrorStatus setXScale(double scale);
    Ozra::ErrorStatus setObliquingAngle(double angle);
    Ozra::ErrorStatus setPriorSize(double size);
    Ozra::ErrorStatus setFileName(const char* name);
    /// The name of the face may be a local one.
    Ozra::ErrorStatus setFont(KxDbStyleFace newFace);

    /// The external references that need a shape file.
    const std::vector<KxDbObjectId>& dependencies() const { return m_dependencies; }
    Ozra::ErrorStatus setXrefBlockId(KxDbObjectId id) override;

    Ozra::ErrorStatus subClose() override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus checkNewName(const std::string& name) const override;
    bool isNeededBy(const KxDbDatabase& drawing) const override;
    Ozra::ErrorStatus changeIf(bool isValid, double& field, double value);
    void storeFaceInXData();
    std::string fontFileToSave() const;
    void dwgOutLoadedFonts(KxDbDwgFiler* filer) const;
    void dwgInDependencies(KxDbDwgFiler* filer);
    void dxfInGroup(const resbuf& group);

    std::vector<KxDbObjectId> m_dependencies;
};
