#pragma once

// Settings for which the header section has no place are kept as named texts, in the dictionary
// "KxDbVariableDictionary" of the named-objects dictionary. A name is a dictionary key.

#include <string>

#include "database/include/object.h"

class KxDbImpDictionaryVar;

/// One such setting.
class KxDbDictionaryVar : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbDictionaryVar, KxDbImpDictionaryVar);

    KxDbDictionaryVar();

    void value(std::string& text) const;
    void setValue(const char* text);
};

/// False, and an empty text, when there is no such variable.
bool kxdbReadDictionaryVar(KxDbDatabase* database, const char* name, std::string& value);
/// The same, but hands out a copy for `delString`.
bool kxdbGetDictionaryVar(KxDbDatabase* database, const char* name, char*& value);

/// Makes the variable, and its dictionary, if need be.
Ozra::ErrorStatus kxdbStoreDictionaryVar(KxDbDatabase* database, const char* name,
                                         const char* value);
inline bool kxdbSetDictionaryVar(KxDbDatabase* database, const char* name, const char* value) {
    return kxdbStoreDictionaryVar(database, name, value) == Ozra::eOk;
}
