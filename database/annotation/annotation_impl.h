#pragma once

#include <string>

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"

/// The base of the annotation entities' implementations. They keep their plain values in public
/// fields: readers store into them, and everybody else goes through `change`.
class KxDbImpAnnotation : public KxDbImpEntity {
public:
    template <class Field, class Value>
    Ozra::ErrorStatus change(Field& field, const Value& value) {
        recordModified();
        field = value;
        return Ozra::eOk;
    }

    /// Null is the empty text. Escapes for characters of the library's code page are resolved.
    Ozra::ErrorStatus changeText(std::string& field, const char* text);

protected:
    /// Fails when the record cannot be opened.
    static Ozra::ErrorStatus dxfOutRecordName(KxDbDxfFiler* filer, int code, KxDbObjectId record);
    /// Left out for the first text style, unless it is asked for.
    static Ozra::ErrorStatus dxfOutTextStyle(KxDbDxfFiler* filer, KxDbObjectId style, bool always);
    /// Whether the format is older than the revision of release 13 that knew release 14.
    template <class Filer>
    static bool isOldFormat(const Filer* filer);

    /// These look into the entity's drawing, or the current one. They are null when they fail.
    KxDbObjectId findRecord(KxDbObjectId (KxDbDatabase::*tableId)() const, const char* name) const;
    KxDbObjectId firstTextStyle() const;
    KxDbObjectId firstDimStyle() const;
    /// The same in a drawing given, such as the one that a filer reads for, which an entity in no
    /// drawing yet takes.
    static KxDbObjectId findRecord(const KxDbDatabase* drawing,
                                   KxDbObjectId (KxDbDatabase::*tableId)() const, const char* name);
    static KxDbObjectId firstTextStyle(KxDbDatabase* drawing);
    static KxDbObjectId firstDimStyle(KxDbDatabase* drawing);
    /// MIRRTEXT: whether a mirroring transform mirrors text too.
    bool mirrorsText() const;
};

/// A copy for the caller to free with delString; null for the empty text. Running out of memory is
/// fatal, in the name of the operation.
char* kxdbCopyOrNull(const std::string& text, const char* operation);
