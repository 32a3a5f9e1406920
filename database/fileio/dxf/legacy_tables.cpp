#include "database/fileio/dxf/legacy_tables.h"

#include <cmath>
#include <variant>

#include "database/core/angles.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/style_fonts.h"
#include "database/core/peek.h"
#include "database/fileio/dxf/engine_link.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/text_style_table.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/table_kinds_impl.h"

namespace {

using Entry = KxDbLegacyTableEntry;
using Kind = KxDbImpSymbolTable::Kind;
using enum KxDbImpSymbolTable::Kind;

constexpr int kShapeFileFlag = 0x01;
constexpr int kFrozenFlag = 0x01;
constexpr int kPaperSpaceViewFlag = 0x01;
constexpr int kDashCountGroup = 73;
constexpr int kDashGroup = 49;
constexpr int kDimGapGroup = 147;
constexpr double kFlatTolerance = 1e-10;

/// One group that an entry has, and its place in the entry.
struct Field {
    using Slot = std::variant<double*, int32_t*, int16_t*, int8_t*, uint8_t*, char*, std::string*,
                              KxCmColor*>;
    enum Presence { kRequired, kOptional };

    int code;
    Slot slot;
    Presence presence = kRequired;
    int count = 0;
};
using Fields = std::vector<Field>;

// Each of these lists the fields of an entry, and gives the optional ones their defaults.

Fields layerFields(Entry& entry) {
    return {{62, &entry.layer.color}, {6, &entry.layer.linetypeIndex}};
}

Fields styleFields(Entry& entry) {
    Entry::TextStyle& style = entry.textStyle;
    return {{40, &style.height},
            {41, &style.widthFactor},
            {50, &style.obliqueAngle},
            {71, &style.generationFlags},
            {42, &style.lastHeight},
            {3, &style.fontFile},
            {4, &style.bigFontFile, Field::kOptional}};
}

Fields linetypeFields(Entry& entry) {
    Entry::Linetype& linetype = entry.linetype;
    return {{3, &linetype.description},
            {72, &linetype.alignment},
            {kDashCountGroup, &linetype.dashCount},
            {40, &linetype.patternLength}};
}

template <class Point>
void addXY(Fields& fields, int code, Point& point, Field::Presence presence = Field::kRequired) {
    fields.push_back({code, &point.x, presence});
    fields.push_back({code + KxDb::kDxfPointY - KxDb::kDxfPoint, &point.y, presence});
}

template <class Point>
void addXYZ(Fields& fields, int code, Point& point, Field::Presence presence = Field::kRequired) {
    addXY(fields, code, point, presence);
    fields.push_back({code + KxDb::kDxfPointZ - KxDb::kDxfPoint, &point.z, presence});
}

void addCamera(Fields& fields, KxDbLegacyView& view, int twistCode, Field::Presence presence) {
    fields.insert(fields.end(), {{42, &view.lensLength, presence},
                                 {43, &view.frontClip, presence},
                                 {44, &view.backClip, presence},
                                 {twistCode, &view.twist, presence},
                                 {71, &view.viewMode, presence}});
}

Fields viewFields(Entry& entry) {
    entry.viewWidth = 1;
    entry.view.lensLength = 1;
    Fields fields = {{40, &entry.view.height}, {41, &entry.viewWidth, Field::kOptional}};
    addXY(fields, 10, entry.view.center);
    addXYZ(fields, 11, entry.view.direction, Field::kOptional);
    addXYZ(fields, 12, entry.view.target, Field::kOptional);
    addCamera(fields, entry.view, 50, Field::kOptional);
    return fields;
}

Fields ucsFields(Entry& entry) {
    Fields fields;
    addXYZ(fields, 10, entry.ucs.origin, Field::kOptional);
    addXYZ(fields, 11, entry.ucs.xAxis, Field::kOptional);
    addXYZ(fields, 12, entry.ucs.yAxis, Field::kOptional);
    return fields;
}

Fields viewportFields(Entry& entry) {
    KxDbLegacyView& view = entry.view;
    Fields fields;
    addXY(fields, 10, view.lowerLeft);
    addXY(fields, 11, view.upperRight);
    addXY(fields, 12, view.center);
    addXY(fields, 13, view.snapBase);
    addXY(fields, 14, view.snapSpacing);
    addXY(fields, 15, view.gridSpacing);
    addXYZ(fields, 16, view.direction);
    addXYZ(fields, 17, view.target);
    addCamera(fields, view, 51, Field::kRequired);
    fields.insert(fields.end(), {{40, &view.height},
                                 {41, &view.aspectRatio},
                                 {50, &view.snapAngle},
                                 {72, &view.circleZoomPercent},
                                 {73, &view.fastZoom},
                                 {74, &view.ucsIcon},
                                 {75, &view.snapOn},
                                 {76, &view.gridOn},
                                 {77, &view.snapStyle},
                                 {78, &view.snapIsoPair}});
    return fields;
}

Fields applicationFields(Entry& /*entry*/) {
    return {};
}

Fields dimStyleFields(Entry& entry) {
    Fields fields;
    for (const KxDbDimVarField& variable : kxdbDimVarFields()) {
        const bool isNew = variable.group == kDimGapGroup || variable.group >= KxDb::kDxfInt16C;
        const auto slotOf = [&](auto member) { return Field::Slot(&(entry.dimStyle.*member)); };
        fields.push_back({variable.group, std::visit(slotOf, variable.member),
                          isNew ? Field::kOptional : Field::kRequired});
    }
    return fields;
}

struct Table {
    std::string_view name;
    Kind kind;
    KxDbObjectId KxDbTableIds::*id;
    Fields (*fields)(Entry&);
    KxDxf::Message missingGroup = KxDxf::kEntryLacksGroup;
};

constexpr Table kTables[] = {
    {"VPORT", kViewportTable, &KxDbTableIds::viewport, viewportFields},
    {"LTYPE", kLinetypeTable, &KxDbTableIds::linetype, linetypeFields},
    {"LAYER", kLayerTable, &KxDbTableIds::layer, layerFields},
    {"STYLE", kTextStyleTable, &KxDbTableIds::textStyle, styleFields},
    {"VIEW", kViewTable, &KxDbTableIds::view, viewFields, KxDxf::kViewLacksGroup},
    {"UCS", kUcsTable, &KxDbTableIds::ucs, ucsFields, KxDxf::kUcsOrDimStyleLacksGroup},
    {"APPID", kRegAppTable, &KxDbTableIds::regApp, applicationFields},
    {"DIMSTYLE", kDimStyleTable, &KxDbTableIds::dimStyle, dimStyleFields,
     KxDxf::kUcsOrDimStyleLacksGroup},
};

void take(const KxDbDxfGroup& group, double& real) {
    switch (group.code) {
        case KxDb::kDxfPoint... KxDb::kDxfPointY - 1:
            real = group.x;
            break;
        case KxDb::kDxfPointY... KxDb::kDxfPointZ - 1:
            real = group.y;
            break;
        case KxDb::kDxfAngle... KxDb::kDxfVisibility - 1:
            real = kxdbNormalizeAngle(group.angle);
            break;
        default:
            real = group.z;
    }
}

void take(const KxDbDxfGroup& group, std::string& text) {
    text = group.text;
}

void take(const KxDbDxfGroup& group, KxCmColor& color) {
    color.setColorIndex(static_cast<uint16_t>(group.shortValue));
}

template <std::integral Integer>
void take(const KxDbDxfGroup& group, Integer& integer) {
    integer = static_cast<Integer>(static_cast<int16_t>(group.shortValue));
}

bool isPlanView(const KxDbLegacyView& view) {
    const KxDbLegacyView plan;
    return view.direction.x == 0 && view.direction.y == 0 && view.direction.z == 1 &&
           view.target.x == 0 && view.target.y == 0 && view.target.z == 0 && view.twist == 0 &&
           view.lensLength == plan.lensLength && view.frontClip == 0 && view.backClip == 0 &&
           (view.viewMode & ~KxDbLegacyView::kUcsFollow) == 0;
}

/// Reads and stores one entry.
class EntryReader {
public:
    EntryReader(KxDbDxfReadState& state, const Table& table)
        : m_state(state), m_table(table), m_fields(table.fields(m_entry)) {}

