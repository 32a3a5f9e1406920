#pragma once

#include "graphics/core/render/selector.h"
#include "graphics/core/text/font_engine.h"

/// The kinds of object that a module can make. A module's type is a set of these bits.
enum VL_Module_Type : unsigned {
    VL_Device_Module = 1,
    VL_Renderer_Module = 2,
    VL_Font_Engine_Module = 4,
    VL_Selector_Module = 8,
    VL_Plotter_Module = 16,
};

/// Describes a plug-in module, a `.vpk` file in the program's folder. Make it with `new`: what is
/// created from it keeps it alive.
class VL_Module : public VL_Counted {
public:
    using Generator = void (*)();

    VL_Module() = default;
    /// The type is 0 for a file that is no usable module.
    explicit VL_Module(const char* file_name) { read_module_info(file_name); }

    VL_Counted* copy() const override { return nullptr; }

    /// Answers 1 for a usable module, and otherwise 0.
    int read_module_info(const char* file_name);

    /// The entry that makes that kind, or null. Each success counts one load of the module's file.
    Generator get_generator(VL_Module_Type kind) const;

    VL_String path;
    VL_String name;
    unsigned type = 0;
    unsigned platform = 0;
};

// Each answers null when the module has no such entry.
VL_Device_Data* VD_Create_Device(VL_Module* module);
/// Over an empty handle it creates a device, so that a stack can be built from a list of modules.
VL_Renderer_Data* VD_Create_Renderer(VL_Module* module, const VL_Renderer& below);
VL_Font_Engine_Data* VD_Create_Font_Engine(VL_Module* module, const VL_Renderer& renderer);
VL_Selector_Data* VD_Create_Selector(VL_Module* module);
VL_Plotter_Device_Data* VD_Create_Plotter(VL_Module* module);
