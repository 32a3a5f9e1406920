#include <string_view>

#include "database/core/fatal.h"
#include "database/core/host_defaults.h"
#include "database/core/proxy/proxy_entity_data.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/extents.h"
#include "database/include/kds.h"
#include "database/include/resource_strings.h"
#include "database/include/world_draw.h"
#include "database/runtime/host_hooks.h"

namespace {

constexpr int16_t kUndoTransform = 1;
constexpr int kGraphicsSizeGroup = 92;
constexpr int kCannotExplodeMessage = 16414;

bool isHostCopying() {
    resbuf names;
    kds_getvar("CMDNAMES", &names);
    const std::string_view commands = names.text();
    const bool isCopying = commands == "COPY" || commands.starts_with("COPY'");
    kxdbFreeResBufContents(&names);
    return isCopying;
}

}  // namespace

#define KXDB_GUARDED_SETTER(setter, Value, edit)                                 \
    Ozra::ErrorStatus KxDbImpZombieEntity::setter(Value value, bool doSubents) { \
        if (forbids(KxDb::edit)) return Ozra::eForbiddenByProxy;                 \
        return KxDbImpEntity::setter(value, doSubents);                          \
    }

KXDB_GUARDED_SETTER(setColor, const KxCmColor&, kColorChangeAllowed)
KXDB_GUARDED_SETTER(setColorIndex, uint16_t, kColorChangeAllowed)
KXDB_GUARDED_SETTER(setLayer, KxDbObjectId, kLayerChangeAllowed)
KXDB_GUARDED_SETTER(setLayer, const char*, kLayerChangeAllowed)
KXDB_GUARDED_SETTER(setLinetype, KxDbObjectId, kLinetypeChangeAllowed)
KXDB_GUARDED_SETTER(setLinetype, const char*, kLinetypeChangeAllowed)
KXDB_GUARDED_SETTER(setLinetypeScale, double, kLinetypeScaleChangeAllowed)
KXDB_GUARDED_SETTER(setVisibility, KxDb::Visibility, kVisibilityChangeAllowed)

KxDbProxyGraphics KxDbImpZombieEntity::packedGraphics() const {
    if (graphics.records().empty()) return {};
    graphics.applyPendingTransform();
    return graphics.packedBuffer();
}

Ozra::ErrorStatus KxDbImpZombieEntity::getGeomExtents(KxDbExtents& extents) const {
    return graphics.getGeomExtents(extents);
}

Ozra::ErrorStatus KxDbImpZombieEntity::explode(EntitySet& entities) const {
    if (graphics.hasEndMarker()) {
        kxrxPrintf("%s", get_rc_str_static(kCannotExplodeMessage));
        return Ozra::eExplodeForbidden;
    }

    KxDbVoidPtrArray pieces;
    const Ozra::ErrorStatus status = graphics.explode(pieces);
    for (void* piece : pieces) entities.emplace_back(static_cast<KxDbEntity*>(piece));
    return status;
}

Ozra::ErrorStatus KxDbImpZombieEntity::transformBy(const KxGeMatrix3d& xform) {
    if (xform == KxGeMatrix3d()) return Ozra::eOk;
    if (!xform.isUniScaledOrtho()) return Ozra::eInvalidInput;

    const Ozra::ErrorStatus status = kxdbHostEditFlag() ? Ozra::eOk : noteTransform(xform);
    if (status == Ozra::eOk) graphics.pendingTransform.preMultBy(xform);
    return status;
}

Ozra::ErrorStatus KxDbImpZombieEntity::noteTransform(const KxGeMatrix3d& xform) {
    if (!allows(KxDb::kTransformAllowed)) return Ozra::eForbiddenByProxy;

    const bool hadDictionary = !extensionDictionary().isNull();
    const auto stored = kxdbGetProxyEntityData(object(), KxDb::kForWrite, true);
    if (!stored) return stored.status();

    recordModified(!hadDictionary);
    KxDbDwgFiler* undo =
        hadDictionary ? beginPartialUndo(KxDbZombieEntity::desc(), kUndoTransform) : nullptr;
    if (undo) {
        KxGePoint3d origin;
        KxGeVector3d x, y, z;
        xform.getCoordSystem(origin, x, y, z);
        undo->write(origin, x, y, z);
    }

    stored->setTransform(transform.preMultBy(xform));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpZombieEntity::applyPartialUndo(KxDbDwgFiler* filer,
                                                        KxRxClass* recordClass) {
    if (recordClass != KxDbZombieEntity::desc())
        return KxDbImpEntity::applyPartialUndo(filer, recordClass);
    if (filer->next<int16_t>() != kUndoTransform) return Ozra::eOk;

    KxGePoint3d origin;
    KxGeVector3d x, y, z;
    filer->read(origin, x, y, z);
    kxdbRequire("dbzombie", transformBy(KxGeMatrix3d().setCoordSystem(origin, x, y, z).inverse()));
    return Ozra::eOk;
}

bool KxDbImpZombieEntity::worldDraw(KxGiWorldDraw* draw) {
    if (draw->isQuickDraw()) {
        if (!allows(KxDb::kCloningAllowed) && isHostCopying()) return true;
        if (!allows(KxDb::kTransformAllowed)) return true;
    }

    const bool wantsBox = kxdbProxyShowMode == KxDb::kProxyBoundingBox;
    KxDbExtents extents;
    if (wantsBox && graphics.getGeomExtents(extents) == Ozra::eOk) {
        static_cast<KxDbZombieEntity*>(entity())->drawBoundingBox(draw, extents);
    } else if (wantsBox || kxdbProxyShowMode == KxDb::kProxyGraphics) {
        graphics.draw(draw);
    }
    return true;
}

Ozra::ErrorStatus KxDbImpZombieEntity::dwgInPicture(KxDbDwgFiler* filer) {
    graphics.clear();
    if (filer->next<uint32_t>() == 0) return filer->filerStatus();

    const Ozra::ErrorStatus status = graphics.dwgInFields(filer);
    graphics.scanMarker();
    return status;
}

Ozra::ErrorStatus KxDbImpZombieEntity::dwgOutPicture(KxDbDwgFiler* filer) const {
    const auto size = static_cast<uint32_t>(packedGraphics().size());
    filer->write(size);
    return size == 0 ? filer->filerStatus() : graphics.dwgOutFields(filer);
}

Ozra::ErrorStatus KxDbImpZombieEntity::dxfInPicture(KxDbDxfFiler* filer) {
    resbuf size;
    if (!filer->nextGroupIs(kGraphicsSizeGroup, size)) return Ozra::eBadDxfSequence;
    return size.value.int32 == 0 ? Ozra::eOk : dxfInProxyGraphics(filer, size.value.int32);
}

void KxDbImpZombieEntity::dxfOutPicture(KxDbDxfFiler* filer) const {
    const KxDbProxyGraphics packed = packedGraphics();
    filer->writeUInt32(kGraphicsSizeGroup, static_cast<uint32_t>(packed.size()));
    filer->writeChunks(KxDb::kDxfBinary, packed.data(), packed.size());
}
