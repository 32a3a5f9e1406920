#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "database/include/object_id.h"

/// The entries of a dictionary, found by key, by number and by object.
class KxDbDictionaryEntries {
public:
    struct Entry {
        uint32_t number;
        std::string key;
        KxDbObjectId id;
    };

    using ByKey = std::map<std::string, Entry*>;
    using ByNumber = std::map<uint32_t, Entry>;

    static bool isAnonymous(const std::string& key) { return key.starts_with('*'); }
    static std::string anonymousKey(uint32_t number) { return "*A" + std::to_string(number); }

    const ByKey& byKey() const { return m_byKey; }
    const ByNumber& byNumber() const { return m_byNumber; }

    // These give null for what is absent.
    const Entry* find(const std::string& key) const;
    const Entry* find(uint32_t number) const;
    /// Of several entries of one object, the first in the order of keys.
    const Entry* find(KxDbObjectId id) const;

    // These give null when the key or the number is taken.
    const Entry* add(uint32_t number, const std::string& key, KxDbObjectId id);
    const Entry* add(const std::string& key, KxDbObjectId id);
    const Entry* addAnonymous(KxDbObjectId id);

    /// False when the key is another entry's.
    bool rename(const Entry& entry, const std::string& key);
    void setId(const Entry& entry, KxDbObjectId id);
    void remove(const Entry& entry);

private:
    uint32_t nextNumber() const;
    void forgetId(const Entry& entry);

    ByNumber m_byNumber;
    ByKey m_byKey;
    std::unordered_multimap<KxDbObjectId, Entry*> m_byId;
};
