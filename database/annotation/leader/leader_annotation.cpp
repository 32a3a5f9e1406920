// The leader holds its annotation's id, and is a persistent reactor of the annotation.

#include "database/annotation/leader/leader_impl.h"
#include "database/annotation/leader/update_reactor.h"
#include "database/annotation/mtext/mtext_impl.h"
#include "database/core/database_impl.h"
#include "database/include/block_reference.h"
#include "database/include/fcf.h"
#include "database/include/id_mapping.h"
#include "geometry/foundation/plane.h"

/// Where a leader may end on an annotation.
struct KxDbImpLeader::Anchor {
    KxGePoint3d location;
    KxGeVector3d normal;
    KxGeVector3d direction;
    // The two ends where a leader may land, along `direction`; equal when there is one place only,
    // as for a block reference.
    KxGePoint3d left;
    KxGePoint3d right;
    double width = 0;
    double height = 0;
};

namespace {

KxDbLeader::AnnoType annotationTypeOf(const KxDbObject* object) {
    if (KxDbMText::cast(object)) return KxDbLeader::kMText;
    if (KxDbFcf::cast(object)) return KxDbLeader::kFcf;
    return KxDbBlockReference::cast(object) ? KxDbLeader::kBlockRef : KxDbLeader::kNoAnno;
}

Ozra::ErrorStatus cloneAlong(const KxDbObject& object, KxRxObject* owner, KxDbIdMapping& mapping) {
    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus status = object.wblockClone(owner, clone, mapping);
    // The clone comes back open and is closed here, unless it is the source itself, which the
    // caller still holds.
    if (clone && clone != &object) clone->close();
    return status;
}

}  // namespace

KxDbOpened<> kxdbOpenDespiteLock(KxDbObjectId id) {
    KxDbOpened<> opened;
    opened.openWith([&](KxDbObject*& object) {
        return kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite);
    });
    return opened;
}

KxDbImpLeader::KxDbImpLeader() = default;
KxDbImpLeader::~KxDbImpLeader() = default;

