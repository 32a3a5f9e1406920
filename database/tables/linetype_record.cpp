#include <algorithm>
#include <array>
#include <cstring>

#include "database/core/fatal.h"
#include "database/include/database.h"
#include "database/runtime/real_repair.h"
#include "database/tables/linetype_record_impl.h"
#include "database/tables/record_definition.h"
#include "platform/system/ascii.h"

namespace {

using Dash = KxDbLinetypeDash;
using TextArea = std::array<char, KxDbImpLinetypeTableRecord::kTextAreaSize>;

constexpr char kClassName[] = "KxDbLinetypeTableRecord";
constexpr int kNotAnnounced = -1;

enum Group {
    kDescription = 3,
    kDashText = 9,
    kPatternLength = 40,
    kShapeOffsetX = 44,
    kShapeOffsetY = 45,
    kShapeScale = 46,
    kDashLength = 49,
    kShapeRotation = 50,
    kAlignment = 72,
    kDashCount = 73,
    kDashFlags = 74,
    kShapeNumber = 75,
    kShapeStyle = 340,
};

/// Appends as much of a text as there is room for, and answers where it starts.
int16_t appendText(TextArea& area, size_t& used, const std::string& text) {
    const size_t start = std::min(used, area.size() - 1);
    used = start + text.copy(area.data() + start, area.size() - 1 - start) + 1;
    return static_cast<int16_t>(start);
}

/// Reads the next group, and fails the filer unless it has this code.
bool expectGroup(KxDbDxfFiler* filer, int code, resbuf& group) {
    if (filer->nextGroup(group) && group.code == code) return true;
    if (filer->isOk()) filer->setError(kxdbString(KxDbTableMessage::kExpectedDashGroup), code);
    return false;
}

void dxfInShape(KxDbDxfFiler* filer, Dash& dash) {
    resbuf group;
    if (!expectGroup(filer, kShapeNumber, group)) return;
    dash.shapeNumber = group.value.int16;
    if (!expectGroup(filer, kShapeStyle, group)) return;
    dash.shapeStyle = group.objectId();

    const std::pair<int, double*> reals[] = {{kShapeScale, &dash.shapeScale},
                                             {kShapeRotation, &dash.shapeRotation},
                                             {kShapeOffsetX, &dash.shapeOffset.x},
                                             {kShapeOffsetY, &dash.shapeOffset.y}};
    for (const auto& [code, field] : reals) {
        if (!expectGroup(filer, code, group)) return;
        *field = group.value.real;
    }
    if (dash.has(Dash::kHasText) && expectGroup(filer, kDashText, group)) dash.text = group.text();
}

void dxfInDashFlags(KxDbDxfFiler* filer, Dash& dash) {
    resbuf group;
    if (!expectGroup(filer, kDashFlags, group) || group.value.int16 == 0) return;

    const char* refusal = kxdbString(KxDbTableMessage::kBadDashFlags);
    if (group.value.int16 & ~Dash::kAllFlags) {
        filer->setError(refusal);
    } else if (filer->filerType() == KxDb::kFilerResBuf) {
        filer->setError(Ozra::eInvalidInput, refusal);  // only files carry shapes and texts
    } else {
        dash.flags = group.value.int16;
        dxfInShape(filer, dash);
    }
}

}  // namespace

KXDB_DEFINE_RECORD(KxDbLinetypeTableRecord, KxDbImpLinetypeTableRecord, KxDbSymbolTableRecord,
                   "LTYPE");

KXDB_DEFINE_TEXT_GETTERS(KxDbLinetypeTableRecord, asciiDescription, description)
KXDB_DEFINE_FIELD(KxDbLinetypeTableRecord, double, patternLength, setPatternLength)
KXDB_DEFINE_FIELD(KxDbLinetypeTableRecord, bool, isScaledToFit, setIsScaledToFit)

Ozra::ErrorStatus KxDbLinetypeTableRecord::setAsciiDescription(const char* description) {
    imp()->change(imp()->description, description ? description : "");
    return Ozra::eOk;
}

int KxDbLinetypeTableRecord::numDashes() const {
    return imp()->numDashes();
}

void KxDbLinetypeTableRecord::setNumDashes(int count) {
    imp()->setNumDashes(count);
}

double KxDbLinetypeTableRecord::dashLengthAt(int index) const {
    return imp()->dashAt(index).length;
}

void KxDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
    imp()->dashAt(index).length = length;
}

KxDbObjectId KxDbLinetypeTableRecord::shapeStyleAt(int index) const {
    return imp()->dashAt(index).shapeStyle;
}

void KxDbLinetypeTableRecord::setShapeStyleAt(int index, KxDbObjectId style) {
    imp()->setShapeStyleAt(index, style);
}

int KxDbLinetypeTableRecord::shapeNumberAt(int index) const {
    return imp()->dashAt(index).shapeNumber;
}

void KxDbLinetypeTableRecord::setShapeNumberAt(int index, int number) {
    imp()->dashAt(index).shapeNumber = static_cast<int16_t>(number);
}

