/*
 * Builds a stack of renderers from an INI file, connects it to surfaces and passes the phases of a
 * picture on to it. The file's section names a device and then numbered renderers; each is created
 * over the handle of the one before, so the last becomes the top. The functions that take a
 * stack's handle accept an empty one and then do nothing.
 */
#include "graphics/utilities/velkit/stack.h"

#include "graphics/core/foundation/module_loader.h"
#include "graphics/core/foundation/plug_in.h"
#include "graphics/utilities/velkit/module.h"
#include "platform/canvas/surface.h"
#include "platform/system/ascii.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/paths.h"

namespace {

constexpr char stack_section[] = "RENDERER OPTIONS";
constexpr char device_key[] = "DEVICE";
constexpr char default_device[] = "gdidrv5.vpk";
constexpr char default_renderer[] = "quellon5.vpk";

std::string renderer_key(int level) {
    return "RENDERER" + std::to_string(level);
}

// Case does not count, and what follows the first closing bracket is ignored, so "[ renderer
// options ] mine" is a header too.
bool is_stack_section_header(std::string_view line) {
    line = platform::trimmed(line);
    const std::size_t end = line.find(']');
    if (!line.starts_with('[') || end == std::string_view::npos) return false;
    return platform::equalNoCase(platform::trimmed(line.substr(1, end - 1)), stack_section);
}

/// The text with the entries at the start of the stack's section, or in a section of their own at
/// its end. All else stays as it was, comments too.
std::string with_entries(std::string text, const std::string& entries) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (is_stack_section_header(std::string_view(text).substr(start, end - start))) {
            // A header on a last line without a line break gets one first, since the entries go in
            // at `end + 1`, which would otherwise lie past the end of the text.
            if (end == text.size()) text += '\n';
            return text.insert(end + 1, entries);
        }
        start = end + 1;
    }
    if (!text.empty() && !text.ends_with('\n')) text += '\n';
    return text + '[' + stack_section + "]\n" + entries;
}

platform::IniFile read_with_defaults(const std::string& path) {
    const std::string text = platform::readTextFile(path).value_or("");
    platform::IniFile file = platform::IniFile::parse(text);
    // A file that names a device is taken as it stands. If it has no RENDERER1, that is the user's
    // choice and no default is added.
    if (file.value(stack_section, device_key)) return file;

    // Only the keys that were missing are written, as a user may keep more in the file.
    std::string defaults = std::string(device_key) + "=" + default_device + "\n";
    file.setValue(stack_section, device_key, default_device);
    if (!file.value(stack_section, renderer_key(1))) {
        defaults += renderer_key(1) + "=" + default_renderer + "\n";
        file.setValue(stack_section, renderer_key(1), default_renderer);
    }
    // The defaults hold just as well in an installation that cannot be written to.
    std::ignore = platform::replaceFile(path, with_entries(text, defaults));
    return file;
}

VL_Renderer stacked_on(const VL_Renderer& below, const std::string& file_name) {
    // This handle keeps the module alive during the creation. Once it goes, the module lives on
    // through the renderer that was made, if there is one.
    const VL_Pointer<VL_Module> module = new VL_Module(file_name.c_str());
    return VD_Create_Renderer(module.data, below);
}

void set_user_option(VL_Renderer_Data& device, const char* name, const VL_Option_Value& value) {
    if (VL_Option* option = device.user_options.find(name)) option->set(value);
}

void install_color_cube(VL_Renderer_Data& device) {
    constexpr int levels = 6;
    VL_Palette palette = device.current_renderer_options.palette();
    // The cube needs 6 * 6 * 6 = 216 free entries in a row. Without such a block the palette is
    // set with its entries unchanged.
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
    // The numbers must run on without a gap: after RENDERER2, a RENDERER4 without a RENDERER3 is
    // not read. A missing RENDERER1 does not stop the search, as it starts at 2.
    for (int level = 2; const auto name = file.value(stack_section, renderer_key(level)); ++level) {
        top = stacked_on(top, *name);
    }
    return top;
}

void VelithDestroyStack(VL_Renderer& top) {
    while (top) {
        const auto* module = dynamic_cast<const VL_Module*>(top->module.data);
        // The path is copied before the release, since the module may go together with the
        // renderer that holds it.
        const VL_String path = module ? module->path : VL_String();
        // A renderer that somebody else still holds needs its module's code.
        const bool goes_away = top->reference_count == 1;
        // The temporary holds the renderer below before the old top is released, and the module is
        // unloaded after that, when its code has run for the last time. If somebody else keeps the
        // old top, that renderer still holds the one below it, whose count is then at least 2, so
        // the modules further down stay loaded too.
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
