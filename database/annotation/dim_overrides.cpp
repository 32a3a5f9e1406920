/*
 * Converts between a full set of dimension variables and the overrides that an entity keeps in its
 * extended data. Writing compares the variables with the style's, then rebuilds the data item by
 * item around the DSTYLE block; reading loads the style and lays the block's pairs over it. The
 * legacy functions work on the context's variables and an xdata cursor, the entity functions on
 * the entity and its drawing, and both share the same helpers.
 */
#include "database/annotation/dim_overrides.h"

#include <cstring>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/core/legacy_math.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/dim_style_table.h"
#include "database/include/opened.h"
#include "database/include/text_style_table.h"
#include "database/tables/header/header.h"
#include "database/tables/standard_names.h"

namespace {

constexpr char kBlockName[] = "DSTYLE";
constexpr char kOpeningBrace[] = "{";
constexpr char kClosingBrace[] = "}";

KxDbXdCursor& cursorOrCurrent(KxDbLegacyContext& context, KxDbXdCursor* cursor) {
    return cursor ? *cursor : kxdbEntityXdataOf(context);
}

KxDbObjectId styleOfIndex(KxDbDatabase* drawing, int32_t styleIndex) {
    KxDbObjectId id;
    kxdbLookupIdFromIndex(id, styleIndex, KxDb::kDimStyleIndex, drawing);
    return id;
}

/// Leaves the variables as they are when there is no such style.
void loadStyle(KxDbObjectId id, KxDbLegacyDimVars& variables) {
    if (const auto* style = kxdbPeek<KxDbDimStyleTableRecord>(id))
        variables = kxdbDimVarsOf(*style);
}

// Reals match within a tolerance, so rounding noise makes no override. Values of different types
// differ, even an int 1 and a real 1.0.
bool isSameValue(const KxDbDimVarValue& first, const KxDbDimVarValue& second) {
    if (first == second) return true;
    const double* firstReal = std::get_if<double>(&first);
    const double* secondReal = std::get_if<double>(&second);
    return firstReal && secondReal && kxdbRealsNearlyEqual(*firstReal, *secondReal);
}

/// The items of all applications in one chain.
Ozra::ErrorStatus readItems(const KxDbXData& data, KxDbResBufChain& items) {
    resbuf* chain = nullptr;
    const Ozra::ErrorStatus status = data.toResBufs(chain);
    items.reset(chain);
    return status;
}

bool isItem(const resbuf* item, int code, const char* text) {
    return item && item->code == code && std::strcmp(item->text(), text) == 0;
}

bool endsList(const resbuf* item) {
    return !item || item->code == KxDb::kDxfXDataApplication;
}

bool isBrace(const resbuf* item, const char* brace) {
    return isItem(item, KxDb::kDxfXDataBrace, brace);
}

bool startsBlock(const resbuf* item) {
    // The text alone is not enough: a DSTYLE string with no opening brace right after it is passed
    // over as ordinary data.
    return isItem(item, KxDb::kDxfXDataText, kBlockName) && isBrace(item->next, kOpeningBrace);
}

/// Where the block stands in a chain, or would.
struct BlockPlace {
    bool hasApplication = false;
    bool hasBlock = false;
    /// The block's name, or else the item before which a block belongs; null for the chain's end.
    const resbuf* item = nullptr;

