/*
 * Keeps an image definition in the drawing database and files it in DWG and DXF. The public object
 * passes nearly every call to an implementation object, which holds the file names, size, pixel
 * size, units and load flag and in most accessors checks the open mode first. Filing runs the base
 * object's fields first, then the implementation's; after a read from a drawing, loadAsRead()
 * fetches the image once the fields are complete. Erasing closes the file and drops the images,
 * and undoing the erase loads them again if the load flag is set.
 */
#include "rasterentity/include/raster_image_def.h"

#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/layer_table.h"
#include "database/include/memory.h"
#include "database/include/object_id.h"
#include "database/include/opened.h"
#include "database/include/resbuf.h"
#include "database/include/rx_class.h"
#include "raster/filters/palette_map.h"
#include "rasterentity/filing/class_version.h"
#include "rasterentity/filing/dxf_group_loop.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "rasterentity/include/raster_names.h"

namespace {

constexpr const char* kSubclass = "KxDbRasterImageDef";
// Filed ahead of the definition's other fields in both formats. The DXF reader refuses a larger
// number than its own, so raising this shuts out programs that still have the old value.
constexpr int32_t kClassVersion = 0;

// Reader and writer share these codes. A changed code would no longer be recognised in drawings
// already filed, because the reader stops at the first group it does not know.
enum DefinitionGroup : int16_t {
    kSourceFileGroup = 1,
    kSizeGroup = 10,
    kPixelSizeGroup = 11,
    kVersionGroup = 90,
    kLoadGroup = 280,
    kUnitsGroup = 281,
};

RasterImageDefImp* createStdImp(KxDbRasterImageDef* owner) {
    return new RasterImageDefStdImp(owner);
}

KxDbRasterImageDefReactor* createReactor() {
    return static_cast<KxDbRasterImageDefReactor*>(KxDbRasterImageDefReactor::desc()->create());
}

}  // namespace

// The constructor calls through this pointer, so definitions made after it is changed get the new
// kind of implementation while existing ones keep theirs.
RasterImageDefImp::Factory RasterImageDefImp::mpCreateInstance = createStdImp;
RasterImageDefImp::ReactorFactory RasterImageDefImp::mpCreateReactor = createReactor;
ImagingServicesImp* RasterImageDefImp::mpServices = nullptr;

KXRX_DEFINE_CLASS(KxDbRasterImageDef, KxDbObject, .create = kxrxNew<KxDbRasterImageDef>,
                  .dxfName = "IMAGEDEF", .appName = kRasterAppName);

// The factory receives the owner before m_imp is set. An implementation's constructor may keep the
// pointer but must not call the owner's forwarding methods.
KxDbRasterImageDef::KxDbRasterImageDef() : m_imp(RasterImageDefImp::mpCreateInstance(this)) {}

KxDbRasterImageDef::~KxDbRasterImageDef() = default;

const char* RasterImageDefStdImp::sourceFileName() const {
    self()->assertReadEnabled();
    return m_sourceFileName.c_str();
}

const char* RasterImageDefStdImp::activeFileName() const {
    self()->assertReadEnabled();
    return m_activeFileName.c_str();
}

// Changes nothing, and isEmbedded() answers false to match: the pixels stay in the image file.
Ozra::ErrorStatus KxDbRasterImageDef::embed() {
    return Ozra::eNotImplemented;
}

bool KxDbRasterImageDef::isEmbedded() const {
    return false;
}

const char* RasterImageDefStdImp::fileType() const {
    self()->assertReadEnabled();
    return m_fileType.c_str();
}

namespace {

// A layer that cannot be opened counts as unlocked.
bool isOnLockedLayer(const KxDbEntity& entity) {
    const KxDbOpened<KxDbLayerTableRecord> layer(entity.layerId(), KxDb::kForRead);
    return layer && layer->isLocked();
}

}  // namespace

