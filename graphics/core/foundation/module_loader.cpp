/*
 * Hands out routines of plug-in modules and counts, for each module, how many are still held.
 * Loading checks the product version before it looks up the routine, and only a routine that was
 * found adds to the count. Unloading finds the record by name, and drops it with the last
 * reference. Both work under the lock of VELITH, which is recursive, so a module that calls the
 * loader again on the same thread does not block itself.
 */
#include "graphics/core/foundation/module_loader.h"

#include <algorithm>

#include "graphics/core/foundation/global.h"
#include "graphics/core/foundation/module_list.h"
#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

constexpr int kProductVersion = 5;

// Searches by handle and not by name, so a module loaded under two spellings has one record. The
// reference holds only until the list changes.
VL_Loaded_Module& record_of(const platform::Module& module, const char* module_name) {
    if (!VELITH.module_list) VELITH.module_list = std::make_unique<VL_Module_List>();
    auto& modules = VELITH.module_list->modules;
    const auto record = std::ranges::find_if(
        modules, [&](const VL_Loaded_Module& loaded) { return loaded.handle == module; });
    return record != modules.end() ? *record : modules.emplace_back(module_name, module);
}

// Accepts the name as first given or the full path in the program folder, both without regard to
// case.
bool is_named(const VL_Loaded_Module& record, const char* module_name) {
    const std::string path = platform::joinPath(platform::programFolder(), module_name);
    return platform::equalNoCase(record.handle.path(), path) ||
           platform::equalNoCase(record.module_name, module_name);
}

}  // namespace

bool VD_Is_Of_This_Product(const platform::Module& module) {
    const platform::ModuleVersion* version = module.version();
    return version && version->productVersion[0] == 0 &&
           version->productVersion[1] == kProductVersion;
}

VL_Module_List::~VL_Module_List() {
    // This vector is never deleted, so the handles copied into it outlive the list, even at exit.
    static auto* const kept_loaded = new std::vector<VL_Loaded_Module>;
    kept_loaded->insert(kept_loaded->end(), modules.begin(), modules.end());
}

VL_Dynamic_Routine VD_Load_Dynamic_Routine(const char* module_name, const char* routine_name) {
    if (!module_name || !routine_name) return nullptr;

    const std::lock_guard guard(VELITH);
    const std::optional<platform::Module> module = platform::Module::load(module_name);
    if (!module || !VD_Is_Of_This_Product(*module)) return nullptr;

    const VL_Dynamic_Routine routine = module->function<void()>(routine_name);
    if (routine) ++record_of(*module, module_name).reference_count;
    return routine;
}

void VD_Unload_Dynamic_Routine(const char* module_name, const char*) {
    const std::lock_guard guard(VELITH);
    if (!VELITH.module_list || !module_name) return;

    auto& modules = VELITH.module_list->modules;
    const auto record = std::ranges::find_if(
        modules, [&](const VL_Loaded_Module& loaded) { return is_named(loaded, module_name); });
    // After two loads the first call lowers the count to 1 and stops here; the second reaches 0
    // and goes on. An unknown name changes nothing.
    if (record == modules.end() || --record->reference_count > 0) return;

    // Unloaded last, when the list is whole again: the module's tear-down may call the loader.
    const platform::Module unloading = record->handle;
    modules.erase(record);
    if (modules.empty()) VELITH.module_list.reset();
}