    // Valid only with `hasBlock`: it steps over the name and the opening brace, which startsBlock
    // has checked.
    const resbuf* contents() const { return item->next->next; }
};

BlockPlace findBlock(const resbuf* item) {
    while (item && !isItem(item, KxDb::kDxfXDataApplication, KxDb::kOwnApplicationName))
        item = item->next;
    if (!item) return {};

    // The step comes before the test, since the application's own item would end the list at once.
    // Without a block this stops at the list's end, which is where a new block goes.
    do {
        item = item->next;
    } while (!endsList(item) && !startsBlock(item));
    return {true, startsBlock(item), item};
}

const resbuf* itemAfterBlock(const BlockPlace& place) {
    const resbuf* item = place.contents();
    // The contents start inside the first brace, hence depth 1. For 40, 2.5, }, X the depth falls
    // to 0 at the brace, and the loop still steps on to X, which is returned. An unclosed block
    // ends with the application's list.
    for (int depth = 1; depth > 0 && !endsList(item); item = item->next) {
        if (isBrace(item, kOpeningBrace)) ++depth;
        if (isBrace(item, kClosingBrace)) --depth;
    }
    return item;
}

int textStyleIndexOf(const KxDbHandle& handle, KxDbDatabase* database) {
    KxDbObjectId id;
    if (database) database->getKxDbObjectId(id, false, handle);
    int32_t index = -1;
    // The temporary checks that the handle leads to a text style and closes the record again right
    // after the condition. Otherwise the index stays -1.
    if (KxDbOpened<KxDbTextStyleTableRecord>(id, KxDb::kForRead)) {
        kxdbLookupIndexFromId(index, id, KxDb::kTextStyleIndex);
    }
    return index;
}

KxDbDimVarValue valueOf(const resbuf& item, KxDbDatabase* database) {
    switch (item.code) {
        case KxDb::kDxfXDataText:
            return std::string(item.text());
        case KxDb::kDxfXDataHandle:
            return textStyleIndexOf(KxDbHandle(item.text()), database);
        case KxDb::kDxfXDataReal:
            return item.value.real;
        case KxDb::kDxfXDataInt16:
            return int{item.value.int16};
        default:
            return {};
    }
}

void appendOverride(KxDbResBufBuilder& chain, const KxDbDimOverride& entry,
                    KxDbDatabase* database) {
    chain.append(KxDb::kDxfXDataInt16).value.int16 = int16_t(kxdbDimVarGroup(entry.internalCode));
    if (const auto* text = std::get_if<std::string>(&entry.value)) {
        chain.append(KxDb::kDxfXDataText).setText(*text);
    } else if (const auto* real = std::get_if<double>(&entry.value)) {
        chain.append(KxDb::kDxfXDataReal).value.real = *real;
    } else if (entry.internalCode == kDimTextStyleGroup) {
        // The variables hold the text style as a table index, but the item stores its handle,
        // which valueOf turns back into an index. This branch must precede the plain integer one,
        // as the index is an int too.
        KxDbObjectId style;
        kxdbLookupIdFromIndex(style, std::get<int>(entry.value), KxDb::kTextStyleIndex, database);
        chain.append(KxDb::kDxfXDataHandle).setText(style.handle().text());
    } else {
        chain.append(KxDb::kDxfXDataInt16).value.int16 = int16_t(std::get<int>(entry.value));
    }
}

void appendBlock(KxDbResBufBuilder& chain, std::span<const KxDbDimOverride> overrides,
                 KxDbDatabase* database) {
    chain.append(KxDb::kDxfXDataText).setText(kBlockName);
    chain.append(KxDb::kDxfXDataBrace).setText(kOpeningBrace);
    for (const KxDbDimOverride& entry : overrides) appendOverride(chain, entry, database);
    chain.append(KxDb::kDxfXDataBrace).setText(kClosingBrace);
}

void appendRange(KxDbResBufBuilder& chain, const resbuf* first, const resbuf* end) {
    for (const resbuf* item = first; item != end; item = item->next) chain.appendCopy(*item);
}

std::vector<KxDbDimOverride> differences(KxDbLegacyDimVars variables, KxDbObjectId styleId) {
    // `variables` is a copy, so this stays local. A scale of 0 is compared, and stored, as 1:
    // against a style with 1 it gives no override, against one with 0 an override of 1.
    if (variables.dimscale == 0) variables.dimscale = 1;
    KxDbLegacyDimVars style;
    // With no such style, the comparison is with the defaults.
    loadStyle(styleId, style);

    std::vector<KxDbDimOverride> overrides;
    for (int index = kDimVarCount - 1; index >= 0; --index) {
        const KxDbDimVarDescriptor& variable = *kxdbDimVarDescriptor(index);
        const KxDbDimVarValue value = kxdbDimVarValue(variables, variable);
        if (!isSameValue(value, kxdbDimVarValue(style, variable))) {
            overrides.push_back({index, variable.internalCode, value});
        }
    }
    return overrides;
}

/// The data with these overrides in place of its own. Null when it is to stay as it is.
std::unique_ptr<KxDbXData> withOverrides(const KxDbXData& data,
                                         std::span<const KxDbDimOverride> overrides,
                                         KxDbDatabase* database) {
    KxDbResBufChain old;
    if (readItems(data, old) != Ozra::eOk) return nullptr;
    const BlockPlace place = findBlock(old.get());
    // With an old block and no overrides the work goes on, and an empty pair of braces replaces
    // the old values; stopping here would leave them in force.
    if (!place.hasBlock && overrides.empty()) return nullptr;

    KxDbResBufBuilder chain;
    // When `place.item` is null, this copies the whole chain and nothing is left to copy after the
    // block.
    appendRange(chain, old.get(), place.item);
    if (!place.hasApplication)
        chain.append(KxDb::kDxfXDataApplication).setText(KxDb::kOwnApplicationName);
    appendBlock(chain, overrides, database);
    appendRange(chain, place.hasBlock ? itemAfterBlock(place) : place.item, nullptr);

    auto rebuilt = std::make_unique<KxDbXData>(database);
    for (const resbuf* item = chain.head(); item; item = item->next) {
        // One refused item gives up the rebuilt data, so the caller keeps the old data whole.
        if (rebuilt->appendNamedItem(*item) != Ozra::eOk) return nullptr;
    }
    return rebuilt;
}

void applyOverrides(const KxDbXData& data, KxDbDatabase* database, KxDbLegacyDimVars& variables) {
    KxDbResBufChain items;
    readItems(data, items);
    const BlockPlace place = findBlock(items.get());
    const resbuf* group = place.hasBlock ? place.contents() : nullptr;
    // Groups and values alternate, so the step is two items: the pair 40, 2.5 sets the variable of
    // group 40 to 2.5. The closing brace is no 16-bit integer and ends the loop. A group with no
    // value breaks out before the step could follow a null pointer.
    for (; group && group->code == KxDb::kDxfXDataInt16; group = group->next->next) {
        if (endsList(group->next) || isBrace(group->next, kClosingBrace)) break;
        kxdbSetDimVarValue(variables, kxdbDimVarInternalCode(group->value.int16),
                           valueOf(*group->next, database));
    }
}

/// The dimension variables in force in the drawing: the engine's while it is current, else those of
/// its header.
KxDbLegacyDimVars drawingDimVars(KxDbDatabase* drawing) {
    KxDbLegacyDimVars variables;
    if (!drawing) return variables;
    const KxDbImpHeader& header = drawing->imp()->header();
    if (const KxDbLegacyState* legacy = header.legacyState()) return legacy->dimVars;

    // This assigns just the base part, so the text style, which is not in it, needs its own lookup
    // below. A null DIMTXSTY keeps the initial index.
    static_cast<KxDbDimVars&>(variables) = header.dimVarsInForce();
    if (const KxDbObjectId textStyle = header.dimtxsty())
        kxdbLookupIndexFromId(variables.textStyleIndex, textStyle, KxDb::kTextStyleIndex);
    return variables;
}

}  // namespace

