// The accessors of the header's plain variables.

#include <cmath>
#include <cstring>

#include "database/core/legacy/table_index.h"
#include "database/core/legacy/time_variables.h"
#include "database/core/stub.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/include/text_style_table.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/number_text.h"
#include "database/runtime/units.h"
#include "database/tables/header/header.h"
#include "database/tables/header/legacy_store.h"

namespace {

// Ids of resource strings, whose text kxdbString supplies when showDistancesInInches runs.
constexpr int kInchUnitString = 16262;
constexpr int kSquarePrefixString = 16263;

// What the host's undo hook is told to save.
constexpr int kUndoText = 4;
constexpr int kUndoAttributeDisplay = 32;

// The rules that the variable list names.

Ozra::ErrorStatus validIf(bool valid) {
    return valid ? Ozra::eOk : Ozra::eInvalidInput;
}

// Both bounds count as valid. A miss gives eOutOfRange, where validIf gives eInvalidInput, so
// choosing between the two helpers also chooses what the caller of a setter is told.
Ozra::ErrorStatus inRange(short value, short lowest, short highest) {
    return value >= lowest && value <= highest ? Ozra::eOk : Ozra::eOutOfRange;
}

// A template, so that a row without a restriction can name it whatever the type of its variable;
// KXDB_ACCESSORS calls a rule on every value it is given.
template <class Value>
Ozra::ErrorStatus anyValue(const Value&) {
    return Ozra::eOk;
}

Ozra::ErrorStatus zeroToTwo(short value) {
    return inRange(value, 0, 2);
}

Ozra::ErrorStatus linearUnits(short value) {
    return inRange(value, KxUnits::kScientific, KxUnits::kFractional);
}

Ozra::ErrorStatus viewportCount(short value) {
    return inRange(value, 2, 48);
}

Ozra::ErrorStatus pointMode(short value) {
    constexpr int kCircle = 32;
    constexpr int kSquare = 64;
    constexpr int kLastFigure = 4;
    // Drops the circle and square bits, which may accompany any figure: 98 is 64 + 32 + 2 and
    // passes as figure 2, while 37 is 32 + 5 and fails. A negative value keeps its sign bit
    // through the mask and fails as well.
    const int figure = value & ~(kCircle | kSquare);
    return validIf(figure >= 0 && figure <= kLastFigure);
}

Ozra::ErrorStatus pickStyle(short value) {
    return validIf(value >= 0 && value <= 3);
}

constexpr short kQuadratic = 5;
constexpr short kCubic = 6;
constexpr short kBezier = 8;

Ozra::ErrorStatus splineType(short value) {
    return validIf(value == kQuadratic || value == kCubic);
}

// Differs from splineType in accepting 8 as well; 7 is refused by both.
Ozra::ErrorStatus surfaceType(short value) {
    return validIf(value == kQuadratic || value == kCubic || value == kBezier);
}

// Refuses zero alone, so a negative number passes; setTextsize turns it into a magnitude for the
// engine.
Ozra::ErrorStatus notZero(double value) {
    return validIf(value != 0);
}

bool isFeetAndInches(short units) {
    return units == KxUnits::kEngineering || units == KxUnits::kArchitectural;
}

/// A drawing that shows feet and inches has to convert its distances to inches.
void showDistancesInInches(KxDbHeaderValues& values) {
    KxUnit inch;
    // Returns before the first assignment, so a unit expression that cannot be parsed leaves the
    // drawing's units as they were.
    if (!kxdbParseUnitExpression(kxdbString(kInchUnitString), inch)) return;

    values.leadingText3 = kxdbExpandUnitName(inch.name).front();
    // leadingReal3 has to come first, because the next two lines derive its reciprocal and its
    // square from it. With leadingReal1 at 100 and an inch.scale of 4 it becomes 25, which gives
    // 0.04 for leadingReal2 and 625 for leadingReal4.
    values.leadingReal3 = values.leadingReal1 / inch.scale;
    values.leadingReal2 = 1 / values.leadingReal3;
    values.leadingReal4 = values.leadingReal3 * values.leadingReal3;
    values.leadingText2 = values.leadingText3;
    values.leadingText4 = kxdbString(kSquarePrefixString) + values.leadingText3;
}

/// The text style that the engine holds for the drawing, which is current.
KxDbOpened<KxDbTextStyleTableRecord> openLegacyTextStyle(const KxDbLegacyState& legacy,
                                                         KxDb::OpenMode mode) {
    // The engine names the style by an index, which has to become an id before the style can be
    // opened. Both callers test the opened style before they use it.
    KxDbObjectId id;
    kxdbLookupIdFromIndex(id, legacy.textStyleIndex, KxDb::kTextStyleIndex, legacy.currentDrawing);
    return {id, mode, true};
}

}  // namespace

