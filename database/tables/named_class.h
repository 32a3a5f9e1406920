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

/// The entity classes that the lists and blocks have to tell apart.
namespace KxDbMemberClass {

inline constinit KxDbNamedClass vertex{"KxDbVertex"};
inline constinit KxDbNamedClass faceRecord{"KxDbFaceRecord"};
inline constinit KxDbNamedClass attribute{"KxDbAttribute"};
inline constinit KxDbNamedClass attributeDefinition{"KxDbAttributeDefinition"};
inline constinit KxDbNamedClass sequenceEnd{"KxDbSequenceEnd"};
inline constinit KxDbNamedClass blockReference{"KxDbBlockReference"};

}  // namespace KxDbMemberClass
