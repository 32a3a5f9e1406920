/*
 * Builds the runtime's shared objects in one registry and hands them out through free functions.
 * The constructor publishes the registry in a file-wide pointer, registers the classes and then
 * fills the dictionary of shared objects. Each accessor goes through that pointer and answers null
 * or false while there is no registry.
 */
#include "database/runtime/system_registry.h"

#include "database/include/rx_text_string.h"
#include "database/runtime/classes/class_impl.h"
#include "database/runtime/classes/void_object.h"
#include "database/runtime/containers/set_impl.h"
#include "database/runtime/containers/stack_impl.h"
#include "database/runtime/containers/table_impl.h"

namespace {

KxRxSystemRegistry* g_registry = nullptr;

void registerRuntimeClasses() {
    kxrxRegisterClasses<KxRxObject, KxRxClass, KxRxDictionary, KxRxDictionaryIterator,
                        KxRxDLinkerReactor, KxRxDynamicLinker, KxRxIterator, KxRxKernel,
                        KxRxService, KxRxSet, KxRxStack, KxRxTable, KxRxTableIterator,
                        KxRxTextString>();
    kxrxRegisterClasses<KxRxImpClass, KxRxImpDictionary, KxRxImpDictionaryIterator,
                        KxRxImpDynamicLinker, KxRxImpKernel, KxRxImpSet, KxRxImpSetIterator,
                        KxRxImpStack, KxRxImpTable, KxRxImpTableIterator>();
    kxrxRegisterClasses<KxRxGenLinkedListElement, KxRxGenLinkedList, KxRxGenLinkedListIterator,
                        KxRxGenTableEntry, KxRxGenTypedDictionary, KxRxGenTypedSet,
                        KxRxGenTypedTable, KxRxGenVoid>();
    // Comes after all three groups, because linking ends the program if a class names a parent
    // that is not registered.
    kxrxBuildClassHierarchy();
}

}  // namespace

KxRxSystemRegistry::KxRxSystemRegistry() {
    // Set before anything else, so that the accessors already answer while the classes are
    // registered and the service dictionary is made.
    g_registry = this;
    registerRuntimeClasses();
    // Needs the descriptor of KxRxService, which is why it follows the registration.
    services.reset(kernel.newTypedDictionary(KxRxService::desc()));

    entries.atPut(KxRx::kClassDictionaryKey, &classes.dictionary());
    entries.atPut(KxRx::kDynamicLinkerKey, &linker);
    entries.atPut(KxRx::kServiceDictionaryKey, services.get());
    linker.registerService(KxRx::kKernelServices, &kernel);
}

KxRxSystemRegistry::~KxRxSystemRegistry() {
    // Cleared before the members are destroyed, so that code running during their destruction gets
    // null from the accessors and not a half-destroyed registry.
    g_registry = nullptr;
}

KxRxDictionary* kxrxSysRegistry() {
    return g_registry ? &g_registry->entries : nullptr;
}

KxRxDictionary* kxrxClassDictionary() {
    return g_registry ? &g_registry->classes.dictionary() : nullptr;
}

KxRxDictionary* kxrxServiceDictionary() {
    return g_registry ? g_registry->services.get() : nullptr;
}

KxRxKernel* kxrxKernel() {
    return g_registry ? &g_registry->kernel : nullptr;
}

bool kxrxServiceIsRegistered(const char* name) {
    return g_registry && g_registry->services->contains(name);
}
