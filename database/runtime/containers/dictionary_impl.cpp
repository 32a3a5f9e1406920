/*
 * Stores objects under both a string key and a 1-based id: id n is slot n - 1 of m_entries, and
 * m_idByKey leads from a key to one such id. Keyed calls turn the key into an id with idOf, where
 * 0 means not found, and go on by id. Key changes run through setKey and dropKey, which keep the
 * map in step with the entries. Iterators hold an id and are registered in m_iterators, so that a
 * removal can move them on and the dictionary's destructor can detach them.
 */
#include "database/runtime/containers/dictionary_impl.h"

#include <algorithm>
#include <utility>

#include "database/include/fatal_error.h"
#include "database/runtime/containers/members.h"

namespace {

// A null key counts as the empty one, so both lead to the same entry.
std::string_view keyText(const char* key) {
    return key ? key : "";
}

}  // namespace

KXRX_DEFINE_CLASS(KxRxIterator, KxRxObject);
KXRX_DEFINE_CLASS(KxRxDictionaryIterator, KxRxIterator);
KXRX_DEFINE_CLASS(KxRxImpDictionaryIterator, KxRxDictionaryIterator);
KXRX_DEFINE_CLASS(KxRxDictionary, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpDictionary, KxRxDictionary, .create = kxrxNew<KxRxImpDictionary>);
KXRX_DEFINE_CLASS(KxRxGenTypedDictionary, KxRxImpDictionary,
                  .create = kxrxNew<KxRxGenTypedDictionary>);

KxRxImpDictionaryIterator::KxRxImpDictionaryIterator(const KxRxImpDictionary& dictionary,
                                                     KxRx::DictIterType kind)
    : m_dictionary(&dictionary), m_byKey(dictionary.m_sorted && kind == KxRx::kDictSorted) {
    // The dictionary holds this address until the iterator's destructor takes it back, so an
    // iterator must not be copied or moved.
    dictionary.m_iterators.push_back(this);
    // From id 0 this lands on the first entry, or stays at 0, which is done, if there is none.
    advance();
}

KxRxImpDictionaryIterator::~KxRxImpDictionaryIterator() {
    // A dictionary that was destroyed first has already cleared m_dictionary.
    if (m_dictionary) std::erase(m_dictionary->m_iterators, this);
}

bool KxRxImpDictionaryIterator::next() {
    // After a removal the iterator already stands on the entry to visit next, so this call only
    // clears the flag. If id 2 of 1, 2, 3 is removed while current, the removal moves on to 3 and
    // `next` stays there.
    if (!done() && !std::exchange(m_advanced, false)) advance();
    return !done();
}

KxRxObject* KxRxImpDictionaryIterator::object() const {
    return done() ? nullptr : m_dictionary->at(m_id);
}

const char* KxRxImpDictionaryIterator::key() const {
    return done() ? nullptr : m_dictionary->keyOf(m_id);
}

void KxRxImpDictionaryIterator::advance() {
    m_id = m_byKey ? m_dictionary->nextByKey(m_id) : m_dictionary->nextById(m_id);
}

KxRxObject* KxRxDictionary::atPut(const char* key, KxRxObject* object) {
    std::uint32_t id = 0;
    return atPut(key, object, id);
}

KxRxImpDictionary::KxRxImpDictionary(std::uint32_t initialCapacity, bool ownsObjects, bool sorted)
    : m_ownsObjects(ownsObjects), m_sorted(sorted) {
    m_entries.reserve(initialCapacity);
}

KxRxImpDictionary::~KxRxImpDictionary() {
    // With id 0 a surviving iterator is done, so it no longer reaches for the dictionary.
    for (KxRxImpDictionaryIterator* iterator : m_iterators) {
        iterator->m_dictionary = nullptr;
        iterator->m_id = 0;
    }
    for (Entry& entry : m_entries) {
        kxrxDeleteIfOwned(std::exchange(entry.object, nullptr), m_ownsObjects);
    }
}

KxRxObject* KxRxImpDictionary::clone() const {
    auto* copy = new KxRxImpDictionary(entryCount(), m_ownsObjects, m_sorted);
    copy->copyFrom(this);
    return copy;
}

void KxRxImpDictionary::copyFrom(const KxRxObject* other) {
    const auto* source = dynamic_cast<const KxRxImpDictionary*>(other);
    if (!source || source == this || source->m_ownsObjects != m_ownsObjects) return;

    // Counts down because a removal may also cut empty entries off the end; an id that is already
    // cut off is simply not found.
    for (std::uint32_t id = m_entries.size(); id > 0; --id) remove(id);
    for (auto it = source->initIterator(KxRx::kDictSorted); !it.done(); it.next()) {
        // Ids are kept, so holes in the source become holes here. A sorted source is walked
        // through its key index, so of several entries with one key only the indexed one is
        // copied.
        putAtKeyAndId(it.key(), it.id(), kxrxCloneIfOwned(it.object(), m_ownsObjects));
    }
}

