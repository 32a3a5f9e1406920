// The accessors of the header's dimension variables.

#include <cmath>

#include "database/annotation/arrow_blocks.h"
#include "database/core/legacy/table_index.h"
#include "database/include/dim_style_table.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/tables/header/header.h"
#include "database/tables/header/legacy_store.h"

namespace {

/// What the setter of a real makes of its value.
struct RealRule {
    bool refusesZero = false;
    bool legacyKeepsSign = false;
    bool headerKeepsSign = false;
};

constexpr RealRule kMagnitude{};
constexpr RealRule kSigned{.legacyKeepsSign = true, .headerKeepsSign = true};
constexpr RealRule kTextHeight{.refusesZero = true};
constexpr RealRule kAlternateFactor{.refusesZero = true, .headerKeepsSign = true};
constexpr RealRule kToleranceFactor{.refusesZero = true, .legacyKeepsSign = true};
constexpr RealRule kLengthFactor{true, true, true};

/// The answer of setDimstyleData when a variable is refused, whatever the reason.
constexpr Ozra::ErrorStatus kStyleRefused = Ozra::eNotImplemented;

constexpr int kFitWithoutLeader = 5;
constexpr int kToleranceInTheMiddle = 1;

/// The engine's copy of a variable, in the context that holds it; both null unless the database is
/// current.
template <class Value>
struct LegacyCopy {
    KxDbLegacyContext* context = nullptr;
    Value* variable = nullptr;
};

template <class Value>
LegacyCopy<Value> legacyCopy(KxDbLegacyContext* context, Value KxDbDimVars::*field) {
    if (!context) return {};
    return {context, &(kxdbLegacyStateOf(*context).dimVars.*field)};
}

Ozra::ErrorStatus setReal(const char* name, const RealRule& rule, double value, double& field,
                          LegacyCopy<double> legacy) {
    if (rule.refusesZero && value == 0) return Ozra::eInvalidInput;

    if (legacy.context) {
        const double stored = rule.legacyKeepsSign ? value : std::abs(value);
        kxdbSetLegacyReal(*legacy.context, name, *legacy.variable, stored);
    }
    field = rule.headerKeepsSign ? value : std::abs(value);
    return Ozra::eOk;
}

Ozra::ErrorStatus setColor(const char* name, const KxCmColor& color, KxCmColor& field,
                           LegacyCopy<KxCmColor> legacy) {
    if (color.colorIndex() > KxCmColor::MaxColorIndex) return Ozra::eOutOfRange;

    if (legacy.context) {
        kxdbSetLegacyValue(*legacy.context, name, *legacy.variable, KxCmColor(color.colorIndex()));
    }
    field = color;
    return Ozra::eOk;
}

}  // namespace

const KxDbDimVars& KxDbImpHeader::dimVarsInForce() const {
    if (const KxDbLegacyState* legacy = legacyState()) return legacy->dimVars;
    return m_dimVars;
}

#define KXDB_INTEGER(field, setter, name, group, initial, Storage, coupling)                  \
    KXDB_UNLESS_CUSTOM(                                                                       \
        coupling,                                                                             \
        int KxDbImpHeader::field() const {                                                    \
            const bool stored = KxDbCoupling::coupling == KxDbCoupling::Stored;               \
            return stored ? m_dimVars.field : dimVarsInForce().field;                         \
        } Ozra::ErrorStatus KxDbImpHeader::setter(int value) {                                \
            if (KxDbLegacyContext* context = currentContext()) {                              \
                KxDbLegacyDimVars& legacy = kxdbLegacyStateOf(*context).dimVars;              \
                kxdbStoreLegacy(*context, KxDbCoupling::coupling, name, legacy.field, value); \
            }                                                                                 \
            m_dimVars.field = static_cast<Storage>(value);                                    \
            return Ozra::eOk;                                                                 \
        })
#define KXDB_REAL(field, setter, name, group, initial, rule)                   \
    double KxDbImpHeader::field() const {                                      \
        return dimVarsInForce().field;                                         \
    }                                                                          \
    Ozra::ErrorStatus KxDbImpHeader::setter(double value) {                    \
        const auto legacy = legacyCopy(currentContext(), &KxDbDimVars::field); \
        return setReal(name, rule, value, m_dimVars.field, legacy);            \
    }
#define KXDB_TEXT(field, getter, setter, name, group, kind)      \
    Ozra::ErrorStatus KxDbImpHeader::getter(char*& copy) const { \
        return newString(dimVarsInForce().field.c_str(), copy);  \
    }                                                            \
    Ozra::ErrorStatus KxDbImpHeader::setter(const char* text) {  \
        return setDim##kind(&KxDbDimVars::field, name, text);    \
    }
#define KXDB_COLOR(field, setter, name, group)                                 \
    KxCmColor KxDbImpHeader::field() const {                                   \
        return dimVarsInForce().field;                                         \
    }                                                                          \
    Ozra::ErrorStatus KxDbImpHeader::setter(const KxCmColor& color) {          \
        const auto legacy = legacyCopy(currentContext(), &KxDbDimVars::field); \
        return setColor(name, color, m_dimVars.field, legacy);                 \
    }

KXDB_DIM_INTEGERS(KXDB_INTEGER)
KXDB_DIM_REALS(KXDB_REAL)
KXDB_DIM_TEXTS(KXDB_TEXT)
KXDB_DIM_COLORS(KXDB_COLOR)

