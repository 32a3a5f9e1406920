#pragma once

#include <type_traits>

#include "platform/system/module.h"

/// Looks up an entry point of a module bound at run time; true when the module has it.
template <class Function>
bool QvBindEntry(const platform::Module& module, const char* name, Function& function) {
    function = module.function<std::remove_pointer_t<Function>>(name);
    return function != nullptr;
}