bool KxRxImpDictionary::isEqualTo(const KxRxObject* other) const {
    const auto* twin = dynamic_cast<const KxRxImpDictionary*>(other);
    if (!twin || twin->entryCount() != entryCount()) return false;
    if (twin->m_ownsObjects != m_ownsObjects || twin->m_sorted != m_sorted) return false;

    auto theirs = twin->initIterator(KxRx::kDictCollated);
    // This order goes by id and skips entries without an object, so `object()` is not null in the
    // loop. If `theirs` ends first, its id is 0 and the comparison of ids fails.
    for (auto ours = initIterator(KxRx::kDictCollated); !ours.done(); ours.next()) {
        if (ours.id() != theirs.id() || keyText(ours.key()) != keyText(theirs.key())) return false;
        if (!ours.object()->isEqualTo(theirs.object())) return false;
        theirs.next();
    }
    return theirs.done();
}

KxRxObject* KxRxImpDictionary::at(std::uint32_t id) const {
    const Entry* entry = entryAt(id);
    return entry ? entry->object : nullptr;
}

KxRxObject* KxRxImpDictionary::at(const char* key) const {
    return at(idOf(key));
}

// Takes an id up to the size of m_entries, holes included, and aborts on any other. A replaced
// object comes back only if it is not owned; an owned one is deleted and the answer is null.
KxRxObject* KxRxImpDictionary::atPut(std::uint32_t id, KxRxObject* object) {
    if (!entryAt(id)) kxrx_abort("Invalid Dictionary Array Index: %d", static_cast<int>(id));
    KxRxObject* replaced = std::exchange(m_entries[id - 1].object, object);
    // Putting an owned object where it already is must not delete it.
    if (m_ownsObjects && replaced == object) return nullptr;
    return kxrxDeleteIfOwned(replaced, m_ownsObjects);
}

KxRxObject* KxRxImpDictionary::atPut(const char* key, KxRxObject* object, std::uint32_t& id) {
    id = idOf(key);
    if (id != 0) return atPut(id, object);

    // A new key goes behind the last entry; holes further in are not refilled.
    id = m_entries.size() + 1;
    putAtKeyAndId(key, id, object);
    return nullptr;
}

bool KxRxImpDictionary::renameKey(std::uint32_t id, const char* newKey) {
    // An entry without a key cannot be renamed. The 0 that idOf gives for an unknown old key ends
    // here too.
    if (!keyOf(id)) return false;
    setKey(id, newKey);
    return true;
}

bool KxRxImpDictionary::renameKey(const char* oldKey, const char* newKey) {
    return renameKey(idOf(oldKey), newKey);
}

bool KxRxImpDictionary::putAtKeyAndId(const char* key, std::uint32_t id, KxRxObject* object) {
    // An entry that has a key but no object counts as free, and its old key gives way to the new
    // one.
    if (id == 0 || contains(id)) return false;
    // Growing moves the stored keys, and `key` may be one of them.
    const std::string ownKey(keyText(key));
    if (id > m_entries.size()) m_entries.resize(id);
    m_entries[id - 1].object = object;
    setKey(id, ownKey.c_str());
    return true;
}

KxRxObject* KxRxImpDictionary::remove(std::uint32_t id) {
    if (!entryAt(id)) return nullptr;
    // Iterators must move before the key is dropped, since nextByKey finds its place by the key of
    // the current entry.
    for (KxRxImpDictionaryIterator* iterator : m_iterators) {
        if (iterator->m_id != id) continue;
        iterator->advance();
        iterator->m_advanced = true;
    }

    dropKey(id);
    KxRxObject* removed = std::exchange(m_entries[id - 1].object, nullptr);
    // Empty entries at the end are cut off, so their ids are given out again. Of ids 1 to 3,
    // removing 2 leaves a hole; removing 3 then cuts both, and the next new key gets id 2.
    while (!m_entries.empty() && !m_entries.back().object && !m_entries.back().key) {
        m_entries.pop_back();
    }
    return kxrxDeleteIfOwned(removed, m_ownsObjects);
}

KxRxObject* KxRxImpDictionary::remove(const char* key) {
    return remove(idOf(key));
}

