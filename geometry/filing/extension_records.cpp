// The records of the extension library's types, which that library writes and reads.

#include "geometry/filing/extension_library.h"
#include "geometry/filing/extension_types.h"
#include "geometry/filing/file_io.h"

using Entry = KxGeExtensionLibrary::Entry;

namespace {

template <class Value>
using Writer = Ozra::ErrorStatus(KxGeFiler*, const Value&, const KxGeLibVersion&);
template <class Value>
using Reader = Ozra::ErrorStatus(KxGeFiler*, Value&, const KxGeLibVersion&);

template <class Value>
Ozra::ErrorStatus write(Entry entry, KxGeFiler* filer, const Value& value,
                        const KxGeLibVersion& version) {
    auto* const writeFields = reinterpret_cast<Writer<Value>*>(KxGeExtensionLibrary::entry(entry));
    if (!writeFields) return Ozra::eFilerError;
    return writeFields(filer, value, version);
}

template <class Value>
Ozra::ErrorStatus read(Entry entry, KxGeFiler* filer, Value& value, const KxGeLibVersion& version) {
    auto* const readFields = reinterpret_cast<Reader<Value>*>(KxGeExtensionLibrary::entry(entry));
    if (!readFields) return Ozra::eFilerError;
    return readFields(filer, value, version);
}

}  // namespace

#define KXGE_EXTENSION_FIELDS(Type, WriteEntry, ReadEntry)                       \
    Ozra::ErrorStatus KxGeFileIO::outFields(KxGeFiler* filer, const Type& value, \
                                            const KxGeLibVersion& version) {     \
        return write(WriteEntry, filer, value, version);                         \
    }                                                                            \
    Ozra::ErrorStatus KxGeFileIO::inFields(KxGeFiler* filer, Type& value,        \
                                           const KxGeLibVersion& version) {      \
        return read(ReadEntry, filer, value, version);                           \
    }

KXGE_EXTENSION_FIELDS(KxGeCurveBoundary, Entry::kWriteCurveBoundary, Entry::kReadCurveBoundary)
KXGE_EXTENSION_FIELDS(KxGeExternalCurve2d, Entry::kWriteExternalCurve2d,
                      Entry::kReadExternalCurve2d)
KXGE_EXTENSION_FIELDS(KxGeExternalCurve3d, Entry::kWriteExternalCurve3d,
                      Entry::kReadExternalCurve3d)
KXGE_EXTENSION_FIELDS(KxGeExternalBoundedSurface, Entry::kWriteExternalBoundedSurface,
                      Entry::kReadExternalBoundedSurface)
KXGE_EXTENSION_FIELDS(KxGeExternalSurface, Entry::kWriteExternalSurface,
                      Entry::kReadExternalSurface)
KXGE_EXTENSION_FIELDS(KxGeNurbSurface, Entry::kWriteNurbSurface, Entry::kReadNurbSurface)

#undef KXGE_EXTENSION_FIELDS