Ozra::ErrorStatus KxDbImpLeader::attachAnnotation(KxDbObjectId id) {
    recordModified();
    // A leader holds one annotation at a time: another must be detached first, while the same id
    // may be attached again.
    if (!id || isDegenerate() || (annotationId && annotationId != id)) return Ozra::eInvalidInput;
    if (!objectId()) return Ozra::eNotInDatabase;

    KxDbOpened<> annotation = kxdbOpenDespiteLock(id);
    if (!annotation) return annotation.status();

    annotationType = annotationTypeOf(annotation.get());
    // A block reference has no edge to land on, so the leader's end is kept relative to its
    // position. With the block at x = 5 and the end at x = 4 the offset is -1; once the block
    // moves to 8, `anchorOf` gives 7.
    if (const auto* reference = KxDbBlockReference::cast(annotation.get()))
        blockOffset = vertices.last() - reference->position();
    if (annotationType != KxDbLeader::kNoAnno) updateFromDimVars(true);
    // The type was set ahead of the placing, so a refusal takes it back. Reactor and id follow
    // only after success, which leaves no half-made link.
    if (!placeAt(annotation)) {
        annotationType = KxDbLeader::kNoAnno;
        annotationHeight = annotationWidth = 0;
        return Ozra::eNotApplicable;
    }

    annotation->addPersistentReactor(objectId());
    annotationId = id;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLeader::detachAnnotation() {
    if (!annotationId) return Ozra::eNotApplicable;
    recordModified();
    // Must precede `forgetAnnotation`, which clears the id needed to open the annotation.
    leaveAnnotationReactors();
    forgetAnnotation();
    return Ozra::eOk;
}

void KxDbImpLeader::leaveAnnotationReactors() const {
    if (!annotationId || !objectId()) return;
    if (const KxDbOpened<> annotation = kxdbOpenDespiteLock(annotationId))
        annotation->removePersistentReactor(objectId());
}

void KxDbImpLeader::forgetAnnotation() {
    annotationId.setNull();
    annotationType = KxDbLeader::kNoAnno;
}

Ozra::ErrorStatus KxDbImpLeader::evaluateLeader() {
    if (!annotationId) return Ozra::eNotApplicable;
    recordModified();
    if (!updateFromDimVars(true)) placeAtAnnotation();
    return checkLink() ? Ozra::eOk : Ozra::eInvalidInput;
}

// The link holds only when both sides know it: the annotation must open and list this leader among
// its persistent reactors. Otherwise the leader's own half is dropped.
bool KxDbImpLeader::checkLink() {
    const KxDbOpened<> annotation(annotationId, KxDb::kForRead);
    if (annotation && objectId()) {
        m_isLinkCheckPending = false;
        if (annotation->imp()->persistentReactors().contains(objectId())) return true;
    }
    forgetAnnotation();
    return false;
}

std::optional<KxDbImpLeader::Anchor> KxDbImpLeader::anchorOf(const KxDbEntity* annotation) const {
    if (const auto* text = KxDbMText::cast(annotation)) {
        const KxDbImpMText::Box box = text->imp()->boundingBox();
        const KxGeVector3d up = box[KxDbImpMText::kTopLeft] - box[KxDbImpMText::kBottomLeft];
        // With the text above the line, the leader lands at the bottom edge; otherwise at half
        // height, so a box from y = 0 to 4 gives y = 2.
        const KxGeVector3d rise = settings.isTextAbove ? KxGeVector3d() : up / 2;
        return Anchor{text->location(),
                      text->normal(),
                      text->direction(),
                      box[KxDbImpMText::kBottomLeft] + rise,
                      box[KxDbImpMText::kBottomRight] + rise,
                      text->actualWidth(),
                      text->actualHeight()};
    }
    if (const auto* frame = KxDbFcf::cast(annotation)) {
        KxGePoint3dArray corners;
        frame->getBoundingPoints(corners);
        // Relies on the order of the corners: the first two span the width, the first and last the
        // height.
        const KxGeVector3d across = corners[1] - corners.first();
        return Anchor{frame->location(),
                      frame->normal(),
                      frame->direction(),
                      frame->location(),
                      frame->location() + across,
                      across.length(),
                      corners.first().distanceTo(corners.last())};
    }
    if (const auto* reference = KxDbBlockReference::cast(annotation)) {
        const KxGePoint3d end = reference->position() + blockOffset;
        return Anchor{reference->position(), reference->normal(), horizontal, end, end};
    }
    return {};
}

void KxDbImpLeader::placeAtAnnotation() {
    KxDbOpened<> annotation(annotationId, KxDb::kForRead);
    if (annotation) placeAt(annotation);
}

bool KxDbImpLeader::placeAt(KxDbOpened<>& annotation) {
    const std::optional<Anchor> anchor = anchorOf(KxDbEntity::cast(annotation.get()));
    // The refusals come before the first write, so a false result leaves the leader's own data
    // unchanged.
    if (!anchor || isDegenerate() || anchor->direction.isZeroLength()) return false;
    if (!plane().isCoplanarTo(KxGePlane(anchor->location, anchor->normal))) return false;

    horizontal = anchor->direction.normal();
    annotationHeight = anchor->height;
    annotationWidth = anchor->width;

    const KxGePoint3d from = vertices[vertices.length() - 2];
    // The nearer end wins: from x = 10 with ends at 0 and 4, the distances 10 and 6 choose the
    // right. A single landing point has no nearer end, so the side is read along `horizontal`, and
    // zero counts as right.
    const bool comesFromRight =
        anchor->left == anchor->right
            ? (from - anchor->right).dotProduct(horizontal) >= 0
            : from.distanceTo(anchor->left) > from.distanceTo(anchor->right);
    // The first evaluation only records the side, so it never turns the text.
    const bool changesSide = comesFromRight != isAnnotationBehind && !m_isFirstEvaluation;
    isAnnotationBehind = comesFromRight;
    m_isFirstEvaluation = false;
    // The offset was relative to the end now abandoned and would misplace the other.
    if (changesSide) annotationOffset = {};

    KxGePoint3d end = comesFromRight ? anchor->right : anchor->left;
    if (const auto* text = KxDbMText::cast(annotation.get())) {
        const KxDbImpMText::Box box = text->imp()->boundingBox();
        const KxGeVector3d halfUp =
            (box[KxDbImpMText::kTopRight] - box[KxDbImpMText::kBottomRight]) / 2;
        if (!settings.isTextAbove) end = anchor->location;
        // The text gets attached by its middle, so above the line its location is half a height
        // over the bottom corner. Otherwise the location stays, and the new attachment alone moves
        // the text across it.
        if (changesSide) turnText(annotation, settings.isTextAbove ? end + halfUp : end);

        end -= towardsAnnotation() * settings.textGap;
        // For a normal of +z and a horizontal of +x the product is +y, so the line drops below the
        // text by the gap.
        if (settings.isTextAbove)
            end -= normal.crossProduct(horizontal).normal() * settings.textGap;
    }
    vertices.last() = end + annotationOffset;
    return true;
}

/// Attaches a multiline text by the edge that faces the leader.
void KxDbImpLeader::turnText(KxDbOpened<>& annotation, const KxGePoint3d& location) const {
    KxDbMText* text = KxDbMText::cast(annotation.get());
    const auto attachment = isAnnotationBehind ? KxDbMText::kMiddleRight : KxDbMText::kMiddleLeft;
    if (text->attachment() == attachment) return;

    // `attachAnnotation` hands over a text open for write, `placeAtAnnotation` one open for read;
    // only access raised here is lowered again.
    const bool needsUpgrade = !text->isWriteEnabled();
    if (needsUpgrade && text->upgradeOpen() == Ozra::eHadMultipleReaders) {
        annotation.close();
        text->upgradeOpen();
    }
    if (!text->isWriteEnabled()) return;

    text->setAttachment(attachment);
    text->setLocation(location);
    if (needsUpgrade) text->downgradeOpen();
}

void KxDbImpLeader::scheduleUpdate() {
    if (!m_updateReactor) m_updateReactor = std::make_unique<KxDbLeaderUpdateReactor>();
    m_updateReactor->listenFor(objectId());
}

void KxDbImpLeader::annotationErased(bool erasing) {
    m_isAnnotationErased = erasing;
    scheduleUpdate();
}

void KxDbImpLeader::annotationCopied(const KxDbObject* copy) const {
    // If this leader's id stayed among the copy's reactors, the copy would notify a leader that is
    // not attached to it.
    if (copy) copy->imp()->dropPersistentReactor(objectId());
}

void KxDbImpLeader::updateAfterCommand() {
    recordModified();
    // May clear the annotation id, after which neither branch below has anything to do.
    if (annotationId && m_isLinkCheckPending) checkLink();

    if (m_isAnnotationChanged || m_isAnnotationErased) {
        detachAnnotation();
    } else if (annotationId && !updateFromDimVars(true)) {
        placeAtAnnotation();
    }
    // Cleared on each path, so that an erase already dealt with does not detach a later
    // annotation.
    clearAnnotationFlags();
}

void KxDbImpLeader::clearAnnotationFlags() {
    m_isAnnotationChanged = false;
    m_isAnnotationErased = false;
}

Ozra::ErrorStatus KxDbImpLeader::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                             KxDbIdMapping& mapping, bool isPrimary) {
    clone = nullptr;
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    // Leaders in paper space are left out of a bind or insert of an external reference: the result
    // is eOk with a null clone.
    const bool isForXref = kind == KxDb::kCloneXrefBind || kind == KxDb::kCloneXrefInsert;
    if (isForXref && database() && ownerId() == databaseImp()->paperSpaceBlockId())
        return Ozra::eOk;

    KxDbIdPair pair(objectId());
    // Already cloned under this mapping; going on would make a second copy.
    if (mapping.compute(pair) && pair.value()) return Ozra::eOk;

    Ozra::ErrorStatus status = Ozra::eOk;
    // In a damaged file two leaders may name each other, and neither may then clone the other.
    if (isPrimary && annotationId && !annotationId.isErased()) {
        const KxDbOpened<KxDbEntity> annotation(annotationId, KxDb::kForRead);
        // An annotation that fails to open stops the cloning, while an arrow block that does not
        // open is passed over.
        if (!annotation) return annotation.status();
        if (!KxDbLeader::cast(annotation.get())) status = cloneAlong(*annotation, owner, mapping);
    }
    if (isPrimary && status == Ozra::eOk) {
        const KxDbOpened<KxDbBlockReference> head(arrow.blockId, KxDb::kForRead);
        if (head) status = cloneAlong(*head, owner, mapping);
    }
    // The leader itself comes last, after the objects it refers to have gone through the same
    // mapping.
    return status == Ozra::eOk ? KxDbImpEntity::wblockClone(owner, clone, mapping, isPrimary)
                               : status;
}