// Counts the entities that show this image by going from the definition's reactors to their
// owners. Returns -1 when a reactor cannot be opened for a reason other than permanent erasure,
// since the count would then be incomplete.
int RasterImageDefStdImp::entityCount(int* onLockedLayer) const {
    self()->assertReadEnabled();
    // Set before the first return, so the caller gets a defined value even when there are no
    // reactors.
    if (onLockedLayer) *onLockedLayer = 0;
    const KxDbVoidPtrArray* reactorList = self()->reactors();
    if (!reactorList) return 0;
    int count = 0;
    for (void* entry : *reactorList) {
        // Only persistent reactors are known by an object id and can be opened; the other entries
        // of the list are skipped.
        if (!kxdbIsPersistentReactor(entry)) continue;
        const KxDbOpened<KxDbObject> reactor(kxdbPersistentReactorObjectId(entry),
                                             KxDb::kForNotify);
        if (!reactor) {
            if (reactor.status() == Ozra::ePermanentlyErased) continue;
            return -1;
        }
        // Objects of other classes may watch the definition too; just the image reactors have an
        // image entity as owner.
        if (!KxDbRasterImageDefReactor::cast(reactor.get())) continue;
        // Erased entities are opened as well. They add nothing to the count, but their layer is
        // still looked at, so a count of 0 can come with the locked flag set.
        const KxDbOpened<KxDbEntity> entity(reactor->ownerId(), KxDb::kForNotify, true);
        if (!entity) continue;
        if (!entity->isErased()) ++count;
        if (onLockedLayer && isOnLockedLayer(*entity)) *onLockedLayer = 1;
    }
    return count;
}

void RasterImageDefStdImp::updateEntities() const {}

KxGeVector2d RasterImageDefStdImp::resolutionMMPerPixel() const {
    self()->assertReadEnabled();
    return m_pixelSize;
}

KxDbRasterImageDef::Units RasterImageDefStdImp::resolutionUnits() const {
    self()->assertReadEnabled();
    return m_resolutionUnits;
}

Ozra::ErrorStatus RasterImageDefStdImp::setUndoStoreSize(unsigned entries) {
    // Resizing is no change that undo records.
    self()->assertWriteEnabled(false, true);
    m_undoStore.resize(entries);
    return Ozra::eOk;
}

unsigned RasterImageDefStdImp::undoStoreSize() const {
    self()->assertReadEnabled();
    return m_undoStore.size();
}

bool RasterImageDefStdImp::imageModified() const {
    return m_imageModified;
}

Ozra::ErrorStatus RasterImageDefStdImp::setImageModified(bool modified) {
    m_imageModified = modified;
    return Ozra::eOk;
}

Ozra::ErrorStatus RasterImageDefStdImp::subErase(bool erasing) {
    // The veto is asked for before anything changes: a non-zero answer leaves the definition, its
    // file and its images as they were.
    if (erasing && notifyDeleteImage(self(), m_image.get(), kEraseImage, 1) != 0)
        return Ozra::eUserBreak;
    // The qualified name matters: a plain subErase() on the owner would be forwarded straight back
    // here and recurse without end.
    const Ozra::ErrorStatus status = self()->KxDbObject::subErase(erasing);
    if (status != Ozra::eOk) return status;
    if (erasing) {
        // Observers hear of the detachment before the file is closed and the images are dropped.
        notifyDetach(self(), m_sourceFileName.c_str());
        closeFile();
        dropImages();
        m_displayPaletteMap.reset();
        m_undoStore.clear();
    } else if (m_loadFlag) {
        // An erase is being undone. A load that fails clears the flag but does not fail the call,
        // so the definition comes back unloaded.
        notifyAttach(self(), m_sourceFileName.c_str());
        if (load() != Ozra::eOk) m_loadFlag = false;
    }
    return Ozra::eOk;
}

// Qualified for the same reason as in subErase(): the owner's own subClose() forwards to this
// method.
Ozra::ErrorStatus RasterImageDefStdImp::subClose() {
    return self()->KxDbObject::subClose();
}

// The public definition forwards to its implementation.

Ozra::ErrorStatus KxDbRasterImageDef::setSourceFileName(const char* name) {
    return m_imp->setSourceFileName(name);
}

Ozra::ErrorStatus KxDbRasterImageDef::setActiveFileName(const char* path) {
    return m_imp->setActiveFileName(path);
}

const char* KxDbRasterImageDef::searchForActivePath() {
    return m_imp->searchForActivePath();
}

Ozra::ErrorStatus KxDbRasterImageDef::load() {
    return m_imp->load();
}

Ozra::ErrorStatus KxDbRasterImageDef::unload() {
    return m_imp->unload();
}

int KxDbRasterImageDef::isLoaded() const {
    return m_imp->isLoaded();
}

Ozra::ErrorStatus KxDbRasterImageDef::getFileStatus(CFileStatus& status) const {
    return m_imp->getFileStatus(status);
}

LmImg* KxDbRasterImageDef::imageCopy() const {
    return m_imp->imageCopy();
}

Ozra::ErrorStatus KxDbRasterImageDef::openImage(LmImg*& image) {
    return m_imp->openImage(image);
}

Ozra::ErrorStatus KxDbRasterImageDef::closeImage() {
    return m_imp->closeImage();
}

