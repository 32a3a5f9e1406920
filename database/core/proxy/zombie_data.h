#pragma once

#include <memory>
#include <vector>

#include "database/core/filers/bit_stream.h"
#include "database/core/object_impl.h"
#include "database/include/resbuf.h"

struct KxDbClassDictionaryEntry;

/// The data of the object that a proxy stands for.
class KxDbZombieData {
public:
    enum Kind { kBitData = 0, kGroupData = 1 };
    static constexpr int32_t kNoClass = 0xFFFF;

    static std::unique_ptr<KxDbZombieData> create(Kind kind, KxDbImpObject& owner,
                                                  int32_t classNumber);

    KxDbZombieData(KxDbImpObject& owner, int32_t number) : classNumber(number), m_owner(owner) {}
    virtual ~KxDbZombieData() = default;

    virtual Kind kind() const = 0;
    virtual Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer) = 0;
    virtual Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const = 0;
    virtual Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer) = 0;
    virtual Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const = 0;
    virtual void getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const = 0;

    /// Null while the class is not available.
    std::unique_ptr<KxDbObject> revive() const;
    /// Null for a class that the drawing does not list.
    const KxDbClassDictionaryEntry* classEntry() const;
    /// Null for a class that the given drawing does not list: the one that a read fills.
    const KxDbClassDictionaryEntry* classEntryIn(const KxDbDatabase* database) const;

    /// In the class list of the owner's drawing.
    int32_t classNumber;
    /// The number under which the proxy itself was filed; 0 for one that came from DXF.
    int32_t proxyClassId = 0;

protected:
    virtual KxDbObject* buildObject() const = 0;

    /// What lets a copy in another drawing find the number of its class there.
    Ozra::ErrorStatus dwgInClassDescription(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutClassDescription(KxDbDwgFiler* filer) const;

    KxDbImpObject& m_owner;
};

/// The bits and references of an object record, as a drawing file held them.
class KxDbZombieBitData : public KxDbZombieData {
public:
    struct Reference {
        KxDb::ReferenceKind kind;
        KxDbObjectId id;
    };

    using KxDbZombieData::KxDbZombieData;

    Kind kind() const override { return kBitData; }
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const override;
    void getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const override;

    Ozra::ErrorStatus takeReferences(KxDbBitStream stream);

    KxDbBitStream bits;
    std::vector<Reference> references;

private:
    KxDbObject* buildObject() const override;
    Ozra::ErrorStatus dwgInFromMemory(KxDbDwgFiler* filer);
};

/// The DXF groups of an object, from its first subclass marker on.
class KxDbZombieGroupData : public KxDbZombieData {
public:
    using KxDbZombieData::KxDbZombieData;

    Kind kind() const override { return kGroupData; }
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfIn(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOut(KxDbDxfFiler* filer) const override;
    void getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const override;

    KxDbResBufChain groups;

private:
    KxDbObject* buildObject() const override;
};

/// For a proxy of groups that went through a program which kept it as bits.
Ozra::ErrorStatus kxdbConvertBitDataToGroupData(KxDbZombieGroupData& target,
                                                const KxDbZombieBitData& source);