KxGeVector2d KxDbLinetypeTableRecord::shapeOffsetAt(int index) const {
    return imp()->dashAt(index).shapeOffset;
}

void KxDbLinetypeTableRecord::setShapeOffsetAt(int index, const KxGeVector2d& offset) {
    imp()->dashAt(index).shapeOffset = offset;
}

double KxDbLinetypeTableRecord::shapeScaleAt(int index) const {
    return imp()->dashAt(index).shapeScale;
}

void KxDbLinetypeTableRecord::setShapeScaleAt(int index, double scale) {
    imp()->dashAt(index).shapeScale = scale;
}

double KxDbLinetypeTableRecord::shapeRotationAt(int index) const {
    return imp()->dashAt(index).shapeRotation;
}

void KxDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation) {
    imp()->dashAt(index).shapeRotation = rotation;
}

bool KxDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const {
    return imp()->dashAt(index).has(Dash::kUcsOriented);
}

void KxDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool isOriented) {
    imp()->dashAt(index).set(Dash::kUcsOriented, isOriented);
}

Ozra::ErrorStatus KxDbLinetypeTableRecord::textAt(int index, const char*& text) const {
    const Dash& dash = imp()->dashAt(index);
    text = dash.has(Dash::kHasText) ? dash.text.c_str() : nullptr;
    return text ? Ozra::eOk : Ozra::eNotApplicable;
}

Ozra::ErrorStatus KxDbLinetypeTableRecord::textAt(int index, char*& text) const {
    text = nullptr;
    const char* stored = nullptr;
    const auto status = textAt(index, stored);
    return status == Ozra::eOk ? newString(stored, text) : status;
}

Ozra::ErrorStatus KxDbLinetypeTableRecord::setTextAt(int index, const char* text) {
    return imp()->setTextAt(index, text);
}

// The pattern -----------------------------------------------------------------------------------

void KxDbImpLinetypeTableRecord::setNumDashes(int count) {
    if (count < 0 || count > kMaxDashes) kxdbFatal(kRecordModule, Ozra::eInvalidInput);
    dashes.assign(count, Dash());
}

KxDbLinetypeDash& KxDbImpLinetypeTableRecord::dashAt(int index) {
    if (index < 0 || index >= numDashes()) kxdbFatal(kRecordModule);
    return dashes[index];
}

size_t KxDbImpLinetypeTableRecord::textTotal() const {
    size_t total = 0;
    for (const Dash& dash : dashes) total += dash.textBytes();
    return total;
}

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::setTextAt(int index, const char* text) {
    if (index < 0 || index >= numDashes()) return Ozra::eInvalidInput;
    assertWriteEnabled();

    Dash& dash = dashes[index];
    if (text && textTotal() - dash.textBytes() + std::strlen(text) + 1 >= kTextAreaSize) {
        return Ozra::eStringTooLong;
    }
    dash.text = text ? text : "";
    dash.set(Dash::kHasText, text != nullptr);
    if (text || dash.shapeStyle) dash.set(Dash::kHasShape, !text);
    return Ozra::eOk;
}

void KxDbImpLinetypeTableRecord::setShapeStyleAt(int index, KxDbObjectId style) {
    Dash& dash = dashAt(index);
    dash.shapeStyle = style;
    if (!style) {
        dash.set(Dash::kHasText | Dash::kHasShape, false);
    } else if (!dash.has(Dash::kHasText)) {
        dash.set(Dash::kHasShape, true);
    }
}

// Rules -----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::checkNewName(const std::string& name) const {
    static constexpr std::pair<int, const char*> kFixedNames[] = {
        {0, KxDb::kContinuousLinetypeName},
        {KxDb::kByBlockLinetypeIndex, KxDb::kByBlockLinetypeName},
        {KxDb::kByLayerLinetypeIndex, KxDb::kByLayerLinetypeName},
    };
    for (const auto& [index, fixedName] : kFixedNames) {
        if (tableIndex() == index && name != fixedName) return Ozra::eDuplicateRecordName;
    }
    return KxDbImpSymbolTableRecord::checkNewName(name);
}

bool KxDbImpLinetypeTableRecord::isNeededBy(const KxDbDatabase& drawing) const {
    return drawing.celtype() == objectId() ||
           platform::equalNoCase(storedName(), KxDb::kContinuousLinetypeName);
}

// Drawing files ---------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;

    filer->read(description, patternLength);
    isScaledToFit = filer->next<uint8_t>() == kScaledAlignment;
    setNumDashes(filer->readCount<int8_t>(KxDbDwgFiler::kMinIdBits));
    for (Dash& dash : dashes) {
        filer->read(dash.length);
        filer->readHardPointer(dash.shapeStyle);
        filer->read(dash.shapeNumber, dash.shapeOffset, dash.shapeScale, dash.shapeRotation,
                    dash.flags);
        if (!kxdbIsEarlyFormat(filer)) continue;
        kxdbRepairReal(dash.shapeRotation);
        if (dash.has(~Dash::kAllFlags)) dash.flags = 0;
    }
    dwgInTexts(filer);
    return filer->filerStatus();
}

