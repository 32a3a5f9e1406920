#pragma once

#include "database/runtime/classes/class_system.h"
#include "database/runtime/modules/dynamic_linker_impl.h"
#include "database/runtime/modules/kernel.h"

/// The runtime's shared objects, and the dictionary through which modules find them. There is one
/// at a time; making it registers the runtime's classes.
class KxRxSystemRegistry {
public:
    KxRxSystemRegistry();
    ~KxRxSystemRegistry();

    KxRxImpDictionary entries;
    KxRxClassSystem classes;
    KxRxImpDynamicLinker linker;
    KxRxImpKernel kernel;
    std::unique_ptr<KxRxDictionary> services;
};
