#pragma once

// An adder takes the entities of one block or space in file order, and puts them into the database.

#include "database/fileio/legacy/r12/sequence_checker.h"
#include "database/include/entity.h"
#include "database/include/opened.h"

class KxDbImpDatabase;
class KxDbLegacyContext;

class KxDbR12EntityAdder {
public:
    /// An entity that has not entered the database is deleted with its guard.
    using Entity = KxDbOpened<KxDbEntity>;

    /// Adds to the drawing that is current in the engine context of the read.
    KxDbR12EntityAdder(KxDbLegacyContext& context, KxDbImpDatabase& database)
        : m_context(context), m_database(database) {}
    virtual ~KxDbR12EntityAdder() = default;

    virtual Ozra::ErrorStatus begin(KxDbObjectId owner, bool isBlockDefinition) = 0;
    /// Takes an entity that was made from the legacy entity record. The id is null for one that is
    /// dropped.
    virtual Ozra::ErrorStatus add(Entity entity, const KxDbHandle& fileHandle, int type,
                                  KxDbObjectId& id) = 0;
    virtual Ozra::ErrorStatus end() = 0;

protected:
    KxDbHandle newHandle() const;
    /// Gives the entity its handle, and its place in the open complex entity or else in the owner.
    Ozra::ErrorStatus place(Entity entity, const KxDbHandle& handle, int type, KxDbObjectId& id);

    KxDbLegacyContext& m_context;
    KxDbImpDatabase& m_database;
    KxDbObjectId m_owner;
    /// The polyline or insert whose vertices or attributes are coming.
    Entity m_complex;

private:
    bool fits(int type) const;
    Ozra::ErrorStatus addToOwner(Entity entity, int type);
    Ozra::ErrorStatus addToComplex(Entity entity, int type);

    int m_complexType = 0;
};

/// Stops at a broken sequence.
class KxDbR12PlainAdder : public KxDbR12EntityAdder {
public:
    using KxDbR12EntityAdder::KxDbR12EntityAdder;

    Ozra::ErrorStatus begin(KxDbObjectId owner, bool isBlockDefinition) override;
    Ozra::ErrorStatus add(Entity entity, const KxDbHandle& fileHandle, int type,
                          KxDbObjectId& id) override;
    Ozra::ErrorStatus end() override;
};

/// Mends a broken sequence, by making the entities that it lacks or dropping one that is misplaced.
class KxDbR12CheckingAdder : public KxDbR12EntityAdder {
public:
    KxDbR12CheckingAdder(KxDbLegacyContext& context, KxDbImpDatabase& database,
                         const KxDbEntitySequenceChecker& checker)
        : KxDbR12EntityAdder(context, database), m_checker(checker) {}

    Ozra::ErrorStatus begin(KxDbObjectId owner, bool isBlockDefinition) override;
    Ozra::ErrorStatus add(Entity entity, const KxDbHandle& fileHandle, int type,
                          KxDbObjectId& id) override;
    Ozra::ErrorStatus end() override;

private:
    KxDbHandle assignHandle(const KxDbHandle& fileHandle) const;
    Ozra::ErrorStatus check(int column, Entity& arriving, int& type);
    /// May replace the arriving entity, and leaves none when that is to be dropped.
    Ozra::ErrorStatus repairEntitySequence(int column, int32_t arrivalState, Entity& arriving,
                                           int& type);
    Ozra::ErrorStatus fillIn(int type, const KxDbEntity* arriving);

    KxDbEntitySequenceChecker m_checker;
};
