#pragma once

#include "database/include/rx_object.h"

/// Tests objects against a class that is known only by its name in the class dictionary.
class KxDbNamedClass {
public:
    explicit constexpr KxDbNamedClass(const char* name) : m_name(name) {}

    /// Null while the class is not registered.
    KxRxClass* desc() { return m_class ? m_class : kxrxLookUpClass(m_class, m_name); }
    bool includes(const KxRxObject* object) { return object && desc() && object->isKindOf(desc()); }

private:
    const char* m_name;
    KxRxClass* m_class = nullptr;
};
