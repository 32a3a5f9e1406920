/*
 * Keeps the state of a multiline text consistent while it is edited, transformed, undone and
 * audited. The two kept sizes are shared with the layout, and a negative value marks them stale.
 * Edits that alter the layout mark them so, while transformBy scales them along with the other
 * sizes. Rotation, flow and the shares of the box are not stored but derived from direction,
 * normal, style and attachment. baseFormat supplies the formatting from which both the layout and
 * the spelling check start to parse.
 */
#include "database/annotation/mtext/mtext_impl.h"

#include <algorithm>

#include "database/annotation/plane_angle.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/reference_angle.h"
#include "database/core/peek.h"
#include "database/include/audit_info.h"
#include "database/include/database.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/text_style_table.h"
#include "database/runtime/code_page_text.h"

namespace {

// An attachment is kTopLeft + row * 3 + column, with rows counted from the top and columns from
// the left.
constexpr int kGridSize = 3;  ///< of the attachment points, each way
constexpr double kNarrowestWrapInHeights = 0.1;
// The first value of a partial undo record; applyPartialUndo ignores records that start with
// another.
constexpr int16_t kUndoTransform = 1;

/// Resolves the escapes for characters that the library's code page has.
std::string withEscapesResolved(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const size_t length = kxdbCharacterLength(text);
        // A backslash that counts as a single byte begins a formatting code and is taken with its
        // next byte. An escaped backslash therefore cannot lend its second half to what follows.
        const bool isCode = text[0] == '\\' && length == 1;
        std::string piece(text.substr(0, isCode ? 2 : length));
        text.remove_prefix(piece.size());
        // A plus in third place marks a character escape such as \U+00E9. It is converted in
        // place, and other pieces are copied unchanged.
        if (piece.size() > 2 && piece[2] == '+')
            convertStringCodePage(currentCodePage(), piece, currentCodePage());
        result += piece;
    }
    return result;
}

}  // namespace

