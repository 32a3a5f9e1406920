#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/include/dwg_filer.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"

namespace test {

/// An application's object with a text and a pointer. As a persistent reactor it counts changes.
class ImpNote : public KxDbImpObject {
public:
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override {
        KxDbImpObject::dwgOutFields(filer);
        filer->write(text);
        filer->writeHardPointer(target);
        return filer->filerStatus();
    }
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override {
        KxDbImpObject::dwgInFields(filer);
        filer->read(text);
        filer->readHardPointer(target);
        return filer->filerStatus();
    }

    std::string text;
    KxDbObjectId target;
    int changesHeard = 0;
};

class Note : public KxDbObject {
    KXDB_DECLARE_MEMBERS(Note, ImpNote);

    Note() : KxDbObject(KxDbServices::newImp<ImpNote>()) {}
    void modified(const KxDbObject*) override { ++imp()->changesHeard; }
};

/// A new drawing, and short ways to fill it.
class Drawing : public testing::Test {
protected:
    static void SetUpTestSuite();

    KxDbObjectId addNote(const std::string& text = {}, KxDbObjectId target = {});
    KxDbObjectId addEntity();
    KxDbObjectId addLayer(const char* name);

    KxDbDatabase database;
};

}  // namespace test
