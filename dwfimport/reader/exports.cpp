// The library's eight functions. Statuses travel inside as exceptions; none leaves here.

#include <new>

#include "database/include/database.h"
#include "database/include/library.h"
#include "dwfimport/include/vecload.h"
#include "dwfimport/reader/builder.h"
#include "dwfimport/reader/stream.h"

namespace {

// One value for all handles. Opening, validating, making and appending reset it first, so it must
// be read before the next of those calls; the other functions leave it alone.
int32_t lastStatus = eVecloadOk;

CStatus stopped() {
    return makeStatus(StatusCategory::kBuilder, kBuilderStopped);
}

/// The status of a build that did not read everything.
int32_t statusOfFailedBuild(VecloadCallbackBuilder& reader) {
    return *reader.status() == stopped() ? eVecloadStopped : eVecloadReadFailed;
}

}  // namespace

extern "C" {

VecloadHandle VecloadOpenUsing(CFile* file) {
    lastStatus = eVecloadOk;
    try {
        auto stream = std::make_unique<VecloadFileStream>(file);
        auto reader = std::make_unique<VecloadCallbackBuilder>(stream.get());
        // Until here the local pointer frees the stream if making the reader throws. From now on
        // VecloadClose deletes it.
        stream.release();
        return reader.release();
    } catch (const std::bad_alloc&) {
        lastStatus = eVecloadOutOfMemory;
        return nullptr;
    }
}

void VecloadClose(VecloadHandle* handle) {
    if (!handle || !*handle) return;
    // The stream is fetched while the reader still exists and outlives it, since the reader works
    // on it through a plain pointer.
    std::unique_ptr<VecloadStream> stream((*handle)->stream());
    delete *handle;
    *handle = nullptr;
    if (stream) stream->close();
}

int VecloadValidate(VecloadHandle handle) {
    lastStatus = eVecloadOk;
    if (!handle) return 0;
    try {
        if (handle->validateStream()) return 1;
    } catch (const std::bad_alloc&) {
        lastStatus = eVecloadOutOfMemory;
        return 0;
    }
    // A result of 0 with eVecloadOk as the status means that validation failed for some reason
    // other than a missing stream.
    if (*handle->status() == makeStatus(StatusCategory::kTranslation, kTranslationNoStream)) {
        lastStatus = eVecloadNoInputStream;
    }
    return 0;
}

int VecloadMakeDatabase(VecloadHandle handle, KxDbDatabase** database) {
    lastStatus = eVecloadOk;
    // Cleared first, so that the caller finds null when the database cannot be made.
    if (database) *database = nullptr;
    if (!handle || !database) {
        lastStatus = eVecloadReadFailed;
        return 0;
    }
    try {
        // The library starts once, on the first use by anybody.
        kxdbStartUp();
        *database = new KxDbDatabase(true);
    } catch (const std::bad_alloc&) {
        lastStatus = eVecloadOutOfMemory;
        return 0;
    }
    if (handle->buildDatabase(*database)) return 1;
    // The new database stays in the caller's pointer even though 0 is returned, with whatever was
    // read before the stop or failure.
    lastStatus = statusOfFailedBuild(*handle);
    return 0;
}

int VecloadGetLastStatus() {
    return lastStatus;
}

int VecloadAppendToDatabase(VecloadHandle handle, KxDbDatabase* database) {
    lastStatus = eVecloadOk;
    if (!handle || !database) {
        lastStatus = eVecloadReadFailed;
        return 0;
    }
    // Calling again with the same database after eVecloadStopped continues the earlier build
    // instead of starting afresh.
    if (handle->buildDatabase(database)) return 1;
    lastStatus = statusOfFailedBuild(*handle);
    return 0;
}

void VecloadSetEntityCallback(VecloadHandle handle, VecloadEntityCallback callback,
                              void* userData) {
    if (handle) handle->setCallback(callback, userData);
}

void VecloadSetImageDirectory(VecloadHandle handle, const char* directory) {
    // A null directory leaves the reader's present folder as it is.
    if (handle && directory) handle->setImageDirectory(directory);
}

}  // extern "C"
