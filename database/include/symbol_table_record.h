#pragma once

#include "database/include/object.h"

class KxDbImpSymbolTableRecord;

/// A named entry of a symbol table. Names are stored in upper case.
class KxDbSymbolTableRecord : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbSymbolTableRecord, KxDbImpSymbolTableRecord);

    KxDbSymbolTableRecord();

    /// Gives a copy of the name, which the caller frees with `delString`.
    Ozra::ErrorStatus getName(char*& name) const;
    /// Gives the record's own text, which is valid while the record is open and unchanged.
    Ozra::ErrorStatus getName(const char*& name) const;

    /// Answers eStringTooLong, eDuplicateRecordName (also for the record's present name) or
    /// eInvalidInput, and then changes nothing. The owning table must not be open for write.
    Ozra::ErrorStatus setName(const char* name);

    /// Whether the record came from an external reference.
    bool isDependent() const;
    /// Whether that external reference has been found and read.
    bool isResolved() const;

protected:
    explicit KxDbSymbolTableRecord(KxDbSystemInternals* internals);
};