    /// Stops at the next group 0.
    bool read() {
        while (m_state.reader.readGroup()) {
            if (m_group.code == KxDb::kDxfObjectType) return checkCounts() && checkValues();
            if (!takeGroup()) return false;
        }
        return kxdbDxfFail(KxDxf::kEntryUnreadable);
    }

    bool store(bool isFirstOfTable) {
        const KxDbObjectId table = m_legacy.tables.*m_table.id;
        int32_t index = indexToReplace(table, isFirstOfTable);
        if (is(kLinetypeTable) && isFixedLinetype(index)) return true;
        if (index < 0) index = smioEntryCount(table);
        if (is(kLayerTable) && (m_entry.flags & kFrozenFlag) && index == m_legacy.layerIndex) {
            kxdbDxfReport(KxDxf::kCurrentLayerFrozen);
        }
        return smioPutEntryNoId(table, index, m_entry) == Ozra::eOk ||
               kxdbDxfFail(KxDxf::kEntryNotStored, m_entry.name.c_str());
    }

private:
    bool is(Kind kind) const { return m_table.kind == kind; }
    bool mayDependOnXref() const { return is(kLayerTable) || is(kLinetypeTable); }

    Field* fieldOf(int code) {
        const auto found = std::ranges::find(m_fields, code, &Field::code);
        return found == m_fields.end() ? nullptr : &*found;
    }

