/*
 * Supplies the find, get, replace and append steps shared by the symbol tables. Names are put in
 * upper case before they are stored, and a negative index from the table stands for a failure. The
 * index pointer may be null when a caller does not want it.
 */
#pragma once

// What the ten symbol tables do alike.

#include "viewengine/include/basics.h"
#include "viewengine/model/records.h"

namespace tarvos {

/// Hands out an index, where the caller wants it, and answers `status`.
inline int answerIndex(int* result, int index, int status) {
    if (result) *result = index;
    return status;
}

template <class T>
int findRecord(const SymbolTable<T>& table, const char* name, int* index) {
    const int found = table.find(orEmpty(name));
    return answerIndex(index, found, found < 0 ? DWG_FAILED : DWG_OK);
}

template <class T, class Record>
int getRecord(const SymbolTable<T>& table, int index, Record* record) {
    if (!table.has(index)) return DWG_ERR_ARGUMENT;
    *record = table[index];
    return DWG_OK;
}

template <class T, class Record>
int replaceRecord(SymbolTable<T>& table, int index, Record record,
                  int badIndex = DWG_ERR_ARGUMENT) {
    if (!table.has(index)) return badIndex;
    makeUpperCase(record.name);
    // The table must hear of a changed name, or lookups would go on by the old one.
    if (!platform::equalNoCase(textOf(record.name), table.nameAt(index))) table.namesChanged();
    // Assigns just the Record part, so whatever a stored T adds to it survives the replacement.
    static_cast<Record&>(table[index]) = record;
    return DWG_OK;
}

template <class T>
int appendRecord(SymbolTable<T>& table, T record, int* index) {
    makeUpperCase(record.name);
    const int added = table.append(record);
    return answerIndex(index, added, added < 0 ? DWG_ERR_MEMORY : DWG_OK);
}

// Refuses a name that is already there, and hands out the index of the record that has it.
template <class T>
int addRecord(SymbolTable<T>& table, const T& record, int* index) {
    const int existing = table.find(textOf(record.name));
    if (existing >= 0) return answerIndex(index, existing, DWG_ERR_EXISTS);
    return appendRecord(table, record, index);
}

}  // namespace tarvos
