#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "database/include/block_table.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/include/entity.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/fixed_text.h"

// The ways in which the bridge reaches into a database.

namespace tarvos {

inline constexpr const char* kModelSpaceName = "*MODEL_SPACE";
inline constexpr const char* kPaperSpaceName = "*PAPER_SPACE";
/// The application whose extended data the database itself writes.
inline constexpr const char* kOwnApplication = "OZRA";

/// A record's text field as the database takes it.
template <size_t N>
std::string terminated(const char (&field)[N]) {
    return std::string(textOf(field));
}

/// Frees a copy that the database handed out, and answers its text.
inline std::string takeText(char* copy) {
    const KxDbOwnedText owned(copy);
    return std::string(orEmpty(copy));
}

/// Whether an object is of exactly that class, which need not be loaded.
inline bool hasClassName(const KxRxObject& object, std::string_view name) {
    return object.isA()->name() == name;
}

/// The text that a getter hands out as a copy; empty when it fails.
template <class Getter>
std::string copiedText(Getter get) {
    char* text = nullptr;
    get(text);
    return takeText(text);
}

std::string nameOf(const KxDbSymbolTableRecord& record);
/// Empty for a record that cannot be opened.
std::string nameOfRecord(KxDbObjectId id);
std::string pathOf(const KxDbBlockTableRecord& block);

/// The record of that name in a symbol table, or the null id.
KxDbObjectId findInTable(KxDbObjectId table, std::string_view name, bool includeErased = false);
KxDbOpened<KxDbBlockTableRecord> openBlock(const DwgRecord& dwg, std::string_view name,
                                           KxDb::OpenMode mode = KxDb::kForRead);
/// The block of an index of the engine's table.
KxDbOpened<KxDbBlockTableRecord> openBlockAt(const DwgRecord& dwg, int index);
/// Null when none can be made.
std::unique_ptr<KxDbBlockTableRecordIterator> newEntityIterator(const KxDbBlockTableRecord& block);

/// Calls `visit(record)` for each record that can be read, until it answers other than 0. Answers
/// that, or -1 for a table that cannot be opened.
template <class Record, class Visit>
int forEachRecord(KxDbObjectId tableId, Visit visit) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    KxDbSymbolTableIterator* made = nullptr;
    if (!table || table->newIterator(made) != Ozra::eOk) return DWG_FAILED;

    for (const std::unique_ptr<KxDbSymbolTableIterator> walk(made); !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getRecordId(id);
        const KxDbOpened<Record> record(id, KxDb::kForRead);
        if (!record) continue;
        if (const int status = visit(*record)) return status;
    }
    return DWG_OK;
}

/// Calls `visit(id)` for each entity that is not erased, until it answers other than 0.
template <class Visit>
int forEachEntityId(const KxDbBlockTableRecord& block, Visit visit) {
    const auto walk = newEntityIterator(block);
    if (!walk) return DWG_FAILED;

    for (; !walk->done(); walk->step()) {
        KxDbObjectId id;
        if (walk->getEntityId(id) != Ozra::eOk) continue;
        if (const int status = visit(id)) return status;
    }
    return DWG_OK;
}

/// Makes a database the current drawing for one scope.
class CurrentDatabase {
public:
    explicit CurrentDatabase(KxDbDatabase* database) : m_database(database) {
        kxdbMakeDatabaseCurrent(database);
    }
    CurrentDatabase(const CurrentDatabase&) = delete;
    CurrentDatabase& operator=(const CurrentDatabase&) = delete;
    ~CurrentDatabase() { kxdbSetDatabaseFromCurrent(m_database); }

private:
    KxDbDatabase* m_database;
};

}  // namespace tarvos