    bool takeGroup() {
        const int code = m_group.code;
        if (code == KxDb::kDxfName) return takeName();
        if (code == KxDb::kDxfFlags) return takeFlags();
        if (code == kDashGroup && is(kLinetypeTable)) return takeDash();

        Field* field = fieldOf(code);
        if (!field) return isIgnored(code) || kxdbDxfFail(KxDxf::kUnknownEntryGroup, code);
        ++field->count;
        if (is(kLayerTable) && code == KxDb::kDxfLinetypeName) return takeLinetype();
        std::visit([this](auto* place) { take(m_group, *place); }, field->slot);
        const int dashCount = m_entry.linetype.dashCount;
        return (dashCount >= 0 && dashCount <= Entry::Linetype::kMaxDashes) ||
               kxdbDxfFail(KxDxf::kBadDashCount, dashCount);
    }

    bool isIgnored(int code) const {
        switch (code) {
            case KxDb::kDxfHandle:
            case KxDb::kDxfSubclass:
            case KxDb::kDxfDimStyleHandle:
                return true;
            case KxDb::kDxfViewportStatus:
            case KxDb::kDxfViewportNumber:
                return is(kViewportTable);
            case kDimTextStyleGroup:
                return is(kDimStyleTable);
            default:
                return false;
        }
    }

    bool takeName() {
        std::string& name = m_entry.name;
        name = kxdbUpperCaseName(m_group.text.c_str());
        ++m_names;
        return (is(kViewportTable) && name == KxDb::kActiveViewportName) ||
               (is(kTextStyleTable) && name.empty()) ||
               validSymbolName(name.c_str(), mayDependOnXref()) ||
               kxdbDxfFail(KxDxf::kBadEntryName, name.c_str());
    }

    bool takeFlags() {
        const int dropped = Entry::kResolved | (is(kRegAppTable) ? Entry::kDependent : 0);
        m_entry.flags = static_cast<uint8_t>(m_group.shortValue & ~dropped);
        ++m_flagGroups;
        return true;
    }

    bool takeLinetype() {
        const std::string name = kxdbUpperCaseName(m_group.text.c_str());
        if (name.find('|') != std::string::npos && !m_state.header.visretain()) return true;
        m_entry.layer.linetypeIndex = smioFindIndex(m_legacy.tables.linetype, name.c_str());
        return m_entry.layer.linetypeIndex >= 0 ||
               kxdbDxfFail(KxDxf::kUnknownLayerLinetype, name.c_str());
    }

    bool takeDash() {
        if (fieldOf(kDashCountGroup)->count == 0) return kxdbDxfFail(KxDxf::kDashBeforeCount);
        if (m_dashes >= m_entry.linetype.dashCount) return kxdbDxfFail(KxDxf::kDashBeyondCount);
        m_entry.linetype.dashes[m_dashes++].length = m_group.z;
        return true;
    }

    bool checkCounts() {
        if (m_names != 1)
            return kxdbDxfFail(m_names == 0 ? KxDxf::kEntryLacksName : KxDxf::kEntryNamedTwice);
        if (m_flagGroups != 1)
            return kxdbDxfFail(m_flagGroups == 0 ? KxDxf::kEntryLacksFlags
                                                 : KxDxf::kEntryFlaggedTwice);
        if (m_entry.name.empty() && !(m_entry.flags & kShapeFileFlag))
            return kxdbDxfFail(KxDxf::kStyleLacksName);
        if (m_entry.name.find('|') != std::string::npos && !(m_entry.flags & Entry::kDependent)) {
            return kxdbDxfFail(KxDxf::kBarWithoutDependency);
        }
        for (const Field& field : m_fields) {
            if (field.count == 0 && field.presence == Field::kRequired)
                return kxdbDxfFail(m_table.missingGroup, field.code);
            if (field.count > 1) return kxdbDxfFail(KxDxf::kEntryRepeatsGroup, field.code);
        }
        return true;
    }

