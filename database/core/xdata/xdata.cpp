/*
 * Keeps the extended data of an object as one list of packed items for each application, all
 * belonging to the database in m_database. addApplication opens a list at the end and the append
 * calls fill that last list, so an application has to come before its items. Copying and
 * translating work on whole lists and rewrite the ids and handles in them. KxDbXDataIterator walks
 * the lists as one sequence, in which each application comes just before its items.
 */
#include "database/include/xdata.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "database/core/stub.h"
#include "database/core/xdata/packed_item.h"
#include "database/core/xdata/xdata_records.h"
#include "database/include/id_mapping.h"
#include "database/runtime/code_page_text.h"

KXRX_DEFINE_CLASS(KxDbXData, KxRxObject, .create = kxrxNew<KxDbXData>);

namespace {

constexpr int32_t kLegacyApplicationSize = 3;

/// A file gives the length of a list in 16 bits.
constexpr size_t kMaxListSize = std::numeric_limits<uint16_t>::max();

/// A list needs its application, so copying one brings an erased application back.
void reviveApplication(KxDbObjectId id) {
    if (!id.isErased()) return;
    id->clear(KxDbStub::kErased);
    // An application that is not in memory has only the flag in its stub to clear.
    if (id->residentObject()) id->markChanged();
}

/// Puts the handle that `translate` gives for each layer and handle item in its place.
template <class Translate>
bool rewriteHandles(KxDbXDataList& list, Translate translate) {
    bool changed = false;
    kxdbForEachPackedItem(list.data, [&](const KxDbPackedItem& item, size_t offset) {
        if (item.code() != KxDb::kDxfXDataLayer && item.code() != KxDb::kDxfXDataHandle) return;
        const KxDbHandle handle = translate(item);
        // The comparison has to come before the copy, because the item is a view of the very bytes
        // that the copy overwrites. A packed handle has a fixed size, so even a null handle fills
        // the place exactly and later offsets stay right.
        changed = changed || handle != item.handle();
        std::ranges::copy(KxDbPackedItem::packHandle(item.code(), handle), &list.data[offset]);
    });
    return changed;
}

}  // namespace

// A list with one layer and one text of 5 bytes counts 3 + 3 + 7 = 13.
int32_t KxDbXDataList::legacySize() const {
    int32_t size = kLegacyApplicationSize;
    kxdbForEachPackedItem(data,
                          [&](const KxDbPackedItem& item, size_t) { size += item.legacySize(); });
    return size;
}

KxDbXData::KxDbXData(const KxDbXData& other) : KxRxObject(other) {
    copyLists(other, {});
}

KxDbXData::KxDbXData(KxDbXData&& other) noexcept
    : KxRxObject(other), m_database(other.m_database), m_lists(std::move(other.m_lists)) {
    // The source ends up with no lists and no database, so it can be filled again for another one.
    other.clear();
}

KxDbXData& KxDbXData::operator=(const KxDbXData& other) {
    copyLists(other, {});
    return *this;
}

Ozra::ErrorStatus KxDbXData::copyWithoutApp(const KxDbXData& other, KxDbObjectId application) {
    copyLists(other, application);
    return Ozra::eOk;
}

void KxDbXData::copyLists(const KxDbXData& other, KxDbObjectId except) {
    m_database = other.m_database;
    m_lists = other.m_lists;
    // The excluded list goes before the loop, so that its application is not brought back as well.
    removeApplication(except);
    for (const KxDbXDataList& list : m_lists) reviveApplication(list.application);
}

void KxDbXData::clear() {
    m_lists.clear();
    m_database = nullptr;
}

int32_t KxDbXData::byteSize() const {
    int32_t size = 0;
    for (const KxDbXDataList& list : m_lists) size += list.legacySize();
    return size;
}

// The first database given stays until clear() or a copy replaces it, and after that only the same
// one is accepted. A null database is an error while none is set.
Ozra::ErrorStatus KxDbXData::setDatabase(KxDbDatabase* database) {
    if (m_database) return database == m_database ? Ozra::eOk : Ozra::eWrongDatabase;
    m_database = database;
    return database ? Ozra::eOk : Ozra::eNoDatabase;
}

Ozra::ErrorStatus KxDbXData::addApplication(KxDbObjectId application) {
    const Ozra::ErrorStatus status = setDatabase(application.database());
    if (status != Ozra::eOk) return status;
    // An application has at most one list. Callers that mean to replace a list take the old one
    // out with removeApplication first.
    if (std::ranges::count(m_lists, application, &KxDbXDataList::application) > 0) {
        return Ozra::eInvalidInput;
    }
    m_lists.push_back({application, {}});
    return Ozra::eOk;
}

std::optional<KxDbXDataList> KxDbXData::removeApplication(KxDbObjectId application) {
    const auto found = std::ranges::find(m_lists, application, &KxDbXDataList::application);
    if (found == m_lists.end()) return std::nullopt;
    KxDbXDataList list = std::move(*found);
    m_lists.erase(found);
    return list;
}

// An application that was named but got no items leaves an empty list at the end, and this takes
// it away.
void KxDbXData::dropLastListIfEmpty() {
    if (!m_lists.empty() && m_lists.back().data.empty()) m_lists.pop_back();
}

