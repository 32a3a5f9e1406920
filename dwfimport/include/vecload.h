#pragma once

// The DWF import: it reads a DWF stream into a drawing database. Its whole interface is these
// eight functions, which the viewer binds by name when it loads the library.
//
//     VecloadHandle reader = VecloadOpenUsing(&file);
//     VecloadSetEntityCallback(reader, onEntity, &progress);
//     KxDbDatabase* database = nullptr;
//     if (!VecloadMakeDatabase(reader, &database) && VecloadGetLastStatus() == eVecloadStopped)
//         ... show what was read, and later VecloadAppendToDatabase(reader, database) for the rest
//     VecloadClose(&reader);
//
// One reading at a time: the last status is one for the whole process.

#include <cstdint>

#include "dwfimport/include/input_file.h"

class KxDbDatabase;
class KxDbEntity;
class VecloadCallbackBuilder;

/// The last status, one for the process.
enum _EVecloadStatusCodes : int32_t {
    eVecloadOk = 0,
    eVecloadStopped = 2,  ///< the entity callback asked to stop: the database holds what was read
    eVecloadOutOfMemory = 3,
    eVecloadNoInputStream = 5,  ///< a reader without an input stream was validated
    eVecloadReadFailed = 11,
};

/// Gets each entity right after it was appended to its block and before it is closed. Answering
/// kVecloadStop asks the reader to stop at the end of the object that the entity came from.
using VecloadEntityCallback = int (*)(KxDbEntity* entity, void* userData);
inline constexpr int kVecloadGoOn = 1;
inline constexpr int kVecloadStop = 2;

/// A reader. The caller releases it with VecloadClose.
using VecloadHandle = VecloadCallbackBuilder*;

extern "C" {

/// A reader over the caller's file, which must stay open until VecloadClose. Reads no byte yet.
/// Null, with last status eVecloadOutOfMemory, when it cannot be made.
VecloadHandle VecloadOpenUsing(CFile* file);
/// Deletes the reader and sets the handle to null; a null handle is left alone. The file stays.
void VecloadClose(VecloadHandle* handle);
/// 1 when the stream starts as a DWF. It consumes the stream: build with a fresh reader.
int VecloadValidate(VecloadHandle handle);
/// Reads the DWF into a new database, which is the caller's also after a failure (null only
/// when none could be made). 1 when the whole DWF was read.
int VecloadMakeDatabase(VecloadHandle handle, KxDbDatabase** database);
int VecloadGetLastStatus();
/// Reads (the rest of) the DWF into the caller's database: after a stop, into the same one.
int VecloadAppendToDatabase(VecloadHandle handle, KxDbDatabase* database);
/// A null callback accepts every entity.
void VecloadSetEntityCallback(VecloadHandle handle, VecloadEntityCallback callback, void* userData);
/// The folder that receives the images of the DWF; the default is a private folder in the user's
/// cache. A folder that is a link, or that others may enter, is refused when an image comes.
void VecloadSetImageDirectory(VecloadHandle handle, const char* directory);

}  // extern "C"