void KxDbImpLinetypeTableRecord::dwgInTexts(KxDbDwgFiler* filer) {
    TextArea area = {};
    filer->readBytes(area.data(), area.size());
    for (Dash& dash : dashes) {
        if (!dash.has(Dash::kHasText)) continue;

        const bool isInside = dash.shapeNumber >= 0 && dash.shapeNumber < std::ssize(area);
        if (isInside) {
            const auto start = area.begin() + dash.shapeNumber;
            dash.text.assign(start, std::find(start, area.end(), '\0'));
        }
        if (!isInside || (dash.text.empty() && kxdbIsEarlyFormat(filer))) dash.flags = 0;
    }
}

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;

    filer->write(description, patternLength, static_cast<uint8_t>(alignment()),
                 static_cast<int8_t>(numDashes()));
    TextArea area = {};
    size_t used = 0;
    for (const Dash& dash : dashes) {
        const int16_t number =
            dash.has(Dash::kHasText) ? appendText(area, used, dash.text) : dash.shapeNumber;
        filer->write(dash.length);
        filer->writeHardPointer(dash.shapeStyle);
        filer->write(number, dash.shapeOffset, dash.shapeScale, dash.shapeRotation, dash.flags);
    }
    filer->writeBytes(area.data(), area.size());
    return filer->filerStatus();
}

// DXF -------------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    int announced = kNotAnnounced;
    const auto readGroup = [&](const resbuf& group) { dxfInGroup(filer, group, announced); };
    return dxfInGroups(filer, kClassName, readGroup, [&] {
        if (numDashes() >= announced) return;
        filer->setError(Ozra::eTooFewLineTypeElements, kxdbString(KxDbTableMessage::kTooFewDashes),
                        numDashes(), announced);
    });
}

void KxDbImpLinetypeTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group,
                                            int& announced) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), true, KxDbTableMessage::kBadLinetypeName, {""});
            break;
        case KxDb::kDxfFlags:
            dxfInLastingXrefFlags(filer, group.value.int16, KxDbTableMessage::kBadLinetypeFlags);
            break;
        case kDescription:
            description = group.text();
            break;
        case kPatternLength:
            patternLength = group.value.real;
            break;
        case kAlignment:
            isScaledToFit = group.value.int16 == kScaledAlignment;
            break;
        case kDashLength:
            dxfInNextDash(filer, group.value.real, announced);
            break;
        case kDashCount:
            announced = group.value.int16;
            dashes.clear();
            if (announced >= 0 && announced <= kMaxLegacyDashes) break;
            filer->setError(Ozra::eExcessiveItemCount, kxdbString(KxDbTableMessage::kBadDashCount));
            break;
    }
}

void KxDbImpLinetypeTableRecord::dxfInNextDash(KxDbDxfFiler* filer, double length, int announced) {
    if (announced == kNotAnnounced) {
        filer->setError(kxdbString(KxDbTableMessage::kDashBeforeCount));
    } else if (numDashes() == announced) {
        filer->setError(Ozra::eTooManyLineTypeElements,
                        kxdbString(KxDbTableMessage::kTooManyDashes));
    } else {
        dashes.emplace_back().length = length;
        dxfInDashFlags(filer, dashes.back());
    }
}

Ozra::ErrorStatus KxDbImpLinetypeTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (isForeignInFile(filer)) return Ozra::eXRefDependent;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    filer->write(kDescription, kxdbCutForDxf(description));
    filer->write(kAlignment, int32_t{alignment()});
    filer->write(kDashCount, numDashes());
    filer->write(kPatternLength, patternLength);
    dxfOutDashes(filer);
    return filer->filerStatus();
}

void KxDbImpLinetypeTableRecord::dxfOutDashes(KxDbDxfFiler* filer) const {
    // Early readers want each text's place in the text area, counted from 1.
    const bool countsTexts = kxdbIsEarlyFormat(filer);
    int32_t textOffset = countsTexts ? 1 : 0;
    for (const Dash& dash : dashes) {
        filer->write(kDashLength, dash.length);
        filer->write(kDashFlags, dash.flags);
        if (dash.flags == 0) continue;

        filer->write(kShapeNumber, dash.has(Dash::kHasText) ? textOffset : dash.shapeNumber);
        filer->write(kShapeStyle, dash.shapeStyle);
        filer->write(kShapeScale, dash.shapeScale);
        filer->write(kShapeRotation, dash.shapeRotation);
        filer->write(kShapeOffsetX, dash.shapeOffset.x);
        filer->write(kShapeOffsetY, dash.shapeOffset.y);
        if (dash.has(Dash::kHasText)) filer->write(kDashText, dash.text);
        if (countsTexts) textOffset += static_cast<int32_t>(dash.textBytes());
    }
}
