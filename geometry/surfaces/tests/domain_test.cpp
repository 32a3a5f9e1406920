#include <gtest/gtest.h>

#include <vector>

#include "geometry/curves/line_segment.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/surfaces/domain/domain2d_impl.h"
#include "geometry/surfaces/domain2d.h"

namespace {

using List = KxGeImpCurve3dPtrList;
using Entry = List::Entry;

// Distinct addresses stand for curves: a list never looks behind its pointers.
const KxGeImpCurve3d* curveAt(int i) {
    static const char kSlots[8] = {};
    return reinterpret_cast<const KxGeImpCurve3d*>(&kSlots[i]);
}

List listOf(std::initializer_list<int> slots) {
    List list;
    for (const int slot : slots) list.append(curveAt(slot));
    return list;
}

std::vector<Entry> entriesOf(std::initializer_list<int> slots) {
    return listOf(slots).entries();
}

TEST(CurvePtrLists, RemoveMovesTheLocation) {
    List list = listOf({0, 1, 2});
    list.setLocationToLast().remove();
    EXPECT_EQ(list.get(), curveAt(1));
    EXPECT_TRUE(list.isAtLast());
    list.append(curveAt(3)).setLocationToFirst().remove();
    EXPECT_EQ(list.get(), curveAt(1));
    list.append(curveAt(4)).setLocationTo(1).remove();
    EXPECT_EQ(list.get(), curveAt(4));
    EXPECT_EQ(list.entries(), entriesOf({1, 4}));

    list.setLocationToFirst().remove(curveAt(4));
    EXPECT_EQ(list.get(), curveAt(1));
    EXPECT_EQ(list.numEntries(), 1);
    list.remove();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.isValidLocation());
    list.remove();
}

TEST(CurvePtrLists, InsertAppendAndPrependKeepTheOrder) {
    List list = listOf({0, 1});
    list.setLocationToFirst().insert(curveAt(2));
    EXPECT_EQ(list.entries(), entriesOf({0, 2, 1}));
    EXPECT_EQ(list.get(), curveAt(0));
    list.prepend(listOf({3, 4}));
    EXPECT_EQ(list.entries(), entriesOf({3, 4, 0, 2, 1}));
    list.setLocationTo(2).insert(listOf({5, 6}));
    EXPECT_EQ(list.entries(), entriesOf({3, 4, 0, 5, 6, 2, 1}));
    EXPECT_EQ(list.get(), curveAt(0));

    List self = listOf({0, 1});
    self.append(self);
    EXPECT_EQ(self.entries(), entriesOf({0, 1, 0, 1}));
    List empty;
    empty.insert(curveAt(7));
    EXPECT_EQ(empty.get(), curveAt(7));
    EXPECT_TRUE(empty.isAtFirst() && empty.isAtLast());
}

TEST(CurvePtrLists, SizeSearchAndOrder) {
    List list = listOf({0, 1, 2, 3});
    list.setLocationTo(3).setNumEntries(2);
    EXPECT_EQ(list.get(), curveAt(1));
    list.setNumEntries(4);
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(list[3], nullptr);
    list[3] = curveAt(5);
    EXPECT_EQ(list.indexAtLocation(), 1);

    int index = -1;
    EXPECT_FALSE(list.find(index, curveAt(1), 0, false));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.find(index, curveAt(1), 3, true));
    EXPECT_EQ(index, 3);
    index = -1;
    EXPECT_FALSE(list.find(index, curveAt(0), 4, true));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(list.find(index, curveAt(1), 3, false));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(list.contains(nullptr));

    list.reverse();
    EXPECT_EQ(list.entries(), (std::vector<Entry>{curveAt(5), nullptr, curveAt(1), curveAt(0)}));
    EXPECT_EQ(list.get(), curveAt(1));
    EXPECT_TRUE(list.replace(curveAt(0), curveAt(6)));
    EXPECT_FALSE(list.replace(curveAt(7), curveAt(6)));
    EXPECT_EQ(list.setLocationToLast().get(), curveAt(6));
    list--;
    --list;
    EXPECT_EQ(list.get(), nullptr);
    EXPECT_TRUE(list.isValidLocation());
    ++list;
    list++;
    list++;
    EXPECT_FALSE(list.isValidLocation());
}

TEST(CurvePtrLists, CopiesStartAtTheFirstNode) {
    List source = listOf({0, 1, 2});
    source.setLocationToLast();
    const List copied(source);
    EXPECT_TRUE(copied.isAtFirst());
    EXPECT_EQ(copied, source);

    List assigned = listOf({4});
    assigned = source;
    EXPECT_TRUE(assigned.isAtLast());
    source.setLocationToLast();
    ++source;
    List longer = listOf({3, 4, 5, 6});
    longer.setLocationTo(3);
    longer = source;
    EXPECT_EQ(longer.get(), curveAt(2));
    EXPECT_NE(longer, listOf({0, 1}));
    longer = List();
    EXPECT_TRUE(longer.isEmpty());
}

