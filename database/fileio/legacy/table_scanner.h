#pragma once

// Walking and searching the symbol tables of a database.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "database/include/opened.h"
#include "database/include/symbol_table.h"

class KxDbTextStyleTableRecord;
struct KxDbLegacyState;

/// Walks the records of one table that pass some filters. The table stays open for read while the
/// scanner lives, unless the records were collected.
///
///     for (KxDbTableScanner scan(KxDbTableScanner::kLayers, database); !scan.done(); scan.step())
class KxDbTableScanner {
public:
    enum Kind {
        kBlocks = 1,
        kLayers = 2,
        kLinetypes = 3,
        kTextStyles = 4,
        kViews = 5,
        kViewports = 6,
        kRegApps = 7,
        kDimStyles = 8,
        kUcss = 9,
    };
    enum Flag : unsigned {
        kSorted = 0x0001,
        kWithErased = 0x0004,
        kExactName = 0x0008,
        kOnlyDependent = 0x0010,
        kWildcards = 0x0020,
        kSortedIfFew = 0x0040,  ///< Up to the legacy engine's sort limit.
        kCollected = 0x0800,
        kOnlyShapeFiles = 0x1000,
        kOnlyFonts = 0x2000,
        kOnlyXrefBlocks = 0x4000,
    };

    /// Unless a flag says otherwise, the pattern is a name in any case. Null passes every name.
    /// The sort limit is that of the engine's state given, or of the context in use.
    KxDbTableScanner(const KxDbLegacyState& legacy, Kind kind, KxDbDatabase* database,
                     unsigned flags = 0, const char* pattern = nullptr);
    KxDbTableScanner(Kind kind, KxDbDatabase* database, unsigned flags = 0,
                     const char* pattern = nullptr);
    ~KxDbTableScanner();

    /// How the construction went. After a failure the scan is empty.
    Ozra::ErrorStatus status() const { return m_status; }

    /// Otherwise the scanner stands on the next record that passes.
    bool done();
    void step();
    Ozra::ErrorStatus getRecord(KxDbSymbolTableRecord*& record, KxDb::OpenMode mode);
    Ozra::ErrorStatus getRecordId(KxDbObjectId& id);

private:
    bool has(unsigned flags) const { return (m_flags & flags) != 0; }
    bool matchesName(const std::string& name) const;
    bool currentPasses() const;
    void collect();

    unsigned m_flags;
    int m_sortLimit;
    std::optional<std::string> m_pattern;
    Ozra::ErrorStatus m_status = Ozra::eOk;
    KxDbOpened<KxDbSymbolTable> m_table;
    std::unique_ptr<KxDbImpSymbolTableIterator> m_iterator;
    bool m_currentHasPassed = false;
    std::optional<std::vector<KxDbObjectId>> m_collected;
    size_t m_cursor = 0;
};

Ozra::ErrorStatus kxdbGetTableByKind(KxDbTableScanner::Kind kind, KxDbSymbolTable*& table,
                                     KxDbDatabase* database, KxDb::OpenMode mode);

/// The flags that count are kWithErased and, for text styles, kOnlyShapeFiles or kOnlyFonts.
/// The id is null after any failure.
Ozra::ErrorStatus kxdbGetTableRecordId(KxDbTableScanner::Kind kind, const char* name,
                                       KxDbObjectId& id, KxDbDatabase* database,
                                       unsigned flags = 0);

/// The name is cut to the buffer's size with its terminator.
Ozra::ErrorStatus kxdbRecordName(const KxDbSymbolTableRecord* record, char* buffer, size_t size);
Ozra::ErrorStatus kxdbRecordNameById(KxDbObjectId id, char* buffer, size_t size);

/// Opens for read the first shape-file style of that file, in any case.
Ozra::ErrorStatus kxdbFindStyleByFileName(const char* fileName, KxDbTextStyleTableRecord*& style,
                                          KxDbDatabase* database);

/// The first text style of the table.
void kxdbDefaultTextStyleId(KxDbObjectId& id, KxDbDatabase* database);
/// Of the current drawing; null for -1, and for an index without a record.
void kxdbUcsIdFromIndex(int32_t index, KxDbObjectId& id);
