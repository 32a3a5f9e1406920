#include "geometry/filing/extension_library.h"

#include <optional>

#include "platform/system/module.h"

namespace {

// The entries are the extension library's own functions, found by the names that the platform's
// linker gives them.
constexpr const char* kEntryNames[KxGeExtensionLibrary::kEntryCount] = {
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK17KxGeCurveBoundaryRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK19KxGeExternalCurve2dRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK19KxGeExternalCurve3dRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK26KxGeExternalBoundedSurfaceRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK19KxGeExternalSurfaceRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX9outFieldsEP9KxGeFilerRK15KxGeNurbSurfaceRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR17KxGeCurveBoundaryRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR19KxGeExternalCurve2dRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR19KxGeExternalCurve3dRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR26KxGeExternalBoundedSurfaceRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR19KxGeExternalSurfaceRK14KxGeLibVersion",
    "_ZN11KxGeFileIOX8inFieldsEP9KxGeFilerR15KxGeNurbSurfaceRK14KxGeLibVersion",
    "_ZN19KxGeExternalCurve2dC1Ev",
    "_ZN19KxGeExternalCurve3dC1Ev",
    "_ZN19KxGeExternalSurfaceC1Ev",
    "_ZN26KxGeExternalBoundedSurfaceC1Ev",
    "_ZN15KxGeNurbSurfaceC1Ev",
};

/// The library file beside the program.
class ModuleSource : public KxGeExtensionSource {
public:
    bool load() override {
        m_module = platform::Module::load(KxGeExtensionLibrary::kFileName);
        return m_module.has_value();
    }
    void* find(const char* name) override { return m_module ? m_module->symbol(name) : nullptr; }

private:
    std::optional<platform::Module> m_module;
};

struct Binding {
    std::unique_ptr<KxGeExtensionSource> source = std::make_unique<ModuleSource>();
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
