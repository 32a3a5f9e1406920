#pragma once

namespace platform {
class Module;
}

/// Whether the module has a version record with the product version 0.5.
bool VD_Is_Of_This_Product(const platform::Module& module);

/// A routine that a module exports. Cast it to its own type before calling it.
using VL_Dynamic_Routine = void (*)();

/// Answers a routine of a plug-in module (a `.vpk` file), and counts one reference on the module.
/// Null when the file is not in the program's own folder, has not the product version 0.5, or
/// lacks the routine.
VL_Dynamic_Routine VD_Load_Dynamic_Routine(const char* module_name, const char* routine_name);

/// The same, typed: `VD_Load_Dynamic_Routine<VL_Device_Data*()>("gdidrv5.vpk", "VD_Device")`.
template <class Function>
Function* VD_Load_Dynamic_Routine(const char* module_name, const char* routine_name) {
    return reinterpret_cast<Function*>(VD_Load_Dynamic_Routine(module_name, routine_name));
}

/// Gives back one reference; the last one unloads the module, so destroy its objects first.
/// The routine name is not used.
void VD_Unload_Dynamic_Routine(const char* module_name, const char* routine_name);
