/*
 * Supplies what a drawing filer can answer without knowing its storage: default answers, a status
 * that keeps the first failure, and a bound for counts. The helpers that take plain ids and
 * strings go through the virtual typed operations, so a derived filer that overrides those changes
 * the helpers too.
 */
#include "database/include/dwg_filer.h"

#include <algorithm>
#include <limits>

#include "database/include/fatal_error.h"
#include "database/include/memory.h"

KXRX_DEFINE_CLASS(KxDbDwgFiler, KxRxObject);

Ozra::ErrorStatus KxDbDwgFiler::dwgVersion(KxDbDwgVersion& version,
                                           KxDb::MaintenanceReleaseVersion& maintenance) const {
    version = kDwgVersionCurrent;
    maintenance = KxDb::kMaintenanceCurrent;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDwgFiler::readAddress(void**) {
    // Filing addresses is for filers that override this pair; any other filer ends here instead of
    // answering a status.
    kxrx_abort("!dbfiler 01");
}

Ozra::ErrorStatus KxDbDwgFiler::writeAddress(const void*) {
    kxrx_abort("!dbfiler 02");
}

Ozra::ErrorStatus KxDbDwgFiler::addReferences(KxDbIdRefQueue&) {
    return Ozra::eOk;
}

KxDbFilerController& KxDbDwgFiler::controller() {
    return m_controller;
}

int64_t KxDbDwgFiler::bitsLeft() const {
    // With no known end, checkCount is bounded by the 32-bit limit alone.
    return std::numeric_limits<int64_t>::max();
}

Ozra::ErrorStatus KxDbDwgFiler::fail(Ozra::ErrorStatus status) {
    // The first failure stays: a later one changes nothing and gets the earlier status back.
    if (isOk()) setFilerStatus(status);
    return filerStatus();
}

bool KxDbDwgFiler::checkCount(int64_t count, int bitsEach) {
    // The divisor is at least 1, so a zero size cannot divide by zero. With 100 bits left and 8
    // bits each, 12 passes and 13 fails. An earlier failure also answers false, however good the
    // count.
    const int64_t most =
        std::min<int64_t>(bitsLeft() / std::max(bitsEach, 1), std::numeric_limits<int32_t>::max());
    if (count < 0 || count > most) fail(Ozra::eOutOfRange);
    return isOk();
}

Ozra::ErrorStatus KxDbDwgFiler::readValue(std::string& text) {
    char* characters = nullptr;
    const Ozra::ErrorStatus status = readString(&characters);
    const KxDbOwnedText owner(characters);
    // A std::string cannot be assigned from null, so null becomes empty text. The old text is
    // replaced even when the read fails.
    text = characters ? characters : "";
    return status;
}

Ozra::ErrorStatus KxDbDwgFiler::readHardOwner(KxDbObjectId& id) {
    KxDbHardOwnershipId typed;
    const Ozra::ErrorStatus status = readHardOwnershipId(&typed);
    // Assigned whatever the status, so callers must check the status before they use the id.
    id = typed;
    return status;
}

Ozra::ErrorStatus KxDbDwgFiler::writeHardOwner(KxDbObjectId id) {
    return writeHardOwnershipId(id);
}

Ozra::ErrorStatus KxDbDwgFiler::readSoftOwner(KxDbObjectId& id) {
    KxDbSoftOwnershipId typed;
    const Ozra::ErrorStatus status = readSoftOwnershipId(&typed);
    id = typed;
    return status;
}

Ozra::ErrorStatus KxDbDwgFiler::writeSoftOwner(KxDbObjectId id) {
    return writeSoftOwnershipId(id);
}

Ozra::ErrorStatus KxDbDwgFiler::readHardPointer(KxDbObjectId& id) {
    KxDbHardPointerId typed;
    const Ozra::ErrorStatus status = readHardPointerId(&typed);
    id = typed;
    return status;
}

Ozra::ErrorStatus KxDbDwgFiler::writeHardPointer(KxDbObjectId id) {
    return writeHardPointerId(id);
}

Ozra::ErrorStatus KxDbDwgFiler::readSoftPointer(KxDbObjectId& id) {
    KxDbSoftPointerId typed;
    const Ozra::ErrorStatus status = readSoftPointerId(&typed);
    id = typed;
    return status;
}

Ozra::ErrorStatus KxDbDwgFiler::writeSoftPointer(KxDbObjectId id) {
    return writeSoftPointerId(id);
}
