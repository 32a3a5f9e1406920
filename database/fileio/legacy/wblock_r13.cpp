/*
 * Writes a copy of a drawing as a Release 13 file. wblock() makes the copy, which becomes current;
 * its objects are then asked one by one for a replacement that suits the old version, and the
 * result is saved under a code page chosen for it. Layer locks, the decomposing flag and the code
 * page are changed for the time of the work and put back afterwards.
 */
#include "database/fileio/legacy/wblock_r13.h"

#include <memory>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/object_impl.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/block_table.h"
#include "database/include/layer_table.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/drawing_save.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/symbol_table_impl.h"

namespace {

constexpr int kXrefMetString = 16105;
constexpr int kRelease13Maintenance = 6;

enum CodePageIndex {
    kDos932 = 22,
    kBig5 = 24,
    kKsc5601 = 25,
    kJohab = 26,
    kAnsi1252 = 30,
    kGb2312 = 31,
    kAnsi1254 = 33,
    kAnsi932 = 38,
    // The numbering runs on from 38: 39 here, up to 42 for kAnsi1361.
    kAnsi936,
    kAnsi949,
    kAnsi950,
    kAnsi1361,
};

// True means that the lock was really changed. unlockLayers() lists those layers alone, so a layer
// that was unlocked from the start is not locked at the end.
bool setLayerLocked(KxDbObjectId id, bool locked) {
    const KxDbOpened<KxDbLayerTableRecord> layer(id, KxDb::kForWrite);
    if (!layer || layer->isLocked() == locked) return false;

    layer->setIsLocked(locked);
    return true;
}

std::vector<KxDbObjectId> unlockLayers(const KxDbImpDatabase& database) {
    std::vector<KxDbObjectId> unlocked;
    const KxDbOpened<KxDbSymbolTable> layers(database.header().layerTableId(), KxDb::kForRead);
    if (!layers) return unlocked;

    for (const KxDbObjectId id : layers->imp()->records()) {
        if (setLayerLocked(id, false)) unlocked.push_back(id);
    }
    return unlocked;
}

void replaceByObject(KxDbOpened<>& object, KxDbOpened<> replacement, bool exchangeXData) {
    // On this status the object is released from its opener first, which would otherwise still
    // hold it after the delete.
    if (object->handOverTo(replacement.get(), exchangeXData, true) == Ozra::eObjectToBeDeleted) {
        delete object.release();
    }
}

// Whichever object is left over is erased: this one after the ids were swapped, or the replacement
// if the swap failed.
void replaceById(KxDbObject& object, KxDbObjectId replacementId, bool exchangeXData) {
    if (object.swapIdWith(replacementId, exchangeXData, false) == Ozra::eOk) {
        object.erase();
    } else if (const KxDbOpened<> replacement(replacementId, KxDb::kForWrite); replacement) {
        replacement->erase();
    }
}

void decompose(KxDbOpened<>& object, KxDbDwgVersion version, bool& exchangeXData) {
    KxDbObject* made = nullptr;
    KxDbObjectId replacementId;
    const Ozra::ErrorStatus status =
        object->decomposeForSave(version, made, replacementId, exchangeXData);
    // Taken over before the status is tested, so an object made by a failed call is still held by
    // an opener. With both or neither of object and id, nothing is replaced.
    KxDbOpened<> replacement(made);
    if (status != Ozra::eOk) return;

    if (replacement && !replacementId) {
        replaceByObject(object, std::move(replacement), exchangeXData);
    } else if (replacementId && !replacement) {
        replaceById(*object, replacementId, exchangeXData);
    }
}

Ozra::ErrorStatus saveAsRelease13(KxDbDatabase& drawing, const char* path) {
    kxdbPrepareWblockForR13(*drawing.imp(), kDwgVersionR13);

    const int codePage = currentCodePage();
    setCurrentCodePage(kxdbRelease13CodePage(codePage));
    const Ozra::ErrorStatus status =
        kxdbReplaceDrawingFile(drawing, path, kDwgVersionR13, kRelease13Maintenance);
    setCurrentCodePage(codePage);
    return status;
}

}  // namespace

int kxdbRelease13CodePage(int index) {
    switch (index) {
        case kAnsi932:
            return kDos932;
        case kAnsi936:
            return kGb2312;
        case kAnsi949:
            return kKsc5601;
        case kAnsi950:
            return kBig5;
        case kAnsi1361:
            return kJohab;
        default:
            // Indexes from 33 up to kCodePageCount - 1 that have no case above fall back to 30;
            // the rest, such as 28, pass unchanged. Index 39 was caught above and gave 31.
            return index >= kAnsi1254 && index < kCodePageCount ? kAnsi1252 : index;
    }
}

Ozra::ErrorStatus kxdbPrepareWblockForR13(KxDbImpDatabase& database, KxDbDwgVersion version) {
    const std::vector<KxDbObjectId> unlocked = unlockLayers(database);
    std::vector<KxDbStub*> stubs;
    // The list is complete before the first object changes, so objects that come from decomposing
    // are not visited.
    for (KxDbStub* stub : database.makeHandleTable()) stubs.push_back(stub);

    // The objects ask their drawing's engine values whether they are being decomposed: those of
    // the context that the drawing is current in.
    KxDbLegacyState* legacy = database.ownLegacyState();
    if (legacy) legacy->wblockR13Active = true;
    bool exchangeXData = true;
    bool metXref = false;
    for (KxDbStub* stub : stubs) {
        if (stub->has(KxDbStub::kReaderMark)) continue;
        KxDbOpened<> object(stub, KxDb::kForWrite);
        if (!object) continue;

        // Looked at before decompose(), which may delete the object.
        const auto* block = KxDbBlockTableRecord::cast(object.get());
        if (block && block->isFromExternalReference()) metXref = true;
        decompose(object, version, exchangeXData);
    }
    if (metXref) kxdbPrintf("%s", kxdbString(kXrefMetString));

    for (const KxDbObjectId layer : unlocked) setLayerLocked(layer, true);
    if (legacy) legacy->wblockR13Active = false;
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbWblockAsR13(KxDbDatabase* database, const char* path) {
    KxDbLegacyWriteContext context(*database->imp(), KxDbLegacyWriteContext::kBecomesCurrent);
    Ozra::ErrorStatus status = database->inputFiler() ? database->closeInput() : Ozra::eOk;
    KxDbDatabase* made = nullptr;
    if (status == Ozra::eOk) status = database->wblock(made);

    // Owns the copy from here whatever the status. Being declared after the context, it is
    // destroyed before it.
    std::unique_ptr<KxDbDatabase> copy(made);
    if (status == Ozra::eOk) {
        // Must come before the save: kxdbPrepareWblockForR13() asks the copy for its own engine
        // state and sets the flag there if it has one.
        copy->imp()->makeCurrent(context.context(), true);
        status = saveAsRelease13(*copy, path);
    }
    return status;
}