Ozra::ErrorStatus KxDbRasterImageDef::setImage(const LmImg* image, const LmFileDesc* file) {
    return m_imp->setImage(image, file);
}

const char* KxDbRasterImageDef::sourceFileName() const {
    return m_imp->sourceFileName();
}

const char* KxDbRasterImageDef::activeFileName() const {
    return m_imp->activeFileName();
}

KxGeVector2d KxDbRasterImageDef::size() const {
    return m_imp->size();
}

int KxDbRasterImageDef::organization() const {
    return m_imp->organization();
}

int KxDbRasterImageDef::colorDepth() const {
    return m_imp->colorDepth();
}

const char* KxDbRasterImageDef::fileType() const {
    return m_imp->fileType();
}

int KxDbRasterImageDef::entityCount(int* onLockedLayer) const {
    return m_imp->entityCount(onLockedLayer);
}

void KxDbRasterImageDef::updateEntities() const {
    m_imp->updateEntities();
}

KxGeVector2d KxDbRasterImageDef::resolutionMMPerPixel() const {
    return m_imp->resolutionMMPerPixel();
}

KxDbRasterImageDef::Units KxDbRasterImageDef::resolutionUnits() const {
    return m_imp->resolutionUnits();
}

Ozra::ErrorStatus KxDbRasterImageDef::setUndoStoreSize(unsigned entries) {
    return m_imp->setUndoStoreSize(entries);
}

unsigned KxDbRasterImageDef::undoStoreSize() const {
    return m_imp->undoStoreSize();
}

bool KxDbRasterImageDef::imageModified() const {
    return m_imp->imageModified();
}

Ozra::ErrorStatus KxDbRasterImageDef::setImageModified(bool modified) {
    return m_imp->setImageModified(modified);
}

Ozra::ErrorStatus KxDbRasterImageDef::subErase(bool erasing) {
    return m_imp->subErase(erasing);
}

Ozra::ErrorStatus KxDbRasterImageDef::subClose() {
    return m_imp->subClose();
}

Ozra::ErrorStatus KxDbRasterImageDef::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    KxDbObject::dwgInFields(filer);
    const Ozra::ErrorStatus status = m_imp->dwgInFields(filer);
    // Just a read from a drawing file fetches the image. Other filers, such as the cloning one,
    // get the additional fields of subDwgInFields() instead.
    if (status == Ozra::eOk && filer->filerType() == KxDb::kFilerFile) m_imp->loadAsRead();
    return status;
}

Ozra::ErrorStatus KxDbRasterImageDef::dwgOutFields(KxDbDwgFiler* filer) const {
    assertReadEnabled();
    KxDbObject::dwgOutFields(filer);
    return m_imp->dwgOutFields(filer);
}

Ozra::ErrorStatus KxDbRasterImageDef::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    // Without the subclass marker the implementation reads nothing, its members keep their values,
    // and the caller gets the filer's own status.
    if (KxDbObject::dxfInFields(filer) != Ozra::eOk || !filer->atSubclassData(kSubclass))
        return filer->filerStatus();
    const Ozra::ErrorStatus status = m_imp->dxfInFields(filer);
    if (status == Ozra::eOk && filer->filerType() == KxDb::kFilerFile) m_imp->loadAsRead();
    return status;
}

Ozra::ErrorStatus KxDbRasterImageDef::dxfOutFields(KxDbDxfFiler* filer) const {
    assertReadEnabled();
    const Ozra::ErrorStatus base = KxDbObject::dxfOutFields(filer);
    if (base != Ozra::eOk) return base;
    return m_imp->dxfOutFields(filer);
}

Ozra::ErrorStatus RasterImageDefImp::setSize(const KxGeVector2d& newSize) {
    m_owner->assertWriteEnabled();
    // The size can be set once, while both parts are zero. After (640, 480), or even (640, 0), a
    // further call is refused.
    if (m_size.x != 0 || m_size.y != 0) return Ozra::eNotApplicable;
    m_size = newSize;
    return Ozra::eOk;
}

Ozra::ErrorStatus RasterImageDefImp::setResolutionMMPerPixel(const KxGeVector2d& millimetres) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes. It
    // comes before the write check, so bad input leaves the object untouched.
    if (!(millimetres.x > 0 && millimetres.y > 0)) return Ozra::eInvalidInput;
    m_owner->assertWriteEnabled();
    m_pixelSize = millimetres;
    return Ozra::eOk;
}

Ozra::ErrorStatus RasterImageDefImp::setResolutionUnits(KxDbRasterImageDef::Units units) {
    m_owner->assertWriteEnabled();
    m_resolutionUnits = units;
    return Ozra::eOk;
}