// Defines one getter and setter pair. A Stored variable is read from m_values, the others through
// values(). The setter asks the rule first, so a refused value changes neither copy; it then
// updates the engine's copy if there is a current context, and m_values in either case. The place
// is pasted into both copies, so it must be a member path of KxDbHeaderValues. The pair travels as
// the variadic arguments of KXDB_UNLESS_CUSTOM, which drops it for a Custom row; such a row needs
// its accessors written by hand.
#define KXDB_ACCESSORS(Type, Argument, getter, setter, name, place, coupling, rule)              \
    KXDB_UNLESS_CUSTOM(                                                                          \
        coupling,                                                                                \
        Type KxDbImpHeader::getter() const {                                                     \
            return (KxDbCoupling::coupling == KxDbCoupling::Stored ? m_values : values()).place; \
        } Ozra::ErrorStatus KxDbImpHeader::setter(Argument value) {                              \
            if (const auto status = rule(value); status != Ozra::eOk) return status;             \
            if (KxDbLegacyContext* context = currentContext()) {                                 \
                KxDbHeaderValues& legacy = kxdbLegacyStateOf(*context).header;                   \
                kxdbStoreLegacy(*context, KxDbCoupling::coupling, name, legacy.place, value);    \
            }                                                                                    \
            m_values.place = value;                                                              \
            return Ozra::eOk;                                                                    \
        })
// The type given here also decides how a Mirrored value is stored: kxdbStoreLegacy takes int for a
// flag and reduces it to 0 or 1, so 5 reaches the engine as 1.
#define KXDB_FLAG(getter, setter, name, initial, coupling, rule) \
    KXDB_ACCESSORS(int, int, getter, setter, name, getter, coupling, rule)
#define KXDB_SHORT(getter, setter, name, initial, coupling, rule) \
    KXDB_ACCESSORS(short, short, getter, setter, name, getter, coupling, rule)
#define KXDB_REAL(getter, setter, name, initial, coupling, rule) \
    KXDB_ACCESSORS(double, double, getter, setter, name, getter, coupling, rule)
// Joins space and field into one path, such as model.elevation, so that the variables of both
// spaces can share KXDB_ACCESSORS.
#define KXDB_OF_SPACE(Type, getter, setter, name, space, field, coupling) \
    KXDB_ACCESSORS(Type, const Type&, getter, setter, name, space.field, coupling, anyValue)
// Dates have neither coupling nor rule. The getter updates the engine's time variables before it
// reads, or it would return what the last update left; the setter writes the engine's copy
// directly, without a KxDbSysVarChange.
#define KXDB_DATE(getter, setter)                                                             \
    KxDbDate KxDbImpHeader::getter() const {                                                  \
        if (KxDbLegacyState* legacy = legacyState()) kxdbUpdateTimeVariables(*legacy, false); \
        return values().getter;                                                               \
    }                                                                                         \
    Ozra::ErrorStatus KxDbImpHeader::setter(const KxDbDate& date) {                           \
        if (KxDbLegacyState* legacy = legacyState()) legacy->header.getter = date;            \
        m_values.getter = date;                                                               \
        return Ozra::eOk;                                                                     \
    }

KXDB_HEADER_FLAGS(KXDB_FLAG)
KXDB_HEADER_SHORTS(KXDB_SHORT)
KXDB_HEADER_REALS(KXDB_REAL)
KXDB_HEADER_SPACE_VARIABLES(KXDB_OF_SPACE)
KXDB_HEADER_UCS_VARIABLES(KXDB_OF_SPACE)
KXDB_HEADER_DATES(KXDB_DATE)

int KxDbImpHeader::visretain() const {
    // Reads m_values even while the engine has a copy, which setVisretain keeps in step.
    return m_values.visretain;
}

Ozra::ErrorStatus KxDbImpHeader::setVisretain(int value) {
    // From now on these tables save the records of external references too.
    if (value && value != m_values.visretain) {
        // Setting 1 again or going back to 0 marks nothing. The test needs the old
        // m_values.visretain, so it has to run before the store below. A null table id is skipped.
        for (const KxDbObjectId table : {m_tables.linetype, m_tables.layer, m_tables.textStyle}) {
            if (table) table->set(KxDbStub::kChanged);
        }
    }
    if (KxDbLegacyState* legacy = legacyState()) legacy->header.visretain = value;
    m_values.visretain = value;
    return Ozra::eOk;
}

short KxDbImpHeader::lunits() const {
    return values().lunits;
}

