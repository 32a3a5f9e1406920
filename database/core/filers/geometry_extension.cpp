#include "database/core/filers/geometry_extension.h"

#include <memory>
#include <optional>
#include <vector>

#include "geometry/filing/extension_library.h"
#include "platform/system/module.h"

namespace {

// Entities that the module made may live until the process ends, and their code with them: a
// module once loaded is never unloaded, also when the binding changes.
void keepLoaded(const platform::Module& module) {
    static auto* const modules = new std::vector<platform::Module>;
    modules->push_back(module);
}

/// The module file in the program's folder, and nowhere else.
class ModuleSource final : public KxGeExtensionSource {
public:
    explicit ModuleSource(std::string fileName) : m_fileName(std::move(fileName)) {}

    bool load() override {
        m_module = platform::Module::load(m_fileName);
        if (m_module) keepLoaded(*m_module);
        return m_module.has_value();
    }
    void* find(const char* name) override { return m_module ? m_module->symbol(name) : nullptr; }

private:
    std::string m_fileName;
    std::optional<platform::Module> m_module;
};

}  // namespace

void kxdbBindGeometryExtension(std::string fileName) {
    KxGeExtensionLibrary::useSource(std::make_unique<ModuleSource>(std::move(fileName)));
}
