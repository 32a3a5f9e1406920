/*
 * Moves the text through DWG and DXF filers and prepares the copy that is saved for R13. Both
 * readers pass the contents through storeContents, which keeps tabs and line ends out. DXF input
 * is checked group by group and each unusable value gives way to a default, whereas DWG input is
 * taken in a fixed order that must match dwgOutFields. Old formats spell out a flow that follows
 * the style, so the writers resolve it and the readers turn it back. The DXF reader lays nothing
 * out: it marks the sizes stale for the next caller that asks.
 */
#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/ozra_xdata.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/style_fonts.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/text_style_table.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/font_catalog.h"
#include "database/runtime/symbol_name.h"

namespace {

constexpr char kClassName[] = "KxDbMText";
constexpr char kRoundTripMark[] = "R13 ROUND TRIP";
constexpr size_t kDxfPieceLength = 250;

// The contents go out as zero or more kPieceGroup groups and then exactly one kLastPieceGroup. The
// reader appends both kinds in the order in which they come.
constexpr int kLastPieceGroup = KxDb::kDxfText;
constexpr int kPieceGroup = KxDb::kDxfText2;
constexpr int kLocationGroup = KxDb::kDxfPoint;
constexpr int kDirectionGroup = KxDb::kDxfPoint + 1;
constexpr int kHeightGroup = KxDb::kDxfReal;
constexpr int kWidthGroup = KxDb::kDxfReal + 1;
constexpr int kActualWidthGroup = KxDb::kDxfReal + 2;
constexpr int kActualHeightGroup = KxDb::kDxfReal + 3;
constexpr int kRotationGroup = KxDb::kDxfAngle;
constexpr int kAttachmentGroup = KxDb::kDxfInt16 + 1;
constexpr int kFlowGroup = KxDb::kDxfInt16 + 2;

// Contents of 600 bytes go out as 250 and 250 in piece groups and 100 in the last group. Exactly
// 250 bytes need the last group alone, and an empty text still writes one empty group.
void dxfOutPieces(KxDbDxfFiler* filer, const std::string& text) {
    size_t at = 0;
    // The offset advances only while more than a full piece is left, so the unsigned subtraction
    // cannot wrap.
    for (; text.size() - at > kDxfPieceLength; at += kDxfPieceLength)
        filer->write(kPieceGroup, text.substr(at, kDxfPieceLength));
    filer->write(kLastPieceGroup, text.substr(at));
}

/// The code that names a font's file, for the argument of one that names its typeface.
std::string fontFileCode(std::string_view argument) {
    // An argument such as "Arial|b1|i0" splits into the face before the first bar and the options
    // from that bar on. Without a bar the whole argument is the face and the options are empty.
    const std::string_view face = argument.substr(0, argument.find('|'));
    const std::string_view options = argument.substr(face.size());
    const auto has = [&](const char* option) { return options.find(option) != options.npos; };

    // The name starts as the typeface, so a lookup that leaves it alone still yields a complete
    // code.
    std::string file(face);
    KxFontCatalog::instance().findFontFile(face, has("b1"), has("i1"), file);
    return KxDbMText::fontChange() + file + ';';
}

std::string withFontFiles(std::string_view text) {
    constexpr std::string_view kTypefaceCode = "\\f";
    std::string result;
    while (!text.empty()) {
        // A backslash is taken together with the byte after it. In an escaped backslash followed
        // by "f", the pair is copied as it is and the "f" is then plain text, not the start of a
        // typeface code.
        size_t length = text[0] == '\\' ? kTypefaceCode.size() : kxdbCharacterLength(text);
        if (text.starts_with(kTypefaceCode)) {
            const std::string_view code = text.substr(0, text.find(';'));
            result += fontFileCode(code.substr(kTypefaceCode.size()));
            // The extra byte is the semicolon. If the code is unterminated it runs to the end of
            // the text, and the length is then one too many, which the clamp below takes back.
            length = code.size() + 1;
        } else {
            result += text.substr(0, length);
        }
        text.remove_prefix(std::min(length, text.size()));
    }
    return result;
}

}  // namespace

