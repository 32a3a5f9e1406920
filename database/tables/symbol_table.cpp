/*
 * Public face of a symbol table: the methods hand their work to the implementation object.
 * Look-ups by name ask for the reported name, not the stored one, and opening by name goes through
 * the same search.
 */
#include "database/include/symbol_table.h"

#include "database/tables/symbol_table_impl.h"

KXRX_DEFINE_CLASS(KxDbSymbolTable, KxDbObject);

KxDbSymbolTable::KxDbSymbolTable() : KxDbObject(KxDbServices::newImp<KxDbImpSymbolTable>()) {}

KxDbSymbolTable::KxDbSymbolTable(KxDbSystemInternals* internals) : KxDbObject(internals) {}

Ozra::ErrorStatus KxDbSymbolTable::getAt(const char* name, KxDbSymbolTableRecord*& record,
                                         KxDb::OpenMode mode, bool openErased) const {
    return imp()->openByName(name, mode, record, openErased);
}

Ozra::ErrorStatus KxDbSymbolTable::getAt(const char* name, KxDbObjectId& id, bool getErased) const {
    // The `false` selects the search by reported names, which a table's implementation can answer
    // differently from one by stored names.
    return imp()->getIdByName(name, id, false, getErased);
}

bool KxDbSymbolTable::has(const char* name) const {
    return imp()->has(name);
}

Ozra::ErrorStatus KxDbSymbolTable::newIterator(KxDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
    iterator = makeIterator(wrap<KxDbSymbolTableIterator>, atBeginning, skipDeleted);
    return Ozra::eOk;
}

KxDbSymbolTableIterator* KxDbSymbolTable::makeIterator(IteratorMaker maker, bool atBeginning,
                                                       bool skipDeleted) const {
    // The implementation makes the walk and the maker wraps it, so the caller of this method
    // decides which public iterator comes out.
    return maker(imp()->newIterator(atBeginning, skipDeleted));
}

Ozra::ErrorStatus KxDbSymbolTable::add(KxDbSymbolTableRecord* record) {
    return imp()->add(record);
}

Ozra::ErrorStatus KxDbSymbolTable::add(KxDbObjectId& id, KxDbSymbolTableRecord* record) {
    return imp()->add(id, record);
}

Ozra::ErrorStatus KxDbSymbolTable::addNoId(KxDbSymbolTableRecord* record) {
    // The id is not handed back; the record is otherwise added as usual.
    return add(record);
}
