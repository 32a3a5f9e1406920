#pragma once

#include <string_view>

#include "geometry/foundation/allocation.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/entity_id.h"

class KxGeImpObject;

/// The names of the built-in link types, each as owner and member.
namespace KxGeLinkName {
inline constexpr std::string_view kPointOnCurve = "PointOnCurve3d_Curve3d";
inline constexpr std::string_view kPointOnSurface = "PointOnSurface_Surface";
inline constexpr std::string_view kExactOffset = "ExactOffsetCurve_Curve";
inline constexpr std::string_view kCompositeComponent = "CompositeCurve_Curve3d";
inline constexpr std::string_view kCurveCurveInt = "CurveCurveInt3d_Curve3d";
inline constexpr std::string_view kSamplePoints = "Curve_SamplePoints";
inline constexpr std::string_view kIntervalBoundBlock = "Curve_IntervalBoundBlock";
inline constexpr std::string_view kSampleData = "Curve_SampleData";
inline constexpr std::string_view kCompositeInvalidArc = "CompositeCurve_InvalidArc";
}  // namespace KxGeLinkName

/// Says which end of a link must hear of the other's changes. The kinds and counts only describe
/// the link; nothing checks them.
class KxGeLinkType {
public:
    static constexpr int kUnlimited = -1;

    constexpr KxGeLinkType() = default;
    /// Refers to the name; KxGeLinkTypeTable::addLinkType makes the lasting copy.
    constexpr KxGeLinkType(std::string_view name, KxGe::EntityId ownerType,
                           KxGe::EntityId memberType, int numOwnerMin, int numOwnerMax,
                           int numMemberMin, int numMemberMax, bool ownerDependsOnMember,
                           bool memberDependsOnOwner)
        : m_name(name),
          m_ownerType(ownerType),
          m_memberType(memberType),
          m_numOwnerMin(numOwnerMin),
          m_numOwnerMax(numOwnerMax),
          m_numMemberMin(numMemberMin),
          m_numMemberMax(numMemberMax),
          m_ownerDependsOnMember(ownerDependsOnMember),
          m_memberDependsOnOwner(memberDependsOnOwner) {}

    std::string_view linkName() const { return m_name; }
    KxGe::EntityId ownerType() const { return m_ownerType; }
    KxGe::EntityId memberType() const { return m_memberType; }
    int numOwnerMin() const { return m_numOwnerMin; }
    int numOwnerMax() const { return m_numOwnerMax; }
    int numMemberMin() const { return m_numMemberMin; }
    int numMemberMax() const { return m_numMemberMax; }
    bool ownerDependsOnMember() const { return m_ownerDependsOnMember; }
    bool memberDependsOnOwner() const { return m_memberDependsOnOwner; }

private:
    friend class KxGeLinkTypeTable;

    std::string_view m_name;
    KxGe::EntityId m_ownerType = KxGe::kImpObject;
    KxGe::EntityId m_memberType = KxGe::kImpObject;
    int m_numOwnerMin = 0;
    int m_numOwnerMax = 0;
    int m_numMemberMin = 0;
    int m_numMemberMax = 0;
    bool m_ownerDependsOnMember = false;
    bool m_memberDependsOnOwner = false;
};

/// The link types by name: the built-in ones, and any added, which last as long as the process.
class KxGeLinkTypeTable {
public:
    static KxGeLinkTypeTable kLinkTypeTable;

    KxGeLinkTypeTable(const KxGeLinkTypeTable&) = delete;

    /// Shadows an earlier type of the same name.
    void addLinkType(const KxGeLinkType& type);
    /// Null when no type has exactly that name.
    const KxGeLinkType* linkType(std::string_view name) const;

private:
    struct AddedType;

    constexpr KxGeLinkTypeTable() = default;

    AddedType* m_added = nullptr;
};

/// A dependency between two implementation objects. It lies in the chains of both.
class KxGeLink : public KxGeAllocated {
public:
    KxGeLink(const KxGeLink&) = delete;

    KxGeImpObject* owner() const { return m_owner.object; }
    KxGeImpObject* member() const { return m_member.object; }
    const KxGeLinkType* linkType() const { return m_type; }

    /// Set while events are being delivered.
    static bool notifyInProcess;
    /// The links removed during the current delivery. They are freed when it ends.
    static KxGeVoidPointerArray deleteLinkArr;

private:
    friend class KxGeImpObject;
    class Delivery;

    struct End {
        KxGeImpObject* object = nullptr;
        KxGeLink* previous = nullptr;
        KxGeLink* next = nullptr;
        bool waitsToBeDeleted = false;
    };

    KxGeLink(KxGeImpObject* owner, KxGeImpObject* member, const KxGeLinkType* type)
        : m_owner{owner}, m_member{member}, m_type(type) {}

    End& endAt(const KxGeImpObject* object) { return object == owner() ? m_owner : m_member; }
    End& endOpposite(const KxGeImpObject* object) { return object == owner() ? m_member : m_owner; }
    /// Whether the other end depends on this object.
    bool leansOn(const KxGeImpObject* object) const {
        return object == owner() ? m_type->memberDependsOnOwner() : m_type->ownerDependsOnMember();
    }

    End m_owner;
    End m_member;
    const KxGeLinkType* m_type;
    bool m_removed = false;
};
