/*
 * Stores the values of a viewport as a named group in extended data, and reads them back. The
 * group is its name, an opening brace, a version, 25 rows, a braced list of layers and a closing
 * brace. Reading finds the group and takes the rows; writing goes through Rewrite, which copies
 * the whole data item by item with a new group in place of the old. rowsOf() fixes the order of
 * the rows for both directions. A fault in the group leaves a numbered text in the engine's state.
 */
#include "database/core/legacy/viewport_xdata.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_scanner.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/layer_record_impl.h"

namespace {

using Item = KxDbLegacyXdataItem;
using Items = std::vector<Item>;
using Row = std::variant<KxGePoint3d*, KxGeVector3d*, double*, short*>;

constexpr char kGroupName[] = "MVIEW";
constexpr int kGroupVersion = 16;
constexpr size_t kRowCount = 25;

/// The checks, by the numbers that report them.
enum Check {
    kNewStart = 1,
    kNewEnd = 8,
    kStoredLayers = 11,
    kStoredEnd = 12,
    kRewrittenStart = 13,
    kStoredStart = 14,
    kOldRowMissing = 16,
    kRewrittenLayers = 18,
    kNextApplication = 19,
    kNoOpeningBrace = 20,
    kNoGroup = 21,
    kNoLastBrace = 22,
    kRewrittenEnd = 23,
    kReadVersion = 24,
    kRowMissing = 25,
    kReplacedVersion = 29,
    kRewrittenVersion = 32,
    kDataEnded = 39,
};

/// The check by which one kind of rewrite reports each fault.
struct RewriteChecks {
    Check start;
    Check version;
    Check rows;
    Check layers;
    Check lastBrace;
    Check end;
};

// From the rows on, the writer of new groups reports its faults as 8; the other two kinds have a
// different number for each step.
constexpr RewriteChecks kNewChecks = {kNewStart, kReplacedVersion, kNewEnd,
                                      kNewEnd,   kNewEnd,          kNewEnd};
constexpr RewriteChecks kStoreChecks = {kStoredStart,  kRewrittenVersion, kOldRowMissing,
                                        kStoredLayers, kNoLastBrace,      kStoredEnd};
constexpr RewriteChecks kRewriteChecks = {kRewrittenStart,  kRewrittenVersion, kOldRowMissing,
                                          kRewrittenLayers, kNoLastBrace,      kRewrittenEnd};

// The newest fault wins: if no brace follows the group name, kxdbReadVportXdata() ends with
// "!VPORT 21" over the earlier "!VPORT 20". Returning the status lets a caller record the fault
// and fail in one step.
Ozra::ErrorStatus kxdbVportXdataError(KxDbLegacyState& legacy, Check check) {
    legacy.viewportFault = kxdbFormat("!VPORT %d", check);
    return Ozra::eBadPaperspaceView;
}

// The pointers lead into the view passed in, so they hold as long as it does. Their order is the
// stored order, and the type of each picks the item's code; moving or retyping a row would misread
// data already stored. kRowCount must agree, since readOldGroup() skips that many.
std::array<Row, kRowCount> rowsOf(KxDbLegacyView& view) {
    return {&view.target,
            &view.direction,
            &view.twist,
            &view.height,
            &view.center.x,
            &view.center.y,
            &view.lensLength,
            &view.frontClip,
            &view.backClip,
            &view.viewMode,
            &view.circleZoomPercent,
            &view.fastZoom,
            &view.ucsIcon,
            &view.snapOn,
            &view.gridOn,
            &view.snapStyle,
            &view.snapIsoPair,
            &view.snapAngle,
            &view.snapBase.x,
            &view.snapBase.y,
            &view.snapSpacing.x,
            &view.snapSpacing.y,
            &view.gridSpacing.x,
            &view.gridSpacing.y,
            &view.hiddenInPlot};
}

// Points and vectors are both written as kPoint; takeItem() accepts the codes from kPoint to
// kDirection for either.
template <class Value>
Item itemOf(const Value& value) {
    if constexpr (std::is_same_v<Value, short>) {
        return {.code = Item::kInt16, .integer = value};
    } else if constexpr (std::is_same_v<Value, double>) {
        return {.code = Item::kReal, .real = value};
    } else {
        return {.code = Item::kPoint, .point = {value.x, value.y, value.z}};
    }
}

/// False for an item of another kind than the value.
template <class Value>
bool takeItem(Value& value, const Item& item) {
    // The value is overwritten before the code is judged, so after false it is not to be used;
    // kxdbReadVportXdata() takes the rows into a copy.
    if constexpr (std::is_same_v<Value, short>) {
        value = static_cast<short>(item.integer);
        return item.code == Item::kInt16;
    } else if constexpr (std::is_same_v<Value, double>) {
        value = item.real;
        return item.code >= Item::kReal && item.code <= Item::kScale;
    } else {
        value = {item.point.x, item.point.y, item.point.z};
        return item.code >= Item::kPoint && item.code <= Item::kDirection;
    }
}

Item brace(Item::Control control) {
    return {.code = Item::kControl, .integer = control};
}

bool isBrace(const Item& item, Item::Control control) {
    return item.code == Item::kControl && item.integer == control;
}

bool isGroupName(const Item& item) {
    return item.code == Item::kText && item.text == kGroupName;
}

/// Copies extended data, and puts a new group in the place of the old one. A fault is named in the
/// engine's state; data of no drawing is taken to be of the state's current drawing.
class Rewrite {
public:
    Rewrite(KxDbLegacyState& legacy, KxDbXdCursor& source, const RewriteChecks& checks);

