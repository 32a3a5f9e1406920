#include "database/annotation/dim_var_descriptors.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/runtime/message_file.h"

namespace {

using enum KxDbDimVarKind;

/// The table has room for as many variables again; those records hold nothing but a name.
constexpr size_t kTableSize = 2 * kDimVarCount;
constexpr int kNamesMessage = 1;
constexpr int kFirstDescriptionMessage = 2;
constexpr int kByteCodeOffset = 10;

constexpr struct {
    std::string_view name;
    KxDbDimVarKind kind;
} kVariables[kDimVarCount] = {
    {"DIMALT", kSwitch},
    {"DIMALTD", kChoice},
    {"DIMALTF", kFactor},
    {"DIMALTTD", kFormat},
    {"DIMALTTZ", kZeroSuppression},
    {"DIMALTU", kFormat},
    {"DIMALTZ", kZeroSuppression},
    {"DIMAPOST", kSuffix},
    {"DIMASO", kAssociative},
    {"DIMASZ", kDistance},
    {"DIMAUNIT", kFormat},
    {"DIMBLK", kArrowBlock},
    {"DIMBLK1", kArrowBlock},
    {"DIMBLK2", kArrowBlock},
    {"DIMCEN", kDistance},
    {"DIMCLRD", kColor},
    {"DIMCLRE", kColor},
    {"DIMCLRT", kColor},
    {"DIMDEC", kFormat},
    {"DIMDLE", kDistance},
    {"DIMDLI", kDistance},
    {"DIMEXE", kDistance},
    {"DIMEXO", kDistance},
    {"DIMFIT", kChoice},
    {"DIMGAP", kDistance},
    {"DIMJUST", kChoice},
    {"DIMLFAC", kFactor},
    {"DIMLIM", kLimits},
    {"DIMPOST", kSuffix},
    {"DIMRND", kDistance},
    {"DIMSAH", kSwitch},
    {"DIMSCALE", kFactor},
    {"DIMSD1", kSwitch},
    {"DIMSD2", kSwitch},
    {"DIMSE1", kSwitch},
    {"DIMSE2", kSwitch},
    {"DIMSHO", kDragUpdate},
    {"DIMSOXD", kSwitch},
    {"DIMSTYLE", kStyle},
    {"DIMTAD", kChoice},
    {"DIMTDEC", kFormat},
    {"DIMTFAC", kFactor},
    {"DIMTIH", kSwitch},
    {"DIMTIX", kSwitch},
    {"DIMTM", kDistance},
    {"DIMTOFL", kSwitch},
    {"DIMTOH", kSwitch},
    {"DIMTOL", kTolerance},
    {"DIMTOLJ", kChoice},
    {"DIMTP", kDistance},
    {"DIMTSZ", kDistance},
    {"DIMTVP", kFactor},
    {"DIMTXSTY", kTextStyle},
    {"DIMTXT", kDistance},
    {"DIMTZIN", kZeroSuppression},
    {"DIMUNIT", kFormat},
    {"DIMUPT", kSwitch},
    {"DIMZIN", kZeroSuppression},
};

std::vector<KxDbDimVarDescriptor> makeDescriptors() {
    std::vector<KxDbDimVarDescriptor> table(kTableSize);
    for (int index = 0; index < kDimVarCount; ++index) {
        KxDbDimVarDescriptor& descriptor = table[index];
        descriptor.name = kVariables[index].name;
        descriptor.kind = kVariables[index].kind;
        descriptor.descriptionMessage = kFirstDescriptionMessage + index;
        if (descriptor.kind == kTextStyle) descriptor.internalCode = kDimTextStyleGroup;
        for (const KxDbDimVarField& field : kxdbDimVarFields()) {
            if (descriptor.name != field.name) continue;
            descriptor.field = &field;
            descriptor.internalCode = kxdbDimVarInternalCode(field.group);
        }
    }
    return table;
}

std::vector<KxDbDimVarDescriptor>& descriptors() {
    static std::vector<KxDbDimVarDescriptor> table = makeDescriptors();
    return table;
}

bool isByteGroup(int group) {
    return (group >= 70 && group <= 79) || (group >= 170 && group <= 175);
}

KxDbDimVarValue valueOf(int value) {
    return value;
}

KxDbDimVarValue valueOf(double value) {
    return value;
}

KxDbDimVarValue valueOf(const std::string& text) {
    return text;
}

KxDbDimVarValue valueOf(const KxCmColor& color) {
    return int{color.colorIndex()};
}

template <std::integral Integer>
void assign(Integer& variable, const KxDbDimVarValue& value) {
    if (const int* number = std::get_if<int>(&value)) variable = static_cast<Integer>(*number);
}

void assign(double& variable, const KxDbDimVarValue& value) {
    if (const double* number = std::get_if<double>(&value)) variable = *number;
}

void assign(std::string& variable, const KxDbDimVarValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) variable = *text;
}

void assign(KxCmColor& variable, const KxDbDimVarValue& value) {
    if (const int* index = std::get_if<int>(&value)) variable = KxCmColor(uint16_t(*index));
}

}  // namespace

const KxDbDimVarDescriptor* kxdbDimVarDescriptor(int index) {
    return index >= 0 && index < kDimVarCount ? &descriptors()[index] : nullptr;
}

int kxdbLoadDimVarTable() {
    std::istringstream message(xmfGetMessage(kDimVarMessages, kNamesMessage));
    const std::vector<std::string> names(std::istream_iterator<std::string>(message), {});
    if (names.size() != kTableSize) return -1;

    for (size_t index = 0; index < kTableSize; ++index) descriptors()[index].name = names[index];
    return 0;
}

int kxdbDimVarInternalCode(int group) {
    return isByteGroup(group) ? group + kByteCodeOffset : group;
}

int kxdbDimVarGroup(int internalCode) {
    const int lowered = internalCode - kByteCodeOffset;
    return isByteGroup(lowered) ? lowered : internalCode;
}

KxDbDimVarValue kxdbDimVarValue(const KxDbLegacyDimVars& variables,
                                const KxDbDimVarDescriptor& descriptor) {
    if (descriptor.kind == kTextStyle) return variables.textStyleIndex;
    if (!descriptor.field) return {};
    return std::visit([&](auto member) { return valueOf(variables.*member); },
                      descriptor.field->member);
}

void kxdbCopyDimVarValue(KxDbLegacyContext& context, KxDbDimVarValue& value, int index) {
    const KxDbDimVarDescriptor* descriptor = kxdbDimVarDescriptor(index);
    if (descriptor) value = kxdbDimVarValue(kxdbLegacyStateOf(context).dimVars, *descriptor);
}

void kxdbSetDimVarValue(KxDbLegacyDimVars& variables, int internalCode,
                        const KxDbDimVarValue& value) {
    if (internalCode == kDimTextStyleGroup) {
        if (value != KxDbDimVarValue(-1)) assign(variables.textStyleIndex, value);
        return;
    }
    const KxDbDimVarField* field = kxdbDimVarFieldOfGroup(kxdbDimVarGroup(internalCode));
    if (!field) return;

    std::visit([&](auto member) { assign(variables.*member, value); }, field->member);
    variables.cutTexts();
}

void kxdbInitDimVars(KxDbLegacyContext& context) {
    kxdbDimVarsToLegacy(context, KxDbDimStyleData());
}

void kxdbAddStandardDimStyleOrAbort(KxDbLegacyContext& context) {
    KxDbDatabase* drawing = kxdbLegacyStateOf(context).currentDrawing;
    kxdbRequire("dimstat", drawing->imp()->addStandardDimStyle());
}