Ozra::ErrorStatus KxDbXData::appendPacked(std::string_view item) {
    // An empty item is how the pack functions report a value that does not fit.
    if (m_lists.empty() || item.empty()) return Ozra::eInvalidInput;
    std::string& data = m_lists.back().data;
    // The limit is 65535 bytes, so a list of 65530 takes an item of 5 bytes but not one of 6. A
    // refused item leaves the list as it was.
    if (data.size() + item.size() > kMaxListSize) return Ozra::eXdataSizeExceeded;
    data += item;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbXData::appendItem(const resbuf& item) {
    switch (item.code) {
        case KxDb::kDxfXDataApplication:
            return addApplication(item.objectId());
        case KxDb::kDxfXDataText:
            return appendPacked(KxDbPackedItem::packText(item.text(), currentCodePage()));
        case KxDb::kDxfXDataBinary:
            return appendPacked(KxDbPackedItem::packChunk(item.bytes()));
        case KxDb::kDxfXDataLayer:
            return appendPacked(KxDbPackedItem::packHandle(item.code, item.objectId().handle()));
        default:
            // The bytes come straight from the start of the value. A code without a fixed size
            // packs to nothing and ends as eInvalidInput.
            return appendPacked(KxDbPackedItem::packFixed(item.code, &item.value));
    }
}

Ozra::ErrorStatus KxDbXData::translateIds(const KxDbIdMapping& mapping) {
    // The work is done on a copy, so an application that has no counterpart leaves the lists
    // unchanged.
    std::vector<KxDbXDataList> lists = m_lists;
    for (KxDbXDataList& list : lists) {
        // Within one database the application and the layers are not cloned, and stay as they are.
        KxDbIdPair application(list.application);
        mapping.compute(application);
        if (!application.value()) return Ozra::eInvalidKey;
        list.application = application.value();

        rewriteHandles(list, [&](const KxDbPackedItem& item) {
            KxDbIdPair pair(kxdbFindXDataObject(m_database, item.handle()));
            // A handle whose object is not mapped becomes null, but a layer takes the pair's value
            // even then.
            const bool isKept = mapping.compute(pair) || item.code() == KxDb::kDxfXDataLayer;
            return isKept ? pair.value().handle() : kNullHandle;
        });
    }
    m_lists = std::move(lists);
    // This has to wait until the loop is over, since the handles in it are looked up in the old
    // database.
    if (!m_lists.empty()) m_database = m_lists.front().application.database();
    return Ozra::eOk;
}

bool KxDbXData::translateHandles(const std::function<KxDbHandle(const KxDbHandle&)>& translate) {
    bool changed = false;
    for (KxDbXDataList& list : m_lists) {
        // The operator does not short-circuit, so the lists after the first changed one are
        // rewritten too.
        changed |= rewriteHandles(list, [&](const KxDbPackedItem& item) {
            return item.code() == KxDb::kDxfXDataHandle ? translate(item.handle()) : item.handle();
        });
    }
    return changed;
}

void KxDbXDataIterator::start() {
    m_list = 0;
    m_offset.reset();
}

Ozra::ErrorStatus KxDbXDataIterator::next() {
    if (done()) return Ozra::eIteratorDone;
    const std::string_view data = m_data.lists()[m_list].data;
    // An unset offset means the application itself. With items of 9 and 3 bytes the offset goes
    // from unset to 0, to 9 and to 12, which is the size, so the iterator moves on to the next
    // application. An empty list is left in a single step.
    m_offset = m_offset ? *m_offset + KxDbPackedItem::sizeAt(data.substr(*m_offset)) : 0;
    if (*m_offset == data.size()) {
        ++m_list;
        m_offset.reset();
    }
    return done() ? Ozra::eIteratorDone : Ozra::eOk;
}

Ozra::ErrorStatus KxDbXDataIterator::getItem(resbuf& item) {
    if (done()) return Ozra::eIteratorDone;
    const KxDbXDataList& list = m_data.lists()[m_list];
    if (!m_offset) {
        item = {.code = KxDb::kDxfXDataApplication};
        item.setObjectId(list.application);
        return Ozra::eOk;
    }

    const KxDbPackedItem packed(std::string_view(list.data).substr(*m_offset));
    item = {.code = static_cast<int16_t>(packed.code())};
    if (item.code == KxDb::kDxfXDataText) {
        // The iterator owns the characters and the buffer only points at them, so they last until
        // the next text or binary item is fetched.
        m_text = packed.text();
        item.value.text = m_text.data();
    } else if (item.code == KxDb::kDxfXDataBinary) {
        m_text = packed.value();
        item.value.binary = {static_cast<int32_t>(m_text.size()), m_text.data()};
    } else if (item.code == KxDb::kDxfXDataLayer) {
        item.setObjectId(kxdbFindXDataObject(m_data.database(), packed.handle()));
    } else {
        std::memcpy(&item.value, packed.value().data(), packed.value().size());
    }
    return Ozra::eOk;
}

// The iterator then stands on the application, and next() leads to its first item. If there is no
// such list the position does not change.
Ozra::ErrorStatus KxDbXDataIterator::seekApplication(KxDbObjectId application) {
    const std::vector<KxDbXDataList>& lists = m_data.lists();
    const auto found = std::ranges::find(lists, application, &KxDbXDataList::application);
    if (found == lists.end()) return Ozra::eRegappIdNotFound;
    m_list = static_cast<size_t>(found - lists.begin());
    m_offset.reset();
    return Ozra::eOk;
}