    bool checkValues() {
        switch (m_table.kind) {
            case kUcsTable:
                return kxdbDxfUcsIsOrthonormal(m_entry.ucs.xAxis, m_entry.ucs.yAxis) ||
                       kxdbDxfFail(KxDxf::kBadUcsAxes);
            case kViewTable:
                return checkView();
            case kDimStyleTable:
                if (fieldOf(kDimGapGroup)->count == 0)
                    m_entry.dimStyle.dimgap = m_entry.dimStyle.dimtxt / 2;
                m_entry.dimStyle.cutTexts();
                return true;
            default:
                return true;
        }
    }

    bool checkView() {
        KxGeVector3d& direction = m_entry.view.direction;
        const bool looksDown = std::abs(direction.x) < kFlatTolerance &&
                               std::abs(direction.y) < kFlatTolerance && direction.z >= 0;
        if (looksDown && direction.z < kFlatTolerance) direction = KxGeVector3d(0, 0, 1);
        return !(m_entry.flags & kPaperSpaceViewFlag) || isPlanView(m_entry.view) ||
               kxdbDxfFail(KxDxf::kBadPaperSpaceView);
    }

    int32_t indexToReplace(KxDbObjectId table, bool isFirstOfTable) const {
        if (is(kTextStyleTable) && (m_entry.flags & kShapeFileFlag)) {
            return kxdbPeek<KxDbTextStyleTable>(table)->imp()->findShapeFile(
                m_entry.textStyle.fontFile.c_str());
        }
        return is(kViewportTable) && !isFirstOfTable ? -1
                                                     : smioFindIndex(table, m_entry.name.c_str());
    }

    /// The first linetype stays solid, and the two special ones stay as they are.
    bool isFixedLinetype(int32_t index) const {
        return (index == 0 && m_entry.linetype.dashCount > 0) ||
               m_entry.name == KxDb::kByLayerLinetypeName ||
               m_entry.name == KxDb::kByBlockLinetypeName;
    }

    KxDbDxfReadState& m_state;
    const KxDbDxfGroup& m_group = m_state.group;
    /// The values of the read's engine context.
    const KxDbLegacyState& m_legacy = m_state.context().state();
    const Table& m_table;
    Entry m_entry;
    Fields m_fields;
    int m_names = 0;
    int m_flagGroups = 0;
    int m_dashes = 0;
};

bool readEntries(KxDbDxfReadState& state, const Table& table) {
    for (bool isFirst = true;; isFirst = false) {
        kxdbAsciiUpper(state.group.text);
        if (state.group.text == "ENDTAB") return true;
        if (state.group.text != table.name)
            return kxdbDxfFail(KxDxf::kWrongEntryType, state.group.text.c_str());
        EntryReader entry(state, table);
        if (!entry.read() || !entry.store(isFirst)) return false;
    }
}

bool skipTable(KxDbDxfReadState& state) {
    if (state.group.text != "DWGMGR") {
        kxdbDxfReport(KxDxf::kUnknownTable, state.group.text.c_str());
        state.reader.reportWarningPosition();
    }
    while (state.reader.readGroup()) {
        kxdbAsciiUpper(state.group.text);
        if (state.group.begins("ENDTAB")) return true;
    }
    return false;
}

bool readTable(KxDbDxfReadState& state) {
    KxDbDxfGroup& group = state.group;
    if (!state.reader.readGroup()) return kxdbDxfFail(KxDxf::kTableUnreadable);
    const Table* table = nullptr;
    do {
        switch (group.code) {
            case KxDb::kDxfObjectType:
                return table ? readEntries(state, *table) : kxdbDxfFail(KxDxf::kTableLacksName);
            case KxDb::kDxfName:
                kxdbAsciiUpper(group.text);
                table = std::ranges::find(kTables, group.text.view(), &Table::name);
                if (table == std::end(kTables)) return skipTable(state);
                break;
            case KxDb::kDxfHandle:
            case KxDb::kDxfInt16:
            case KxDb::kDxfSubclass:
            case KxDb::kDxfDimStyleHandle:
                break;
            default:
                return kxdbDxfFail(KxDxf::kBadTableGroup, group.code);
        }
    } while (state.reader.readGroup());
    return kxdbDxfFail(KxDxf::kTableHeadUnreadable);
}

}  // namespace

bool kxdbDxfReadLegacyTables(KxDbDxfReadState& state) {
    while (!kxdbUserBreak()) {
        if (!state.reader.readGroup()) return kxdbDxfFail(KxDxf::kTablesUnreadable);
        kxdbAsciiUpper(state.group.text);
        if (state.group.begins("ENDSEC")) {
            smioLoadTextStyles(state.context(), 0);
            return true;
        }
        if (!state.group.begins("TABLE")) return kxdbDxfFail(KxDxf::kNoTableHere);
        if (!readTable(state)) return false;
    }
    return false;
}
