#include "database/runtime/classes/class_system.h"

#include <algorithm>

#include "database/include/fatal_error.h"
#include "database/runtime/classes/class_impl.h"

namespace {

constexpr std::uint32_t kExpectedClassCount = 200;

KxRxClassSystem* g_instance = nullptr;

KxRxClass* classAt(std::span<KxRxClass* const> queue, int index) {
    return index >= 0 && index < std::ssize(queue) ? queue[index] : nullptr;
}

KxRxImpClass* registerClass(const char* name, const char* parentName,
                            const KxRxClassOptions& options) {
    if (!g_instance) kxrx_abort("Class '%s' is registered before kxdbStartUp().", name);
    return g_instance->add(std::make_unique<KxRxImpClass>(name, parentName, options));
}

}  // namespace

KxRxClassSystem::KxRxClassSystem()
    : m_dictionary(kExpectedClassCount, /*ownsObjects=*/true, /*sorted=*/true) {
    g_instance = this;
}

KxRxClassSystem::~KxRxClassSystem() {
    g_instance = nullptr;
}

KxRxClassSystem* KxRxClassSystem::instance() {
    return g_instance;
}

std::vector<KxRxImpClass*> KxRxClassSystem::classes() const {
    std::vector<KxRxImpClass*> classes;
    for (auto it = m_dictionary.initIterator(KxRx::kDictSorted); !it.done(); it.next()) {
        classes.push_back(static_cast<KxRxImpClass*>(it.object()));
    }
    return classes;
}

KxRxImpClass* KxRxClassSystem::add(std::unique_ptr<KxRxImpClass> descriptor) {
    if (m_dictionary.contains(descriptor->name())) {
        kxrx_abort("Attempt to register class '%s' twice.", descriptor->name());
    }
    KxRxImpClass* added = descriptor.release();
    m_dictionary.atPut(added->name(), added);
    if (m_loadDepth > 0) m_newClasses.push_back(added);
    return added;
}

void KxRxClassSystem::queueForDeletion(KxRxClass* descriptor) {
    const bool isQueued = std::ranges::count(m_deletedClasses, descriptor) > 0;
    if (m_unloadDepth > 0 && descriptor && !isQueued) m_deletedClasses.push_back(descriptor);
}

void KxRxClassSystem::endLoad() {
    if (--m_loadDepth == 0) m_newClasses.clear();
}

void KxRxClassSystem::endUnload() {
    for (KxRxImpClass* descriptor : classes()) descriptor->forgetUnloadedAddresses();
    if (--m_unloadDepth > 0) return;

    for (KxRxClass* descriptor : m_deletedClasses) {
        std::erase(m_newClasses, descriptor);
        m_dictionary.remove(descriptor->name());
    }
    m_deletedClasses.clear();
}

std::span<KxRxClass* const> KxRxClassSystem::newClasses() const {
    if (m_loadDepth != 1) return {};
    return m_newClasses;
}

int KxRxClassSystem::takeProtocolIndex() {
    auto slot = std::find(m_protocolIndexTaken.begin(), m_protocolIndexTaken.end(), false);
    if (slot == m_protocolIndexTaken.end()) slot = m_protocolIndexTaken.insert(slot, false);
    *slot = true;
    return static_cast<int>(slot - m_protocolIndexTaken.begin());
}

KxRxClass* newKxRxClass(const char* name, const char* parentName, int flags,
                        KxRxCreateFunction create, const char* dxfName, const char* appName) {
    return registerClass(name, parentName, {create, dxfName, appName, flags});
}

void deleteKxRxClass(KxRxClass* descriptor) {
    if (g_instance) g_instance->queueForDeletion(descriptor);
}

KxRxClass* kxrxFindClass(const char* name) {
    return g_instance ? static_cast<KxRxClass*>(g_instance->dictionary().at(name)) : nullptr;
}

void kxrxRegisterClass(KxRxClass*& cache, const char* name, const char* parentName,
                       const KxRxClassOptions& options, std::size_t objectSize) {
    if (cache) return;
    KxRxImpClass* descriptor = registerClass(name, parentName, options);
    descriptor->bindCache(cache);
    descriptor->setObjectSize(objectSize);
}

KxRxClass* kxrxLookUpClass(KxRxClass*& cache, const char* name) {
    if (KxRxClass* found = kxrxFindClass(name)) static_cast<KxRxImpClass*>(found)->bindCache(cache);
    return cache;
}

void kxrxBuildClassHierarchy() {
    if (!g_instance) return;
    for (KxRxImpClass* descriptor : g_instance->classes()) descriptor->link();
}

int kxrxQueuedNewClassCount() {
    return g_instance ? std::ssize(g_instance->newClasses()) : 0;
}

KxRxClass* kxrxQueuedNewClass(int index) {
    return g_instance ? classAt(g_instance->newClasses(), index) : nullptr;
}

int kxrxQueuedDeletedClassCount() {
    return g_instance ? std::ssize(g_instance->deletedClasses()) : 0;
}

KxRxClass* kxrxQueuedDeletedClass(int index) {
    return g_instance ? classAt(g_instance->deletedClasses(), index) : nullptr;
}