bool KxDbImpMText::isUsable(const KxGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool KxDbImpMText::isUsable(const KxGeVector3d& vector) {
    // Testing the squared length also rejects components that are finite but overflow when
    // squared.
    return std::isfinite(vector.lengthSqrd()) && !vector.isZeroLength();
}

void KxDbImpMText::storeContents(std::string text) {
    // Turns "a", tab, "b", line feed, "c" into "a bc". The sizes are left alone, so a caller that
    // changes the text must forget them itself.
    std::ranges::replace(text, '\t', ' ');
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    m_contents = std::move(text);
}

std::string KxDbImpMText::translatedContents(KxDbMText::TransFunc reason) const {
    const auto* owner = static_cast<const KxDbMText*>(entity());
    const char* translated = translator ? translator(owner, m_contents.c_str(), reason) : nullptr;
    // A translator that answers null leaves the text as it is.
    return translated ? translated : m_contents;
}

bool KxDbImpMText::setContents(const char* text) {
    // The raw text is stored first because the translator works on the stored contents. A null
    // pointer empties the text and counts as not cut.
    reformat(m_contents, text ? text : "");
    if (!text) return false;

    const std::string resolved = withEscapesResolved(translatedContents(KxDbMText::kOnSetContents));
    // The limit applies to the resolved text, before tabs and line ends are handled, so what is
    // kept can be shorter than the limit although the text was cut.
    storeContents(resolved.substr(0, kMaxLength));
    return resolved.size() > kMaxLength;
}

bool KxDbImpMText::correctSpelling() {
    if (!spellingService) return false;
    if (m_contents.empty()) return true;
    const std::optional<MTextFormatState> base = baseFormat();
    if (!base) return false;

    // The parser puts corrections into the contents as it goes, so the change is recorded and the
    // sizes dropped before it starts.
    recordModified();
    forgetSizes();
    const auto check = [](MTextRun& run) {
        if (run.isStacked() || run.text.empty()) return MTextReply::kGoOn;
        // The service corrects the string in place and therefore starts from a copy of the run.
        run.replacement = run.text;
        switch (spellingService->check(run.replacement)) {
            case KxDbSpellingService::kStop:
                return MTextReply::kStop;
            case KxDbSpellingService::kCorrected:
                return MTextReply::kReplace;
            default:
                return MTextReply::kGoOn;
        }
    };
    const KxUnitSettings units = kxdbUnitSettingsOf(database());
    return MTextFragmentParser(m_contents, *base, MTextFragmentParser::kRuns, check, units)
        .parseFragments();
}

double KxDbImpMText::rotation() const {
    // The angle is counted from the UCS reference: a direction at 90 degrees in the plane with a
    // reference at 30 gives 60. storeRotation adds the reference back.
    return kxdbNormalizeAngle(kxdbPlaneAngle(direction, normal) - kxdbUcsReferenceAngle());
}

void KxDbImpMText::storeRotation(double angle) {
    // The direction is built in the plane of the current normal, so the normal must be set before
    // the angle.
    direction = kxdbPlaneDirection(angle + kxdbUcsReferenceAngle(), normal).normal();
    forgetSizes();
}

int32_t KxDbImpMText::flowOfStyle() const {
    const auto* record = kxdbPeek<KxDbTextStyleTableRecord>(style);
    // A style that cannot be looked up counts as horizontal.
    return record && record->isVertical() ? KxDbMText::kTopToBottom : KxDbMText::kLeftToRight;
}

int32_t KxDbImpMText::effectiveFlow() const {
    return flowDirection == KxDbMText::kByStyle ? flowOfStyle() : flowDirection;
}

bool KxDbImpMText::wraps() const {
    // At height 2.5 the limit is 0.25: a width of 0.3 wraps, while 0.2 or 0 leaves the lines as
    // they are.
    return width > kNarrowestWrapInHeights * height;
}

double KxDbImpMText::shareBefore() const {
    // The middle right point is 5 past kTopLeft. Its column is 5 % 3 = 2, which makes this share
    // 1; its row is 5 / 3 = 1, which makes shareAbove a half. A value off the grid acts like the
    // top left.
    return isAttachment(attachment) ? (attachment - KxDbMText::kTopLeft) % kGridSize / 2.0 : 0;
}

double KxDbImpMText::shareAbove() const {
    return isAttachment(attachment) ? (attachment - KxDbMText::kTopLeft) / kGridSize / 2.0 : 0;
}

std::optional<MTextFormatState> KxDbImpMText::baseFormat() const {
    const KxDbOpened<KxDbTextStyleTableRecord> record(style, KxDb::kForRead);
    if (!record) return {};

    MTextFormatState format;
    const char* file = nullptr;
    // The pointer is shared by both calls, so the status check keeps the first file from being
    // taken for the big font when the second call fails.
    if (record->fileName(file) == Ozra::eOk && file) format.fontFile = file;
    if (record->bigFontFileName(file) == Ozra::eOk && file) format.bigFontFile = file;

    KxDbTypeface& face = format.typeface;
    char* name = nullptr;
    record->font(name, face.bold, face.italic, face.charSet, face.pitchAndFamily);
    // The temporary owner holds the name just long enough for it to be copied.
    if (name) face.name = KxDbOwnedText(name).get();

    // Height and colour belong to the text; the style supplies fonts, width factor and slant.
    format.height = height;
    format.widthFactor = record->xScale();
    format.obliqueAngle = record->obliquingAngle();
    format.colorIndex = colorIndex();
    return format;
}

double KxDbImpMText::defaultHeight() const {
    return workingDatabase() ? workingDatabase()->textsize() : 1;
}

void KxDbImpMText::subSetDatabaseDefaults(KxDbDatabase* database) {
    if (!database) return;
    // The sizes that a file gave stay, unless something changes.
    if (!style) reformat(style, database->textstyle());
    // The negated test replaces a NaN as well as zero and negative heights.
    if (!(height > 0)) reformat(height, database->textsize());
}

Ozra::ErrorStatus KxDbImpMText::transformBy(const KxGeMatrix3d& xform) {
    // The undo record must come before the first field changes.
    recordTransform(xform);
    location.transformBy(xform);
    normal.transformBy(xform).normalize();
    direction.transformBy(xform).normalize();
    // A mirror leaves normal x direction pointing against the mirrored up direction. Mirrored in
    // the X axis, a text along X still has its up at +Y, though its image has it at -Y. Negating
    // the normal gives the mirrored image; otherwise the text stays readable and its attachment
    // moves.
    if (xform.det() < 0) {
        if (mirrorsText()) {
            normal.negate();
        } else {
            keepReadable();
        }
    }

    const double scale = xform.column(0).length();
    for (double* size : {&width, &height, &m_actualWidth, &m_actualHeight}) {
        // Zero means no wrapping and a negative size means stale, so neither may be scaled.
        if (*size > 0) *size *= scale;
    }
    return Ozra::eOk;
}

void KxDbImpMText::recordTransform(const KxGeMatrix3d& xform) {
    // The inverse of any other matrix would not bring the sizes and the attachment back.
    const bool isReversible = xform.isUniScaledOrtho() && xform.det() > 0;
    recordModified(!isReversible);
    if (!isReversible) return;

    if (KxDbDwgFiler* undo = beginPartialUndo(KxDbMText::desc(), kUndoTransform)) {
        // applyPartialUndo reads the mark and these four values in the same order.
        undo->write(KxGePoint3d::kOrigin + xform.translation(), xform.column(0), xform.column(1),
                    xform.column(2));
    }
}

void KxDbImpMText::keepReadable() {
    const double angle = rotation();
    // Strictly between 90 and 270 degrees the text would read backwards; at exactly 90 it stays.
    const bool readsBackwards = angle > KxGe::kHalfPi && angle < KxGe::kPi + KxGe::kHalfPi;
    if (readsBackwards) direction.negate();
    if (!isAttachment(attachment)) return;

    int row = (attachment - KxDbMText::kTopLeft) / kGridSize;
    int column = (attachment - KxDbMText::kTopLeft) % kGridSize;
    // The box must stay where the mirror put it. A top left text at 180 degrees is turned round
    // and becomes top right, while one at 0 degrees keeps its direction and becomes bottom left.
    // Middle rows and columns map to themselves.
    int& swapped = readsBackwards ? column : row;
    swapped = kGridSize - 1 - swapped;
    attachment = KxDbMText::kTopLeft + row * kGridSize + column;
}

Ozra::ErrorStatus KxDbImpMText::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    if (recordClass != KxDbMText::desc())
        return KxDbImpEntity::applyPartialUndo(filer, recordClass);
    if (filer->next<int16_t>() != kUndoTransform) return Ozra::eOk;

    KxGePoint3d origin;
    KxGeVector3d xAxis;
    KxGeVector3d yAxis;
    KxGeVector3d zAxis;
    filer->read(origin, xAxis, yAxis, zAxis);
    // Going back through transformBy also scales the sizes back. Recorded matrices have a positive
    // determinant, and so do their inverses, so the mirror branch is not taken.
    return transformBy(KxGeMatrix3d().setCoordSystem(origin, xAxis, yAxis, zAxis).inverse());
}

