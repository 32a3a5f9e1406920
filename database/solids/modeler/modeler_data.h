#pragma once

// Bodies as bytes and back. The kernel's text passes through memory; the temporary file is only
// the name that the module asks for when its kernel starts.

#include <cstdint>
#include <optional>
#include <string>

#include "database/solids/inline_ptr_array.h"
#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxDbImpEntity;

/// The shape of one entity: a body, or without a modeler its text, which is saved as it came.
struct KxDbModelerShape {
    void* body = nullptr;
    std::optional<std::string> text;
};

enum KxDbModelerFlag { kModelerRestore = 1, kModelerChecksum = 2, kModelerAsText = 4 };

/// A block of any number of bodies in a DWG filer.
Ozra::ErrorStatus kxdbModelerSaveBodies(int flags, uint32_t* checksum, KxDbDwgFiler* filer,
                                        const KxDbInlinePtrArray& bodies);
Ozra::ErrorStatus kxdbModelerRestoreBodies(int flags, uint32_t* checksum, KxDbDwgFiler* filer,
                                           KxDbInlinePtrArray& bodies);

/// Reads past a block without the kernel, which only the text form allows: the binary form
/// fails.
Ozra::ErrorStatus kxdbModelerSkipBodies(KxDbDwgFiler* filer);

/// A block of one shape at most. A restored body belongs to the caller. A restore answers
/// eModelerTextRefused when the kernel cannot read the block's text, which the shape then holds.
Ozra::ErrorStatus kxdbAcisSaveEntityToDwgFiler(KxDbDwgFiler* filer, const KxDbModelerShape& shape);
Ozra::ErrorStatus kxdbAcisRestoreEntityFromDwgFiler(KxDbDwgFiler* filer, KxDbModelerShape& shape);
/// The same from a file, where the entity's "acis30" entry may hold a better copy.
Ozra::ErrorStatus kxdbModelerReadRoundTrip(KxDbImpEntity& entity, KxDbDwgFiler* filer,
                                           KxDbModelerShape& shape);

Ozra::ErrorStatus kxdbModelerDxfOut(KxDbDxfFiler* filer, const KxDbModelerShape& shape);
/// Answers eModelerTextRefused when the kernel cannot read the text, which the shape then holds.
Ozra::ErrorStatus kxdbModelerDxfIn(KxDbDxfFiler* filer, KxDbModelerShape& shape);

/// Makes the temporary file on first need. Null when that fails. No solid data passes through it.
const char* kxdbModelerTempName();
void kxdbModelerRemoveTempFile();