Ozra::ErrorStatus KxDbImpMText::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // The order of these reads mirrors the writes in dwgOutFields; a change to one needs the same
    // change in the other.
    filer->read(location, normal, direction, width);
    filer->readHardPointer(style);
    // The kept sizes are accepted as filed, and storing the contents does not drop them, so a text
    // that was just read can answer its size without a layout.
    filer->read(height, attachment, flowDirection, m_actualHeight, m_actualWidth);
    storeContents(filer->next<std::string>());

    // An old file cannot tell a flow chosen by hand from one that followed the style. Where the
    // two agree, by style is assumed, so a later change of style still turns the text. The style
    // must have been read before this.
    if (isOldFormat(filer) && flowDirection == flowOfStyle()) flowDirection = KxDbMText::kByStyle;
    if (filer->filerType() == KxDb::kFilerFile)
        kxdbTakeMarkedItems(*this, kRoundTripMark, {KxDb::kDxfXDataInt32, KxDb::kDxfXDataText});
    // Zero stands for a text that does not wrap.
    if (width < 0) width = 0;
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMText::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    // A purge filer receives nothing but the style, the one reference that these fields hold.
    if (filer->filerType() == KxDb::kFilerPurge) return filer->writeHardPointer(style);

    const int32_t flow = isOldFormat(filer) ? effectiveFlow() : flowDirection;
    filer->write(location, normal, direction, width);
    filer->writeHardPointer(style);
    // The sizes go out as they are, the stale mark included. A reader that gets a negative size
    // lays the text out when it is first asked.
    filer->write(height, attachment, flow, m_actualHeight, m_actualWidth, m_contents);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMText::dxfInFields(KxDbDxfFiler* filer) {
    const Ozra::ErrorStatus status = KxDbImpEntity::dxfInFields(filer);
    if (status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    std::string text;
    bool knewAllGroups = true;
    KxDbDatabase* drawing = workingDatabase(*filer);
    // A file without a style group is left with this one.
    style = firstTextStyle(drawing);
    // An unknown group does not end the loop. The remaining groups are still read and stored, and
    // the error is reported afterwards.
    for (resbuf group; filer->nextGroup(group);) knewAllGroups &= dxfInGroup(group, text, drawing);

    // This waits for the end of the loop because the style and the flow may come in either order.
    if (isOldFormat(filer) && flowDirection == flowOfStyle()) flowDirection = KxDbMText::kByStyle;
    storeContents(std::move(text));
    forgetSizes();
    if (!knewAllGroups) return Ozra::eInvalidDxfCode;
    // The translator reads the stored contents, so they must be in place before the call. Its
    // result passes through storeContents too, which strips any tabs and line ends it brings.
    if (translator) storeContents(translatedContents(KxDbMText::kAfterDxfIn));
    return filer->filerStatus();
}

bool KxDbImpMText::dxfInGroup(const resbuf& group, std::string& text, KxDbDatabase* drawing) {
    // Gives the group's vector at unit length, or the given axis if the vector is zero or not
    // finite.
    const auto unitOr = [&](const KxGeVector3d& axis) {
        return isUsable(group.vector3d()) ? group.vector3d().normal() : axis;
    };
    const resbuf::Value& value = group.value;
    switch (group.code) {
        case kPieceGroup:
        case kLastPieceGroup:
            text += group.text();
            break;
        case KxDb::kDxfTextStyleName:
            style = usableStyle(group.text(), drawing);
            break;
        case kLocationGroup:
            location = isUsable(group.point3d()) ? group.point3d() : KxGePoint3d::kOrigin;
            break;
        case kDirectionGroup:
            direction = unitOr(KxGeVector3d::kXAxis);
            break;
        case kHeightGroup:
            height = isUsableHeight(value.real) ? value.real : defaultHeight();
            break;
        case kWidthGroup:
            width = isUsableWidth(value.real) ? value.real : 0;
            break;
        case kActualWidthGroup:
        case kActualHeightGroup:
            // These groups are known but their values are ignored, since the sizes are worked out
            // again.
            break;
        case kRotationGroup:
            // Rotation and direction both set the same field, so the later of the two groups wins.
            storeRotation(std::isfinite(value.real) ? value.real : 0);
            break;
        case kAttachmentGroup:
            attachment = isAttachment(value.int16) ? value.int16 : int{KxDbMText::kTopLeft};
            break;
        case kFlowGroup:
            flowDirection = isFlow(value.int16) ? value.int16 : int{KxDbMText::kByStyle};
            break;
        case KxDb::kDxfNormal:
            normal = unitOr(KxGeVector3d::kZAxis);
            // The old direction need not lie in the plane of the new normal, so the text starts
            // again at angle zero in that plane.
            storeRotation(0);
            break;
        default:
            return false;
    }
    return true;
}

/// The style of that name if it can draw text, else the current one.
KxDbObjectId KxDbImpMText::usableStyle(const char* name, KxDbDatabase* drawing) {
    if (!drawing) return {};

    std::string upper = name;
    // The name is looked up, and its validity tested, in upper case.
    upperCaseDwgString(upper);
    const KxDbObjectId id = findRecord(drawing, &KxDbDatabase::textStyleTableId, upper.c_str());
    const auto* record = kxdbPeek<KxDbTextStyleTableRecord>(id);
    if (!validSymbolName(upper.c_str(), false) || !record || record->isShapeFile())
        return currentStyle(*drawing);
    // Only a drawing that is current somewhere can load the style's fonts.
    if (!drawing->imp()->legacyContext()) return id;
    const KxDbDrawingContext served(drawing);
    // A style whose fonts do not load is passed over as well, not just one that is missing or
    // holds shapes.
    return getTextStyle(served.context(), id) > 0 ? id : currentStyle(*drawing);
}

KxDbObjectId KxDbImpMText::currentStyle(KxDbDatabase& drawing) {
    // A drawing that is being read from DXF learns its current style only after its entities.
    const KxDbObjectId current = drawing.textstyle();
    return current ? current : firstTextStyle(&drawing);
}

Ozra::ErrorStatus KxDbImpMText::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kClassName);
    filer->write(kLocationGroup, location);
    filer->write(kHeightGroup, height);
    filer->write(kWidthGroup, width);
    filer->write(kAttachmentGroup, attachment);
    filer->write(kFlowGroup, isOldFormat(filer) ? effectiveFlow() : flowDirection);
    // The translator changes what is written, not what is stored.
    dxfOutPieces(filer, translatedContents(KxDbMText::kBeforeDxfOut));

    // A result buffer gets each group, defaults and derived values included. Other filers skip a
    // normal along Z, and then also a direction along X.
    const bool wantsAll = filer->filerType() == KxDb::kFilerResBuf;
    const Ozra::ErrorStatus status = dxfOutTextStyle(filer, style, wantsAll);
    if (status != Ozra::eOk) return status;

    // Reading the normal resets the direction, which must therefore follow it.
    const bool hasNormal = wantsAll || normal != KxGeVector3d::kZAxis;
    if (hasNormal) filer->write(KxDb::kDxfNormal, normal);
    // A normal that is written forces the direction out too, even if it is the X axis, because the
    // reader has just replaced it.
    if (hasNormal || direction != KxGeVector3d::kXAxis) filer->write(kDirectionGroup, direction);
    if (wantsAll) {
        // Unlike the DWG writer, this lays the text out if its sizes are stale.
        filer->write(kActualWidthGroup, actualWidth());
        filer->write(kActualHeightGroup, actualHeight(nullptr));
        filer->write(kRotationGroup, rotation());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpMText::decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                                 KxDbObjectId& replacementId,
                                                 bool& /*exchangeXData*/) {
    replacementId.setNull();
    // Only R13 gets a replacement: a clone whose typeface codes name font files instead. For other
    // versions the replacement is null. The contents are swapped in the clone alone, so this text
    // stays as it was.
    KxDbMText* copy = version == kDwgVersionR13 ? KxDbMText::cast(clone()) : nullptr;
    if (copy) copy->imp()->m_contents = withFontFiles(m_contents);
    replacement = copy;
    return Ozra::eOk;
}