Ozra::ErrorStatus KxDbImpMText::audit(KxDbAuditInfo* info) {
    const bool fixes = info && info->fixErrors();
    if (fixes) recordModified();
    Ozra::ErrorStatus status = KxDbImpEntity::audit(info);

    // A sound field leaves the status alone, so an earlier finding is not lost. Without permission
    // to fix, the field keeps its value and the error is just reported.
    const auto check = [&](bool isSound, auto& field, const auto& repaired) {
        if (isSound) return;
        if (fixes) field = repaired;
        status = fixes ? Ozra::eFixedAllErrors : Ozra::eLeftErrorsUnfixed;
    };
    check(isUsable(location), location, KxGePoint3d::kOrigin);
    check(isUsable(normal), normal, KxGeVector3d::kZAxis);
    check(isUsable(direction), direction, KxGeVector3d::kXAxis);
    check(isUsableWidth(width), width, 0.0);
    check(baseFormat().has_value(), style, firstTextStyle());
    check(isUsableHeight(height), height, defaultHeight());
    check(isAttachment(attachment), attachment, KxDbMText::kTopLeft);
    check(isFlow(flowDirection), flowDirection, KxDbMText::kByStyle);
    // The stale mark is finite and passes. An infinite size would otherwise count as valid in
    // actualHeight, so it is marked stale and worked out again.
    check(std::isfinite(m_actualHeight), m_actualHeight, kStale);
    check(std::isfinite(m_actualWidth), m_actualWidth, kStale);
    return status;
}
