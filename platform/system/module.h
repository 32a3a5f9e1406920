#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/module_version.h"

namespace platform {

/// A loaded library or module. Copies share it, and the last one unloads it.
class Module {
public:
    /// Loads a file from the program's own folder, and from nowhere else: a name with a folder in
    /// it is refused, unless it is that folder. On failure `whyNot`, if given, gets the reason.
    static std::optional<Module> load(std::string_view fileName, std::string* whyNot = nullptr);

    /// Loads the file at an absolute path that the user has registered. Never give it a name that
    /// came from a document.
    static std::optional<Module> loadRegistered(const std::string& absolutePath,
                                                std::string* whyNot = nullptr);

    const std::string& path() const { return m_path; }

    /// What this very module, not a library that it uses, exports under `name`; or null.
    void* symbol(const char* name) const;

    template <class Function>
    Function* function(const char* name) const {
        return reinterpret_cast<Function*>(symbol(name));
    }

    /// Null if the module has no version record. It lives as long as the module stays loaded.
    const ModuleVersion* version() const;

    bool operator==(const Module& other) const { return m_library == other.m_library; }

private:
    Module(void* library, std::string path);

    std::shared_ptr<void> m_library;
    std::string m_path;
};

}  // namespace platform
