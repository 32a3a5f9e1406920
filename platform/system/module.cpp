#include "platform/system/module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>

#include "platform/system/paths.h"

namespace platform {
namespace {

std::nullopt_t refuse(std::string* whyNot, std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return std::nullopt;
}

bool isProgramFolder(std::string_view folder) {
    std::error_code error;
    return std::filesystem::equivalent(folder, programFolder(), error);
}

}  // namespace

std::optional<Module> Module::load(std::string_view fileName, std::string* whyNot) {
    const std::string_view folder = folderOf(fileName);
    std::optional<std::string> path;
    if (folder.empty() || isProgramFolder(folder)) {
        path = resolveFile(fileNameOf(fileName), programFolder());
    }
    if (!path) return refuse(whyNot, std::string(fileName) + " is not in " + programFolder());
    return loadRegistered(*path, whyNot);
}

std::optional<Module> Module::loadRegistered(const std::string& absolutePath, std::string* whyNot) {
    if (!absolutePath.starts_with('/') || !isRegularFile(absolutePath)) {
        return refuse(whyNot, absolutePath + " is not the full path of a file");
    }
    void* library = dlopen(absolutePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) return refuse(whyNot, dlerror());
    return Module(library, absolutePath);
}

Module::Module(void* library, std::string path)
    : m_library(library, dlclose), m_path(std::move(path)) {}

void* Module::symbol(const char* name) const {
    void* address = dlsym(m_library.get(), name);
    if (!address) return nullptr;

    // The search goes on into the module's libraries, whose entry points are not the module's.
    link_map* self = nullptr;
    void* owner = nullptr;
    Dl_info info{};
    dlinfo(m_library.get(), RTLD_DI_LINKMAP, &self);
    dladdr1(address, &info, &owner, RTLD_DL_LINKMAP);
    return owner == self ? address : nullptr;
}

const ModuleVersion* Module::version() const {
    return static_cast<const ModuleVersion*>(symbol(kModuleVersionSymbol));
}

}  // namespace platform
