#pragma once

#include "database/include/rx_object.h"

class KxRxDictionary;

/// The descriptor of a runtime class. The class dictionary owns it.
class KxRxClass : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxClass);

    /// Orders classes by name; any other object is not orderable.
    KxRx::Ordering comparedTo(const KxRxObject* other) const override = 0;

    /// Attaches `extension` (not owned) to this class, and to the descendants that have none of
    /// their own. Null falls back to the parent's. Answers the extension that it replaces.
    virtual KxRxObject* addX(KxRxClass* protocol, KxRxObject* extension) = 0;
    /// Fatal if the class has no such extension.
    virtual KxRxObject* getX(const KxRxClass* protocol) const = 0;
    virtual KxRxObject* delX(KxRxClass* protocol) = 0;
    virtual KxRxObject* queryX(const KxRxClass* protocol) const = 0;

    /// A new object that the caller owns; null for an abstract class.
    virtual KxRxObject* create() const = 0;
    /// Null if the class has none.
    virtual const char* appName() const = 0;
    /// Null if the class has none.
    virtual const char* dxfName() const = 0;
    virtual const char* name() const = 0;
    virtual int flags() const = 0;
    /// True also for the class itself.
    virtual bool isDerivedFrom(const KxRxClass* ancestor) const = 0;
    virtual KxRxClass* myParent() const = 0;
    virtual KxRxCreateFunction constructorFunction() const = 0;
    /// Null is ignored.
    virtual void setConstructorFunction(KxRxCreateFunction function) = 0;
};

/// Registers a class; a name that is taken is fatal. kxrxBuildClassHierarchy links it later.
KxRxClass* newKxRxClass(const char* name, const char* parentName, int flags = 0,
                        KxRxCreateFunction create = nullptr, const char* dxfName = nullptr,
                        const char* appName = nullptr);

/// Removes a class when the running module unload ends; outside one it does nothing. Hand
/// children in before their parents.
void deleteKxRxClass(KxRxClass* descriptor);

/// The registered class of that name, or null.
KxRxClass* kxrxFindClass(const char* name);

/// The classes registered during the outermost module load, for linker reactors.
int kxrxQueuedNewClassCount();
KxRxClass* kxrxQueuedNewClass(int index);
/// The classes that the running module unload will remove.
int kxrxQueuedDeletedClassCount();
KxRxClass* kxrxQueuedDeletedClass(int index);
