/*
 * Walks a symbol table by one running number, m_ordinal, which counts the special records first
 * and the list after them. start(), step() and seek() set it, position() turns it into a table
 * index, and the getters hand that index to the table. The table is held by reference and must
 * outlive the walk. KxDbSymbolTableIterator forwards its calls to such a walk, which must not be
 * null.
 */
#include <algorithm>

#include "database/include/opened.h"
#include "database/tables/symbol_table_impl.h"

void KxDbImpSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    const int last = m_table.numEntries() - 1;
    // An empty table gives last = -1, which is kDone, so the walk is over at once in either
    // direction.
    m_ordinal = atBeginning && last >= 0 ? 0 : last;
    if (skipDeleted && isOnErasedRecord()) step(atBeginning, true);
}

void KxDbImpSymbolTableIterator::step(bool forward, bool skipDeleted) {
    if (done()) return;
    do {
        m_ordinal += forward ? 1 : -1;
        // Stepping back from 0 lands on -1, which is kDone already, so only the far end needs a
        // test. With two special records and three listed ones, a step from 4 gives 5 and ends the
        // walk.
        if (m_ordinal >= m_table.numEntries()) m_ordinal = kDone;
    } while (skipDeleted && isOnErasedRecord());
}

bool KxDbImpSymbolTableIterator::isOnErasedRecord() const {
    // kDone lies below any special count, so the answer there is false. That ends the loop in
    // step() and keeps the subscript from going negative.
    return m_ordinal >= specialCount() && m_table.records()[m_ordinal - specialCount()].isErased();
}

int KxDbImpSymbolTableIterator::position() const {
    if (done()) return KxDb::kUnknownTableIndex;
    if (m_ordinal < specialCount()) return m_table.specialRecords()[m_ordinal].index;
    return m_ordinal - specialCount();
}

Ozra::ErrorStatus KxDbImpSymbolTableIterator::getRecordId(KxDbObjectId& id) const {
    id.setNull();
    if (done()) return Ozra::eIteratorDone;
    return m_table.getIdAt(position(), id);
}

Ozra::ErrorStatus KxDbImpSymbolTableIterator::getRecord(KxDbSymbolTableRecord*& record,
                                                        KxDb::OpenMode mode,
                                                        bool openErased) const {
    record = nullptr;
    KxDbObjectId id;
    if (const auto status = getRecordId(id); status != Ozra::eOk) return status;

    const auto status = m_table.openAt(position(), mode, record, openErased);
    // These two statuses mean that the record is open already. The caller then gets the pointer
    // along with the status, so a result other than eOk can come with a record.
    if (status != Ozra::eWasOpenForWrite && status != Ozra::eWasOpenForUndo) return status;

    KxDbObject* openElsewhere = id->residentObject();
    if (!openElsewhere->isKindOf(m_table.recordClass())) return Ozra::eNotThatKindOfClass;
    record = static_cast<KxDbSymbolTableRecord*>(openElsewhere);
    return status;
}

Ozra::ErrorStatus KxDbImpSymbolTableIterator::seek(KxDbObjectId id) {
    const KxDbOpened<KxDbSymbolTableRecord> record(id, KxDb::kForRead);
    return record ? seek(record.get()) : record.status();
}

Ozra::ErrorStatus KxDbImpSymbolTableIterator::seek(const KxDbSymbolTableRecord* record) {
    if (!record) return Ozra::eNullObjectPointer;

    int index = 0;
    if (m_table.indexOf(record->objectId(), index) != Ozra::eOk) return Ozra::eRecordNotInTable;

    const auto special = m_table.specialRecords();
    const auto found = std::ranges::find(special, index, &KxDbImpSymbolTable::SpecialRecord::index);
    // A special record is matched by its table index but stored by its place among the special
    // ones. With two of them, list position 3 becomes ordinal 5.
    m_ordinal =
        found != special.end() ? static_cast<int>(found - special.begin()) : index + specialCount();
    return Ozra::eOk;
}

KxDbSymbolTableIterator::KxDbSymbolTableIterator(std::unique_ptr<KxDbImpSymbolTableIterator>&& walk)
    : m_walk(std::move(walk)) {}

KxDbSymbolTableIterator::~KxDbSymbolTableIterator() = default;

void KxDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    m_walk->start(atBeginning, skipDeleted);
}

bool KxDbSymbolTableIterator::done() const {
    return m_walk->done();
}

void KxDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    m_walk->step(forward, skipDeleted);
}

Ozra::ErrorStatus KxDbSymbolTableIterator::getRecordId(KxDbObjectId& id) const {
    return m_walk->getRecordId(id);
}

Ozra::ErrorStatus KxDbSymbolTableIterator::getRecord(KxDbSymbolTableRecord*& record,
                                                     KxDb::OpenMode mode, bool openErased) const {
    return m_walk->getRecord(record, mode, openErased);
}

Ozra::ErrorStatus KxDbSymbolTableIterator::seek(KxDbObjectId id) {
    return m_walk->seek(id);
}

Ozra::ErrorStatus KxDbSymbolTableIterator::seek(const KxDbSymbolTableRecord* record) {
    return m_walk->seek(record);
}