int KxDbImpHeader::dimtol() const {
    return dimVarsInForce().dimtol;
}

Ozra::ErrorStatus KxDbImpHeader::setDimtol(int value) {
    if (KxDbLegacyContext* context = currentContext()) {
        kxdbSetLegacyFlag(*context, "DIMTOL", kxdbLegacyStateOf(*context).dimVars.dimtol, value);
        if (value) setDimlim(0);
    }
    m_dimVars.dimtol = value;
    return Ozra::eOk;
}

int KxDbImpHeader::dimlim() const {
    return dimVarsInForce().dimlim;
}

Ozra::ErrorStatus KxDbImpHeader::setDimlim(int value) {
    if (KxDbLegacyContext* context = currentContext()) {
        kxdbSetLegacyFlag(*context, "DIMLIM", kxdbLegacyStateOf(*context).dimVars.dimlim, value);
        if (value) setDimtol(0);
    }
    m_dimVars.dimlim = value;
    return Ozra::eOk;
}

KxDbObjectId KxDbImpHeader::dimtxsty() const {
    return m_dimVars.dimtxsty;
}

Ozra::ErrorStatus KxDbImpHeader::setDimtxsty(KxDbObjectId textStyle) {
    if (KxDbLegacyState* legacy = legacyState()) {
        kxdbLookupIndexFromId(legacy->dimVars.textStyleIndex, textStyle, KxDb::kTextStyleIndex);
    }
    m_dimVars.dimtxsty = textStyle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setDimSuffix(std::string KxDbDimVars::*field, const char* name,
                                              const char* text) {
    const std::string suffix = text ? text : "";
    if (KxDbLegacyContext* context = currentContext()) {
        if (suffix.size() > KxDbDimVars::kMaxSuffixLength) return Ozra::eStringTooLong;
        kxdbSetLegacyText(*context, name, kxdbLegacyStateOf(*context).dimVars.*field, suffix);
    }
    m_dimVars.*field = suffix;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setDimArrowBlock(std::string KxDbDimVars::*field, const char* name,
                                                  const char* text) {
    const std::string block = kxdbNormalArrowName(text);
    const LegacyCopy<std::string> legacy = legacyCopy(currentContext(), field);
    if (legacy.context && block == *legacy.variable) return Ozra::eOk;

    const Ozra::ErrorStatus status = m_dimVars.setArrowBlock(field, block.c_str());
    if (status == Ozra::eOk && legacy.context) {
        kxdbSetLegacyText(*legacy.context, name, *legacy.variable, m_dimVars.*field);
    }
    return status;
}

Ozra::ErrorStatus KxDbImpHeader::getDimstyleData(KxDbDimStyleTableRecord* record) const {
    if (!record) return Ozra::eNullObjectPointer;

#define KXDB_GIVE(field, setter, ...) record->setter(field());
#define KXDB_GIVE_TEXT(field, getter, setter, ...) record->setter(dimVarsInForce().field.c_str());
    KXDB_DIM_INTEGERS(KXDB_GIVE)
    record->setDimtxsty(dimtxsty());
    KXDB_DIM_REALS(KXDB_GIVE)
    KXDB_DIM_TEXTS(KXDB_GIVE_TEXT)
    KXDB_DIM_COLORS(KXDB_GIVE)
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setDimstyleData(const KxDbDimStyleTableRecord* record) {
    if (!record) return Ozra::eNullObjectPointer;
    const KxDbDimStyleData& style = record->getDimstyleData();

#define KXDB_TAKE(field, setter, ...) \
    if (setter(style.field) != Ozra::eOk) return kStyleRefused;
#define KXDB_TAKE_TEXT(field, getter, setter, ...) \
    if (setter(style.field.c_str()) != Ozra::eOk) return kStyleRefused;
    KXDB_DIM_INTEGERS(KXDB_TAKE)
    if (style.dimtxsty) setDimtxsty(style.dimtxsty);
    KXDB_DIM_REALS(KXDB_TAKE)
    KXDB_DIM_TEXTS(KXDB_TAKE_TEXT)
    KXDB_DIM_COLORS(KXDB_TAKE)
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setDimstyleData(KxDbObjectId recordId) {
    const KxDbOpened<KxDbDimStyleTableRecord> record(recordId, KxDb::kForRead);
    return record ? setDimstyleData(record.get()) : record.status();
}

Ozra::ErrorStatus KxDbImpHeader::deriveNewDimVars() {
    // The release-12 reader leaves its values in the legacy engine only.
    const KxDbDimVars old = dimVarsInForce();
    setDimtzin(old.dimzin);
    setDimaltz(old.dimzin);
    setDimalttz(old.dimzin);

    setDimunit(lunits());
    setDimdec(luprec());
    setDimtdec(luprec());
    setDimaltu(lunits());
    setDimalttd(old.dimaltd);
    setDimtxsty(textStyleInForce());
    setDimaunit(aunits());
    if (luprec() != auprec()) setDimadec(auprec());

    setDimfit(kFitWithoutLeader);
    setDimupt(0);
    setDimjust(0);
    setDimsd1(0);
    setDimsd2(0);
    return setDimtolj(kToleranceInTheMiddle);
}
