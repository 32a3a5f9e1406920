/*
 * Moves extended data between a cursor's list, which holds result-buffer groups, and the single
 * items that the legacy engine handles. The list is made on first use by xdList, and the other
 * calls work on it. Writing starts with xdBeginWrite and goes on with xdAppendItem; reading starts
 * with xdBeginRead and goes on with xdNextItem until that answers false. An item names a layer or
 * an application by its table index, the list by its object id, so the conversion both ways needs
 * a drawing.
 */
#include "database/core/legacy/xdata_cursor.h"

#include <algorithm>
#include <array>

#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/runtime/crc16.h"
#include "database/tables/symbol_table_impl.h"

namespace {

using Item = KxDbLegacyXdataItem;

// The position of a text here is the integer of a control item, so the order must not change: "{"
// is 0, "}" is 1 and "{POLY" is 2.
constexpr std::array<std::string_view, 3> kControlTexts = {"{", "}", "{POLY"};

/// What an item of a code that extended data does not know becomes.
constexpr int16_t kNoGroup = 0;

// A list that belongs to no drawing is looked up in the current one. The id stays null if there is
// no drawing or no application table; xdCopyWithoutOzra tests for that.
KxDbObjectId ownApplicationOf(const KxDbXData& list) {
    const KxDbDatabase* database = list.database() ? list.database() : kxdbCurDwg();
    const auto* table = database ? kxdbPeek<KxDbSymbolTable>(database->regAppTableId()) : nullptr;
    KxDbObjectId id;
    if (table) table->imp()->getIdByName(KxDb::kOwnApplicationName, id);
    return id;
}

// Every code but that of a layer counts as an application, so callers ask just for those two
// codes.
KxDb::LegacyIndexKind indexKindOf(const Item& item) {
    return item.code == Item::kLayer ? KxDb::kLayerIndex : KxDb::kRegAppIndex;
}

/// The group borrows the item's text.
resbuf groupOf(Item& item, KxDbDatabase* database) {
    resbuf group;
    // The code of an item is its group code less the base; takeGroup subtracts the same base
    // again.
    group.code = static_cast<int16_t>(Item::kGroupBase + item.code);
    switch (item.code) {
        case Item::kText:
            group.value.text = item.text.data();
            break;
        case Item::kBinary:
            group.value.binary = {static_cast<int32_t>(item.text.size()), item.text.data()};
            break;
        case Item::kApplication:
        case Item::kLayer:
            group.setObjectId(getIdFromIndex(item.integer, indexKindOf(item), database));
            break;
        // A list knows only one kind of opening brace.
        case Item::kControl:
            // The closing brace becomes 1 and all else 0. A "{POLY" of index 2 is thus stored as
            // 0, and takeGroup gives it back as the plain "{".
            group.value.int16 = item.integer == Item::kClosingBrace;
            break;
        case Item::kHandle:
            group.setHandle(item.handle);
            break;
        case Item::kReal:
        case Item::kDistance:
        case Item::kScale:
            group.value.real = item.real;
            break;
        case Item::kInt16:
            group.value.int16 = static_cast<int16_t>(item.integer);
            break;
        case Item::kInt32:
            group.value.int32 = item.integer;
            break;
        case Item::kPoint:
        case Item::kPosition:
        case Item::kDisplacement:
        case Item::kDirection:
            group.setPoint(item.point);
            break;
        default:
            // Replaces the code computed above, which is how xdAppendItem knows that there is
            // nothing to append.
            group.code = kNoGroup;
            break;
    }
    return group;
}

// The reverse of groupOf. Whatever has no case of its own is read as a point, which covers the
// four point codes.
void takeGroup(Item& item, const resbuf& group) {
    item.code = static_cast<uint8_t>(group.code - Item::kGroupBase);
    switch (item.code) {
        case Item::kText:
            item.text = group.text();
            break;
        case Item::kBinary:
            item.text = group.bytes();
            break;
        case Item::kApplication:
        case Item::kLayer:
            item.integer = getIndexFromId(group.objectId(), indexKindOf(item));
            break;
        case Item::kHandle:
            item.handle = group.handle();
            break;
        case Item::kReal:
        case Item::kDistance:
        case Item::kScale:
            item.real = group.value.real;
            break;
        case Item::kControl:
        case Item::kInt16:
            item.integer = group.value.int16;
            break;
        case Item::kInt32:
            item.integer = group.value.int32;
            break;
        default:
            item.point = group.point3d();
            break;
    }
}

}  // namespace

// The drawing matters just for a cursor without list and without source entity. The entity's data
// is copied, so changes to the list do not reach the entity.
KxDbXData& xdList(KxDbXdCursor& cursor, KxDbDatabase* drawing) {
    if (cursor.list) return *cursor.list;

    const KxDbObject* source = kxdbPeek(cursor.sourceEntity);
    cursor.list = std::make_unique<KxDbXData>(source ? source->database() : drawing);
    if (source && source->imp()->extendedData()) *cursor.list = *source->imp()->extendedData();
    cursor.exhausted = false;
    cursor.written = false;
    return *cursor.list;
}

KxDbXData& xdList(KxDbXdCursor& cursor) {
    // A cursor that has its list needs no drawing for it.
    if (cursor.list) return *cursor.list;
    return xdList(cursor, kxdbCurDwg());
}

void xdReplaceList(KxDbXdCursor& cursor, const KxDbXData& data) {
    // The iterator was made over the old list, which the next step destroys, so it has to go
    // first.
    cursor.iterator.reset();
    cursor.list = std::make_unique<KxDbXData>(data);
    cursor.exhausted = false;
    cursor.written = true;
}

KxDbXdCursor& kxdbCurrentEntityXdata() {
    return kxdbLegacyContext().entityXdata();
}

