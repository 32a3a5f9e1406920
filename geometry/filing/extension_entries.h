#pragma once

// The functions that the extension library exports for the six types that it defines and files.
// They have plain C names, so that they are found by name whatever compiler built the library;
// their arguments are this library's own types. The extension library includes this header to
// define them; this library only looks them up (see extension_library.h).

#include "geometry/filing/extension_types.h"
#include "geometry/filing/file_io.h"

extern "C" {

// Each writes or reads the record of its type through the filer, uses the version as the records
// of this library do, and answers eOk or the failure that ended the record.

Ozra::ErrorStatus kxgexWriteCurveBoundary(KxGeFiler* filer, const KxGeCurveBoundary& value,
                                          const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexWriteExternalCurve2d(KxGeFiler* filer, const KxGeExternalCurve2d& value,
                                            const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexWriteExternalCurve3d(KxGeFiler* filer, const KxGeExternalCurve3d& value,
                                            const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexWriteExternalBoundedSurface(KxGeFiler* filer,
                                                   const KxGeExternalBoundedSurface& value,
                                                   const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexWriteExternalSurface(KxGeFiler* filer, const KxGeExternalSurface& value,
                                            const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexWriteNurbSurface(KxGeFiler* filer, const KxGeNurbSurface& value,
                                        const KxGeLibVersion& version);

Ozra::ErrorStatus kxgexReadCurveBoundary(KxGeFiler* filer, KxGeCurveBoundary& value,
                                         const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexReadExternalCurve2d(KxGeFiler* filer, KxGeExternalCurve2d& value,
                                           const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexReadExternalCurve3d(KxGeFiler* filer, KxGeExternalCurve3d& value,
                                           const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexReadExternalBoundedSurface(KxGeFiler* filer,
                                                  KxGeExternalBoundedSurface& value,
                                                  const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexReadExternalSurface(KxGeFiler* filer, KxGeExternalSurface& value,
                                           const KxGeLibVersion& version);
Ozra::ErrorStatus kxgexReadNurbSurface(KxGeFiler* filer, KxGeNurbSurface& value,
                                       const KxGeLibVersion& version);

// Each builds a valid default entity of its type in the storage, which has the size and alignment
// of the type's envelope in this library.

void kxgexConstructExternalCurve2d(void* storage);
void kxgexConstructExternalCurve3d(void* storage);
void kxgexConstructExternalSurface(void* storage);
void kxgexConstructExternalBoundedSurface(void* storage);
void kxgexConstructNurbSurface(void* storage);

}  // extern "C"
