#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/include/rx_class.h"

class KxRxImpClass : public KxRxClass {
public:
    KXRX_DECLARE_CLASS(KxRxImpClass);

    KxRxImpClass(const char* name, const char* parentName, const KxRxClassOptions& options);
    /// Fatal while the class has descendants, unless the whole class system is closing.
    ~KxRxImpClass() override;

    /// An unregistered, unlinked twin.
    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;
    KxRx::Ordering comparedTo(const KxRxObject* other) const override;

    KxRxObject* addX(KxRxClass* protocol, KxRxObject* extension) override;
    KxRxObject* getX(const KxRxClass* protocol) const override;
    KxRxObject* delX(KxRxClass* protocol) override;
    KxRxObject* queryX(const KxRxClass* protocol) const override;

    KxRxObject* create() const override { return m_create(); }
    const char* appName() const override { return m_appName ? m_appName->c_str() : nullptr; }
    const char* dxfName() const override { return m_dxfName ? m_dxfName->c_str() : nullptr; }
    const char* name() const override { return m_name.c_str(); }
    int flags() const override { return m_flags; }
    bool isDerivedFrom(const KxRxClass* ancestor) const override;
    KxRxClass* myParent() const override { return m_parent; }
    KxRxCreateFunction constructorFunction() const override { return m_create; }
    void setConstructorFunction(KxRxCreateFunction function) override;

    /// The bytes of one object; 0 for a class that was registered by name alone.
    std::size_t objectSize() const { return m_objectSize; }
    void setObjectSize(std::size_t size) { m_objectSize = size; }

    /// These print through kxrxPrintf.
    virtual void printHierarchy() const;
    virtual void printAncestors() const;
    virtual void printDescendants() const;
    virtual void printEntry(int depth) const;

    /// Joins the class to its parent, and that to its own first. Does nothing the second time.
    void link();

    /// Stores this descriptor in a class's `gpDesc`, which is cleared when the descriptor goes.
    void bindCache(KxRxClass*& cache);
    /// Lets go of what lay in a module that has been unloaded.
    void forgetUnloadedAddresses();

private:
    static constexpr int kNoProtocolIndex = -1;

    int generation() const;
    int protocolIndex();
    void releaseProtocolIndex();
    KxRxObject* extensionAt(int index) const;
    void setExtension(int index, KxRxObject* extension);
    void propagateExtension(int index, const KxRxObject* inherited, KxRxObject* extension);

    KxRxImpClass* m_parent = nullptr;
    std::string m_name;
    std::optional<std::string> m_parentName;  // until the class is linked
    std::vector<KxRxImpClass*> m_children;
    KxRxCreateFunction m_create;
    std::optional<std::string> m_appName;
    std::optional<std::string> m_dxfName;
    int m_flags;
    std::size_t m_objectSize = 0;
    int m_protocolIndex = kNoProtocolIndex;
    std::vector<KxRxObject*> m_extensions;  // by protocol index
    std::vector<KxRxClass**> m_caches;
};
