#include "database/runtime/modules/dynamic_linker_impl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ranges>
#include <utility>

#include "database/include/editor.h"
#include "database/include/fatal_error.h"
#include "database/include/host_services.h"
#include "database/include/rx_service.h"
#include "database/runtime/app_registration.h"
#include "database/runtime/classes/class_system.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/modules/linker_messages.h"
#include "database/runtime/modules/module_file.h"
#include "database/runtime/modules/module_record.h"
#include "platform/system/ascii.h"

namespace {

const KxRxGenHand* moduleOf(const KxRxObject* object) {
    const auto* service = dynamic_cast<const KxRxService*>(object);
    return service ? dynamic_cast<const KxRxGenHand*>(service->getSysInfo()) : nullptr;
}

void removeServicesOf(const KxRxGenHand& module) {
    KxRxDictionary& services = *kxrxServiceDictionary();
    for (std::unique_ptr<KxRxDictionaryIterator> it(services.makeIterator()); !it->done();
         it->next()) {
        if (module.isEqualTo(moduleOf(it->object()))) services.remove(it->id());
    }
}

/// The innermost DXF read in progress that keeps the modules loaded meanwhile, or null.
const KxRxDeferredModules* gDeferringRead = nullptr;

}  // namespace

KxRxDeferredModules::KxRxDeferredModules(Keep keep)
    : m_keep(std::move(keep)), m_outer(std::exchange(gDeferringRead, this)) {}

KxRxDeferredModules::~KxRxDeferredModules() {
    gDeferringRead = m_outer;
}

bool KxRxDeferredModules::keep(const char* moduleName) {
    if (!gDeferringRead) return false;
    gDeferringRead->m_keep(moduleName);
    return true;
}

KXRX_DEFINE_CLASS(KxRxDLinkerReactor, KxRxObject);
KXRX_DEFINE_CLASS(KxRxDynamicLinker, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpDynamicLinker, KxRxDynamicLinker, .create = kxrxNew<KxRxImpDynamicLinker>);

KxRxImpDynamicLinker::KxRxImpDynamicLinker()
    : m_currentModule(reinterpret_cast<void*>(std::intptr_t{kxrxLinkerInitFlagHook()})),
      m_modules(0, /*ownsObjects=*/true, /*sorted=*/true) {
    if (!m_currentModule) kxrx_abort("Dynamic Linker Error 1");
}

KxRxImpDynamicLinker::~KxRxImpDynamicLinker() {
    if (!m_reactors.empty()) kxrxPrintf("%s", kxdbString(kReactorsLeftText));
}

void* KxRxImpDynamicLinker::serviceSymbolAddress(const char* serviceName, const char* symbol) {
    const KxRxGenHand* module = moduleOf(kxrxServiceDictionary()->at(serviceName));
    return module ? moduleSymbol(module->handle(), symbol) : nullptr;
}

bool KxRxImpDynamicLinker::loadModule(const char* moduleName, bool print) {
    if (!moduleName) return false;
    const std::string key = kxrxNormalizedModuleName(moduleName);
    if (std::ranges::count(m_loading, key) > 0) return true;

    void* const outerModule = m_currentModule;
    m_loading.push_back(key);
    const bool loaded = loadPhysically(moduleName, print) && initialize(moduleName);
    if (loaded) announceDrawing(moduleName);
    m_loading.pop_back();
    // What a module registers after it has loaded another is still its own.
    if (!m_loading.empty()) m_currentModule = outerModule;
    return loaded;
}

bool KxRxImpDynamicLinker::loadApp(const char* appName, std::uint32_t reason, bool print) {
    if (!appName) return false;
    const std::string name(appName, std::strcspn(appName, "|"));
    KxAppRegistration registration;
    registration.setAppName(name.c_str());
    if (registration.read() != KxAppRegistration::kRead) {
        return kxrxRefuse(print, kNotRegisteredText, name.c_str());
    }
    return loadRegisteredApp(registration, reason, print);
}

