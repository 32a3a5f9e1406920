#pragma once

#include "geometry/foundation/error_status.h"

class KxDbDatabase;

/// One database at a time is the current drawing, on which the library's release-12 engine works.
/// It stays current until another is made so, until it is released, or until it is deleted.

/// The current drawing, or null.
KxDbDatabase* kxdbCurDwg();

/// Releases the drawing that is current, and makes this one so.
void kxdbMakeDatabaseCurrent(KxDbDatabase* database);

/// Takes the engine's values back into the database, which must be the current drawing, and leaves
/// none current.
void kxdbSetDatabaseFromCurrent(KxDbDatabase* database);

/// Writes the whole drawing as a release-13 DWG file.
Ozra::ErrorStatus kxdbWblockAsR13(KxDbDatabase* database, const char* path);

/// Gives the current drawing a current dimension style, and adds "STANDARD" if it has none.
void kxdbEnsureCurrentDimStyle();

/// The current drawing's INDEXCTL; 0 when none is current.
int kxdbCurrentIndexCtl();
