#include "graphics/utilities/velkit/stack.h"

#include "graphics/core/foundation/module_loader.h"
#include "graphics/core/foundation/plug_in.h"
#include "graphics/utilities/velkit/module.h"
#include "platform/canvas/surface.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/paths.h"

namespace {

constexpr char stack_section[] = "RENDERER OPTIONS";
constexpr char device_key[] = "DEVICE";

std::string renderer_key(int level) {
    return "RENDERER" + std::to_string(level);
}

platform::IniFile read_with_defaults(const std::string& path) {
    platform::IniFile file = platform::IniFile::read(path).value_or(platform::IniFile());
    if (file.value(stack_section, device_key)) return file;

    file.setValue(stack_section, device_key, "gdidrv5.vpk");
    if (!file.value(stack_section, renderer_key(1))) {
        file.setValue(stack_section, renderer_key(1), "quellon5.vpk");
    }
    // The defaults hold just as well in an installation that cannot be written to.
    std::ignore = platform::replaceFile(path, file.text());
    return file;
}

VL_Renderer stacked_on(const VL_Renderer& below, const std::string& file_name) {
    const VL_Pointer<VL_Module> module = new VL_Module(file_name.c_str());
    return VD_Create_Renderer(module.data, below);
}

void set_user_option(VL_Renderer_Data& device, const char* name, const VL_Option_Value& value) {
    if (VL_Option* option = device.user_options.find(name)) option->set(value);
}

void install_color_cube(VL_Renderer_Data& device) {
    constexpr int levels = 6;
    VL_Palette palette = device.current_renderer_options.palette();
    const int base = palette.first_available_block(levels * levels * levels);
    if (base != VL_Palette::no_index)
        palette.install(VL_Color_Cube({levels, levels, levels}, 1, base));
    device.user_renderer_options.set_palette(palette);
}

}  // namespace

VL_Renderer VelithDefaultStack(const char* ini_path) {
    const platform::IniFile file = read_with_defaults(
        ini_path ? ini_path : platform::joinPath(platform::programFolder(), "VELITH.INI"));

    VL_Renderer top = stacked_on({}, *file.value(stack_section, device_key));
    if (const auto first = file.value(stack_section, renderer_key(1)))
        top = stacked_on(top, *first);
    for (int level = 2; const auto name = file.value(stack_section, renderer_key(level)); ++level) {
        top = stacked_on(top, *name);
    }
    return top;
}

void VelithDestroyStack(VL_Renderer& top) {
    while (top) {
        const auto* module = dynamic_cast<const VL_Module*>(top->module.data);
        const VL_String path = module ? module->path : VL_String();
        // A renderer that somebody else still holds needs its module's code.
        const bool goes_away = top->reference_count == 1;
        top = VL_Renderer(top->below);
        if (module && goes_away) VD_Unload_Dynamic_Routine(path.text(), "");
    }
}

void VelithConnect(VL_Renderer& renderer, canvas::Surface* window, canvas::Surface* context) {
    if (!renderer) return;
    VL_Physical_Renderer_Data& device = *renderer->bottom;
    const canvas::Rect client = window ? window->bounds() : canvas::Rect();
    set_user_option(device, VL_Surface_Option::window_id, reinterpret_cast<long>(window));
    set_user_option(device, VL_Surface_Option::context_id, reinterpret_cast<long>(context));
    device.user_renderer_options.set_window_origin({0, 0});
    device.user_renderer_options.set_window_size({client.right, client.bottom});
    if (device.physical_renderer_options.color_system() == VL_Color_System::mapped) {
        install_color_cube(device);
    }
}

void VelithEstablish(VL_Renderer& top) {
    if (top) top->establish_all();
}

void VelithBeginPicture(VL_Renderer& top) {
    if (top) top->begin_picture_all();
}

void VelithEndPicture(VL_Renderer& top) {
    if (top) top->end_picture_all();
}

void VelithUpdate(VL_Renderer& top) {
    if (top) top->update_all();
}

void VelithUpdate(VL_Renderer& top, const VL_Int_Rectangle& rectangle) {
    for (VL_Renderer_Data* renderer = top.data; renderer; renderer = renderer->below.data) {
        renderer->update_rectangle(rectangle);
    }
}
