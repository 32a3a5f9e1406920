/*
 * Writes a drawing to a replacement file and puts it in the place of the old one once writing and
 * closing have succeeded. An earlier return leaves commit uncalled.
 */
#include "database/runtime/drawing_save.h"

#include "database/include/database.h"
#include "database/include/editor.h"
#include "database/runtime/buffered_file.h"
#include "platform/system/files.h"

namespace {

constexpr int kVersion = 21;
constexpr int kMaintenanceVersion = 5;

}  // namespace

Ozra::ErrorStatus kxdbReplaceDrawingFile(KxDbDatabase& database, const char* path, int version,
                                         int maintenanceVersion) {
    // Objects that have not been read yet must come in before their file is replaced.
    database.closeInput();
    if (!path || afislocked(path)) return Ozra::eFileInternalErr;

    platform::FileReplacement replacement(path);
    KxAfFilePtr file(replacement.error() ? nullptr : afopen(replacement.path().c_str(), "wb"));
    if (!file) return Ozra::eFileInternalErr;

    const Ozra::ErrorStatus status =
        kxdbSaveThroughFileFiler(database, file.get(), version, maintenanceVersion);
    if (status != Ozra::eOk) return status;
    // The close comes before the commit because buffered bytes may fail to reach the file only
    // then, and a failed close skips the commit. The release keeps the smart pointer from closing
    // the file again.
    if (afclose(file.release()) != 0 || replacement.commit()) return Ozra::eFileInternalErr;
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbSaveAsFile(KxDbDatabase* database, const char* path) {
    const Ozra::ErrorStatus status =
        kxdbReplaceDrawingFile(*database, path, kVersion, kMaintenanceVersion);
    kxedEditor()->saveComplete(database, path);
    return status;
}
