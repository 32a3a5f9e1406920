#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/include/rx_dictionary.h"

class KxRxImpDictionary;

class KxRxImpDictionaryIterator : public KxRxDictionaryIterator {
public:
    KXRX_DECLARE_CLASS(KxRxImpDictionaryIterator);

    KxRxImpDictionaryIterator(const KxRxImpDictionary& dictionary, KxRx::DictIterType kind);
    KxRxImpDictionaryIterator(const KxRxImpDictionaryIterator&) = delete;
    KxRxImpDictionaryIterator& operator=(const KxRxImpDictionaryIterator&) = delete;
    ~KxRxImpDictionaryIterator() override;

    bool done() const override { return m_id == 0; }
    bool next() override;
    KxRxObject* object() const override;
    const char* key() const override;
    std::uint32_t id() const override { return m_id; }

private:
    friend class KxRxImpDictionary;

    void advance();

    const KxRxImpDictionary* m_dictionary;
    bool m_byKey;
    std::uint32_t m_id = 0;
    bool m_advanced = false;  // by a removal
};

class KxRxImpDictionary : public KxRxDictionary {
public:
    KXRX_DECLARE_CLASS(KxRxImpDictionary);

    explicit KxRxImpDictionary(std::uint32_t initialCapacity = 0, bool ownsObjects = false,
                               bool sorted = false);
    KxRxImpDictionary(const KxRxImpDictionary&) = delete;
    KxRxImpDictionary& operator=(const KxRxImpDictionary&) = delete;
    ~KxRxImpDictionary() override;

    /// Owned objects are cloned, others shared.
    KxRxObject* clone() const override;
    /// Does nothing unless `other` is a dictionary with the same ownership.
    void copyFrom(const KxRxObject* other) override;
    bool isEqualTo(const KxRxObject* other) const override;

    using KxRxDictionary::atPut;
    KxRxObject* at(std::uint32_t id) const override;
    KxRxObject* at(const char* key) const override;
    KxRxObject* atPut(std::uint32_t id, KxRxObject* object) override;
    KxRxObject* atPut(const char* key, KxRxObject* object, std::uint32_t& id) override;
    bool renameKey(std::uint32_t id, const char* newKey) override;
    bool renameKey(const char* oldKey, const char* newKey) override;
    bool putAtKeyAndId(const char* key, std::uint32_t id, KxRxObject* object) override;
    KxRxObject* remove(std::uint32_t id) override;
    KxRxObject* remove(const char* key) override;
    bool contains(std::uint32_t id) const override { return at(id) != nullptr; }
    bool contains(const char* key) const override { return idOf(key) != 0; }
    std::uint32_t idOf(const char* key) const override;
    const char* keyOf(std::uint32_t id) const override;
    std::uint32_t entryCount() const override;
    KxRxDictionaryIterator* makeIterator(KxRx::DictIterType kind) const override;
    bool ownsObjects() const override { return m_ownsObjects; }
    bool isSortedByKey() const override { return m_sorted; }

    // A KxRxTextString serves as a key too: it converts to its text.

    KxRxImpDictionaryIterator initIterator(KxRx::DictIterType kind) const { return {*this, kind}; }

private:
    friend class KxRxImpDictionaryIterator;

    struct Entry {
        std::optional<std::string> key;
        KxRxObject* object = nullptr;
    };

    const Entry* entryAt(std::uint32_t id) const;
    void setKey(std::uint32_t id, const char* key);
    void dropKey(std::uint32_t id);
    /// The first entry after `after` that has this key and an object; 0 if there is none.
    std::uint32_t firstIdHolding(std::string_view key, std::uint32_t after) const;
    /// The entry that follows `id`, or the first for 0. Answers 0 at the end.
    std::uint32_t nextById(std::uint32_t id) const;
    std::uint32_t nextByKey(std::uint32_t id) const;

    std::vector<Entry> m_entries;  // id 1 first; a removal leaves a hole
    std::map<std::string, std::uint32_t, std::less<>> m_idByKey;
    mutable std::vector<KxRxImpDictionaryIterator*> m_iterators;
    bool m_ownsObjects;
    bool m_sorted;
};

/// An unsorted dictionary for objects of one class. It refuses null, but leaves the test of the
/// class to its callers.
class KxRxGenTypedDictionary : public KxRxImpDictionary {
public:
    KXRX_DECLARE_CLASS(KxRxGenTypedDictionary);

    explicit KxRxGenTypedDictionary(const KxRxClass* elementClass = nullptr)
        : m_elementClass(elementClass) {}

    bool isEqualTo(const KxRxObject* other) const override;

    using KxRxImpDictionary::atPut;
    KxRxObject* atPut(std::uint32_t id, KxRxObject* object) override;
    KxRxObject* atPut(const char* key, KxRxObject* object, std::uint32_t& id) override;

    /// Without an element class, every object is accepted.
    virtual bool acceptsObject(const KxRxObject* object) const;

private:
    const KxRxClass* m_elementClass;
};