bool KxRxImpDynamicLinker::loadRegisteredApp(const KxAppRegistration& registration,
                                             std::uint32_t reason, bool print) {
    const std::string appName(registration.appName());
    if (!registration.allowsLoad(reason)) {
        return kxrxRefuse(print, kLoadForbiddenText, appName.c_str());
    }

    const std::string path(registration.loaderPath());
    KxRxGenHand* module = loadModule(path.c_str(), print) ? findModule(path.c_str()) : nullptr;
    if (!module) return false;
    module->setRegistryPath(appName.c_str());
    module->setLoadFlags(reason);
    module->setDemandLoaded(true);
    return true;
}

KxRxObject* KxRxImpDynamicLinker::registerService(const char* name, KxRxService* service) {
    if (kxrxServiceIsRegistered(name)) kxrx_abort(kxdbString(kServiceTakenText), name);
    const std::unique_ptr<KxRxObject> earlierModule(service->getSysInfo());
    service->setSysInfo(new KxRxGenHand(m_currentModule));
    return kxrxServiceDictionary()->atPut(name, service);
}

bool KxRxImpDynamicLinker::unloadModule(const char* moduleName) {
    return unloadModuleEx(moduleName, /*force=*/false);
}

bool KxRxImpDynamicLinker::unloadApp(const char* appName) {
    return appName && std::ranges::any_of(moduleKeys(KxRx::kDictSorted), [&](const auto& key) {
               const KxRxGenHand* module = findModule(key.c_str());
               const char* registered = module ? module->registryPathText() : nullptr;
               return registered && platform::equalNoCase(registered, appName) &&
                      unloadModule(key.c_str());
           });
}

bool KxRxImpDynamicLinker::isApplicationLocked(const char* moduleName) const {
    const KxRxGenHand* module = findModule(moduleName);
    return !module || module->locked();
}

const char* KxRxImpDynamicLinker::productKey() const {
    return kxdbHostApplicationServices()->hostProductKey();
}

KxRxDictionaryIterator* KxRxImpDynamicLinker::newLoadedModuleIterator() const {
    return m_modules.makeIterator(KxRx::kDictSorted);
}

bool KxRxImpDynamicLinker::unloadModuleEx(const char* moduleName, bool force) {
    KxRxGenHand* module = findModule(moduleName);
    if (!module || module->locked()) return false;

    // The caller's text may belong to the record or to the module.
    const std::string name = moduleName;
    if (kxrxUnloadQueryHook() &&
        !sendMessage(name.c_str(), KxRx::kUnloadQueryMsg, nullptr, module) && !force) {
        return kxrxRefuse(true, kUnloadRefusedText, kxrxNormalizedModuleName(name).c_str());
    }

    KxRxClassSystem::instance()->beginUnload();
    const bool goes = sendMessage(name.c_str(), KxRx::kUnloadAppMsg, nullptr, module) || force;
    if (goes) discard(name.c_str(), *module);
    KxRxClassSystem::instance()->endUnload();
    return goes;
}

KxRxGenHand* KxRxImpDynamicLinker::findModule(const char* moduleName) const {
    if (!moduleName) return nullptr;
    return static_cast<KxRxGenHand*>(m_modules.at(kxrxNormalizedModuleName(moduleName).c_str()));
}

bool KxRxImpDynamicLinker::sendMessage(const char* moduleName, KxRx::AppMsgCode message,
                                       void* argument, KxRxGenHand* module) {
    if (!module) module = findModule(moduleName);
    if (!module) return false;

    const char* name = moduleName ? moduleName : "";
    m_currentModule = module->handle();
    if (!m_currentModule) kxrx_abort(kxdbString(kNoHandleText), name);
    void* entryPoint = moduleSymbol(m_currentModule, kEntryPointSymbol);
    if (!entryPoint) kxrx_abort(kxdbString(kNoEntryPointText), name, kEntryPointSymbol);

    if (message == KxRx::kInitAppMsg) {
        module->setName(name);
        argument = module;
    }
    if (message == KxRx::kLoadDwgMsg) kxrxBeforeAppMessageHook();
    return reinterpret_cast<decltype(&kxrxEntryPoint)>(entryPoint)(message, argument) ==
           KxRx::kRetOK;
}