void kxdbSetDimOverrideXdata(KxDbLegacyContext& context, int32_t styleIndex, KxDbXdCursor* cursor) {
    const KxDbLegacyState& state = kxdbLegacyStateOf(context);
    const KxDbObjectId style = styleOfIndex(state.currentDrawing, styleIndex);
    kxdbWriteDimOverrides(context, cursor, differences(state.dimVars, style));
}

void kxdbWriteDimOverrides(KxDbLegacyContext& context, KxDbXdCursor* cursor,
                           std::span<const KxDbDimOverride> overrides) {
    KxDbXdCursor& target = cursorOrCurrent(context, cursor);
    KxDbDatabase* drawing = kxdbLegacyStateOf(context).currentDrawing;
    if (const auto rebuilt = withOverrides(xdList(target), overrides, drawing))
        xdReplaceList(target, *rebuilt);
}

void kxdbApplyDimOverrides(KxDbLegacyContext& context, int32_t styleIndex, KxDbXdCursor* cursor) {
    if (styleIndex == -1) return;

    KxDbLegacyState& state = kxdbLegacyStateOf(context);
    // A style replaces all the variables, so it must come before the overrides; the other order
    // would wipe them out. The unit settings are updated last, once the variables are final.
    loadStyle(styleOfIndex(state.currentDrawing, styleIndex), state.dimVars);
    applyOverrides(xdList(cursorOrCurrent(context, cursor)), state.currentDrawing, state.dimVars);
    kxdbUpdateUnitSettings(context);
}

KxDbLegacyDimVars kxdbDimVarsOf(const KxDbDimStyleTableRecord& style) {
    KxDbLegacyDimVars variables;
    variables.takeFrom(style.getDimstyleData());
    // A record without a text style gets index 0, whatever takeFrom left there.
    if (!style.dimtxsty()) variables.textStyleIndex = 0;
    return variables;
}

KxDbLegacyDimVars kxdbEffectiveDimVars(const KxDbImpObject& entity, KxDbObjectId style) {
    KxDbLegacyDimVars variables = drawingDimVars(entity.workingDatabase());
    loadStyle(style, variables);
    if (const KxDbXData* data = entity.extendedData())
        applyOverrides(*data, entity.workingDatabase(), variables);
    return variables;
}

void kxdbStoreDimOverrides(KxDbImpObject& entity, KxDbObjectId style,
                           const KxDbLegacyDimVars& variables) {
    entity.assertWriteEnabled();
    KxDbDatabase* database = entity.workingDatabase();
    if (!database) return;

    const KxDbXData none(database);
    const KxDbXData& old = entity.extendedData() ? *entity.extendedData() : none;
    // The new data is complete before it is exchanged, so `old` stays intact while it is being
    // read.
    if (auto rebuilt = withOverrides(old, differences(variables, style), database))
        entity.exchangeExtendedData(std::move(rebuilt));
}
