#pragma once

#include <string>
#include <vector>

#include "platform/system/module.h"

struct VL_Loaded_Module {
    std::string module_name;  ///< as the first caller gave it
    platform::Module handle;
    int reference_count = 0;  ///< routines handed out and still held by their callers
};

/// The loaded plug-ins, in the order of their loading.
class VL_Module_List {
public:
    /// Modules that are still counted stay loaded: objects of theirs may yet be destroyed.
    ~VL_Module_List();

    std::vector<VL_Loaded_Module> modules;
};