void* KxRxImpDynamicLinker::moduleSymbol(void* moduleHandle, const char* symbol) {
    for (const platform::Module& library : m_libraries) {
        if (&library != moduleHandle) continue;
        if (void* address = library.symbol(symbol)) return address;
    }
    kxrxRefuse(/*print=*/true, kNoSymbolText, symbol, kxrxEmptyMessage());
    return nullptr;
}

void KxRxImpDynamicLinker::unloadAll(bool force) {
    broadcast(KxRx::kPreQuitMsg);
    const std::vector<std::string> keys = moduleKeys(KxRx::kDictCollated);
    for (const std::string& key : std::views::reverse(keys)) {
        unlockApplication(findModule(key.c_str()));
        unloadModuleEx(key.c_str(), force);
    }
}

void KxRxImpDynamicLinker::broadcast(KxRx::AppMsgCode message) {
    for (const std::string& key : moduleKeys(KxRx::kDictSorted)) {
        sendMessage(key.c_str(), message, nullptr, nullptr);
    }
}

bool KxRxImpDynamicLinker::loadPhysically(const char* moduleName, bool print) {
    if (findModule(moduleName)) return kxrxRefuse(print, kAlreadyLoadedText, moduleName);

    const std::optional<platform::Module> library = kxrxOpenModuleFile(moduleName, print);
    if (!library) return kxrxRefuse(print, kLoadFailedText, moduleName, kxrxEmptyMessage());
    if (std::ranges::count(m_libraries, *library) > 0) {
        return kxrxRefuse(print, kAlreadyLoadedText, moduleName);
    }
    m_modules.atPut(kxrxNormalizedModuleName(moduleName).c_str(),
                    new KxRxGenHand(&m_libraries.emplace_back(*library)));
    return true;
}

bool KxRxImpDynamicLinker::initialize(const char* moduleName) {
    KxRxClassSystem::instance()->beginLoad();
    const bool accepted = sendMessage(moduleName, KxRx::kInitAppMsg, nullptr, nullptr);
    if (accepted) {
        kxrxBuildClassHierarchy();
        m_reactors.notify(&KxRxDLinkerReactor::rxAppLoaded, moduleName);
    } else if (unlockApplication(findModule(moduleName))) {
        unloadModuleEx(moduleName, /*force=*/true);
    }
    KxRxClassSystem::instance()->endLoad();
    return accepted;
}

void KxRxImpDynamicLinker::announceDrawing(const char* moduleName) {
    const std::uint32_t flags = kxedEditor() ? kxedEditor()->flags() : 0;
    if (!(flags & KxEditor::kDrawingOpen)) return;
    // While a DXF read is in progress the module waits for its end; with no read to wait for,
    // it hears of the drawing now.
    const bool isDeferred =
        (flags & KxEditor::kReadingDxf) && KxRxDeferredModules::keep(moduleName);
    if (!isDeferred) sendMessage(moduleName, KxRx::kLoadDwgMsg, nullptr, nullptr);
}

void KxRxImpDynamicLinker::discard(const char* moduleName, const KxRxGenHand& module) {
    removeServicesOf(module);
    m_reactors.notify(&KxRxDLinkerReactor::rxAppUnloaded, moduleName);
    m_libraries.remove_if([&](const auto& library) { return &library == module.handle(); });
    m_modules.remove(kxrxNormalizedModuleName(moduleName).c_str());
    kxrxModuleUnloadedHook();
}

bool KxRxImpDynamicLinker::setLocked(const void* appId, bool locked) {
    for (auto it = m_modules.initIterator(KxRx::kDictSorted); !it.done(); it.next()) {
        if (it.object() != appId) continue;
        static_cast<KxRxGenHand*>(it.object())->setLocked(locked);
        return true;
    }
    return false;
}

std::vector<std::string> KxRxImpDynamicLinker::moduleKeys(KxRx::DictIterType order) const {
    std::vector<std::string> keys;
    for (auto it = m_modules.initIterator(order); !it.done(); it.next()) keys.push_back(it.key());
    return keys;
}
