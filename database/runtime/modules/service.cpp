#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "database/runtime/modules/dynamic_linker_impl.h"
#include "database/runtime/modules/module_record.h"

/// Who registered a service, and how many depend on it.
class KxRxServiceDependency {
public:
    /// False if the service belongs to no module, or the module objects.
    bool tellModule(KxRx::AppMsgCode message, KxRxService* service) const {
        auto* module = dynamic_cast<KxRxGenHand*>(sysInfo.get());
        KxRxDynamicLinker* linker = kxrxDynamicLinker();
        return module && linker &&
               linker->moduleSymbol(module->handle(), KxRxImpDynamicLinker::kEntryPointSymbol) &&
               linker->sendMessage(nullptr, message, service, module);
    }

    std::unique_ptr<KxRxObject> sysInfo;
    int count = 0;
    KxRxService::DependencyFunction dependencyFunction = nullptr;
};

KXRX_DEFINE_CLASS(KxRxService, KxRxObject);

KxRxService::KxRxService() : m_dependencies(std::make_unique<KxRxServiceDependency>()) {}

KxRxService::~KxRxService() {
    // A module deletes its services before the linker looks for them in the dictionary.
    KxRxDictionary* services = kxrxServiceDictionary();
    if (!services) return;
    for (std::unique_ptr<KxRxDictionaryIterator> it(services->makeIterator()); !it->done();
         it->next()) {
        if (it->object() == this) services->remove(it->id());
    }
}

KxRxObject* KxRxService::getSysInfo() const {
    return m_dependencies->sysInfo.get();
}

void KxRxService::setSysInfo(KxRxObject* info) {
    static_cast<void>(m_dependencies->sysInfo.release());
    m_dependencies->sysInfo.reset(info);
}

void KxRxService::addDependency() {
    if (!getSysInfo()) return;
    if (m_dependencies->count == 0) m_dependencies->tellModule(KxRx::kDependencyMsg, this);
    ++m_dependencies->count;
}

int KxRxService::removeDependency() {
    if (m_dependencies->count == 0) return 0;
    if (--m_dependencies->count > 0) return m_dependencies->count;
    return m_dependencies->tellModule(KxRx::kNoDependencyMsg, this);
}

bool KxRxService::unloadable() const {
    return m_dependencies->count == 0;
}

KxRxService::DependencyFunction KxRxService::dependencyFunctionPtr() const {
    return m_dependencies->dependencyFunction;
}

void KxRxService::setDependencyFunctionPtr(DependencyFunction function) {
    m_dependencies->dependencyFunction = function;
}