    /// Without new layers, there must be an old group, whose layers are kept.
    Ozra::ErrorStatus run(const KxDbLegacyView& view, const std::optional<Items>& newLayers);

private:
    bool isAtEndOfList() const {
        return m_item.code == Item::kNoItem || m_item.code == Item::kApplication;
    }
    void skip() { xdNextItem(m_source, m_item); }
    void copy() {
        m_items.push_back(m_item);
        skip();
    }
    bool skipBrace(Item::Control control);
    bool kxdbMviewGroupStart();
    Ozra::ErrorStatus readOldGroup(Items& layers);
    Ozra::ErrorStatus kxdbMviewGroupEnd();
    Ozra::ErrorStatus fail(Check check) { return kxdbVportXdataError(m_legacy, check); }

    KxDbLegacyState& m_legacy;
    KxDbXdCursor& m_source;
    const RewriteChecks& m_checks;
    KxDbDatabase* m_database;
    Item m_item;
    Items m_items;
    bool m_hasOldGroup = false;
};

Rewrite::Rewrite(KxDbLegacyState& legacy, KxDbXdCursor& source, const RewriteChecks& checks)
    : m_legacy(legacy),
      m_source(source),
      m_checks(checks),
      m_database(xdList(source, legacy.currentDrawing).database() ? source.list->database()
                                                                  : legacy.currentDrawing) {
    if (xdBeginRead(m_source, m_item)) skip();
}

// Moves on if the brace matches; otherwise m_item stays, so the caller can still test it.
bool Rewrite::skipBrace(Item::Control control) {
    if (!isBrace(m_item, control)) return false;
    skip();
    return true;
}

// Copies what comes before the group and leaves m_item behind the old group's opening brace or,
// without an old group, at the end of the application's own list. False means that the application
// was not found or that the old group has no opening brace.
bool Rewrite::kxdbMviewGroupStart() {
    KxDbObjectId id;
    kxdbGetTableRecordId(KxDbTableScanner::kRegApps, KxDb::kOwnApplicationName, id, m_database);
    if (!id) return false;
    const int32_t application = getIndexFromId(id, KxDb::kRegAppIndex);

    const auto startsOwnList = [&] {
        return m_item.code == Item::kApplication && m_item.integer == application;
    };
    while (m_item.code != Item::kNoItem && !startsOwnList()) copy();
    // The old application item is dropped for the new one below, which also starts the list if the
    // data had none. With lists A, own and B and no group yet, the new group lands at the end of
    // own, before B.
    skip();
    m_items.push_back({.code = Item::kApplication, .integer = application});
    while (!isAtEndOfList() && !isGroupName(m_item)) copy();

    m_hasOldGroup = isGroupName(m_item);
    m_items.push_back({.code = Item::kText, .text = kGroupName});
    m_items.push_back(brace(Item::kOpeningBrace));
    if (!m_hasOldGroup) return true;
    skip();
    return skipBrace(Item::kOpeningBrace);
}

// Expects m_item on the version, as kxdbMviewGroupStart() leaves it, and moves it behind the
// group. The version's value is not compared, and the rows are counted without looking at their
// codes.
Ozra::ErrorStatus Rewrite::readOldGroup(Items& layers) {
    // run() also comes here without an old group when it has no new layers, and this test turns
    // that into a fault.
    if (!m_hasOldGroup || m_item.code != Item::kInt16) return fail(m_checks.version);
    skip();
    for (size_t row = 0; row < kRowCount; ++row) {
        if (isAtEndOfList()) return fail(m_checks.rows);
        skip();
    }
    while (!isAtEndOfList() && !skipBrace(Item::kOpeningBrace)) skip();
    // Items beyond the 25 rows have been passed over up to the brace. If no brace came, m_item is
    // at the end of the list and the test for the closing brace fails.
    for (; m_item.code == Item::kLayer; skip()) layers.push_back(m_item);

    if (!skipBrace(Item::kClosingBrace)) return fail(m_checks.layers);
    return skipBrace(Item::kClosingBrace) ? Ozra::eOk : fail(m_checks.lastBrace);
}

// Closes the group, copies what followed the old one, and builds a fresh list. The source gets
// that list after the last item is in it, so a failed append does not leave it half written.
Ozra::ErrorStatus Rewrite::kxdbMviewGroupEnd() {
    m_items.push_back(brace(Item::kClosingBrace));
    while (m_item.code != Item::kNoItem) copy();

    KxDbXdCursor target;
    xdReplaceList(target, KxDbXData(m_database));
    for (Item& item : m_items) {
        if (xdAppendItem(target, item) != Ozra::eOk) return fail(m_checks.end);
    }
    m_source = std::move(target);
    return Ozra::eOk;
}

Ozra::ErrorStatus Rewrite::run(const KxDbLegacyView& view, const std::optional<Items>& newLayers) {
    if (!kxdbMviewGroupStart()) return fail(m_checks.start);
    Items layers;
    // An old group is read even when new layers replace its own, because that is what moves m_item
    // behind it; otherwise kxdbMviewGroupEnd() would copy the old rows after the new group.
    if (m_hasOldGroup || !newLayers) {
        if (const auto status = readOldGroup(layers); status != Ozra::eOk) return status;
    }
    if (newLayers) layers = *newLayers;

    KxDbLegacyView values = view;
    m_items.push_back(itemOf(short{kGroupVersion}));
    for (const Row& row : rowsOf(values)) {
        m_items.push_back(std::visit([](const auto* value) { return itemOf(*value); }, row));
    }
    // This pair of braces holds the layers, inside the pair that kxdbMviewGroupStart() opened and
    // kxdbMviewGroupEnd() closes. It is written even without layers, as readOldGroup() looks for
    // it.
    m_items.push_back(brace(Item::kOpeningBrace));
    m_items.insert(m_items.end(), layers.begin(), layers.end());
    m_items.push_back(brace(Item::kClosingBrace));
    return kxdbMviewGroupEnd();
}

Items layersFrozenInNewViewports(const KxDbLegacyState& legacy) {
    Items layers;
    KxDbTableScanner scan(legacy, KxDbTableScanner::kLayers, legacy.currentDrawing);
    for (KxDbObjectId id; scan.getRecordId(id) == Ozra::eOk; scan.step()) {
        const auto* layer = kxdbPeek<KxDbLayerTableRecord>(id);
        if (!layer || !layer->imp()->isFrozenInNewViewports) continue;
        layers.push_back({.code = Item::kLayer, .integer = layer->imp()->tableIndex()});
    }
    return layers;
}

int notFound(KxDbLegacyState& legacy, Check check) {
    kxdbVportXdataError(legacy, check);
    return -1;
}

}  // namespace

