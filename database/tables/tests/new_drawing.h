#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/core/database_impl.h"
#include "database/core/filers/copy_filer.h"
#include "database/core/object_impl.h"
#include "database/include/dictionary.h"
#include "database/include/entity.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"

/// A test with a new drawing, which is the current one.
class NewDrawing : public testing::Test {
protected:
    KxDbImpHeader& header() { return db.imp()->header(); }
    /// What the engine holds of the drawing while it is current.
    KxDbLegacyState& engineState() { return *db.imp()->legacyState(); }

    /// Adds a new object, and leaves it open for write.
    template <class T>
    KxDbOpened<T> addOpen() {
        KxDbOpened<T> object(new T);
        EXPECT_EQ(db.addKxDbObject(object.get()), Ozra::eOk);
        return object;
    }

    template <class T>
    KxDbObjectId add() {
        return addOpen<T>()->objectId();
    }

    template <class Record>
    KxDbObjectId addRecord(KxDbObjectId tableId, const char* name) {
        const KxDbOpened<Record> record(new Record);
        record->setName(name);
        EXPECT_EQ(KxDbOpened<KxDbSymbolTable>(tableId, KxDb::kForWrite)->add(record.get()),
                  Ozra::eOk);
        return record->objectId();
    }

    static void erase(KxDbObjectId id, bool erasing = true) {
        EXPECT_EQ(KxDbOpened<>(id, KxDb::kForWrite, true)->erase(erasing), Ozra::eOk);
    }

    /// Files one object's fields into another through memory.
    static Ozra::ErrorStatus refile(const KxDbObject& from, KxDbObject& to) {
        KxDbDwgCopyFiler filer;
        from.dwgOutFields(&filer);
        filer.seek(0, KxDb::kSeekStart);
        return to.dwgInFields(&filer);
    }

    /// The text that a getter such as `getMenu` hands out.
    std::string textOf(Ozra::ErrorStatus (KxDbHeaderAccess::*getter)(char*&) const) {
        char* copy = nullptr;
        EXPECT_EQ((db.*getter)(copy), Ozra::eOk);
        return KxDbOwnedText(copy).get();
    }

    KxDbDatabase db;
};
