#include "rasterentity/include/raster_image_def_reactor.h"

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/object_id.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"
#include "database/include/rx_class.h"
#include "rasterentity/filing/class_version.h"
#include "rasterentity/filing/dxf_group_loop.h"
#include "rasterentity/include/block_references.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr const char* kSubclass = "KxDbRasterImageDefReactor";
constexpr int32_t kClassVersion = 2;
constexpr int kProxyFlags = 1;
constexpr const char* kModelSpace = "*MODEL_SPACE";
constexpr const char* kPaperSpace = "*PAPER_SPACE";

enum ReactorGroup : int16_t {
    kVersionGroup = 90,
    kOwnerGroup = 330,
    kOldOwnerGroup = 360,
};

bool g_enabled = true;

}  // namespace

KXRX_DEFINE_CLASS(KxDbRasterImageDefReactor, KxDbObject,
                  .create = kxrxNew<KxDbRasterImageDefReactor>, .dxfName = "IMAGEDEF_REACTOR",
                  .appName = kRasterAppName, .flags = kProxyFlags);
KXRX_DEFINE_CLASS(KxDbRasterImageDefTransReactor, KxDbObjectReactor);
KXRX_DEFINE_CLASS(KxDbRasterImageDefFileAccessReactor, KxDbObjectReactor);

KxDbRasterImageDefReactor::KxDbRasterImageDefReactor() = default;

KxDbRasterImageDefReactor::~KxDbRasterImageDefReactor() = default;

void KxDbRasterImageDefReactor::setEnable(bool enable) {
    g_enabled = enable;
}

bool KxDbRasterImageDefReactor::isEnabled() {
    return g_enabled;
}

int KxDbRasterImageDefReactor::onDeleteImage(const KxDbRasterImageDef*, const LmImg*,
                                             DeleteImageEvent, int) {
    const KxDbOpened<KxDbEntity> entity(ownerId(), KxDb::kForWrite);
    return entity.status() == Ozra::eOnLockedLayer ? 1 : 0;
}

void KxDbRasterImageDefReactor::erased(const KxDbObject* source, bool erasing) {
    if (!g_enabled || !erasing || !KxDbRasterImageDef::cast(source)) return;
    const KxDbOpened<KxDbEntity> entity(ownerId(), KxDb::kForWrite);
    if (entity) entity->erase();
}

namespace {

void spaceIds(KxDbDatabase* database, KxDbObjectId& modelSpace, KxDbObjectId& paperSpace) {
    if (!database) return;
    KxDbOpened<KxDbBlockTable> blocks;
    blocks.openWith(
        [&](KxDbBlockTable*& table) { return database->getBlockTable(table, KxDb::kForRead); });
    if (!blocks) return;
    blocks->getAt(kModelSpace, modelSpace);
    blocks->getAt(kPaperSpace, paperSpace);
}

}  // namespace

void KxDbRasterImageDefReactor::modified(const KxDbObject* source) {
    const KxDbRasterImageDef* definition = KxDbRasterImageDef::cast(source);
    if (!g_enabled || !definition) return;
    const KxDbOpened<KxDbEntity> entity(ownerId(), KxDb::kForWrite);
    if (!entity) return;
    KxDbObjectId modelSpace;
    KxDbObjectId paperSpace;
    spaceIds(database(), modelSpace, paperSpace);

    const KxDbObjectId block = entity->ownerId();
    if (block != modelSpace && block != paperSpace) {
        touchBlockReferences(block);
        return;
    }
    KxDbRasterImage* image = KxDbRasterImage::cast(entity.get());
    KxGeVector2d size = definition->size();
    if (image && image->imageSize(true) != size) {
        image->setClipBoundaryToWholeImage(size);
    } else {
        entity->recordGraphicsModified(true);
    }
}

