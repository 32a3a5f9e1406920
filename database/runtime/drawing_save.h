#pragma once

#include "geometry/foundation/error_status.h"

class KxDbDatabase;
struct KxAfFile;

/// Writes a drawing as a release-14 file, and tells the editor whether or not that worked. Until
/// all is written, the file that has this path stays as it is. Answers eFileInternalErr if the
/// file is locked or cannot be written.
Ozra::ErrorStatus kxdbSaveAsFile(KxDbDatabase* database, const char* path);

/// The same for any version, without telling the editor.
Ozra::ErrorStatus kxdbReplaceDrawingFile(KxDbDatabase& database, const char* path, int version,
                                         int maintenanceVersion);

/// Runs KxDbDatabase::saveAs with a drawing-file filer on an open file, which stays the caller's.
Ozra::ErrorStatus kxdbSaveThroughFileFiler(KxDbDatabase& database, KxAfFile* file, int version,
                                           int maintenanceVersion);
