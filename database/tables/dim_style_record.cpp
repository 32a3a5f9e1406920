/*
 * Holds the dimension variables of a dimension style record, gives access to each one and files
 * them to DWG and DXF. The accessors are generated from lists of variables, and the numeric and
 * color setters pass through changeData, which also marks the variables as changed. DXF groups are
 * matched to a field and stored by GroupStorer, except that a text style waits in
 * m_pendingTextStyle until postRead can check it. The text style taken at construction is
 * remembered, so that bindStub can drop it if the record joins another drawing.
 */
#include "database/core/legacy/table_index.h"
#include "database/include/database.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/record_definition.h"

namespace {

using Record = KxDbDimStyleTableRecord;
using TextField = std::string KxDbDimVars::*;

constexpr char kClassName[] = "KxDbDimStyleTableRecord";
constexpr size_t kAnonymousPrefixLength = 2;
constexpr int kLegacyTextFit = 5;
constexpr int kMiddleToleranceJustification = 1;

// Two of the text fields hold plain text, where null means empty. The others name an arrow block
// and go through setArrowBlock, whose refusal is passed on.
Ozra::ErrorStatus setText(KxDbDimStyleData& data, TextField field, const char* text) {
    const bool isSuffix = field == &KxDbDimVars::dimpost || field == &KxDbDimVars::dimapost;
    if (!isSuffix) return data.setArrowBlock(field, text);
    data.*field = text ? text : "";
    return Ozra::eOk;
}

/// Stores the value of a DXF group in a field of any type.
struct GroupStorer {
    KxDbDimStyleData& data;
    const resbuf& group;

    // This template would fit the other member types as well. Overload resolution prefers a
    // non-template of equal match, so doubles, colors and texts reach their own overloads and only
    // the integer fields land here.
    template <class Integer>
    Ozra::ErrorStatus operator()(Integer KxDbDimVars::*field) const {
        data.*field = static_cast<Integer>(group.value.int16);
        return Ozra::eOk;
    }

    Ozra::ErrorStatus operator()(double KxDbDimVars::*field) const {
        data.*field = group.value.real;
        return Ozra::eOk;
    }

    Ozra::ErrorStatus operator()(KxCmColor KxDbDimVars::*field) const {
        // Starting from a new color leaves nothing of the field's earlier one, as the group gives
        // an index only.
        KxCmColor color;
        color.setColorIndex(static_cast<uint16_t>(group.value.int16));
        data.*field = color;
        return Ozra::eOk;
    }

    // The only overload that can fail, so an error seen in dxfInGroup comes from a text.
    Ozra::ErrorStatus operator()(TextField field) const {
        return setText(data, field, group.text());
    }
};

}  // namespace

KXDB_DEFINE_RECORD(KxDbDimStyleTableRecord, KxDbImpDimStyleTableRecord, KxDbSymbolTableRecord,
                   "DIMSTYLE");

// The setter checks no range and answers eOk whatever the value. The cast narrows silently: where
// Stored is int8_t, 300 becomes 44.
#define KXDB_VALUE(Type, Stored, field, setter)                  \
    Type Record::field() const {                                 \
        return imp()->data.field;                                \
    }                                                            \
    Ozra::ErrorStatus Record::setter(KxDbArgument<Type> value) { \
        imp()->changeData().field = static_cast<Stored>(value);  \
        return Ozra::eOk;                                        \
    }
#define KXDB_INTEGER(field, setter, name, group, initial, Stored, ...) \
    KXDB_VALUE(int, Stored, field, setter)
