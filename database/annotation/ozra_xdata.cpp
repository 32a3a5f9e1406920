/*
 * Edits extended data by unpacking it into a chain, rearranging a row of pointers to the chain's
 * items, and packing that row into a new data object. Taking and appending both work on such a
 * row, and the object keeps its old data until store succeeds.
 */
#include "database/annotation/ozra_xdata.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/core/object_impl.h"
#include "database/include/xdata.h"
#include "database/tables/standard_names.h"

namespace {

/// An object's extended data as a row of items that can be edited and stored again.
class Items {
public:
    using Position = std::vector<const resbuf*>::iterator;

    // No data counts as whole, so a first mark can be stored. After a failed unpacking the row may
    // lack items, and store then does nothing.
    explicit Items(const KxDbXData* data) {
        resbuf* chain = nullptr;
        m_isWhole = !data || data->toResBufs(chain) == Ozra::eOk;
        m_chain.reset(chain);
        for (; chain; chain = chain->next) row.push_back(chain);
    }

    // Null text matches the first item with the code. The text is read only once the code fits.
    static Position find(Position from, Position to, int code, const char* text) {
        return std::find_if(from, to, [&](const resbuf* item) {
            return item->code == code && (!text || std::strcmp(item->text(), text) == 0);
        });
    }

    Position application() {
        return find(row.begin(), row.end(), KxDb::kDxfXDataApplication, KxDb::kOwnApplicationName);
    }

    Position endOfList(Position name) {
        // A missing name gives an empty range, and stepping past the row's end is avoided.
        if (name == row.end()) return name;
        return find(name + 1, row.end(), KxDb::kDxfXDataApplication, nullptr);
    }

    void store(KxDbImpObject& object, KxDbDatabase* database) const {
        if (!m_isWhole) return;
        auto data = std::make_unique<KxDbXData>(database);
        for (const resbuf* item : row) {
            // One refused item leaves the object's former data in place.
            if (data->appendNamedItem(*item) != Ozra::eOk) return;
        }
        object.exchangeExtendedData(data->isEmpty() ? nullptr : std::move(data));
    }

    // Points into the chain or to items a caller added, which must live until store is done.
    std::vector<const resbuf*> row;

private:
    KxDbResBufChain m_chain;
    bool m_isWhole;
};

/// A quick look at the packed bytes, which spares nearly all objects the unpacking.
bool mayHoldMark(const KxDbXData& data, const char* mark) {
    // A hit may lie in another application's list or inside a longer text, so it only makes
    // unpacking worthwhile.
    return std::ranges::any_of(data.lists(), [&](const KxDbXDataList& list) {
        return list.data.find(mark) != std::string::npos;
    });
}

}  // namespace

KxDbResBufChain kxdbTakeMarkedItems(KxDbImpObject& object, const char* mark,
                                    std::initializer_list<int> codes) {
    const KxDbXData* data = object.extendedData();
    if (!data || !mayHoldMark(*data, mark)) return nullptr;

    Items items(data);
    const Items::Position name = items.application();
    const Items::Position end = items.endOfList(name);
    const Items::Position first = Items::find(name, end, KxDb::kDxfXDataText, mark);
    if (first == end) return nullptr;

    KxDbResBufBuilder taken;
    Items::Position next = first + 1;
    for (const int code : codes) {
        // Any mismatch returns before the row is touched, so the object stays as it was.
        if (next == end || (*next)->code != code) return nullptr;
        taken.appendCopy(**next++);
    }

    // If the list holds only the mark and its items, the application name goes too. With another
    // text ahead of the mark, the name stays.
    const bool emptiesList = first == name + 1 && next == end;
    items.row.erase(emptiesList ? name : first, next);
    items.store(object, data->database());
    return KxDbResBufChain(taken.release());
}

void kxdbAppendMarkedItem(KxDbImpObject& object, KxDbDatabase* database, const char* mark,
                          const resbuf& item) {
    // Owns the new items that the row points to, so it has to outlive the call to store.
    KxDbResBufBuilder added;
    Items items(object.extendedData());
    if (items.application() == items.row.end()) {
        resbuf& name = added.append(KxDb::kDxfXDataApplication);
        name.setText(KxDb::kOwnApplicationName);
        items.row.push_back(&name);
    }

    resbuf& markItem = added.append(KxDb::kDxfXDataText);
    markItem.setText(mark);
    // The position is looked up only now, since push_back above may have moved the row.
    items.row.insert(items.endOfList(items.application()), {&markItem, &item});
    items.store(object, database);
}
