#pragma once

#include "database/include/filer_types.h"
#include "geometry/foundation/error_status.h"

class KxDbImpDatabase;

/// Lets every object of a drawing replace itself by what a file of that version can hold. The
/// objects that this makes are not asked in turn.
Ozra::ErrorStatus kxdbPrepareWblockForR13(KxDbImpDatabase& database, KxDbDwgVersion version);

/// The code page that a release-13 file names in place of one that came later.
int kxdbRelease13CodePage(int index);
