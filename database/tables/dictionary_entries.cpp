#include "database/tables/dictionary_entries.h"

#include <algorithm>

using Entry = KxDbDictionaryEntries::Entry;

const Entry* KxDbDictionaryEntries::find(const std::string& key) const {
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

const Entry* KxDbDictionaryEntries::find(uint32_t number) const {
    const auto found = m_byNumber.find(number);
    return found == m_byNumber.end() ? nullptr : &found->second;
}

const Entry* KxDbDictionaryEntries::find(KxDbObjectId id) const {
    const auto [first, last] = m_byId.equal_range(id);
    const auto found = std::ranges::min_element(first, last, {},
                                                [](const auto& pair) { return pair.second->key; });
    return found == last ? nullptr : found->second;
}

const Entry* KxDbDictionaryEntries::add(uint32_t number, const std::string& key, KxDbObjectId id) {
    if (find(number) || find(key)) return nullptr;

    Entry& entry = m_byNumber[number] = {number, key, id};
    m_byKey.emplace(key, &entry);
    m_byId.emplace(id, &entry);
    return &entry;
}

const Entry* KxDbDictionaryEntries::add(const std::string& key, KxDbObjectId id) {
    return add(nextNumber(), key, id);
}

const Entry* KxDbDictionaryEntries::addAnonymous(KxDbObjectId id) {
    // A copy of a dictionary keeps its keys but numbers its entries anew.
    uint32_t number = nextNumber();
    while (find(anonymousKey(number))) ++number;
    return add(number, anonymousKey(number), id);
}

bool KxDbDictionaryEntries::rename(const Entry& entry, const std::string& key) {
    if (const Entry* holder = find(key)) return holder == &entry;

    auto node = m_byKey.extract(entry.key);
    node.key() = key;
    node.mapped()->key = key;
    m_byKey.insert(std::move(node));
    return true;
}

void KxDbDictionaryEntries::setId(const Entry& entry, KxDbObjectId id) {
    forgetId(entry);
    Entry& changed = m_byNumber.at(entry.number);
    changed.id = id;
    m_byId.emplace(id, &changed);
}

void KxDbDictionaryEntries::remove(const Entry& entry) {
    const uint32_t number = entry.number;
    forgetId(entry);
    m_byKey.erase(entry.key);
    m_byNumber.erase(number);
}

uint32_t KxDbDictionaryEntries::nextNumber() const {
    return m_byNumber.empty() ? 1 : m_byNumber.rbegin()->first + 1;
}

void KxDbDictionaryEntries::forgetId(const Entry& entry) {
    auto place = m_byId.equal_range(entry.id).first;
    while (place->second != &entry) ++place;
    m_byId.erase(place);
}