#define KXDB_REAL(field, setter, ...) KXDB_VALUE(double, double, field, setter)
#define KXDB_COLOR(field, setter, ...) KXDB_VALUE(KxCmColor, KxCmColor, field, setter)
// The getter hands out a copy that the caller has to free. The setter asserts write access itself
// because it goes straight to the data and not through changeData.
#define KXDB_TEXT(field, getter, setter, ...)                   \
    Ozra::ErrorStatus Record::getter(char*& copy) const {       \
        return newString(imp()->data.field.c_str(), copy);      \
    }                                                           \
    Ozra::ErrorStatus Record::setter(const char* text) {        \
        assertWriteEnabled();                                   \
        return setText(imp()->data, &KxDbDimVars::field, text); \
    }

// Each row of a list becomes one getter and one setter, so the accessors follow the lists and are
// not written by hand.
KXDB_DIM_INTEGERS(KXDB_INTEGER)
KXDB_DIM_REALS(KXDB_REAL)
KXDB_DIM_COLORS(KXDB_COLOR)
KXDB_DIM_TEXTS(KXDB_TEXT)

KxDbObjectId Record::dimtxsty() const {
    return imp()->data.dimtxsty;
}

Ozra::ErrorStatus Record::setDimtxsty(KxDbObjectId textStyle) {
    return imp()->setDimtxsty(textStyle);
}

const KxDbDimStyleData& Record::getDimstyleData() const {
    return imp()->data;
}

void Record::setDimstyleData(const KxDbDimStyleData& data) {
    imp()->change(imp()->data, data);
    // The changed flag is part of the data just copied, so it is set afterwards. Set earlier, it
    // could be overwritten by the flag of the source.
    imp()->setDimVarsChanged(1);
}

// Values ----------------------------------------------------------------------------------------

KxDbImpDimStyleTableRecord::KxDbImpDimStyleTableRecord() {
    takeDefaultTextStyleOf(kxdbCurDwg());
}

void KxDbImpDimStyleTableRecord::takeDefaultTextStyleOf(KxDbDatabase* drawing) {
    // The same id goes into m_defaultTextStyle and into the data. As long as the two agree,
    // bindStub takes the style for an untouched default.
    kxdbLookupIdFromIndex(m_defaultTextStyle, 0, KxDb::kTextStyleIndex, drawing);
    data.dimtxsty = m_defaultTextStyle;
}

