#include "database/include/dynamic_linker.h"

#include <cstring>
#include <memory>

#include "database/include/id_arrays.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "database/runtime/modules/dynamic_linker_impl.h"
#include "database/runtime/modules/module_record.h"

namespace {

/// Answers false, null or 0 while there is no linker.
template <typename Operation, typename... Arguments>
auto askLinker(Operation operation, Arguments... arguments) {
    KxRxDynamicLinker* linker = kxrxDynamicLinker();
    using Result = decltype((linker->*operation)(arguments...));
    return linker ? (linker->*operation)(arguments...) : Result{};
}

}  // namespace

KxRxDynamicLinker* kxrxDynamicLinker() {
    const KxRxDictionary* registry = kxrxSysRegistry();
    return registry ? KxRxDynamicLinker::cast(registry->at(KxRx::kDynamicLinkerKey)) : nullptr;
}

bool kxrxLoadModule(const char* moduleName, bool print) {
    return askLinker(&KxRxDynamicLinker::loadModule, moduleName, print);
}

bool kxrxLoadApp(const char* appName) {
    return askLinker(&KxRxDynamicLinker::loadApp, appName, KxRx::kOnLoadRequest, /*print=*/false);
}

bool kxrxUnloadModule(const char* moduleName) {
    return askLinker(&KxRxDynamicLinker::unloadModule, moduleName);
}

bool kxrxUnloadApp(const char* appName) {
    return askLinker(&KxRxDynamicLinker::unloadApp, appName);
}

bool kxrxApplicationIsLocked(const char* moduleName) {
    return askLinker(&KxRxDynamicLinker::isApplicationLocked, moduleName);
}

bool kxrxLockApplication(void* appId) {
    return askLinker(&KxRxDynamicLinker::lockApplication, appId);
}

bool kxrxUnlockApplication(void* appId) {
    return askLinker(&KxRxDynamicLinker::unlockApplication, appId);
}

const char* kxrxProductKey() {
    return askLinker(&KxRxDynamicLinker::productKey);
}

void kxrxUnloadAllApps(bool force) {
    if (auto* linker = KxRxImpDynamicLinker::cast(kxrxDynamicLinker())) linker->unloadAll(force);
}

std::uint32_t kxrxProductLCID() {
    return askLinker(&KxRxDynamicLinker::productLcid);
}

void* kxrxGetServiceSymbolAddr(const char* serviceName, const char* symbol) {
    return askLinker(&KxRxDynamicLinker::serviceSymbolAddress, serviceName, symbol);
}

KxRxService* kxrxRegisterService(const char* name) {
    KxRxDynamicLinker* linker = kxrxDynamicLinker();
    if (!linker) return nullptr;
    auto* service = new KxRxService;
    linker->registerService(name, service);
    return service;
}

KxDbVoidPtrArray* kxrxLoadedApps() {
    auto* names = new KxDbVoidPtrArray;
    std::unique_ptr<KxRxIterator> it(askLinker(&KxRxDynamicLinker::newLoadedModuleIterator));
    for (; it && !it->done(); it->next()) {
        const char* name = static_cast<const KxRxGenHand*>(it->object())->registryPathText();
        if (name) names->append(strdup(name));
    }
    return names;
}