std::uint32_t KxRxImpDictionary::idOf(const char* key) const {
    const auto found = m_idByKey.find(keyText(key));
    if (found == m_idByKey.end()) return 0;
    // Only a sorted dictionary knows a key that has no object. An unsorted one looks on for a
    // later entry of the same key that has one.
    if (m_sorted || contains(found->second)) return found->second;
    // If ids 1 and 4 share a key and only 4 has an object, the map gives 1 and this search gives
    // 4.
    return firstIdHolding(found->first, found->second);
}

const char* KxRxImpDictionary::keyOf(std::uint32_t id) const {
    const Entry* entry = entryAt(id);
    return entry && entry->key ? entry->key->c_str() : nullptr;
}

std::uint32_t KxRxImpDictionary::entryCount() const {
    // A sorted dictionary counts distinct keys, even those without an object; an unsorted one
    // counts objects, whatever their keys.
    if (m_sorted) return m_idByKey.size();
    return std::ranges::count_if(m_entries, [](const Entry& entry) { return entry.object; });
}

KxRxDictionaryIterator* KxRxImpDictionary::makeIterator(KxRx::DictIterType kind) const {
    return new KxRxImpDictionaryIterator(*this, kind);
}

const KxRxImpDictionary::Entry* KxRxImpDictionary::entryAt(std::uint32_t id) const {
    return id >= 1 && id <= m_entries.size() ? &m_entries[id - 1] : nullptr;
}

void KxRxImpDictionary::setKey(std::uint32_t id, const char* key) {
    // Copied first, since `key` may point into the very entry that dropKey clears.
    const std::string newKey(keyText(key));
    dropKey(id);
    m_entries[id - 1].key = newKey;

    // Of two entries with one key, a sorted dictionary finds the newer. An unsorted one indexes
    // the first, and finds the first that holds an object.
    std::uint32_t& indexed = m_idByKey[newKey];
    // A key new to the map starts at 0, which is no entry's id. If ids 2 and 5 take one key in
    // that order, an unsorted dictionary stays with 2 and a sorted one turns to 5.
    if (m_sorted || indexed == 0 || id < indexed) indexed = id;
}

// Takes the key out of the entry first, so the search for a namesake cannot find this entry again.
// The map changes only if it led to this id: it then leads to the lowest id left with the key, or
// forgets the key.
void KxRxImpDictionary::dropKey(std::uint32_t id) {
    const std::optional<std::string> key = std::exchange(m_entries[id - 1].key, std::nullopt);
    const auto indexed = key ? m_idByKey.find(*key) : m_idByKey.end();
    if (indexed == m_idByKey.end() || indexed->second != id) return;

    const auto namesake = std::ranges::find(m_entries, key, &Entry::key);
    if (namesake == m_entries.end()) {
        m_idByKey.erase(indexed);
    } else {
        indexed->second = namesake - m_entries.begin() + 1;
    }
}

std::uint32_t KxRxImpDictionary::firstIdHolding(std::string_view key, std::uint32_t after) const {
    for (std::uint32_t id = after + 1; id <= m_entries.size(); ++id) {
        if (contains(id) && m_entries[id - 1].key == key) return id;
    }
    return 0;
}

std::uint32_t KxRxImpDictionary::nextById(std::uint32_t id) const {
    while (++id <= m_entries.size()) {
        if (contains(id)) return id;
    }
    return 0;
}

std::uint32_t KxRxImpDictionary::nextByKey(std::uint32_t id) const {
    // Searches by the key's text instead of keeping a map position, so the map may change between
    // two steps. upper_bound passes over the current key itself.
    const auto next = id == 0 ? m_idByKey.begin() : m_idByKey.upper_bound(keyText(keyOf(id)));
    return next == m_idByKey.end() ? 0 : next->second;
}

bool KxRxGenTypedDictionary::isEqualTo(const KxRxObject* other) const {
    const auto* twin = dynamic_cast<const KxRxGenTypedDictionary*>(other);
    return twin && twin->m_elementClass == m_elementClass && KxRxImpDictionary::isEqualTo(other);
}

// Null is turned away before the id is looked at, so it does not abort even for an id out of
// range.
KxRxObject* KxRxGenTypedDictionary::atPut(std::uint32_t id, KxRxObject* object) {
    return object ? KxRxImpDictionary::atPut(id, object) : nullptr;
}

// For a null object, `id` keeps the value the caller gave it.
KxRxObject* KxRxGenTypedDictionary::atPut(const char* key, KxRxObject* object, std::uint32_t& id) {
    return object ? KxRxImpDictionary::atPut(key, object, id) : nullptr;
}

bool KxRxGenTypedDictionary::acceptsObject(const KxRxObject* object) const {
    return kxrxIsOfElementClass(object, m_elementClass);
}
