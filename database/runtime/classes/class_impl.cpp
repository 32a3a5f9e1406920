#include "database/runtime/classes/class_impl.h"

#include <dlfcn.h>

#include <utility>

#include "database/core/host_defaults.h"
#include "database/include/fatal_error.h"
#include "database/runtime/classes/class_system.h"
#include "database/runtime/classes/ordering.h"

namespace {

KxRxObject* createNothing() {
    return nullptr;
}

std::optional<std::string> copyOf(const char* text) {
    if (!text) return std::nullopt;
    return text;
}

bool isInLoadedModule(const void* address) {
    Dl_info module;
    return dladdr(address, &module) != 0;
}

}  // namespace

KXRX_DEFINE_CLASS(KxRxClass, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpClass, KxRxClass);

KxRxImpClass::KxRxImpClass(const char* name, const char* parentName,
                           const KxRxClassOptions& options)
    : m_name(name),
      m_parentName(copyOf(parentName)),
      m_create(options.create ? options.create : createNothing),
      m_appName(copyOf(options.appName)),
      m_dxfName(copyOf(options.dxfName)),
      m_flags(options.flags) {}

KxRxImpClass::~KxRxImpClass() {
    for (KxRxClass** cache : m_caches) *cache = nullptr;
    if (!KxRxClassSystem::instance()) return;

    if (!m_children.empty()) {
        kxrx_abort("Attempt to delete class '%s' which still has registered descendants.",
                   m_name.c_str());
    }
    if (m_parent) std::erase(m_parent->m_children, this);
    if (m_protocolIndex != kNoProtocolIndex) releaseProtocolIndex();
}

KxRxObject* KxRxImpClass::clone() const {
    return new KxRxImpClass(name(), m_parentName ? m_parentName->c_str() : nullptr,
                            {m_create, dxfName(), appName(), m_flags});
}

bool KxRxImpClass::isEqualTo(const KxRxObject* other) const {
    return comparedTo(other) == KxRx::kEqual;
}

KxRx::Ordering KxRxImpClass::comparedTo(const KxRxObject* other) const {
    const auto* otherClass = dynamic_cast<const KxRxClass*>(other);
    return otherClass ? KxRx::compareTexts(m_name, otherClass->name()) : KxRx::kNotOrderable;
}

KxRxObject* KxRxImpClass::addX(KxRxClass* protocol, KxRxObject* extension) {
    const int index = static_cast<KxRxImpClass*>(protocol)->protocolIndex();
    if (!extension && m_parent) extension = m_parent->extensionAt(index);
    KxRxObject* replaced = extensionAt(index);
    propagateExtension(index, replaced, extension);
    return replaced;
}

KxRxObject* KxRxImpClass::getX(const KxRxClass* protocol) const {
    KxRxObject* extension = queryX(protocol);
    if (!extension) {
        kxrx_abort("Protocol Extension '%s' not found.", protocol ? protocol->name() : "");
    }
    return extension;
}

KxRxObject* KxRxImpClass::delX(KxRxClass* protocol) {
    return addX(protocol, nullptr);
}

KxRxObject* KxRxImpClass::queryX(const KxRxClass* protocol) const {
    if (!protocol) return nullptr;
    return extensionAt(static_cast<const KxRxImpClass*>(protocol)->m_protocolIndex);
}

bool KxRxImpClass::isDerivedFrom(const KxRxClass* ancestor) const {
    for (const KxRxImpClass* step = this; step; step = step->m_parent) {
        if (step == ancestor) return true;
    }
    return false;
}

void KxRxImpClass::setConstructorFunction(KxRxCreateFunction function) {
    if (function) m_create = function;
}

void KxRxImpClass::printHierarchy() const {
    kxrxPrintf("\nClass Hierarchy for:  '%s'\n\n", name());
    printAncestors();
    printDescendants();
    kxrxPrintf("\nEnd of List\n");
}

void KxRxImpClass::printAncestors() const {
    if (m_parent) m_parent->printAncestors();
    printEntry(generation());
}

void KxRxImpClass::printDescendants() const {
    for (const KxRxImpClass* child : m_children) {
        child->printEntry(child->generation());
        child->printDescendants();
    }
}

void KxRxImpClass::printEntry(int depth) const {
    for (int level = 0; level < depth; ++level) kxrxPrintf("    ");
    kxrxPrintf("%s\n", name());
}

void KxRxImpClass::link() {
    const std::optional<std::string> parentName = std::exchange(m_parentName, std::nullopt);
    if (!parentName || this == KxRxObject::desc()) return;

    auto* parent = static_cast<KxRxImpClass*>(kxrxFindClass(parentName->c_str()));
    if (!parent) kxrx_abort("Class '%s' parent named '%s' not found.", name(), parentName->c_str());

    // The parent must have inherited its extensions before it hands them on.
    parent->link();
    m_parent = parent;
    m_extensions = parent->m_extensions;
    parent->m_children.push_back(this);
}

void KxRxImpClass::bindCache(KxRxClass*& cache) {
    cache = this;
    m_caches.push_back(&cache);
}

void KxRxImpClass::forgetUnloadedAddresses() {
    std::erase_if(m_caches, [](KxRxClass** cache) { return !isInLoadedModule(cache); });
    if (!isInLoadedModule(reinterpret_cast<const void*>(m_create))) m_create = createNothing;
}

int KxRxImpClass::generation() const {
    return m_parent ? m_parent->generation() + 1 : 0;
}

int KxRxImpClass::protocolIndex() {
    if (m_protocolIndex == kNoProtocolIndex) {
        m_protocolIndex = KxRxClassSystem::instance()->takeProtocolIndex();
    }
    return m_protocolIndex;
}

void KxRxImpClass::releaseProtocolIndex() {
    // The next protocol to get this index must not find the extensions of this one.
    KxRxClassSystem& system = *KxRxClassSystem::instance();
    for (KxRxImpClass* descriptor : system.classes()) {
        descriptor->setExtension(m_protocolIndex, nullptr);
    }
    system.freeProtocolIndex(m_protocolIndex);
}

KxRxObject* KxRxImpClass::extensionAt(int index) const {
    return index >= 0 && index < std::ssize(m_extensions) ? m_extensions[index] : nullptr;
}

void KxRxImpClass::setExtension(int index, KxRxObject* extension) {
    if (index >= std::ssize(m_extensions)) m_extensions.resize(index + 1);
    m_extensions[index] = extension;
}

void KxRxImpClass::propagateExtension(int index, const KxRxObject* inherited,
                                      KxRxObject* extension) {
    const KxRxObject* own = extensionAt(index);
    if (own && own != inherited) return;

    setExtension(index, extension);
    for (KxRxImpClass* child : m_children) child->propagateExtension(index, inherited, extension);
}
