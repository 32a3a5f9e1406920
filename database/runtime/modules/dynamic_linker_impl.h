#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "database/include/dynamic_linker.h"
#include "database/runtime/containers/dictionary_impl.h"
#include "database/runtime/containers/reactor_list.h"
#include "platform/system/module.h"

class KxRxImpDynamicLinker : public KxRxDynamicLinker {
public:
    KXRX_DECLARE_CLASS(KxRxImpDynamicLinker);

    static constexpr char kEntryPointSymbol[] = "kxrxEntryPoint";

    KxRxImpDynamicLinker();
    ~KxRxImpDynamicLinker() override;

    void* serviceSymbolAddress(const char* serviceName, const char* symbol) override;
    int reservedQuery1(void*) override { return 0; }
    bool loadModule(const char* moduleName, bool print) override;
    bool loadApp(const char* appName, std::uint32_t reason, bool print) override;
    KxRxObject* registerService(const char* name, KxRxService* service) override;
    bool unloadModule(const char* moduleName) override;
    bool unloadApp(const char* appName) override;
    void addReactor(KxRxDLinkerReactor* reactor) override { m_reactors.add(reactor); }
    void removeReactor(KxRxDLinkerReactor* reactor) override { m_reactors.remove(reactor); }
    bool isApplicationLocked(const char* moduleName) const override;
    bool lockApplication(void* appId) override { return setLocked(appId, true); }
    bool unlockApplication(void* appId) override { return setLocked(appId, false); }
    const char* productKey() const override;
    std::uint32_t productLcid() const override { return 0; }
    KxRxDictionaryIterator* newLoadedModuleIterator() const override;
    bool loadRegisteredApp(const KxAppRegistration& registration, std::uint32_t reason,
                           bool print) override;
    int reservedQuery2(void*) override { return 0; }
    bool unloadModuleEx(const char* moduleName, bool force) override;
    KxRxGenHand* findModule(const char* moduleName) const override;
    bool sendMessage(const char* moduleName, KxRx::AppMsgCode message, void* argument,
                     KxRxGenHand* module) override;
    void* moduleSymbol(void* moduleHandle, const char* symbol) override;

    /// Warns every module, then unlocks and unloads them, the newest first.
    void unloadAll(bool force);
    void broadcast(KxRx::AppMsgCode message);

private:
    bool loadPhysically(const char* moduleName, bool print);
    bool initialize(const char* moduleName);
    void announceDrawing(const char* moduleName);
    void discard(const char* moduleName, const KxRxGenHand& module);
    bool setLocked(const void* appId, bool locked);
    /// A snapshot, since a module may load and unload others while it has the word.
    std::vector<std::string> moduleKeys(KxRx::DictIterType order) const;

    /// The handle of the module whose entry point was called last.
    void* m_currentModule;
    /// A module's handle is the address of its entry here.
    std::list<platform::Module> m_libraries;
    KxRxImpDictionary m_modules;
    KxReactorList<KxRxDLinkerReactor> m_reactors;
    /// The keys of the modules whose loading is under way, the innermost last.
    std::vector<std::string> m_loading;
};

/// A DXF read hands the linker, for as long as it reads, the way to keep the name of a module that
/// loads meanwhile with the read, so that the module hears of the drawing once its file has been
/// read. A read in the middle of another hands its own, and gives the other's back at its end.
class KxRxDeferredModules {
public:
    using Keep = std::function<void(const char* moduleName)>;

    explicit KxRxDeferredModules(Keep keep);
    ~KxRxDeferredModules();
    KxRxDeferredModules(const KxRxDeferredModules&) = delete;
    KxRxDeferredModules& operator=(const KxRxDeferredModules&) = delete;

    /// Keeps the name with the innermost read in progress. Answers false when none is.
    static bool keep(const char* moduleName);

private:
    Keep m_keep;
    const KxRxDeferredModules* m_outer;
};
