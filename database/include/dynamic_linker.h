#pragma once

#include <cstdint>

#include "database/include/rx_object.h"

class KxAppRegistration;
class KxRxDictionaryIterator;
class KxRxGenHand;
class KxRxService;
template <class T>
class KxGeArray;

namespace KxRx {

/// What the linker tells a module through its kxrxEntryPoint.
enum AppMsgCode {
    kInitAppMsg = 1,  ///< the argument is the module's application id
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kDependencyMsg = 10,    ///< the argument is the service
    kNoDependencyMsg = 11,  ///< the argument is the service
    kUnloadQueryMsg = 12,
    kPreQuitMsg = 13,
};

enum AppRetCode { kRetOK = 0, kRetError = 1 };

/// Why a registered application is wanted; its load controls say for which reasons it may come.
enum LoadReason : std::uint32_t {
    kOnProxyDetection = 0x01,
    kOnLoadRequest = 0x08,
};

/// What a module's kxrxGetApiVersion must answer at a modeling level.
constexpr std::uint32_t apiVersion(int modelingLevel) {
    constexpr std::uint32_t kRelease = 14;
    return kRelease << 16 | static_cast<std::uint32_t>(modelingLevel + 1) << 8;
}

}  // namespace KxRx

/// The three functions that an application module defines.
extern "C" {
std::uint32_t kxrxGetApiVersion();
void _SetkxrxPtp(void* unused);
KxRx::AppRetCode kxrxEntryPoint(KxRx::AppMsgCode message, void* argument);
}

class KxRxDLinkerReactor : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxDLinkerReactor);

    virtual void rxAppLoaded(const char* /*moduleName*/) {}
    virtual void rxAppUnloaded(const char* /*moduleName*/) {}
};

/// Loads and unloads application modules. A module is named by an absolute path, or by a bare
/// name in the library's own folder. It stays locked in memory until it unlocks itself.
class KxRxDynamicLinker : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxDynamicLinker);

    virtual void* serviceSymbolAddress(const char* serviceName, const char* symbol) = 0;
    virtual int reservedQuery1(void* argument) = 0;
    virtual bool loadModule(const char* moduleName, bool print) = 0;
    /// Loads a registered application; the name ends at the first '|'.
    virtual bool loadApp(const char* appName, std::uint32_t reason, bool print) = 0;
    /// The service stays the caller's. A name that is taken is fatal.
    virtual KxRxObject* registerService(const char* name, KxRxService* service) = 0;
    virtual bool unloadModule(const char* moduleName) = 0;
    virtual bool unloadApp(const char* appName) = 0;
    virtual void addReactor(KxRxDLinkerReactor* reactor) = 0;
    virtual void removeReactor(KxRxDLinkerReactor* reactor) = 0;
    /// True also for a module that is not loaded.
    virtual bool isApplicationLocked(const char* moduleName) const = 0;
    virtual bool lockApplication(void* appId) = 0;
    virtual bool unlockApplication(void* appId) = 0;
    virtual const char* productKey() const = 0;
    virtual std::uint32_t productLcid() const = 0;
    /// The modules' records in name order. The caller deletes the iterator.
    virtual KxRxDictionaryIterator* newLoadedModuleIterator() const = 0;
    virtual bool loadRegisteredApp(const KxAppRegistration& registration, std::uint32_t reason,
                                   bool print) = 0;
    virtual int reservedQuery2(void* argument) = 0;
    /// With `force`, an unlocked module goes even if it refuses.
    virtual bool unloadModuleEx(const char* moduleName, bool force) = 0;
    virtual KxRxGenHand* findModule(const char* moduleName) const = 0;
    /// `module` may be null; it is then found by name. True if the module answers kRetOK.
    virtual bool sendMessage(const char* moduleName, KxRx::AppMsgCode message, void* argument,
                             KxRxGenHand* module) = 0;
    virtual void* moduleSymbol(void* moduleHandle, const char* symbol) = 0;
};

/// Null before start-up and after shut-down, when the functions below fail quietly.
KxRxDynamicLinker* kxrxDynamicLinker();

bool kxrxLoadModule(const char* moduleName, bool print);
bool kxrxLoadApp(const char* appName);
bool kxrxUnloadModule(const char* moduleName);
bool kxrxUnloadApp(const char* appName);
/// With `force`, unlocked modules go even if they refuse.
void kxrxUnloadAllApps(bool force);
bool kxrxApplicationIsLocked(const char* moduleName);
bool kxrxLockApplication(void* appId);
bool kxrxUnlockApplication(void* appId);
const char* kxrxProductKey();
std::uint32_t kxrxProductLCID();
/// The registered names of the loaded applications. The caller deletes the array and frees them.
KxGeArray<void*>* kxrxLoadedApps();
