/*
 * Holds the table of link types and the static state of links. Lookup by name goes through a
 * linked list of added types first and then a constant array of built-in ones, so an added type
 * hides a built-in one of the same name.
 */
#include "geometry/foundation/link.h"

namespace {

using namespace KxGe;
namespace Name = KxGeLinkName;

constexpr int kAny = KxGeLinkType::kUnlimited;

constexpr KxGeLinkType kBuiltInTypes[] = {
    {Name::kPointOnCurve, kPointOnCurve3d, kCurve3d, 0, kAny, 1, 1, true, false},
    {Name::kPointOnSurface, kPointOnSurface, kSurface, 0, kAny, 1, 1, true, false},
    {Name::kExactOffset, kCurve3d, kCurve3d, 0, kAny, 0, kAny, true, false},
    {Name::kCompositeComponent, kCompositeCurve3d, kCurve3d, 0, kAny, 1, kAny, true, false},
    {Name::kCurveCurveInt, kCurveCurveInt3d, kCurve3d, 0, kAny, 2, 2, true, false},
    {Name::kSamplePoints, kCurve3d, kAugPolyline3d, 0, 1, 0, kAny, true, true},
    {Name::kIntervalBoundBlock, kCurve3d, kIntervalBoundBlock, 0, 1, 0, kAny, true, true},
    {Name::kSampleData, kCurve3d, kSampleData, 0, 1, 0, kAny, true, true},
    {Name::kCompositeInvalidArc, kCompositeCurve3d, kEllipArc3d, 0, kAny, 0, kAny, true, false},
};

}  // namespace

struct KxGeLinkTypeTable::AddedType : KxGeAllocated {
    // Owns the characters that type.m_name views, so the two must stay in one node.
    KxGeList<char> name;
    KxGeLinkType type;
    AddedType* next = nullptr;
};

// constinit rules out dynamic initialization, so the table is ready for static initializers
// elsewhere.
constinit KxGeLinkTypeTable KxGeLinkTypeTable::kLinkTypeTable;
constinit bool KxGeLink::notifyInProcess = false;
constinit KxGeVoidPointerArray KxGeLink::deleteLinkArr;

void KxGeLinkTypeTable::addLinkType(const KxGeLinkType& type) {
    // The empty braces initialize the base class. The new node becomes the head, so the latest
    // addition is found first.
    m_added = new AddedType{{}, {type.m_name.begin(), type.m_name.end()}, type, m_added};
    // Until here the view still refers to the caller's characters.
    m_added->type.m_name = {m_added->name.data(), m_added->name.size()};
}

const KxGeLinkType* KxGeLinkTypeTable::linkType(std::string_view name) const {
    for (const AddedType* added = m_added; added; added = added->next) {
        if (added->type.linkName() == name) return &added->type;
    }
    for (const KxGeLinkType& type : kBuiltInTypes) {
        if (type.linkName() == name) return &type;
    }
    return nullptr;
}
