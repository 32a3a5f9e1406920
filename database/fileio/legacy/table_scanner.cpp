/*
 * Walks, filters and looks up the records of a database's symbol tables. A scanner opens its table
 * through kxdbGetTableByKind() and moves a raw iterator; done() is what steps over rejected
 * records, so getRecordId() calls it before reading. With a sorting or collecting flag the
 * constructor runs that same walk to its end, keeps the ids and closes the table, and the methods
 * then work on the list with a cursor. Lookup by name goes straight to the table and shares just
 * the text style filter with the scanner.
 */
#include "database/fileio/legacy/table_scanner.h"

#include <algorithm>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/symbol_tables.h"
#include "database/runtime/plain_text.h"
#include "database/runtime/wildcard.h"
#include "database/tables/symbol_table_impl.h"

namespace {

using Scanner = KxDbTableScanner;

/// The status of a scanner that is used although it could not be made.
constexpr auto kNotScanning = static_cast<Ozra::ErrorStatus>(8);

const char* nameOf(KxDbObjectId id) {
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    return record ? record->imp()->name().c_str() : "";
}

// Each flag rules out the other kind: a shape file fails under kOnlyFonts (0x2000 & 0x2000 is not
// 0) and passes under kOnlyShapeFiles (0x1000 & 0x2000 is 0). With neither flag both kinds pass.
bool isWantedKindOfStyle(const KxDbTextStyleTableRecord& style, unsigned flags) {
    return (flags & (style.isShapeFile() ? Scanner::kOnlyFonts : Scanner::kOnlyShapeFiles)) == 0;
}

Ozra::ErrorStatus findRecord(Scanner::Kind kind, const char* name, KxDbObjectId& id,
                             KxDbDatabase* database, unsigned flags) {
    constexpr unsigned kBothKinds = Scanner::kOnlyShapeFiles | Scanner::kOnlyFonts;
    const unsigned styleKinds = flags & kBothKinds;
    if (styleKinds == kBothKinds || (styleKinds && kind != Scanner::kTextStyles)) {
        return Ozra::eInvalidInput;
    }

    KxDbOpened<KxDbSymbolTable> table;
    table.openWith(
        [&](auto*& found) { return kxdbGetTableByKind(kind, found, database, KxDb::kForRead); });
    if (!table) return table.status();
    const Ozra::ErrorStatus status = table->getAt(name, id, (flags & Scanner::kWithErased) != 0);
    if (status != Ozra::eOk || !styleKinds) return status;

    // getAt() has succeeded by now even if the style is of the unwanted kind;
    // kxdbGetTableRecordId() nulls the id then.
    const auto* style = kxdbPeek<KxDbTextStyleTableRecord>(id);
    return style && isWantedKindOfStyle(*style, flags) ? Ozra::eOk : Ozra::eKeyNotFound;
}

}  // namespace

KxDbTableScanner::KxDbTableScanner(Kind kind, KxDbDatabase* database, unsigned flags,
                                   const char* pattern)
    : KxDbTableScanner(kxdbLegacy(), kind, database, flags, pattern) {}

KxDbTableScanner::KxDbTableScanner(const KxDbLegacyState& legacy, Kind kind, KxDbDatabase* database,
                                   unsigned flags, const char* pattern)
    : m_flags(flags), m_sortLimit(legacy.sortLimit) {
    // Returning here or below leaves m_iterator null, which done() reads as the end of the scan.
    if (has(kWildcards) && !pattern) {
        m_status = Ozra::eInvalidInput;
        return;
    }
    m_status = m_table.openWith(
        [&](auto*& table) { return kxdbGetTableByKind(kind, table, database, KxDb::kForRead); });
    if (!m_table) return;

    m_iterator = m_table->imp()->newIterator(true, !has(kWithErased));
    if (pattern) m_pattern = pattern;
    // Comes last because collect() filters by the pattern and needs the iterator. One of the three
    // flags is enough.
    if (has(kSorted | kSortedIfFew | kCollected)) collect();
}

KxDbTableScanner::~KxDbTableScanner() = default;

void KxDbTableScanner::collect() {
    std::vector<KxDbObjectId> ids;
    // m_collected is still unset here, so done(), step() and getRecordId() work on the iterator
    // and apply the filters.
    for (; !done(); step()) getRecordId(ids.emplace_back());
    m_iterator.reset();
    m_table.close();

    // Under kSortedIfFew a longer list stays in table order: with a limit of 200, 200 records are
    // sorted and 201 are not. The stable sort keeps table order among names that differ just in
    // case.
    if (has(kSorted) || (has(kSortedIfFew) && std::ssize(ids) <= m_sortLimit)) {
        std::ranges::stable_sort(ids, [](KxDbObjectId first, KxDbObjectId second) {
            return kxdbStrICmp(nameOf(first), nameOf(second)) < 0;
        });
    }
    m_collected = std::move(ids);
}

bool KxDbTableScanner::matchesName(const std::string& name) const {
    if (!m_pattern) return true;
    if (name.empty()) return false;
    if (has(kWildcards)) return kxdbWcMatch(name, *m_pattern);
    return has(kExactName) ? name == *m_pattern
                           : kxdbStrICmp(name.c_str(), m_pattern->c_str()) == 0;
}

