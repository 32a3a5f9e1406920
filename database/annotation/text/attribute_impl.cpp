/*
 * Files and draws attributes and their definitions, and tells the entity that owns an attribute
 * when the attribute changes. Each filing method lets the base class do its part first and then
 * handles the fields added here, so reading and writing have to keep the same order. For DWG a
 * definition calls the attribute's methods and adds its prompt; for DXF it has a subclass marker
 * of its own and shares only the groups, through two helpers.
 */
#include "database/annotation/text/attribute_impl.h"

#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/fatal_error.h"
#include "database/include/opened.h"
#include "database/include/world_draw.h"

namespace {

constexpr char kAttributeName[] = "KxDbAttribute";
constexpr char kDefinitionName[] = "KxDbAttributeDefinition";
constexpr int kTagGroup = KxDb::kDxfName;
constexpr int kPromptGroup = KxDb::kDxfText2;
constexpr int kFieldLengthGroup = KxDb::kDxfInt16 + 3;
constexpr int kVerticalModeGroup = KxDb::kDxfInt16 + 4;

// Values of the drawing's attmode that isShownIn tells apart. A mode that is neither of them, such
// as 2, shows invisible attributes as well.
enum AttributeMode { kShowNone = 0, kShowVisible = 1 };

}  // namespace

KxDbImpEntity* KxDbImpAttribute::ownerEntityImp() const {
    return kxdbPeekEntity(ownerId());
}

// Passes the question on to the owner, so an attribute lies in the same block as the entity that
// carries it. Without a stub, an owner or an entity space in that owner, the id is null. The last
// test also keeps an attribute that is named as its own owner from calling this method without
// end.
KxDbObjectId KxDbImpAttribute::blockId() const {
    KxDbImpEntity* owner = stub() ? ownerEntityImp() : nullptr;
    // In a damaged file the owner may be any entity, even this one.
    return owner && owner->entitySpace() ? owner->blockId() : KxDbObjectId();
}

// The text's own propagation comes first, then the owner is told which object changed. An owner
// that cannot be opened or has no entity space is passed over, and the change itself still stands.
void KxDbImpAttribute::xmitPropagateModify() const {
    KxDbImpText::xmitPropagateModify();
    const KxDbOpened<KxDbEntity> owner(ownerId(), KxDb::kForNotify, true);
    if (owner && owner->imp()->entitySpace()) owner->recvPropagateModify(object());
}

// A context without a drawing counts as mode 1. An attribute with the invisible flag is then
// hidden in modes 0 and 1 and shown in mode 2; one without it is hidden in mode 0 alone.
bool KxDbImpAttribute::isShownIn(KxGiWorldDraw* draw) const {
    const KxDbDatabase* drawing = draw->context()->database();
    const int mode = drawing ? int{drawing->attmode()} : int{kShowVisible};
    return mode == kShowVisible ? !has(kInvisible) : mode != kShowNone;
}

bool KxDbImpAttribute::worldDraw(KxGiWorldDraw* draw) {
    if (isShownIn(draw)) drawText(draw, text);
    return true;
}

// The values are read in the order in which dwgOutFields writes them: tag, field length, flags.
// The base call's result is not looked at, because the filer is asked for its status at the end.
Ozra::ErrorStatus KxDbImpAttribute::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpText::dwgInFields(filer);
    if (kxdbReadsValues(filer)) filer->read(tag, fieldLength, attributeFlags);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpAttribute::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpText::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) filer->write(tag, fieldLength, attributeFlags);
    return filer->filerStatus();
}

// Tag and flags are required. The field length and the vertical mode may be missing, and then keep
// the values they had before the read.
Ozra::ErrorStatus KxDbImpAttribute::dxfInFields(KxDbDxfFiler* filer) {
    KxDbClassGroups groups(filer, dxfInFirstPart(filer), kAttributeName);
    while (groups.next()) {
        if (!dxfInAttributeGroup(*groups)) return groups.reject(Ozra::eInvalidResBuf);
    }
    groups.isComplete({kTagGroup, KxDb::kDxfFlags});
    return groups.status();
}