// Returns 0 with the item on the group's opening brace, so the version comes next. Returns -1
// without noting a fault when xdSeekOzra() fails, and with one noted when the group is absent or
// has no brace.
int kxdbFindMviewXdata(KxDbLegacyState& legacy, KxDbXdCursor& cursor, Item& item) {
    // Data of no drawing names its applications in the state's current drawing.
    if (cursor.list && !cursor.list->database()) cursor.list->setDatabase(legacy.currentDrawing);
    if (!xdSeekOzra(cursor)) return -1;
    do {
        if (!xdNextItem(cursor, item)) return notFound(legacy, kDataEnded);
        if (item.code == Item::kApplication) return notFound(legacy, kNextApplication);
    } while (!isGroupName(item));

    xdNextItem(cursor, item);
    return isBrace(item, Item::kOpeningBrace) ? 0 : notFound(legacy, kNoOpeningBrace);
}

Ozra::ErrorStatus kxdbReadVportXdata(KxDbLegacyContext& context, const KxDbXData& data,
                                     KxDbLegacyView& view) {
    KxDbLegacyState& legacy = context.state();
    KxDbXdCursor cursor;
    xdReplaceList(cursor, data);
    // Data of no drawing names its applications in the context's current drawing.
    if (!cursor.list->database()) cursor.list->setDatabase(legacy.currentDrawing);
    Item item;
    if (kxdbFindMviewXdata(legacy, cursor, item) != 0) return kxdbVportXdataError(legacy, kNoGroup);
    xdNextItem(cursor, item);
    if (item.code != Item::kInt16) return kxdbVportXdataError(legacy, kReadVersion);

    // A row that fails halfway must not leave the view half read. Starting from the view also
    // keeps the members that rowsOf() does not list.
    KxDbLegacyView values = view;
    for (const Row& row : rowsOf(values)) {
        xdNextItem(cursor, item);
        if (!std::visit([&](auto* value) { return takeItem(*value, item); }, row)) {
            return kxdbVportXdataError(legacy, kRowMissing);
        }
    }
    view = values;
    return Ozra::eOk;
}

