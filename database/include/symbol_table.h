#pragma once

#include <memory>

#include "database/include/symbol_table_record.h"

class KxDbImpSymbolTable;
class KxDbImpSymbolTableIterator;

/// Walks a table in the order in which its records were added. The block table starts with model
/// and paper space, the linetype table with BYBLOCK and BYLAYER. A table's `newIterator` makes the
/// iterator and the caller deletes it; the table must stay open while it is used.
class KxDbSymbolTableIterator {
public:
    explicit KxDbSymbolTableIterator(std::unique_ptr<KxDbImpSymbolTableIterator>&& walk);
    virtual ~KxDbSymbolTableIterator();

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);

    /// Answers eIteratorDone past either end.
    Ozra::ErrorStatus getRecordId(KxDbObjectId& id) const;

    /// Opens the current record. With eWasOpenForWrite or eWasOpenForUndo `record` still points at
    /// it, and must not be closed.
    Ozra::ErrorStatus getRecord(KxDbSymbolTableRecord*& record, KxDb::OpenMode mode,
                                bool openErased = false) const;

    /// Answers eRecordNotInTable for a record of another table.
    Ozra::ErrorStatus seek(KxDbObjectId id);
    Ozra::ErrorStatus seek(const KxDbSymbolTableRecord* record);

private:
    std::unique_ptr<KxDbImpSymbolTableIterator> m_walk;
};

/// The drawing's named records of one kind. Lookups ignore case. An erased record keeps its place,
/// and is passed over unless it is asked for.
class KxDbSymbolTable : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbSymbolTable, KxDbImpSymbolTable);

    KxDbSymbolTable();

    /// Opens the record of that name. Answers eKeyNotFound when there is none.
    Ozra::ErrorStatus getAt(const char* name, KxDbSymbolTableRecord*& record, KxDb::OpenMode mode,
                            bool openErased = false) const;
    Ozra::ErrorStatus getAt(const char* name, KxDbObjectId& id, bool getErased = false) const;
    bool has(const char* name) const;

    Ozra::ErrorStatus newIterator(KxDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    /// Gives the record to the table and its database; the caller then closes it. Answers
    /// eDuplicateRecordName or eNoDatabase, and the record then stays the caller's.
    Ozra::ErrorStatus add(KxDbSymbolTableRecord* record);
    Ozra::ErrorStatus add(KxDbObjectId& id, KxDbSymbolTableRecord* record);
    Ozra::ErrorStatus addNoId(KxDbSymbolTableRecord* record);

protected:
    explicit KxDbSymbolTable(KxDbSystemInternals* internals);

    using IteratorMaker =
        KxDbSymbolTableIterator* (*)(std::unique_ptr<KxDbImpSymbolTableIterator>&&);

    template <class Iterator>
    static KxDbSymbolTableIterator* wrap(std::unique_ptr<KxDbImpSymbolTableIterator>&& walk) {
        return new Iterator(std::move(walk));
    }

    KxDbSymbolTableIterator* makeIterator(IteratorMaker maker, bool atBeginning,
                                          bool skipDeleted) const;
};

/// An iterator whose operations have the record class of its table.
template <class Record, class Base = KxDbSymbolTableIterator>
class KxDbTypedTableIterator : public Base {
public:
    using Base::Base;

    Ozra::ErrorStatus getRecord(Record*& record, KxDb::OpenMode mode,
                                bool openErased = false) const {
        KxDbSymbolTableRecord* found = nullptr;
        const auto status = KxDbSymbolTableIterator::getRecord(found, mode, openErased);
        record = static_cast<Record*>(found);  // a table hands out no record of another class
        return status;
    }
};

/// A table whose operations have its own record and iterator classes.
template <class Record, class Iterator, class Base = KxDbSymbolTable>
class KxDbTypedSymbolTable : public Base {
public:
    Ozra::ErrorStatus getAt(const char* name, Record*& record, KxDb::OpenMode mode,
                            bool openErased = false) const {
        KxDbSymbolTableRecord* found = nullptr;
        const auto status = KxDbSymbolTable::getAt(name, found, mode, openErased);
        record = static_cast<Record*>(found);  // a table hands out no record of another class
        return status;
    }

    Ozra::ErrorStatus getAt(const char* name, KxDbObjectId& id, bool getErased = false) const {
        return KxDbSymbolTable::getAt(name, id, getErased);
    }

    Ozra::ErrorStatus newIterator(Iterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const {
        iterator = static_cast<Iterator*>(
            this->makeIterator(KxDbSymbolTable::wrap<Iterator>, atBeginning, skipDeleted));
        return Ozra::eOk;
    }

    Ozra::ErrorStatus add(Record* record) { return KxDbSymbolTable::add(record); }

    Ozra::ErrorStatus add(KxDbObjectId& id, Record* record) {
        return KxDbSymbolTable::add(id, record);
    }

protected:
    explicit KxDbTypedSymbolTable(KxDbSystemInternals* internals) : Base(internals) {}
};
