/*
 * Keeps a named setting as a database object with a text and a schema number, and reaches it by
 * name from the database. Reading goes from the named-objects dictionary to the variable
 * dictionary and on to the variable, each found by key in the one before. Storing takes the same
 * path for write and adds what is absent. The object files both values to DWG and DXF.
 */
#include "database/tables/dictionary_var.h"

#include "database/core/object_impl.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/memory.h"
#include "database/include/opened.h"

namespace {

constexpr char kVariableDictionary[] = "KxDbVariableDictionary";
constexpr char kSubclass[] = "DictionaryVariables";
constexpr int kSchemaGroup = KxDb::kDxfInt8;

template <class T>
KxDbOpened<T> openEntry(const KxDbOpened<KxDbDictionary>& dictionary, const char* key,
                        KxDb::OpenMode mode) {
    // The id stays null when the dictionary did not open, so calls can be chained and only the
    // last result tested.
    KxDbObjectId id;
    if (dictionary) dictionary->getAt(key, id);
    return {id, mode};
}

/// Opens an entry for write, making it first if the key is absent.
template <class T>
Ozra::ErrorStatus openOrAddEntry(KxDbDictionary& dictionary, const char* key,
                                 KxDbOpened<T>& entry) {
    KxDbObjectId id;
    const Ozra::ErrorStatus status = dictionary.getAt(key, id);
    if (status == Ozra::eOk) return entry.open(id, KxDb::kForWrite);
    // Only a missing key leads to a new object. Any other failure goes back to the caller, and the
    // entry is not replaced.
    if (status != Ozra::eKeyNotFound) return status;

    // The holder takes the new object before the dictionary does, so the caller goes on to fill
    // the very object that was added.
    entry = KxDbOpened<T>(new T);
    return dictionary.setAt(key, entry.get(), id);
}

}  // namespace

class KxDbImpDictionaryVar : public KxDbImpObject {
public:
    const std::string& value() const { return m_value; }

    void setValue(const char* text) {
        assertWriteEnabled();
        // A std::string cannot be assigned from a null pointer, so null is stored as an empty
        // text.
        m_value = text ? text : "";
    }

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override {
        assertWriteEnabled();
        KxDbImpObject::dwgInFields(filer);
        // DWG fields carry no codes, so schema and text must be read in the order in which
        // dwgOutFields writes them.
        filer->read(m_schema, m_value);
        return filer->filerStatus();
    }

    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override {
        KxDbImpObject::dwgOutFields(filer);
        filer->write(m_schema, m_value);
        return filer->filerStatus();
    }

    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override {
        assertWriteEnabled();
        if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk)
            return status;
        if (!filer->atSubclassData(kSubclass)) return Ozra::eOk;

        // The two groups may come in either order and either may be missing, which leaves that
        // field as it was. The first foreign group is pushed back for the next reader and ends the
        // loop.
        for (resbuf group; filer->nextGroup(group);) {
            if (group.code == KxDb::kDxfText) {
                m_value = group.text();
            } else if (group.code == kSchemaGroup) {
                // The group holds 16 bits and the field eight, so 257 would be stored as 1.
                m_schema = static_cast<uint8_t>(group.value.int16);
            } else {
                filer->pushBackItem();
                break;
            }
        }
        return filer->isOk() ? Ozra::eEndOfFile : Ozra::eInvalidResBuf;
    }

    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override {
        if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk)
            return status;

        // The marker has to come first, because dxfInFields reads no groups of its own before it
        // has found it.
        filer->write(KxDb::kDxfSubclass, kSubclass);
        filer->writeUInt8(kSchemaGroup, m_schema);
        filer->write(KxDb::kDxfText, m_value);
        return filer->filerStatus();
    }

private:
    uint8_t m_schema = 0;
    std::string m_value;
};

KXRX_DEFINE_CLASS(KxDbDictionaryVar, KxDbObject, .create = kxrxNew<KxDbDictionaryVar>,
                  .dxfName = "DICTIONARYVAR", .appName = KxDb::kAppTessary);

KxDbDictionaryVar::KxDbDictionaryVar() : KxDbObject(KxDbServices::newImp<KxDbImpDictionaryVar>()) {}

void KxDbDictionaryVar::value(std::string& text) const {
    text = imp()->value();
}

void KxDbDictionaryVar::setValue(const char* text) {
    imp()->setValue(text);
}

bool kxdbReadDictionaryVar(KxDbDatabase* database, const char* name, std::string& value) {
    value.clear();
    const KxDbOpened<KxDbDictionary> root(database->namedObjectsDictionaryId(), KxDb::kForRead);
    const auto variables = openEntry<KxDbDictionary>(root, kVariableDictionary, KxDb::kForRead);
    const auto variable = openEntry<KxDbDictionaryVar>(variables, name, KxDb::kForRead);
    // The result, not the text, tells whether the variable exists: one that holds an empty text
    // still gives true.
    if (!variable) return false;

    variable->value(value);
    return true;
}

bool kxdbGetDictionaryVar(KxDbDatabase* database, const char* name, char*& value) {
    value = nullptr;
    std::string text;
    return kxdbReadDictionaryVar(database, name, text) &&
           newString(text.c_str(), value) == Ozra::eOk;
}

Ozra::ErrorStatus kxdbStoreDictionaryVar(KxDbDatabase* database, const char* name,
                                         const char* value) {
    // The root is opened for write even when nothing has to be added, since whether the variable
    // dictionary exists shows only in the next steps.
    const KxDbOpened<KxDbDictionary> root(database->namedObjectsDictionaryId(), KxDb::kForWrite);
    if (!root) return root.status();

    KxDbOpened<KxDbDictionary> variables;
    KxDbOpened<KxDbDictionaryVar> variable;
    Ozra::ErrorStatus status = openOrAddEntry(*root, kVariableDictionary, variables);
    // `variables` may be dereferenced only because the step before answered eOk. The holders are
    // destroyed in reverse order: the variable, its dictionary, then the root.
    if (status == Ozra::eOk) status = openOrAddEntry(*variables, name, variable);
    if (status == Ozra::eOk) variable->setValue(value);
    return status;
}