// The data must already hold a group, whose layers are kept; the data is replaced after success
// alone.
Ozra::ErrorStatus kxdbWriteVportXdata(KxDbLegacyContext& context, KxDbXData& data,
                                      const KxDbLegacyView& view) {
    KxDbXdCursor cursor;
    xdReplaceList(cursor, data);
    const Ozra::ErrorStatus status =
        Rewrite(context.state(), cursor, kRewriteChecks).run(view, std::nullopt);
    if (status == Ozra::eOk) data = *cursor.list;
    return status;
}

// Works with or without an old group, whose layers give way to those frozen in new viewports.
Ozra::ErrorStatus kxdbWriteNewVportXdata(KxDbLegacyContext& context, KxDbXdCursor& cursor) {
    KxDbLegacyState& legacy = context.state();
    return Rewrite(legacy, cursor, kNewChecks)
        .run(*legacy.currentView, layersFrozenInNewViewports(legacy));
}

Ozra::ErrorStatus kxdbStoreHostVportXdata(KxDbLegacyContext& context) {
    KxDbLegacyState& legacy = context.state();
    const KxDbLegacyView& view = *legacy.currentView;
    const auto status =
        Rewrite(legacy, context.entityXdata(), kStoreChecks).run(view, std::nullopt);
    // The entity's index follows the stored data, so it stays unchanged when the rewrite fails.
    if (status == Ozra::eOk) context.entityRecord().viewportIndex = view.viewportNumber;
    return status;
}