// Takes the groups that attributes and definitions share. False leaves the decision to the caller,
// and both callers reject the group.
bool KxDbImpAttribute::dxfInAttributeGroup(const resbuf& group) {
    switch (group.code) {
        case kTagGroup:
            changeText(tag, group.text());
            return true;
        case KxDb::kDxfFlags:
            // Just the low eight bits are kept, so a group value of 264 is stored as 8.
            attributeFlags = uint8_t(group.value.int16);
            return true;
        case kFieldLengthGroup:
            fieldLength = group.value.int16;
            return true;
        case kVerticalModeGroup:
            verticalMode = group.value.int16;
            return true;
        default:
            return false;
    }
}

Ozra::ErrorStatus KxDbImpAttribute::dxfOutFields(KxDbDxfFiler* filer) const {
    const Ozra::ErrorStatus status = dxfOutFirstPart(filer);
    if (status != Ozra::eOk) return status;

    filer->write(KxDb::kDxfSubclass, kAttributeName);
    return dxfOutAttributeGroups(filer);
}

// Writes no subclass marker, so that each class can put its own in front, and the definition its
// prompt as well.
Ozra::ErrorStatus KxDbImpAttribute::dxfOutAttributeGroups(KxDbDxfFiler* filer) const {
    filer->write(kTagGroup, tag);
    filer->write(KxDb::kDxfFlags, attributeFlags);
    if (filer->includesDefaultValues()) filer->writeUInt16(kFieldLengthGroup, fieldLength);
    filer->writeOptional(kVerticalModeGroup, verticalMode, 0);
    return filer->filerStatus();
}

KxDbImpEntity* KxDbImpAttributeDefinition::ownerEntityImp() const {
    kxrx_abort("DBATTDEF 2");
}

bool KxDbImpAttributeDefinition::worldDraw(KxGiWorldDraw* draw) {
    const bool isInserted = draw->context()->currentBlockReference() != nullptr;
    // Outside a block reference the definition is drawn whatever its flags and the mode say, so an
    // invisible one can still be seen and edited there. Inside one, only a constant definition is
    // drawn, and only if isShownIn agrees.
    if (!isInserted || (has(kConstant) && isShownIn(draw)))
        drawText(draw, has(kConstant) ? text : tag);
    return true;
}

Ozra::ErrorStatus KxDbImpAttributeDefinition::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpAttribute::dwgInFields(filer);
    if (kxdbReadsValues(filer)) filer->read(prompt);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpAttributeDefinition::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpAttribute::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) filer->write(prompt);
    return filer->filerStatus();
}

// The prompt is tried first because dxfInAttributeGroup does not know its group, which would end
// the read as invalid.
Ozra::ErrorStatus KxDbImpAttributeDefinition::dxfInFields(KxDbDxfFiler* filer) {
    KxDbClassGroups groups(filer, dxfInFirstPart(filer), kDefinitionName);
    while (groups.next()) {
        if (groups->code == kPromptGroup) {
            changeText(prompt, groups->text());
        } else if (!dxfInAttributeGroup(*groups)) {
            return groups.reject(Ozra::eInvalidResBuf);
        }
    }
    groups.isComplete({kPromptGroup, kTagGroup, KxDb::kDxfFlags});
    return groups.status();
}

Ozra::ErrorStatus KxDbImpAttributeDefinition::dxfOutFields(KxDbDxfFiler* filer) const {
    // On failure nothing of this class is written, not even the marker, so no empty subclass
    // follows a broken first part.
    const Ozra::ErrorStatus status = dxfOutFirstPart(filer);
    if (status != Ozra::eOk) return status;

    filer->write(KxDb::kDxfSubclass, kDefinitionName);
    filer->write(kPromptGroup, prompt);
    return dxfOutAttributeGroups(filer);
}
