/*
 * Holds what DXF filers share: writing an item by the type of its group code, cutting binary data
 * into chunks, looking one group ahead and reporting errors. The reading operations and setErrorV
 * abort here, so a filer that reads or reports errors must override them. The helpers rely on
 * those overrides: nextGroupIs and rejectGroup hand a group back through pushBackItem, and both
 * forms of setError end in setErrorV.
 */
#include "database/include/dxf_filer.h"

#include <algorithm>

#include "database/core/filers/base_dxf_in_filer.h"
#include "database/core/filers/read_drawing.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/fatal_error.h"
#include "geometry/foundation/values.h"

KXRX_DEFINE_CLASS(KxDbDxfFiler, KxRxObject);

namespace {

// The most bytes that one binary group carries: 300 bytes go out as 127, 127 and 46.
constexpr size_t kMaxChunkLength = 127;

}  // namespace

Ozra::ErrorStatus KxDbDxfFiler::setError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // A message given without a status counts as eBadDxfSequence.
    const Ozra::ErrorStatus result = setErrorV(Ozra::eBadDxfSequence, format, arguments);
    va_end(arguments);
    return result;
}

Ozra::ErrorStatus KxDbDxfFiler::setError(Ozra::ErrorStatus status, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const Ozra::ErrorStatus result = setErrorV(status, format, arguments);
    va_end(arguments);
    return result;
}

Ozra::ErrorStatus KxDbDxfFiler::dwgVersion(KxDbDwgVersion& version,
                                           KxDb::MaintenanceReleaseVersion& maintenance) const {
    version = kDwgVersionCurrent;
    maintenance = KxDb::kMaintenanceCurrent;
    return Ozra::eOk;
}

int KxDbDxfFiler::precision() const {
    return kOwnPrecision;
}

// Ignores the value, so precision() above goes on answering kOwnPrecision.
void KxDbDxfFiler::setPrecision(int) {}

Ozra::ErrorStatus KxDbDxfFiler::writeResBuf(const resbuf& item) {
    // The code alone decides which member of the item is read, so the caller must have filled the
    // member that fits the code.
    switch (kxdbGroupCodeToType(item.code)) {
        case KxDb::kDwgReal:
            return writeDouble(item.code, item.value.real);
        case KxDb::kDwgInt32:
            return writeInt32(item.code, item.value.int32);
        case KxDb::kDwgInt16:
        // 8-bit items are held in the 16-bit member and share its operation.
        case KxDb::kDwgInt8:
            return writeInt16(item.code, item.value.int16);
        case KxDb::kDwgText:
            return writeString(item.code, item.text());
        case KxDb::kDwgBinaryChunk:
            return writeBChunk(item.code, item.value.binary);
        case KxDb::kDwgHandle:
            return writeKxDbHandle(item.code, item.handle());
        case KxDb::kDwgHardOwnershipId:
        case KxDb::kDwgSoftOwnershipId:
        case KxDb::kDwgHardPointerId:
        // The four kinds of id share one operation, which still gets the code that tells them
        // apart.
        case KxDb::kDwgSoftPointerId:
            return writeObjectId(item.code, item.objectId());
        case KxDb::kDwg3Real:
            return writePoint3d(item.code, item.point3d());
        default:
            kxrx_abort("dbfiler: Unknown code type");
    }
}

Ozra::ErrorStatus KxDbDxfFiler::writeXDataStart() {
    return filerStatus();
}

Ozra::ErrorStatus KxDbDxfFiler::readResBuf(resbuf*) {
    kxrx_abort("!dbfiler 1");
}

Ozra::ErrorStatus KxDbDxfFiler::pushBackItem() {
    kxrx_abort("!dbfiler 2");
}

bool KxDbDxfFiler::atEOF() {
    kxrx_abort("!dbfiler 3");
}

bool KxDbDxfFiler::atSubclassData(const char*) {
    kxrx_abort("!dbfiler 4");
}

bool KxDbDxfFiler::atExtendedData() {
    kxrx_abort("!dbfiler 5");
}

bool KxDbDxfFiler::atEndOfObject() {
    kxrx_abort("!dbfiler 6");
}

void KxDbDxfFiler::haltAtClassBoundries(bool) {
    kxrx_abort("!dbfiler 7");
}

Ozra::ErrorStatus KxDbDxfFiler::setErrorV(Ozra::ErrorStatus, const char*, va_list) {
    // Reached from both forms of setError, and so from rejectGroup.
    kxrx_abort("!dbfiler 8");
}

const char* KxDbDxfFiler::errorMessage() const {
    kxrx_abort("!dbfiler 9");
}

KxDbLegacyContext* KxDbDxfFiler::legacyContext() const {
    return nullptr;
}

double KxDbDxfFiler::elevation() const {
    kxrx_abort("!dbfiler 10");
}

double KxDbDxfFiler::thickness() const {
    kxrx_abort("!dbfiler 11");
}

bool KxDbDxfFiler::nextGroupIs(int code, resbuf& group) {
    // When no group comes there is nothing to push back. A group with another code is pushed back
    // for the next read, though the caller's group still holds it.
    if (!nextGroup(group)) return false;
    if (group.code == code) return true;
    pushBackItem();
    return false;
}

Ozra::ErrorStatus KxDbDxfFiler::rejectGroup(const resbuf& group, Ozra::ErrorStatus status) {
    pushBackItem();
    setError(status, "\nUnexpected DXF group code: %d", group.code);
    // Answers the filer's own status, not what setError returned.
    return filerStatus();
}

Ozra::ErrorStatus KxDbDxfFiler::write(int code, int32_t value) {
    switch (kxdbGroupCodeToType(code)) {
        case KxDb::kDwgInt32:
            return writeInt32(code, value);
        case KxDb::kDwgReal:
            return writeDouble(code, value);
        default:
            // Any other code gets 16 bits, so the value must fit: 70000 would be filed as 4464.
            return writeInt16(code, static_cast<int16_t>(value));
    }
}

Ozra::ErrorStatus KxDbDxfFiler::writeChunks(int code, const void* bytes, size_t count) {
    // The cast only suits the chunk's non-const pointer.
    char* const first = const_cast<char*>(static_cast<const char*>(bytes));
    // An empty range writes no group at all. A failure stops the loop, and the chunks already
    // written stay written.
    for (size_t done = 0; done < count && isOk(); done += kMaxChunkLength) {
        const auto length = static_cast<int32_t>(std::min(kMaxChunkLength, count - done));
        writeBChunk(code, {length, first + done});
    }
    return filerStatus();
}

KxDbDatabase* kxdbDrawingReadBy(const KxDbDxfFiler& filer) {
    // A legacy context comes first, and its current drawing is the answer even when null. After
    // that comes the drawing of a group reader, and the current drawing only when neither applies.
    if (KxDbLegacyContext* read = filer.legacyContext()) {
        return kxdbLegacyStateOf(*read).currentDrawing;
    }
    const auto* groups = dynamic_cast<const BaseDxfInFiler*>(&filer);
    if (groups && groups->drawing()) return groups->drawing();
    return kxdbCurDwg();
}