Ozra::ErrorStatus KxDbRasterImageDefReactor::dwgOutFields(KxDbDwgFiler* filer) const {
    assertReadEnabled();
    KxDbObject::dwgOutFields(filer);
    filer->writeInt32(kClassVersion);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterImageDefReactor::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    KxDbObject::dwgInFields(filer);
    if (readClassVersion(filer, kClassVersion) != Ozra::eOk) return Ozra::eUnreadableObject;
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterImageDefReactor::dxfOutFields(KxDbDxfFiler* filer) const {
    assertReadEnabled();
    const Ozra::ErrorStatus base = KxDbObject::dxfOutFields(filer);
    if (base != Ozra::eOk) return base;
    filer->writeString(KxDb::kDxfSubclass, kSubclass);
    filer->writeInt32(kVersionGroup, kClassVersion);
    filer->writeObjectId(kOwnerGroup, ownerId());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbRasterImageDefReactor::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (KxDbObject::dxfInFields(filer) != Ozra::eOk) return filer->filerStatus();
    if (!filer->atSubclassData(kSubclass)) return filer->filerStatus();
    int32_t version = 0;
    resbuf group;
    bool more = true;
    for (;;) {
        const Ozra::ErrorStatus status = nextOwnGroup(filer, group, more);
        if (status != Ozra::eOk) return status;
        if (!more) break;
        if (group.code == kVersionGroup) {
            version = group.value.int32;
            if (version > kClassVersion) return Ozra::eUnreadableObject;
        } else if (group.code == kOwnerGroup ||
                   (group.code == kOldOwnerGroup && version < kClassVersion)) {
            setOwnerId(group.objectId());
        } else {
            filer->pushBackItem();
            break;
        }
    }
    return filer->filerStatus();
}

int notifyDeleteImage(const KxDbRasterImageDef* definition, const LmImg* image,
                      DeleteImageEvent event, int vetoAllowed) {
    const KxDbVoidPtrArray* reactorList = definition->reactors();
    if (!reactorList) return 0;
    // A reactor may leave the list while it is told: walk a copy.
    const KxDbVoidPtrArray entries = *reactorList;
    for (void* entry : entries) {
        int answer = 0;
        if (kxdbIsPersistentReactor(entry)) {
            const KxDbOpened<KxDbRasterImageDefReactor> reactor(
                kxdbPersistentReactorObjectId(entry), KxDb::kForNotify);
            if (!reactor) continue;
            answer = reactor->onDeleteImage(definition, image, event, vetoAllowed);
        } else if (auto* reactor = KxDbRasterImageDefTransReactor::cast(
                       static_cast<KxDbObjectReactor*>(entry))) {
            answer = reactor->onDeleteImage(definition, image, event, vetoAllowed);
        }
        if (vetoAllowed && answer != 0) return answer;
    }
    return 0;
}

namespace {

/// Tells each file-access reactor of the drawing's image dictionary, until one answers non-zero.
template <class Tell>
int tellFileAccessReactors(const KxDbRasterImageDef* definition, Tell tell) {
    const KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(definition->database());
    if (!dictionaryId) return 0;
    const KxDbOpened<KxDbDictionary> dictionary(dictionaryId, KxDb::kForRead);
    if (!dictionary || !dictionary->reactors()) return 0;
    const KxDbVoidPtrArray entries = *dictionary->reactors();
    for (void* entry : entries) {
        if (kxdbIsPersistentReactor(entry)) continue;
        auto* reactor =
            KxDbRasterImageDefFileAccessReactor::cast(static_cast<KxDbObjectReactor*>(entry));
        if (!reactor) continue;
        const int answer = tell(*reactor);
        if (answer != 0) return answer;
    }
    return 0;
}

}  // namespace

void notifyAttach(const KxDbRasterImageDef* definition, const char* sourceFileName) {
    tellFileAccessReactors(definition, [&](KxDbRasterImageDefFileAccessReactor& reactor) {
        reactor.onAttach(definition, sourceFileName);
        return 0;
    });
}

void notifyDetach(const KxDbRasterImageDef* definition, const char* sourceFileName) {
    tellFileAccessReactors(definition, [&](KxDbRasterImageDefFileAccessReactor& reactor) {
        reactor.onDetach(definition, sourceFileName);
        return 0;
    });
}

void notifyClose(const KxDbRasterImageDef* definition, const char* sourceFileName) {
    tellFileAccessReactors(definition, [&](KxDbRasterImageDefFileAccessReactor& reactor) {
        reactor.onClose(definition, sourceFileName);
        return 0;
    });
}

int notifyPath(const KxDbRasterImageDef* definition, const char* sourceFileName, const char* path,
               int* found, std::string* foundPath) {
    return tellFileAccessReactors(definition, [&](KxDbRasterImageDefFileAccessReactor& reactor) {
        return reactor.onPath(definition, sourceFileName, path, found, foundPath);
    });
}