Ozra::ErrorStatus KxDbImpHeader::setLunits(short value) {
    if (const auto status = linearUnits(value); status != Ozra::eOk) return status;

    if (KxDbLegacyContext* context = currentContext()) {
        KxDbHeaderValues& legacy = kxdbLegacyStateOf(*context).header;
        // Built while legacy.lunits still holds the old value, so that undo is recorded from it,
        // and destroyed after the conversion below, so that the finished units are passed on.
        const KxDbSysVarChange change(*context, {"LUNITS", legacy.lunits});
        // Compares old and new units, so it must be worked out before the assignment. A switch
        // from engineering to architectural gives false and converts nothing.
        const bool turnsToInches = isFeetAndInches(value) && !isFeetAndInches(legacy.lunits);
        legacy.lunits = value;
        if (turnsToInches && (legacy.unitmode & KxUnits::kScaleDistances)) {
            showDistancesInInches(legacy);
        }
    }
    m_values.lunits = value;
    return Ozra::eOk;
}

short KxDbImpHeader::attmode() const {
    return values().attmode;
}

Ozra::ErrorStatus KxDbImpHeader::setAttmode(short value) {
    if (KxDbLegacyContext* context = currentContext()) {
        kxdbSetLegacyShort(*context, "ATTMODE", kxdbLegacyStateOf(*context).header.attmode, value);
        // Passes a null pointer and a length of 0, so this record carries no bytes of the
        // variable; the call above has already announced the change itself.
        kxdbSaveVarForUndo(kUndoAttributeDisplay, nullptr, 0, 1);
    }
    m_values.attmode = value;
    return Ozra::eOk;
}

short KxDbImpHeader::coords() const {
    return values().coords;
}

Ozra::ErrorStatus KxDbImpHeader::setCoords(short value) {
    if (const auto status = zeroToTwo(value); status != Ozra::eOk) return status;

    if (KxDbLegacyContext* context = currentContext()) {
        kxdbSetLegacyShort(*context, "COORDS", kxdbLegacyStateOf(*context).header.coords, value);
        // Runs once the engine's copy holds the new value; m_values follows only after it.
        kxdbCoordsChangedHook();
    }
    m_values.coords = value;
    return Ozra::eOk;
}

double KxDbImpHeader::textsize() const {
    const KxDbLegacyState* legacy = legacyState();
    if (!legacy) return m_values.textsize;

    // The size held by the current text style takes precedence; the header's own copy serves only
    // when that style cannot be opened.
    const auto style = openLegacyTextStyle(*legacy, KxDb::kForRead);
    return style ? style->priorSize() : legacy->header.textsize;
}

Ozra::ErrorStatus KxDbImpHeader::setTextsize(double value) {
    if (const auto status = notZero(value); status != Ozra::eOk) return status;

    if (KxDbLegacyContext* context = currentContext()) {
        KxDbLegacyState& state = kxdbLegacyStateOf(*context);
        double& legacy = state.header.textsize;
        const KxDbSysVarChange change(*context, {"TEXTSIZE", legacy});
        legacy = std::abs(value);
        // The style must get the size too, because textsize() prefers it. Being declared after
        // change, style is destroyed first, so the editor hears of the change once the style has
        // been let go.
        const auto style = openLegacyTextStyle(state, KxDb::kForWrite);
        if (style) style->setPriorSize(legacy);
    }
    m_values.textsize = value;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setCecolor(const KxCmColor& color) {
    if (color.colorIndex() > KxCmColor::MaxColorIndex) return Ozra::eOutOfRange;

    if (KxDbLegacyState* legacy = legacyState()) legacy->header.cecolor = color;
    m_values.cecolor = color;
    return Ozra::eOk;
}

// The seed lives outside m_values, and no engine copy is written.
Ozra::ErrorStatus KxDbImpHeader::setHandseed(const KxDbHandle& handle) {
    m_handseed = handle;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::getMenu(char*& copy) const {
    return newString(values().menu.c_str(), copy);
}

Ozra::ErrorStatus KxDbImpHeader::setMenu(const char* text) {
    const std::string menu = text ? text : "";
    if (KxDbLegacyState* state = legacyState()) {
        // Tested before the undo record and the stores, so 473 characters leave everything as it
        // was, while 472 pass.
        if (menu.size() > KxDbHeaderValues::kMaxMenuLength) return Ozra::eStringTooLong;

        std::string& legacy = state->header.menu;
        // Saves the old text before it is overwritten. The extra 1 counts the terminating null, so
        // a menu of one character is saved as two bytes.
        kxdbSaveVarForUndo(kUndoText, legacy.data(), int(legacy.size()) + 1, 1);
        legacy = menu;
    }
    m_values.menu = menu;
    return Ozra::eOk;
}

// The member pointer picks the text, so one function can serve several fields and changes the same
// one in both copies. Null counts as empty text.
Ozra::ErrorStatus KxDbImpHeader::setLeadingText(std::string KxDbHeaderValues::*field,
                                                const char* text) {
    const std::string value = text ? text : "";
    if (KxDbLegacyState* legacy = legacyState()) {
        if (value.size() > KxDbHeaderValues::kMaxLeadingTextLength) return Ozra::eStringTooLong;
        legacy->header.*field = value;
    }
    m_values.*field = value;
    return Ozra::eOk;
}
