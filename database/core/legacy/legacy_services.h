#pragma once

// Small services for the code that reads and writes through the legacy engine.

#include <cstddef>
#include <cstdint>

#include "database/core/legacy/legacy_state.h"
#include "database/include/object_id.h"

class KxGeMatrix3d;

/// The size of a release 13 or 14 file header with only its five fixed section locators: the least
/// that such a file can hold.
constexpr int kxdbEmptyDwgHeaderSize() {
    constexpr int kFixedPart = 43;
    constexpr int kLocatorSize = 9;
    constexpr int kFixedLocators = 5;
    return kFixedPart + kLocatorSize * kFixedLocators;
}

/// The name for progress messages, which only a host could give.
inline const char* kxdbProgressDrawingName() {
    return nullptr;
}

// These work on the drawing current in the given context; the forms without one, on the context
// in use.

struct KxDbScanner;

/// Turns the graphics cache on for paper and model space; with `allocate`, for their members too.
void kxdbSetSpaceGraphicsCaching(KxDbLegacyContext& context, bool allocate);
void kxdbHandseedToLegacy(KxDbLegacyContext& context, uint8_t bytes[KxDbHandle::kMaxBytes]);
/// After a DXF read: see KxDbImpDatabase::checkStandardObjects.
Ozra::ErrorStatus kxdbCheckCurrentStandardObjects(KxDbLegacyContext& context);
/// The paper-space block of the context's current drawing.
inline KxDbObjectId kxdbLegacyPaperSpaceBlockId(KxDbLegacyContext& context) {
    return kxdbLegacyStateOf(context).paperSpaceId;
}
/// Gives a dimension in the legacy entity record that has no style the current one, and the
/// overrides by which the engine's variables differ from that.
void kxdbSyncDimStyleOverrides(KxDbLegacyContext& context);
/// DIMSCALE, or 1 where that is zero.
double kxdbEffectiveDimScale(const KxDbLegacyState& state);
/// Transforms the entity behind the legacy entity record, which the scanner holds open.
Ozra::ErrorStatus kxdbTransformCurrentEntity(KxDbScanner& scanner, const KxGeMatrix3d& xform);
/// Gives the drawing current in the context a current dimension style, and adds "STANDARD" if it
/// has none.
void kxdbEnsureCurrentDimStyle(KxDbLegacyContext& context);
/// INDEXCTL of the drawing current in the context; 0 when none is current there.
int kxdbCurrentIndexCtl(KxDbLegacyContext& context);

/// `name` must hold 32 characters. False for an id that is no multiline style.
bool kxdbCopyMlineStyleName(KxDbObjectId id, char* name);

/// Gives a 2D or 3D polyline at least two vertices. It is opened for write unless it is passed.
Ozra::ErrorStatus kxdbEnsurePolylineVertices(KxDbObjectId id, KxDbObject* openObject = nullptr);

/// Lets the DXF reader that works in the state go on after an abort, unless damage has been
/// reported: then false.
bool kxdbClearDxfPendingFlag(KxDbLegacyState& state);

/// Cuts a line of the system's code page at a character, drops the white space before that, and
/// answers the length that is left.
size_t kxdbCutAtCharAndTrim(char* text, char character);
