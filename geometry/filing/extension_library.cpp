#include "geometry/filing/extension_library.h"

#include "geometry/filing/extension_entries.h"

namespace {

// The name of an entry, which extension_entries.h must declare.
#define KXGE_ENTRY_NAME(function) (sizeof(&function) ? #function : nullptr)

constexpr const char* kEntryNames[KxGeExtensionLibrary::kEntryCount] = {
    KXGE_ENTRY_NAME(kxgexWriteCurveBoundary),
    KXGE_ENTRY_NAME(kxgexWriteExternalCurve2d),
    KXGE_ENTRY_NAME(kxgexWriteExternalCurve3d),
    KXGE_ENTRY_NAME(kxgexWriteExternalBoundedSurface),
    KXGE_ENTRY_NAME(kxgexWriteExternalSurface),
    KXGE_ENTRY_NAME(kxgexWriteNurbSurface),
    KXGE_ENTRY_NAME(kxgexReadCurveBoundary),
    KXGE_ENTRY_NAME(kxgexReadExternalCurve2d),
    KXGE_ENTRY_NAME(kxgexReadExternalCurve3d),
    KXGE_ENTRY_NAME(kxgexReadExternalBoundedSurface),
    KXGE_ENTRY_NAME(kxgexReadExternalSurface),
    KXGE_ENTRY_NAME(kxgexReadNurbSurface),
    KXGE_ENTRY_NAME(kxgexConstructExternalCurve2d),
    KXGE_ENTRY_NAME(kxgexConstructExternalCurve3d),
    KXGE_ENTRY_NAME(kxgexConstructExternalSurface),
    KXGE_ENTRY_NAME(kxgexConstructExternalBoundedSurface),
    KXGE_ENTRY_NAME(kxgexConstructNurbSurface),
};

#undef KXGE_ENTRY_NAME

struct Binding {
    std::unique_ptr<KxGeExtensionSource> source;
    bool loaded = false;
    void* entries[KxGeExtensionLibrary::kEntryCount] = {};
};

// Never destroyed: the library stays loaded until the process ends.
Binding& binding() {
    static Binding* const theBinding = new Binding;
    return *theBinding;
}

}  // namespace

const char* KxGeExtensionLibrary::entryName(Entry entry) {
    return kEntryNames[static_cast<int>(entry)];
}

void* KxGeExtensionLibrary::entry(Entry entry) {
    Binding& bound = binding();
    void*& address = bound.entries[static_cast<int>(entry)];
    if (address) return address;
    if (!bound.source) return nullptr;
    if (!bound.loaded) bound.loaded = bound.source->load();
    if (!bound.loaded) return nullptr;
    address = bound.source->find(entryName(entry));
    return address;
}

void KxGeExtensionLibrary::useSource(std::unique_ptr<KxGeExtensionSource> source) {
    Binding& bound = binding();
    bound.source = std::move(source);
    bound.loaded = false;
    for (void*& address : bound.entries) address = nullptr;
}
