/*
 * Reads the version data of plug-in files and makes objects through the entries that those files
 * export. The kind of object picks the entry's name, the entry is looked up in the file at the
 * module's path, and the object made takes a hold on its module. The creating functions differ in
 * the type and arguments that they hand to one shared template.
 */
#include "graphics/utilities/velkit/module.h"

#include <charconv>

#include "graphics/core/foundation/module_loader.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"

namespace {

constexpr unsigned this_platform = 1;
constexpr int decimal = 10;
constexpr int hexadecimal = 16;

// Text that is no number or overflows gives 0, as from_chars then leaves the number alone. "12" in
// base 16 gives 18, the bits of a plotter and a renderer.
unsigned number_in(std::string_view text, int base) {
    unsigned number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number, base);
    return number;
}

const char* entry_name(VL_Module_Type kind) {
    switch (kind) {
        case VL_Device_Module:
            return "VD_Device";
        case VL_Renderer_Module:
            return "VD_Renderer";
        case VL_Font_Engine_Module:
            return "VD_Font_Engine";
        case VL_Selector_Module:
            return "VD_Selector";
        case VL_Plotter_Module:
            return "VD_Plotter";
    }
    return "";
}

template <class Object, class... Arguments>
Object* create(VL_Module* module, VL_Module_Type kind, const Arguments&... arguments) {
    const VL_Module::Generator generator = module ? module->get_generator(kind) : nullptr;
    if (!generator) return nullptr;
    // The cast fixes the form of an entry: it takes its arguments by const reference and returns a
    // pointer to the object.
    Object* object = reinterpret_cast<Object* (*)(const Arguments&...)>(generator)(arguments...);
    if (object) object->module.assign(module);
    return object;
}

}  // namespace

int VL_Module::read_module_info(const char* file_name) {
    const std::optional<platform::Module> file = platform::Module::load(file_name ? file_name : "");
    if (!file || !VD_Is_Of_This_Product(*file)) return 0;

    const platform::ModuleVersion& version = *file->version();
    // Path and platform are filled in before the platform is checked, so a file for another
    // platform leaves them set, while a fresh module keeps an empty name and the type 0.
    path = file->path();
    platform = number_in(version.modulePlatform, decimal);
    if (platform != this_platform) return 0;

    name = *version.moduleName ? version.moduleName : std::string(platform::stemOf(file->path()));
    type = number_in(version.moduleType, hexadecimal);
    return 1;
}

VL_Module::Generator VL_Module::get_generator(VL_Module_Type kind) const {
    return VD_Load_Dynamic_Routine(path.text(), entry_name(kind));
}

VL_Device_Data* VD_Create_Device(VL_Module* module) {
    return create<VL_Device_Data>(module, VL_Device_Module);
}

VL_Renderer_Data* VD_Create_Renderer(VL_Module* module, const VL_Renderer& below) {
    if (!below) return VD_Create_Device(module);
    return create<VL_Renderer_Data>(module, VL_Renderer_Module, below);
}

VL_Font_Engine_Data* VD_Create_Font_Engine(VL_Module* module, const VL_Renderer& renderer) {
    return create<VL_Font_Engine_Data>(module, VL_Font_Engine_Module, renderer);
}

VL_Selector_Data* VD_Create_Selector(VL_Module* module) {
    return create<VL_Selector_Data>(module, VL_Selector_Module);
}

VL_Plotter_Device_Data* VD_Create_Plotter(VL_Module* module) {
    return create<VL_Plotter_Device_Data>(module, VL_Plotter_Module);
}