KxDbXdCursor& kxdbEntityXdataOf(KxDbLegacyContext& context) {
    return context.entityXdata();
}

// Unlike xdReset alone, this throws the old list away, so a new one is made and no flag survives.
void xdInit(KxDbXdCursor& cursor, KxDbDatabase* drawing) {
    xdFree(cursor);
    xdReset(cursor, drawing);
}

void xdInit(KxDbXdCursor& cursor) {
    xdInit(cursor, kxdbCurDwg());
}

void xdReset(KxDbXdCursor& cursor, KxDbDatabase* drawing) {
    cursor.iterator.reset();
    // Must come before xdList, which would otherwise fill a missing list from the entity.
    cursor.sourceEntity.setNull();
    KxDbXData& list = xdList(cursor, drawing);
    list.clear();
    // A list that the cursor already had may belong to another drawing.
    list.setDatabase(drawing);
    cursor.written = true;
}

void xdReset(KxDbXdCursor& cursor) {
    xdReset(cursor, kxdbCurDwg());
}

void xdFree(KxDbXdCursor& cursor) {
    cursor = {};
}

// Makes the list if there is none yet, so asking for the size can already copy the source entity's
// data.
int32_t xdByteSize(KxDbXdCursor& cursor) {
    return cursor.exhausted ? 0 : xdList(cursor).byteSize();
}

void xdBeginWrite(KxDbXdCursor& cursor, Item& item, KxDbDatabase* drawing) {
    xdReset(cursor, drawing);
    // xdReset leaves this flag as it was if the cursor already had a list. Left set, it would make
    // xdBeginRead and xdByteSize pass over what is written now.
    cursor.exhausted = false;
    xdFreeItem(item);
}

// A layer whose index leads to no id is left out and still answers eOk, while an unknown code
// answers eInvalidInput. In each case the item ends empty and the cursor counts as written.
Ozra::ErrorStatus xdAppendItem(KxDbXdCursor& cursor, Item& item) {
    KxDbXData& list = xdList(cursor);
    const resbuf group = groupOf(item, list.database() ? list.database() : kxdbCurDwg());
    const bool isDropped = item.code == Item::kLayer && !group.objectId();
    Ozra::ErrorStatus status = Ozra::eInvalidInput;
    if (isDropped) status = Ozra::eOk;
    if (group.code != kNoGroup && !isDropped) status = list.appendItem(group);
    cursor.written = true;
    // Not before appendItem: the group points into the item's text until then.
    xdFreeItem(item);
    return status;
}

bool xdBeginRead(KxDbXdCursor& cursor, Item& item) {
    xdFreeItem(item);
    cursor.iterator.reset();
    if (cursor.exhausted) return false;
    // An empty list is dropped, so that the next use starts again from the source entity or the
    // current drawing.
    if (xdList(cursor).isEmpty()) {
        cursor.list.reset();
        return false;
    }

    // The walk runs over the cursor's own list, so whoever replaces that list must end the walk
    // too.
    cursor.iterator = std::make_unique<KxDbXDataIterator>(*cursor.list);
    cursor.iterator->start();
    return true;
}

// False means that no walk was begun, that it is at its end, or that the group could not be got;
// the item is then empty.
bool xdNextItem(KxDbXdCursor& cursor, Item& item) {
    xdFreeItem(item);
    resbuf group;
    KxDbXDataIterator* walk = cursor.iterator.get();
    if (!walk || walk->done() || walk->getItem(group) != Ozra::eOk) return false;

    takeGroup(item, group);
    walk->next();
    return true;
}

bool xdSeekOzra(KxDbXdCursor& cursor) {
    Item item;
    if (!xdBeginRead(cursor, item)) return false;
    if (cursor.iterator->seekApplication(ownApplicationOf(*cursor.list)) != Ozra::eOk) return false;
    // Passes the entry at which the seek stopped, so that xdNextItem begins with the one behind
    // it.
    cursor.iterator->next();
    return true;
}

// The numbers, the point and the handle keep their old values; they mean something only together
// with a code.
void xdFreeItem(Item& item) {
    item.code = Item::kNoItem;
    item.text.clear();
}

bool xdControlStringText(Item& item) {
    if (item.integer < 0 || item.integer >= std::ssize(kControlTexts)) return false;
    item.text = kControlTexts[item.integer];
    return true;
}

// Compares whole texts, so "{POLY" gives 2 and not the 0 of "{". An unknown text gives -1, which
// xdControlStringText refuses.
int xdControlStringIndex(std::string_view text) {
    const auto found = std::ranges::find(kControlTexts, text);
    return found == kControlTexts.end() ? -1 : static_cast<int>(found - kControlTexts.begin());
}

bool xdCopyWithoutOzra(KxDbXdCursor& source, KxDbXdCursor& target) {
    const KxDbObjectId application = ownApplicationOf(xdList(source));
    KxDbXData copy;
    // The copy is complete before the target is touched, so a failure leaves the target as it was,
    // and source and target may be the same cursor. The xdList call above has made sure that the
    // source has a list.
    if (!application || copy.copyWithoutApp(*source.list, application) != Ozra::eOk) return false;
    xdReplaceList(target, copy);
    return true;
}

Ozra::ErrorStatus xdReadFromFile(KxDbXdCursor& cursor, KxAfFile* file, int size,
                                 KxDbRunningCrc& crc, bool checkingCrc) {
    xdInit(cursor);
    // A caller that checks the sum passes one that is already running, and it goes on from there;
    // otherwise it starts here.
    if (!checkingCrc) kxdbCrc16Init(crc);
    // xdInit has just made the list, so it is not null here.
    return cursor.list->readFromLegacyFile(file, size, crc);
}
