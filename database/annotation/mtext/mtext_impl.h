#pragma once

#include <array>
#include <optional>

#include "database/annotation/annotation_impl.h"
#include "database/annotation/mtext/fragment_parser.h"
#include "database/include/mtext.h"

/// Would check the spelling of multiline texts. This library installs none.
class KxDbSpellingService {
public:
    enum Verdict { kStop = -1, kKeep = 0, kCorrected = 1 };

    virtual ~KxDbSpellingService() = default;
    virtual Verdict check(std::string& run) = 0;
};

class KxDbImpMText : public KxDbImpAnnotation {
public:
    static constexpr size_t kMaxLength = 32000;
    static inline KxDbMText::Translator translator = nullptr;
    static inline KxDbSpellingService* spellingService = nullptr;

    /// The corners, in the order of getBoundingPoints.
    enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
    using Box = std::array<KxGePoint3d, 4>;

    KxGePoint3d location;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    KxGeVector3d direction = KxGeVector3d::kXAxis;
    double width = 0;
    KxDbObjectId style;
    double height = 0;
    int32_t attachment = KxDbMText::kTopLeft;
    int32_t flowDirection = KxDbMText::kByStyle;

    /// `change`, for a value on which the layout depends.
    template <class Field, class Value>
    Ozra::ErrorStatus reformat(Field& field, const Value& value) {
        change(field, value);
        forgetSizes();
        return Ozra::eOk;
    }

    /// Holds no tab, carriage return or line feed.
    const std::string& storedContents() const { return m_contents; }
    std::string translatedContents(KxDbMText::TransFunc reason) const;
    /// Answers whether the text was cut.
    bool setContents(const char* text);
    /// Answers whether the check ran to its end.
    bool correctSpelling();

    double rotation() const;
    void storeRotation(double angle);
    KxGeVector3d upDirection() const { return normal.crossProduct(direction).normal(); }
    /// The flow direction, with "by style" resolved.
    int32_t effectiveFlow() const;
    bool isVertical() const { return effectiveFlow() == KxDbMText::kTopToBottom; }
    bool wraps() const;
    /// How much of the box lies before, and above, the location: 0, a half or 1.
    double shareBefore() const;
    double shareAbove() const;
    /// The formatting at the start of the contents; none when the text style cannot be had.
    std::optional<MTextFormatState> baseFormat() const;

    double actualWidth() const;
    double actualHeight(KxGiWorldDraw* draw) const;
    Box boundingBox() const;
    void explodeFragments(KxDbMText::FragmentCallback callback, void* context,
                          KxGiWorldDraw* draw) const;

    void subSetDatabaseDefaults(KxDbDatabase* database) override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d&, KxDbEntity*&) const override {
        return Ozra::eExplodeBeforeTransform;
    }
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus audit(KxDbAuditInfo* info) override;
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;
    KXDB_DECLARE_LEGACY_FORM();
    KXDB_DECLARE_FILING();

private:
    static constexpr double kStale = -1;

    class Layout;

    static bool isUsable(const KxGePoint3d& point);
    static bool isUsable(const KxGeVector3d& vector);
    static bool isUsableWidth(double value) { return std::isfinite(value) && value >= 0; }
    static bool isUsableHeight(double value) { return std::isfinite(value) && value > 0; }
    static bool isAttachment(int value) {
        return value >= KxDbMText::kTopLeft && value <= KxDbMText::kBottomRight;
    }
    static bool isFlow(int value) {
        return value >= KxDbMText::kLeftToRight && value <= KxDbMText::kByStyle;
    }

    void forgetSizes() { m_actualWidth = m_actualHeight = kStale; }
    void storeContents(std::string text);
    double defaultHeight() const;
    int32_t flowOfStyle() const;
    void recordTransform(const KxGeMatrix3d& xform);
    void keepReadable();
    /// Style names are looked up in the drawing, the one that the filer reads for.
    bool dxfInGroup(const resbuf& group, std::string& text, KxDbDatabase* drawing);
    /// The drawing's style of that name if it can draw text, else its current one.
    static KxDbObjectId usableStyle(const char* name, KxDbDatabase* drawing);
    /// The drawing's current text style, or its first one while it has none.
    static KxDbObjectId currentStyle(KxDbDatabase& drawing);

    std::string m_contents;
    mutable double m_actualHeight = kStale;
    mutable double m_actualWidth = kStale;
};
