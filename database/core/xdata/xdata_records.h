#pragma once

// The table records and objects that extended data names. Tables and records may be open.

#include <string>

#include "database/include/object_id.h"

// These give the null id for what the database lacks, and for a null database.
KxDbObjectId kxdbFindXDataApplication(const KxDbDatabase* database, const char* name);
KxDbObjectId kxdbFindXDataLayer(const KxDbDatabase* database, const char* name);
KxDbObjectId kxdbFindXDataObject(const KxDbDatabase* database, const KxDbHandle& handle);

/// Answers eWasErased for a record that is erased or gone, and eNotThatKindOfClass for an object
/// that is no table record.
Ozra::ErrorStatus kxdbGetXDataRecordName(KxDbObjectId id, std::string& name);

/// An application "_APP<n>" for a list that has none. `counter` is the first number to try, and
/// is left behind the one taken.
Ozra::ErrorStatus kxdbGenerateXDataApplication(KxDbDatabase* database, int& counter,
                                               KxDbObjectId& id);
