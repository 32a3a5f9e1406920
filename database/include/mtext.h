#pragma once

#include "database/include/entity.h"
#include "geometry/foundation/point2d.h"

class KxDbImpMText;

/// A run of multiline text with one formatting, at its place in the world. The texts last only for
/// the call that receives it.
struct KxDbMTextFragment {
    enum Flag : uint32_t { kStackTop = 1, kStackBottom = 2, kUnderlined = 4, kOverlined = 8 };

    KxGePoint3d location;  ///< the start of the baseline
    KxGeVector3d normal;
    KxGeVector3d direction;
    const char* text = nullptr;
    const char* font = nullptr;
    const char* bigFont = nullptr;
    KxGePoint2d extents;  ///< width and height, blanks included
    double height = 0;
    double widthFactor = 0;
    double obliqueAngle = 0;
    double tracking = 0;
    uint16_t colorIndex = 0;
    uint32_t flags = 0;
    KxGePoint3d underlinePoints[2];  ///< for the top of a stack, the fraction bar
    KxGePoint3d overlinePoints[2];
};

/// Formatted text that is wrapped into a box. A setter answers eInvalidInput, and changes nothing,
/// for a width that is negative or a height that is not positive.
class KxDbMText : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbMText, KxDbImpMText);

    /// The point of the box that lies at the location.
    enum AttachmentPoint : int32_t {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9,
    };
    enum FlowDirection : int32_t {
        kLeftToRight = 1,
        kRightToLeft = 2,
        kTopToBottom = 3,
        kBottomToTop = 4,
        kByStyle = 5,
    };
    /// Why the translator is called.
    enum TransFunc { kAfterDxfIn = 1, kBeforeDxfOut = 2, kOnContents = 3, kOnSetContents = 4 };

    /// Answers another text, which stays its own, or null to keep this one.
    using Translator = const char* (*)(const KxDbMText* mtext, const char* text, TransFunc reason);
    /// The fragment is null at a paragraph break. An answer of 0 ends the report.
    using FragmentCallback = int (*)(KxDbMTextFragment* fragment, void* context);

    KxDbMText();

    KxGePoint3d location() const;
    Ozra::ErrorStatus setLocation(const KxGePoint3d& location);
    KxGeVector3d normal() const;
    /// Also resets the rotation. Answers eDegenerateGeometry for a vector too short to give a
    /// direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    KxGeVector3d direction() const;
    Ozra::ErrorStatus setDirection(const KxGeVector3d& direction);
    double rotation() const;
    Ozra::ErrorStatus setRotation(double angle);
    /// Where lines are wrapped; 0 for never.
    double width() const;
    Ozra::ErrorStatus setWidth(double width);
    AttachmentPoint attachment() const;
    Ozra::ErrorStatus setAttachment(AttachmentPoint attachment);
    FlowDirection flowDirection() const;
    Ozra::ErrorStatus setFlowDirection(FlowDirection direction);
    KxDbObjectId textStyle() const;
    Ozra::ErrorStatus setTextStyle(KxDbObjectId style);
    double textHeight() const;
    Ozra::ErrorStatus setTextHeight(double height);

    /// A copy for the caller to free with delString; never null.
    char* contents() const;
    /// Answers 1 when the text had to be cut to 32000 characters, else 0.
    int setContents(const char* text);
    /// This library has no editor: the answer is 1.
    int edit() { return 1; }
    /// Answers 1 when the check was stopped, or there is nobody to do it.
    int correctSpelling();

    /// Appends top left, top right, bottom left and bottom right.
    void getBoundingPoints(KxGePoint3dArray& points) const;
    void explodeFragments(FragmentCallback callback, void* context,
                          KxGiWorldDraw* draw = nullptr) const;
    double actualHeight(KxGiWorldDraw* draw = nullptr) const;
    double actualWidth() const;

    /// Always answers eExplodeBeforeTransform.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;

    /// Installs the translator of all multiline texts, and answers the one before it.
    static Translator translateFunction(Translator translator);

    // The format codes.
    static const char* nonBreakSpace() { return "\\~"; }
    static const char* overlineOn() { return "\\O"; }
    static const char* overlineOff() { return "\\o"; }
    static const char* underlineOn() { return "\\L"; }
    static const char* underlineOff() { return "\\l"; }
    static const char* colorChange() { return "\\C"; }
    static const char* fontChange() { return "\\F"; }
    static const char* heightChange() { return "\\H"; }
    static const char* widthChange() { return "\\W"; }
    static const char* obliqueChange() { return "\\Q"; }
    static const char* trackChange() { return "\\T"; }
    static const char* lineBreak() { return "\\p"; }
    static const char* paragraphBreak() { return "\\P"; }
    static const char* stackStart() { return "\\S"; }
    static const char* alignChange() { return "\\A"; }
    static const char* blockBegin() { return "{"; }
    static const char* blockEnd() { return "}"; }

protected:
    explicit KxDbMText(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