bool KxDbTableScanner::currentPasses() const {
    KxDbObjectId id;
    m_iterator->getRecordId(id);
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    if (!record || !matchesName(record->imp()->name())) return false;
    if (has(kOnlyDependent) && !record->imp()->isDependent()) return false;

    // The style flags are tested on text styles and kOnlyXrefBlocks on block records; on the
    // records of other tables they have no effect.
    if (const auto* style = KxDbTextStyleTableRecord::cast(record)) {
        return isWantedKindOfStyle(*style, m_flags);
    }
    const auto* block = KxDbBlockTableRecord::cast(record);
    return !block || !has(kOnlyXrefBlocks) || block->isFromExternalReference();
}

bool KxDbTableScanner::done() {
    if (m_collected) return m_cursor >= m_collected->size();
    if (!m_iterator) return true;

    // m_currentHasPassed remembers the verdict, so repeated calls stay on the same record. step()
    // clears it, and the loop goes on after a rejected record.
    while (!m_currentHasPassed && !m_iterator->done()) {
        m_currentHasPassed = currentPasses();
        if (!m_currentHasPassed) step();
    }
    return !m_currentHasPassed;
}

void KxDbTableScanner::step() {
    // The cursor stops at the size: with 3 ids it goes 0, 1, 2, 3 and stays at 3, where done() is
    // true.
    if (m_collected) m_cursor = std::min(m_cursor + 1, m_collected->size());
    if (m_iterator) m_iterator->step(true, !has(kWithErased));
    m_currentHasPassed = false;
}

Ozra::ErrorStatus KxDbTableScanner::getRecordId(KxDbObjectId& id) {
    id.setNull();
    if (m_status != Ozra::eOk) return kNotScanning;
    if (done()) return Ozra::eIteratorDone;
    if (!m_collected) return m_iterator->getRecordId(id);

    id = (*m_collected)[m_cursor];
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbTableScanner::getRecord(KxDbSymbolTableRecord*& record, KxDb::OpenMode mode) {
    record = nullptr;
    KxDbObjectId id;
    const Ozra::ErrorStatus status = getRecordId(id);
    return status == Ozra::eOk ? kxdbOpenObject(record, id, mode, has(kWithErased)) : status;
}

Ozra::ErrorStatus kxdbGetTableByKind(Scanner::Kind kind, KxDbSymbolTable*& table,
                                     KxDbDatabase* database, KxDb::OpenMode mode) {
    table = nullptr;
    if (kind < Scanner::kBlocks || kind > Scanner::kUcss) return Ozra::eInvalidInput;
    if (!database) return Ozra::eNoDatabase;

    const KxDbTableIds& ids = database->imp()->header().tableIds();
    // The order must follow Kind, which starts at 1: kTextStyles is 4 and picks tables[3], the
    // text styles.
    const KxDbObjectId tables[] = {ids.block,    ids.layer,  ids.linetype, ids.textStyle, ids.view,
                                   ids.viewport, ids.regApp, ids.dimStyle, ids.ucs};
    return kxdbOpenObject(table, tables[kind - Scanner::kBlocks], mode);
}

Ozra::ErrorStatus kxdbGetTableRecordId(Scanner::Kind kind, const char* name, KxDbObjectId& id,
                                       KxDbDatabase* database, unsigned flags) {
    const Ozra::ErrorStatus status = findRecord(kind, name, id, database, flags);
    if (status != Ozra::eOk) id.setNull();
    return status;
}

Ozra::ErrorStatus kxdbRecordName(const KxDbSymbolTableRecord* record, char* buffer, size_t size) {
    const char* name = nullptr;
    const Ozra::ErrorStatus status = record->imp()->namePointer(name);
    // Size 0 would make size - 1 wrap to the largest size_t, so the buffer is left alone then.
    if (size > 0) kxdbStrNCopy(buffer, name, size - 1);
    return status;
}

Ozra::ErrorStatus kxdbRecordNameById(KxDbObjectId id, char* buffer, size_t size) {
    const KxDbOpened<KxDbSymbolTableRecord> record(id, KxDb::kForRead);
    return record ? kxdbRecordName(record.get(), buffer, size) : record.status();
}

// A scan that could not start, such as one without a database, also ends in eKeyNotFound.
Ozra::ErrorStatus kxdbFindStyleByFileName(const char* fileName, KxDbTextStyleTableRecord*& style,
                                          KxDbDatabase* database) {
    style = nullptr;
    Scanner scan(Scanner::kTextStyles, database, Scanner::kOnlyShapeFiles);
    for (KxDbObjectId id; scan.getRecordId(id) == Ozra::eOk; scan.step()) {
        const char* file = nullptr;
        // currentPasses() has already dropped records that cannot be peeked, hence the direct use
        // of the pointer.
        kxdbPeek<KxDbTextStyleTableRecord>(id)->fileName(file);
        if (kxdbStrICmp(file, fileName) == 0) return kxdbOpenObject(style, id, KxDb::kForRead);
    }
    return Ozra::eKeyNotFound;
}

void kxdbDefaultTextStyleId(KxDbObjectId& id, KxDbDatabase* database) {
    id = getIdFromIndex(0, KxDb::kTextStyleIndex, database);
}

void kxdbUcsIdFromIndex(int32_t index, KxDbObjectId& id) {
    id = getIdFromIndex(index, KxDb::kUcsIndex, kxdbCurDwg());
}