KxDbDimStyleData& KxDbImpDimStyleTableRecord::changeData() {
    assertWriteEnabled();
    setDimVarsChanged(1);
    return data;
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::setDimtxsty(KxDbObjectId id) {
    assertWriteEnabled();
    // The check comes before the assignment, so a refused id leaves the earlier text style in
    // place.
    const auto status = checkPointerTarget(id);
    if (status == Ozra::eOk) data.dimtxsty = id;
    return status;
}

void KxDbImpDimStyleTableRecord::deriveNewDimVars(const KxDbDatabase* drawing) {
    KxDbDimStyleData& vars = changeData();
    // One header value feeds several variables: with DIMZIN at 8, all three of these become 8.
    // Units and precision below are spread in the same way.
    vars.dimtzin = vars.dimaltz = vars.dimalttz = static_cast<int8_t>(drawing->dimzin());
    vars.dimunit = vars.dimaltu = drawing->lunits();
    vars.dimdec = vars.dimtdec = drawing->luprec();
    vars.dimalttd = static_cast<int16_t>(drawing->dimaltd());
    vars.dimaunit = drawing->aunits();
    vars.dimfit = kLegacyTextFit;
    vars.dimtolj = kMiddleToleranceJustification;
    vars.dimjust = 0;
    vars.dimupt = vars.dimsd1 = vars.dimsd2 = 0;
    setDimtxsty(drawing->textstyle());
}

// Life cycle ------------------------------------------------------------------------------------

// The text style that the constructor took may be of another drawing than the record joins.
Ozra::ErrorStatus KxDbImpDimStyleTableRecord::bindStub(KxDbStub* stub, bool relink) {
    // Only the untouched default is dropped. A style that was set since then differs from
    // m_defaultTextStyle and stays, whatever drawing it is of.
    if (data.dimtxsty == m_defaultTextStyle && data.dimtxsty.database() != stub->database()) {
        data.dimtxsty.setNull();
    }
    return KxDbImpSymbolTableRecord::bindStub(stub, relink);
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::postRead() {
    assertWriteEnabled(false, false);
    // An anonymous name is cut to its star and one more character, but only if it is longer than
    // three: "*D12" becomes "*D", while "*D1" stays as it is.
    if (isAnonymous && storedName().size() > kAnonymousPrefixLength + 1) {
        storeName(storedName().substr(0, kAnonymousPrefixLength));
    }

    // The exchange empties the pending id, so a second call does not apply it again. With none
    // pending, the present text style stays and the answer is eOk.
    const KxDbObjectId textStyle = std::exchange(m_pendingTextStyle, KxDbObjectId());
    if (!textStyle || setDimtxsty(textStyle) == Ozra::eOk) return Ozra::eOk;
    kxdbPrintf(kxdbString(KxDbTableMessage::kUndefinedDimTextStyle), storedName().c_str());
    return Ozra::eInvalidDimStyle;
}

bool KxDbImpDimStyleTableRecord::isNeededBy(const KxDbDatabase& drawing) const {
    return drawing.dimstyle() == objectId() || tableIndex() == 0;
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;
    // The style that comes from the file is no default, so the remembered id is cleared before
    // bindStub could compare the two.
    m_defaultTextStyle.setNull();
    if (const auto status = data.dwgInFields(filer); status != Ozra::eOk) return status;
    // The anonymous flag comes last, as in dwgOutFields. The three parts have no codes and must
    // keep this order.
    return filer->read(isAnonymous);
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    const KxDbObjectId id = objectId();
    if (const auto status = data.dwgOutFields(filer, database(), &id); status != Ozra::eOk)
        return status;
    return filer->write(isAnonymous);
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInGroups(filer, kClassName, [&](const resbuf& group) { dxfInGroup(filer, group); });
}

void KxDbImpDimStyleTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group) {
    if (group.code == KxDb::kDxfName) {
        dxfInStyleName(filer, group.text());
    } else if (group.code == KxDb::kDxfFlags) {
        dxfInXrefFlags(group.value.int16);
        // One number carries the xref bits and this one: 65 is 64 + 1 and marks the style as
        // anonymous, while 64 does not.
        isAnonymous = (group.value.int16 & kAnonymousFlag) != 0;
    } else if (group.code == kDimTextStyleGroup) {
        m_pendingTextStyle = group.objectId();
    } else if (const KxDbDimVarField* field = kxdbDimVarFieldOfGroup(group.code)) {
        // The visitor picks the overload for the field's type. A refused text is reported to the
        // filer, and a code that matches no branch is passed over without an error.
        const auto status = std::visit(GroupStorer{changeData(), group}, field->member);
        if (status != Ozra::eOk)
            filer->setError(status, kxdbString(KxDbTableMessage::kBadDimStyleText));
    }
}

// The name of an anonymous style is no symbol name: it begins with a star.
void KxDbImpDimStyleTableRecord::dxfInStyleName(KxDbDxfFiler* filer, const char* text) {
    // The star is skipped for the check, so "*d" is judged by "d" and stored as "*D". A star
    // before an invalid rest goes to dxfInName like any other name.
    if (text[0] == '*' && validSymbolName(text + 1, true)) {
        storeName(kxdbUpperCaseName(text));
    } else {
        dxfInName(filer, text, true, KxDbTableMessage::kBadDimStyleName);
    }
}

Ozra::ErrorStatus KxDbImpDimStyleTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    // A record that depends on an external reference is turned away before anything is written.
    if (isDependentInFile(filer)) return Ozra::eXRefDependent;
    const auto status = dxfOutHead(filer, kClassName, isAnonymous ? kAnonymousFlag : 0);
    return status == Ozra::eOk ? data.dxfOutFields(filer) : status;
}
