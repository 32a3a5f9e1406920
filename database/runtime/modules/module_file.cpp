#include "database/runtime/modules/module_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "database/include/dynamic_linker.h"
#include "database/include/library.h"
#include "database/runtime/locale_info.h"
#include "database/runtime/modules/linker_messages.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr std::string_view kDefaultExtension = ".krx";
constexpr char kVersionSymbol[] = "kxrxGetApiVersion";
constexpr char kSetPtpSymbol[] = "_SetkxrxPtp";
constexpr int kDrawingVersion = 21;

/// A registration may call a module "name.dll", which here is a shared library of that name.
std::vector<std::string> fileNamesOf(const std::string& name) {
    const std::string_view extension = platform::extensionOf(name);
    if (!extension.empty() && !platform::equalNoCase(extension, ".dll")) return {name};

    const std::string_view folder = platform::folderOf(name);
    const std::string stem(platform::stemOf(name));
    return {name, platform::joinPath(folder, stem + std::string(kDefaultExtension)),
            platform::joinPath(folder, "lib" + stem + ".so"),
            platform::joinPath(folder, stem + ".so")};
}

/// A module lies at an absolute path or in the program's folder, never in the current one.
std::optional<std::string> findModuleFile(const std::string& name) {
    if (!name.starts_with('/') && platform::fileNameOf(name) != name) return std::nullopt;
    for (const std::string& fileName : fileNamesOf(name)) {
        if (auto path = platform::resolveFile(fileName, platform::programFolder())) return path;
    }
    return std::nullopt;
}

KxRxLinkerMessage messageForLoadError(const std::string& error) {
    if (error.find("undefined symbol") != std::string::npos) return kMissingFunctionText;
    if (error.find("cannot open shared object") != std::string::npos) return kMissingLibraryText;
    return kUnloadableText;
}

bool shakeHands(const platform::Module& module, const char* name, bool print) {
    const auto version = module.function<decltype(kxrxGetApiVersion)>(kVersionSymbol);
    if (!version || version() != KxRx::apiVersion(kxdbIsFullAcis())) {
        return kxrxRefuse(print, kWrongVersionText, name, kDrawingVersion, kxdbGetProdname());
    }
    const auto setPtp = module.function<decltype(_SetkxrxPtp)>(kSetPtpSymbol);
    if (!setPtp) return kxrxRefuse(print, kNoSetPtpText, kSetPtpSymbol, name);
    setPtp(nullptr);
    return true;
}

}  // namespace

std::string kxrxNormalizedModuleName(std::string_view name) {
    std::string key(platform::fileNameOf(name).substr(0, kMaxNameLength));
    const bool hasRoom = key.size() + kDefaultExtension.size() <= kMaxNameLength;
    if (hasRoom && key.find('.') == std::string::npos) key += kDefaultExtension;
    kxdbLocaleInfo().toLower(key.data());
    return key;
}

std::optional<platform::Module> kxrxOpenModuleFile(const std::string& name, bool print) {
    const std::optional<std::string> path = findModuleFile(name);
    if (!path) {
        kxrxRefuse(print, kSystemErrorText, ENOENT, std::strerror(ENOENT));
        return std::nullopt;
    }
    std::string error;
    std::optional<platform::Module> module = platform::Module::loadRegistered(*path, &error);
    if (!module) {
        kxrxRefuse(/*print=*/true, messageForLoadError(error), name.c_str());
    } else if (!shakeHands(*module, name.c_str(), print)) {
        module.reset();
    }
    return module;
}
