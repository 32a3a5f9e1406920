#pragma once

#include <memory>

#include "database/include/object_id.h"
#include "database/include/rx_object.h"

class KxDbImpIdMapping;
class KxDbImpIdMappingIter;

/// An object (the key) and what stands for it after a clone operation (the value).
class KxDbIdPair {
public:
    KxDbIdPair() = default;
    explicit KxDbIdPair(KxDbObjectId key, KxDbObjectId value = {}, bool isCloned = false,
                        bool isPrimary = false, bool isOwnerXlated = false)
        : m_key(key),
          m_value(value),
          m_isCloned(isCloned),
          m_isPrimary(isPrimary),
          m_isOwnerXlated(isOwnerXlated) {}

    KxDbObjectId key() const { return m_key; }
    KxDbObjectId value() const { return m_value; }
    /// The value is a copy that this operation made.
    bool isCloned() const { return m_isCloned; }
    /// The caller asked for the key itself, rather than for something that owns or needs it.
    bool isPrimary() const { return m_isPrimary; }
    /// The copy has its final owner already.
    bool isOwnerXlated() const { return m_isOwnerXlated; }

    void setKey(KxDbObjectId key) { m_key = key; }
    void setValue(KxDbObjectId value) { m_value = value; }
    void setIsCloned(bool isCloned) { m_isCloned = isCloned; }
    void setIsPrimary(bool isPrimary) { m_isPrimary = isPrimary; }
    void setIsOwnerXlated(bool isOwnerXlated) { m_isOwnerXlated = isOwnerXlated; }

private:
    KxDbObjectId m_key;
    KxDbObjectId m_value;
    bool m_isCloned = false;
    bool m_isPrimary = false;
    bool m_isOwnerXlated = false;
};

/// Which object became which in one clone operation.
class KxDbIdMapping : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbIdMapping);

    KxDbIdMapping();
    ~KxDbIdMapping() override;

    KxDbImpIdMapping* imp() const { return m_imp.get(); }

    /// Answers eHandleExists for a key that has a pair, and eNullHandle for the null key.
    Ozra::ErrorStatus assign(const KxDbIdPair& pair);
    /// Fills in the pair of a key. For a key without one the answer is false, and the value is the
    /// key itself if that lies in the destination database, else null.
    bool compute(KxDbIdPair& pair) const;
    bool change(const KxDbIdPair& pair);
    bool del(KxDbObjectId key);
    /// Takes all of another mapping but its source database.
    void copyFrom(const KxRxObject* other) override;

    /// Answers eNullObjectId while there is none.
    Ozra::ErrorStatus destDb(KxDbDatabase*& database) const;
    /// It can be set once; another database gives eWrongDatabase.
    Ozra::ErrorStatus setDestDb(KxDbDatabase* database);
    Ozra::ErrorStatus origDb(KxDbDatabase*& database) const;
    KxDb::DeepCloneType deepCloneContext() const;

private:
    std::unique_ptr<KxDbImpIdMapping> m_imp;
};

/// Walks the pairs of a mapping by the handles of their keys.
class KxDbIdMappingIter : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbIdMappingIter);

    explicit KxDbIdMappingIter(const KxDbIdMapping& mapping);
    ~KxDbIdMappingIter() override;

    Ozra::ErrorStatus iterateOn(const KxDbIdMapping& mapping);
    void start();
    /// Answers whether there is a pair to stand on.
    bool next();
    bool done() const;
    bool getMap(KxDbIdPair& pair) const;

private:
    std::unique_ptr<KxDbImpIdMappingIter> m_imp;
};

/// What stands for an object after the operation; null for one that was not cloned.
inline KxDbObjectId kxdbMappedId(const KxDbIdMapping& mapping, KxDbObjectId id) {
    KxDbIdPair pair(id);
    return mapping.compute(pair) ? pair.value() : KxDbObjectId();
}