// The DWG fields carry no tags: their order and types here must match dwgInFields() exactly, or
// each later field is read from the wrong place.
Ozra::ErrorStatus RasterImageDefImp::dwgOutFields(KxDbDwgFiler* filer) const {
    filer->writeInt32(kClassVersion);
    filer->writeVector2d(m_size);
    filer->writeString(m_sourceFileName.c_str());
    filer->writeBoolean(m_loadFlag);
    filer->writeChar(static_cast<char>(m_resolutionUnits));
    filer->writeVector2d(m_pixelSize);
    // A clone made for another database carries its owner along as a hard pointer, which the
    // reader turns back into the owner id.
    if (filer->filerType() == KxDb::kFilerWblockClone)
        filer->writeHardPointerId(KxDbHardPointerId(m_owner->ownerId()));
    // Additional fields go to filers other than the file one, so the layout of a saved drawing
    // does not depend on them.
    if (filer->filerType() != KxDb::kFilerFile) subDwgOutFields(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus RasterImageDefImp::dwgInFields(KxDbDwgFiler* filer) {
    // Checked before the members are touched: an unreadable version leaves the definition as it
    // was.
    if (readClassVersion(filer, kClassVersion) != Ozra::eOk) return Ozra::eUnreadableObject;
    // The filer hands over an allocated string. It is copied into the member, with null taken as
    // an empty name, and then released here.
    char* name = nullptr;
    char units = 0;
    filer->readVector2d(&m_size);
    filer->readString(&name);
    m_sourceFileName = name ? name : "";
    freeKxDbString(name);
    filer->readBoolean(&m_loadFlag);
    filer->readChar(&units);
    m_resolutionUnits = static_cast<KxDbRasterImageDef::Units>(units);
    filer->readVector2d(&m_pixelSize);
    if (filer->filerType() == KxDb::kFilerWblockClone) {
        KxDbHardPointerId owner;
        filer->readHardPointerId(&owner);
        m_owner->setOwnerId(owner);
    }
    if (filer->filerType() != KxDb::kFilerFile) subDwgInFields(filer);
    return filer->filerStatus();
}

// Does nothing for a definition filed as unloaded. The result of load() is dropped, so an absent
// image file does not make reading the drawing fail.
void RasterImageDefImp::loadAsRead() {
    if (!m_loadFlag) return;
    // A file that cannot be loaded now is still meant to be: the flag stays as it was read.
    load();
    m_loadFlag = true;
}

Ozra::ErrorStatus RasterImageDefImp::dxfOutFields(KxDbDxfFiler* filer) const {
    filer->writeString(KxDb::kDxfSubclass, kSubclass);
    filer->writeInt32(kVersionGroup, kClassVersion);
    filer->writeString(kSourceFileGroup, m_sourceFileName.c_str());
    filer->writeVector2d(kSizeGroup, m_size);
    filer->writeVector2d(kPixelSizeGroup, m_pixelSize);
    filer->writeBoolean(kLoadGroup, m_loadFlag);
    filer->writeUInt8(kUnitsGroup, static_cast<uint8_t>(m_resolutionUnits));
    return filer->filerStatus();
}

// Takes the groups in whatever order they come; a group that is absent leaves its member
// unchanged.
Ozra::ErrorStatus RasterImageDefImp::dxfInFields(KxDbDxfFiler* filer) {
    resbuf group;
    bool more = true;
    for (;;) {
        const Ozra::ErrorStatus status = nextOwnGroup(filer, group, more);
        if (status != Ozra::eOk) return status;
        if (!more) break;
        switch (group.code) {
            case kVersionGroup:
                // The writer puts the version first, so a newer definition is normally refused
                // before its other groups have changed a member.
                if (group.value.int32 > kClassVersion) return Ozra::eUnreadableObject;
                break;
            case kSourceFileGroup:
                m_sourceFileName = group.text();
                break;
            case kSizeGroup:
                // Two-dimensional values arrive as a three-dimensional point, whose z is ignored.
                m_size.set(group.point3d().x, group.point3d().y);
                break;
            case kPixelSizeGroup:
                m_pixelSize.set(group.point3d().x, group.point3d().y);
                break;
            case kLoadGroup:
                m_loadFlag = group.value.int16 != 0;
                break;
            case kUnitsGroup:
                m_resolutionUnits = static_cast<KxDbRasterImageDef::Units>(group.value.int16);
                break;
            default:
                // An unknown group belongs to whoever reads next, so it is put back and reading
                // ends without an error.
                filer->pushBackItem();
                return filer->filerStatus();
        }
    }
    return filer->filerStatus();
}
