/*
 * Checks how public entities, the implementations behind them and the links between
 * implementations work together. The link tests use an implementation whose notifications run
 * replaceable callbacks, so a test can record who was told or change the links while a
 * notification is still running. Each of them makes its links first, then triggers a change or a
 * deletion, and reads what remains last.
 */
#include <functional>
#include <memory>

#include "geometry/foundation/point_entity.h"
#include "geometry/foundation/point_entity_impl.h"
#include "geometry/foundation/tests/samples.h"

namespace Name = KxGeLinkName;

namespace {

// The flag behind alive has to outlive the object, because the destructor writes to it. The
// callbacks start out as empty functions, so they can be called without a check.
struct Listener : KxGeImpPosition3d {
    ~Listener() override {
        if (alive) *alive = false;
    }
    void eventModified(const KxGeLink&) override { onModified(); }
    void eventDeleted(const KxGeLink& link) override { onDeleted(link); }

    std::function<void()> onModified = [] {};
    std::function<void(const KxGeLink&)> onDeleted = [](const KxGeLink&) {};
    bool* alive = nullptr;
};

std::vector<int> kindsOf(const KxGeImpObject& object, bool publicView) {
    std::vector<int> kinds;
    for (int kind = 0; kind <= KxGe::kClipBoundary2d; ++kind) {
        if (object.isKindOf(KxGe::EntityId(kind), publicView)) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace

TEST(Entity, KindsInBothViews) {
    const struct {
        KxGe::EntityId kind;
        std::vector<int> publicKinds;
        std::vector<int> ownKinds;
    } cases[] = {
        {KxGe::kPosition2d, {0, 2, 4, 67}, {1, 3, 5, 67}},
        {KxGe::kCircArc2d, {0, 10, 14, 67}, {1, 15, 17, 67}},
        {KxGe::kLineSeg3d, {1, 15, 21, 23, 67}, {1, 15, 21, 67}},
        {KxGe::kBoundedPlane, {1, 9, 24, 28, 67}, {1, 24, 28, 67}},
        {KxGe::kHatch, {0, 67, 69}, {1, 67, 69}},
    };
    for (const auto& [kind, publicKinds, ownKinds] : cases) {
        // The C++ class is the same in each case, so the answers can only come from the kind that
        // was set.
        KxGeImpPosition3d object;
        object.setKind(kind);
        EXPECT_EQ(kindsOf(object, KxGe::kPublicView), publicKinds);
        EXPECT_EQ(kindsOf(object, KxGe::kOwnView), ownKinds);
    }
}

TEST(Entity, CopiesAreDeepAndOfTheRealClass) {
    KxGePosition2d position(2, 0);
    const std::unique_ptr<KxGeEntity2d> copy(position.copy());
    // A quarter turn about (1, 0) takes the offset (1, 0) to (0, 1): the copy lands on (1, 1)
    // while its source stays at (2, 0).
    copy->rotateBy(KxGe::kHalfPi, {1, 0});
    EXPECT_EQ(position.point2d(), KxGePoint2d(2, 0));
    position = dynamic_cast<KxGePosition2d&>(*copy);
    EXPECT_EQ(position.point2d(), KxGePoint2d(1, 1));
    EXPECT_EQ(impOf(position).entityType(), -4);
    EXPECT_EQ(impOf(position).entity2d(false), &position);
    EXPECT_FALSE(impOf(position).isEqualTo(KxGeImpPosition3d(1, 1, 0)));
}

TEST(Entity, BorrowingLeavesTheImplementationAlone) {
    KxGeImpPosition3d object(1, 2, 3);
    {
        KxGePosition3d borrower(KxGeBinding::borrowing(object));
        borrower.translateBy({1, 0, 0});
        // Assigning rebinds the borrower instead of writing through it, so object keeps the (2, 2,
        // 3) that the translation gave it.
        borrower = KxGePosition3d();
    }
    EXPECT_EQ(object.point(), KxGePoint3d(2, 2, 3));
    EXPECT_EQ(object.entity3d(false), nullptr);
    const KxGeEntity3d* made = object.entity3d(true);
    EXPECT_EQ(object.entity3d(true), made);
    EXPECT_TRUE(made->isOn({2, 2, 3}));
}

TEST(Link, AMemberThatWasGivenUpGoesWithItsLastOwner) {
    for (const bool withdrawn : {false, true}) {
        bool alive = true;
        auto* member = new Listener;
        member->alive = &alive;
        {
            Listener first;
            auto second = std::make_unique<Listener>();
            EXPECT_FALSE(first.createLink(*member, "compositecurve_curve3d"));
            first.createLink(*member, Name::kCompositeComponent);
            second->createLink(*member, Name::kCompositeComponent);
            EXPECT_EQ(member->numOwners(Name::kCompositeComponent), 2);
            EXPECT_FALSE(member->deleteIfNotUsed());
            // The refused deletion stays pending. Unless it is withdrawn here, the last owner to
            // go takes the member with it.
            if (withdrawn) member->undoDelete();
            second.reset();
            EXPECT_TRUE(alive);
        }
        ASSERT_EQ(alive, withdrawn);
        // Without the withdrawal the pointer dangles by now, so alive has to be tested before
        // member is touched.
        EXPECT_TRUE(!alive || member->deleteIfNotUsed());
    }
}

TEST(Link, NewerDependantsHearFirstAndMaySilenceOthers) {
    Listener curve;
    Listener points[3];
    std::vector<int> heard;
    for (int i = 0; i < 3; ++i) {
        points[i].createLink(curve, Name::kPointOnCurve);
        points[i].onModified = [&, i] { heard.push_back(i); };
    }
    curve.translateBy({1, 0, 0});
    points[0].notifyModified();
    EXPECT_EQ(heard, std::vector({2, 1, 0}));

    heard.clear();
    // points[2] hears first and unlinks points[1] before its turn. points[0] must still be
    // reached, so only 0 is recorded.
    points[2].onModified = [&] { points[1].removeAllLinks(); };
    curve.notifyModified();
    EXPECT_EQ(heard, std::vector({0}));
    EXPECT_FALSE(KxGeLink::notifyInProcess);
}

TEST(Link, ADependantMayUnlinkFromAnObjectThatIsGoing) {
    Listener point;
    auto* curve = new Listener;
    point.createLink(*curve, Name::kPointOnCurve);
    point.onDeleted = [&](const KxGeLink& link) {
        // This removes the very link that is being reported, while the notification is still
        // running.
        point.removeLink(*link.member(), Name::kPointOnCurve);
    };
    curve->deleteIfNotUsed();
    delete curve;
    EXPECT_EQ(point.firstLink(), nullptr);
}