TEST(Domains, CompareTheirCurvesByIdentityAndContainNothing) {
    KxGeImpDomain2d domain;
    KxGeInterval uRange;
    KxGeInterval vRange;
    domain.getEnvelope(uRange, vRange);
    EXPECT_EQ(uRange, KxGeInterval(-0.5, 0.5));
    EXPECT_EQ(vRange, KxGeInterval(-0.5, 0.5));
    KxGe::PointContainment containment = KxGe::kPointOnCurve;
    EXPECT_FALSE(domain.contains({0, 0}, containment));
    EXPECT_EQ(containment, KxGe::kPointOnCurve);

    const KxGeImpLinearEnt3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0), true, true);
    const KxGeImpLinearEnt3d same(first);
    const KxGeImpDomain2d one(List(&first), false, false);
    const KxGeImpDomain2d other(List(&first), false, false);
    EXPECT_TRUE(one.isEqualTo(other));
    EXPECT_FALSE(one.isEqualTo(KxGeImpDomain2d(List(&same), false, false)));
    EXPECT_FALSE(one.isEqualTo(KxGeImpDomain2d(List(&first), true, false)));

    List contours = listOf({0});
    one.getContours(contours);
    EXPECT_EQ(contours.numEntries(), 2);
}

TEST(Domains, OwnedCurvesGoOnceAndCopiesBorrow) {
    auto* curve = new KxGeImpLinearEnt3d(KxGePoint3d(), KxGePoint3d(1, 1, 0), true, true);
    List contours(curve);
    contours.append(curve);
    KxGeImpDomain2d owner(contours, true, true);
    EXPECT_TRUE(owner.isOwnerOfCurves());
    const KxGeImpDomain2d copied(owner);
    EXPECT_FALSE(copied.isOwnerOfCurves());
    EXPECT_TRUE(copied.isOrientationReversed());
    owner.set(contours, false, true);
    EXPECT_EQ(owner.numOfContours(), 2);
    owner.removeContours();
    EXPECT_EQ(owner.numOfContours(), 0);

    KxGeLineSeg2d segment(KxGePoint2d(0, 0), KxGePoint2d(1, 0));
    KxGeCurve2dPtrList publicContours(&segment);
    KxGeDomain2d domain(publicContours, false, false);
    KxGeCurve2dPtrList found(&segment);
    domain.getContours(found);
    ASSERT_EQ(found.numEntries(), 1);
    EXPECT_EQ(found[0], &segment);
    const KxGeDomain2d assigned = domain;
    EXPECT_TRUE(assigned.isEqualTo(domain));
}

// An owned curve that a public object owns goes with that object; one that is set again stays.
// Run under the address sanitizer, a curve deleted twice or left behind shows here.
TEST(Domains, OwnedPublicCurvesGoWithTheirObjects) {
    auto* segment = new KxGeLineSeg2d(KxGePoint2d(0, 0), KxGePoint2d(1, 0));
    auto* kept = new KxGeLineSeg2d(KxGePoint2d(1, 0), KxGePoint2d(1, 1));
    auto* bare = new KxGeImpLinearEnt3d(KxGePoint3d(), KxGePoint3d(0, 1, 0), true, true);
    KxGeCurve2dPtrList contours(segment);
    contours.append(kept);
    contours.append(segment);
    KxGeDomain2d domain(contours, false, true);
    EXPECT_EQ(domain.numOfContours(), 3);

    KxGeCurve2dPtrList keptOnly(kept);
    domain.set(keptOnly, false, true);
    KxGeCurve2dPtrList found;
    domain.getContours(found);
    ASSERT_EQ(found.numEntries(), 1);
    EXPECT_EQ(found[0], kept);
    EXPECT_TRUE(kept->isOn(KxGePoint2d(1, 0.5)));

    KxGeImpDomain2d owner(List(bare), false, true);
    owner.set(List(bare), true, true);
    EXPECT_EQ(owner.numOfContours(), 1);
    EXPECT_TRUE(bare->isOn(KxGePoint3d(0, 0.5, 0)));

    // Assigned its own borrowing copy, the domain keeps the curve and no longer owns it.
    const KxGeImpDomain2d borrower(owner);
    owner = borrower;
    EXPECT_FALSE(owner.isOwnerOfCurves());
    EXPECT_TRUE(bare->isOn(KxGePoint3d(0, 0.5, 0)));
    delete bare;
}

}  // namespace
