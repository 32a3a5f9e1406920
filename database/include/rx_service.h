#pragma once

#include <cstdint>
#include <memory>

#include "database/include/rx_object.h"

class KxRxDictionary;
class KxRxServiceDependency;
class KxRxSet;
class KxRxStack;

/// The keys of the system registry, and the name of the kernel among the services.
namespace KxRx {

inline constexpr const char* kClassDictionaryKey = "ClassDictionary";
inline constexpr const char* kDynamicLinkerKey = "DynamicLinker";
inline constexpr const char* kServiceDictionaryKey = "ServiceDictionary";
inline constexpr const char* kEditorKey = "KxEditor";
inline constexpr const char* kTransactionManagerKey = "KxTransactionManager";
inline constexpr const char* kKernelServices = "KernelServices";

}  // namespace KxRx

/// An object that is found by name in the service dictionary. Whoever made it deletes it.
class KxRxService : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxService);

    using DependencyFunction = int (*)(int message, void* argument);

    KxRxService();
    ~KxRxService() override;

    /// The record of the module that registered the service.
    KxRxObject* getSysInfo() const;
    /// The service takes `info` over; the one before goes back to the caller.
    void setSysInfo(KxRxObject* info);

    /// The service's module hears of the first dependency, and of the release of the last.
    void addDependency();
    /// Answers the dependencies left or, for the last, whether the module took the news well.
    int removeDependency();
    bool unloadable() const;

    /// Kept for the service's owner; the library never calls it.
    DependencyFunction dependencyFunctionPtr() const;
    void setDependencyFunctionPtr(DependencyFunction function);

private:
    std::unique_ptr<KxRxServiceDependency> m_dependencies;
};

/// The service that makes containers. The caller owns them.
class KxRxKernel : public KxRxService {
public:
    KXRX_DECLARE_CLASS(KxRxKernel);

    virtual KxRxDictionary* newTypedDictionary(KxRxClass* elementClass) const = 0;
    virtual KxRxDictionary* newDictionary(std::uint32_t initialCapacity, bool ownsObjects,
                                          bool sorted) const = 0;
    virtual KxRxDictionary* newPlainDictionary(bool sorted) const = 0;
    virtual KxRxSet* newTypedSet(bool ownsMembers, KxRxClass* elementClass) const = 0;
    virtual KxRxSet* newObjectSet(bool ownsMembers) const = 0;
    virtual KxRxSet* newSet() const = 0;
    virtual KxRxStack* newStack() const = 0;
};

/// The system registry and its best-known entries; null before start-up and after shut-down.
KxRxDictionary* kxrxSysRegistry();
KxRxDictionary* kxrxClassDictionary();
KxRxDictionary* kxrxServiceDictionary();
KxRxKernel* kxrxKernel();

/// Registers a new plain service, which the caller owns. A name that is taken is fatal.
KxRxService* kxrxRegisterService(const char* name);
bool kxrxServiceIsRegistered(const char* name);
/// A symbol that the service's module exports, or null.
void* kxrxGetServiceSymbolAddr(const char* serviceName, const char* symbol);
