#pragma once

#include <cstdint>

#include "database/include/rx_iterator.h"

namespace KxRx {

enum DictIterType {
    kDictSorted = 0,    ///< by key, where the dictionary is sorted; else by id
    kDictCollated = 1,  ///< by id
};

}  // namespace KxRx

/// Survives the removal of entries, and the end of its dictionary. When its own entry is removed
/// it moves to the following one, and the next call of `next` stays there.
class KxRxDictionaryIterator : public KxRxIterator {
public:
    KXRX_DECLARE_CLASS(KxRxDictionaryIterator);

    /// Null when done.
    virtual const char* key() const = 0;
    /// 0 when done.
    virtual std::uint32_t id() const = 0;
};

/// Maps case-sensitive keys to objects. Each entry also has an id, from 1 up, that stays fixed
/// while the entry lives. A dictionary that owns its objects deletes those that are replaced or
/// removed, and answers null in their place.
class KxRxDictionary : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxDictionary);

    virtual KxRxObject* at(std::uint32_t id) const = 0;
    virtual KxRxObject* at(const char* key) const = 0;

    /// Answers the replaced object. An id that was never given out is fatal.
    virtual KxRxObject* atPut(std::uint32_t id, KxRxObject* object) = 0;
    /// Answers the replaced object, or null for a new key.
    virtual KxRxObject* atPut(const char* key, KxRxObject* object, std::uint32_t& id) = 0;
    KxRxObject* atPut(const char* key, KxRxObject* object);

    virtual bool renameKey(std::uint32_t id, const char* newKey) = 0;
    virtual bool renameKey(const char* oldKey, const char* newKey) = 0;
    /// False, and nothing changes, if the id holds an object.
    virtual bool putAtKeyAndId(const char* key, std::uint32_t id, KxRxObject* object) = 0;

    virtual KxRxObject* remove(std::uint32_t id) = 0;
    virtual KxRxObject* remove(const char* key) = 0;

    virtual bool contains(std::uint32_t id) const = 0;
    virtual bool contains(const char* key) const = 0;
    /// 0 for an absent key.
    virtual std::uint32_t idOf(const char* key) const = 0;
    virtual const char* keyOf(std::uint32_t id) const = 0;

    virtual std::uint32_t entryCount() const = 0;
    /// The caller deletes the iterator.
    virtual KxRxDictionaryIterator* makeIterator(
        KxRx::DictIterType kind = KxRx::kDictSorted) const = 0;
    virtual bool ownsObjects() const = 0;
    virtual bool isSortedByKey() const = 0;
};
