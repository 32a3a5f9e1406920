/*
 * Puts a raster image into a database as three linked objects: a definition in the image
 * dictionary, a reactor, and an entity in model space. addRasterImage makes the definition first,
 * because the other two are tied to its id, and widens the extents only after both steps succeed.
 * showRasterPage finds the image again through firstRasterImage, gives its definition another
 * page, and then fits the entity, extents and view to it. The page shown is kept outside the
 * database, in a locked map keyed by the database's address, which must be cleared when an address
 * is used anew.
 */
#include "pxmrast/drawing/raster_drawing.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/dynamic_linker.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/viewport_table.h"
#include "database/tables/standard_names.h"
#include "platform/system/paths.h"
#include "pxmrast/image/raster_file.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"

namespace pxmrast {
namespace {

/// The name under which the database's demand loader knows the raster image module.
constexpr char kRasterEntityModule[] = "pxml20.dll";

KxGeVector2d sizeOf(const RasterFile& file) {
    return {static_cast<double>(file.width()), static_cast<double>(file.height())};
}

// If the block table does not open, the id comes back as it was made; callers find out when they
// open it and check the result.
KxDbObjectId modelSpaceOf(KxDbDatabase& database) {
    const KxDbOpened<KxDbBlockTable> blocks(database.blockTableId(), KxDb::kForRead);
    KxDbObjectId modelSpace;
    if (blocks) blocks->getAt(KxDb::kModelSpaceName, modelSpace);
    return modelSpace;
}

// Creates the dictionary on first use. A failure is not reported here but shows when addDefinition
// opens the result.
KxDbObjectId imageDictionaryOf(KxDbDatabase& database) {
    KxDbObjectId dictionary = KxDbRasterImageDef::imageDictionary(&database);
    if (dictionary.isNull()) KxDbRasterImageDef::createImageDictionary(&database, dictionary);
    return dictionary;
}

/// Points the definition at the file and loads it: the definition finds the file again through the
/// one resolver and reads its properties.
Ozra::ErrorStatus attachFile(KxDbRasterImageDef& definition, const std::string& path) {
    // The name has to be set before load, which finds the file by it.
    const Ozra::ErrorStatus named = definition.setSourceFileName(path.c_str());
    if (named != Ozra::eOk) return named;
    return definition.load();
}

Ozra::ErrorStatus addDefinition(KxDbDatabase& database, const std::string& path,
                                KxDbObjectId& definitionId) {
    // Stays open for writing from the suggestion of a name to its use in setAt.
    const KxDbOpened<KxDbDictionary> dictionary(imageDictionaryOf(database), KxDb::kForWrite);
    if (!dictionary) return dictionary.status();
    std::string name;
    const Ozra::ErrorStatus named =
        KxDbRasterImageDef::suggestName(dictionary.get(), path.c_str(), name);
    if (named != Ozra::eOk) return named;
    KxDbOpened<KxDbRasterImageDef> definition(new KxDbRasterImageDef);
    // Fills in definitionId, which addEntity needs later. The file is attached after this, while
    // the definition is still open.
    const Ozra::ErrorStatus added = dictionary->setAt(name.c_str(), definition.get(), definitionId);
    if (added != Ozra::eOk) return added;
    return attachFile(*definition, path);
}

/// The reactor through which the definition knows its image.
Ozra::ErrorStatus addReactor(KxDbDatabase& database, KxDbObjectId definitionId,
                             KxDbObjectId& reactorId) {
    // getCreateReactor returns a function; the second pair of parentheses calls it to make the
    // reactor.
    const KxDbOpened<KxDbRasterImageDefReactor> reactor(RasterImageDefImp::getCreateReactor()());
    if (!reactor) return Ozra::eOutOfMemory;
    // The reactor has to join the database before the definition can refer to it, since
    // addPersistentReactor takes an id.
    const Ozra::ErrorStatus added = database.addKxDbObject(reactorId, reactor.get());
    if (added != Ozra::eOk) return added;
    const KxDbOpened<KxDbRasterImageDef> definition(definitionId, KxDb::kForWrite);
    if (!definition) return definition.status();
    return definition->addPersistentReactor(reactorId);
}

// Works in a fixed order: reactor, links, boundary and orientation, then model space. Anything
// refused up to the orientation returns before the entity is appended to the drawing.
Ozra::ErrorStatus addEntity(KxDbDatabase& database, KxDbObjectId definitionId,
                            const RasterFile& file, const ImagePlacement& placement) {
    KxDbObjectId reactorId;
    const Ozra::ErrorStatus reacting = addReactor(database, definitionId, reactorId);
    if (reacting != Ozra::eOk) return reacting;
    KxDbOpened<KxDbRasterImage> image(new KxDbRasterImage);
    const Ozra::ErrorStatus linked = image->setImageDefId(definitionId);
    if (linked != Ozra::eOk) return linked;
    image->setReactorId(reactorId);
    KxGeVector2d size = sizeOf(file);
    image->setClipBoundaryToWholeImage(size);
    // Orientation vectors that the image does not accept are reported as invalid input.
    if (!image->setOrientation(placement.origin, placement.u, placement.v)) {
        return Ozra::eInvalidInput;
    }
    const KxDbOpened<KxDbBlockTableRecord> space(modelSpaceOf(database), KxDb::kForWrite);
    if (!space) return space.status();
    const Ozra::ErrorStatus appended = space->appendKxDbEntity(image.get());
    if (appended != Ozra::eOk) return appended;
    // The image's own id is asked for only after the append, so the reactor gets its owner last. A
    // reactor that does not open is passed over, and the image still counts as added.
    const KxDbOpened<KxDbRasterImageDefReactor> reactor(reactorId, KxDb::kForWrite);
    if (reactor) reactor->setOwnerId(image->objectId());
    return Ozra::eOk;
}

/// Makes the drawing's extents take in the image, so that a view of the extents shows it.
void includeInExtents(KxDbDatabase& database, const ImagePlacement& placement) {
    KxGePoint3d low = database.extmin();
    KxGePoint3d high = database.extmax();
    // Extents whose low corner lies above the high one on any axis hold nothing yet. The negated
    // form makes a NaN count as empty too.
    const bool isEmpty = !(low.x <= high.x && low.y <= high.y && low.z <= high.z);
    // A turned image needs all four corners. With origin (0, 0), u (0, 10) and v (-5, 0), they
    // span from (-5, 0) to (0, 10), though the origin is neither the lowest nor the highest point.
    const KxGePoint3d corners[] = {placement.origin, placement.origin + placement.u,
                                   placement.origin + placement.v,
                                   placement.origin + placement.u + placement.v};
    // Starting from one corner drops the old values on every axis, even if only one axis was
    // inverted.
    if (isEmpty) {
        low = corners[0];
        high = corners[0];
    }
    for (const KxGePoint3d& corner : corners) {
        low.set(std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z));
        high.set(std::max(high.x, corner.x), std::max(high.y, corner.y),
                 std::max(high.z, corner.z));
    }
    database.setExtmin(low);
    database.setExtmax(high);
}

/// The file of a definition: the one it found, else its stored name through the one resolver.
std::string fileOf(const KxDbRasterImageDef& definition, KxDbDatabase& database) {
    // A null name and an empty one are treated alike: both lead on to the stored name.
    const std::string active = definition.activeFileName() ? definition.activeFileName() : "";
    if (!active.empty()) return active;
    const char* source = definition.sourceFileName();
    if (!source || !*source) return {};
    const char* drawingPath = nullptr;
    // A database without a file name gives an empty folder to the resolver.
    const std::string folder = database.getFilename(drawingPath) == Ozra::eOk && drawingPath
                                   ? std::string(platform::folderOf(drawingPath))
                                   : std::string();
    // A file that is not found gives an empty path and not an error, so imageOf still reports the
    // image.
    return platform::resolveFile(source, folder).value_or(std::string());
}

// Empty when the object does not open as an image or its definition does not open. This is how
// firstRasterImage tells images from other entities.
std::optional<DrawingImage> imageOf(KxDbDatabase& database, KxDbObjectId imageId) {
    const KxDbOpened<KxDbRasterImage> image(imageId, KxDb::kForRead);
    if (!image) return std::nullopt;
    DrawingImage found{.image = imageId, .definition = image->imageDefId(), .path = {}};
    const KxDbOpened<KxDbRasterImageDef> definition(found.definition, KxDb::kForRead);
    if (!definition) return std::nullopt;
    found.path = fileOf(*definition, database);
    return found;
}

/// What each database shows, by its address.
class ShownPages {
public:
    std::int32_t pageOf(const KxDbDatabase* database) const {
        const std::lock_guard lock(m_mutex);
        const auto found = m_pages.find(database);
        // An unknown database is taken to show page 0, the first. The page is returned by value,
        // so nothing in the map is used after the lock ends.
        return found == m_pages.end() ? 0 : found->second;
    }
    void set(const KxDbDatabase* database, std::int32_t page) {
        const std::lock_guard lock(m_mutex);
        m_pages[database] = page;
    }
    void forget(const KxDbDatabase* database) {
        const std::lock_guard lock(m_mutex);
        m_pages.erase(database);
    }

private:
    mutable std::mutex m_mutex;
    // The keys are only compared and never followed, so an entry may outlive its database.
    std::unordered_map<const KxDbDatabase*, std::int32_t> m_pages;
};

ShownPages& shownPages() {
    // Made on the first call; the language lets only one thread initialise it.
    static ShownPages pages;
    return pages;
}

}  // namespace

// A file of 640 by 480 pixels gives u (640, 0, 0) and v (0, 480, 0).
ImagePlacement placementOfPixels(const RasterFile& file) {
    return {.origin = {0, 0, 0},
            .u = {static_cast<double>(file.width()), 0, 0},
            .v = {0, static_cast<double>(file.height()), 0}};
}

bool startRasterEntityModule() {
    // The database library may not have been needed yet; it may have loaded the module already,
    // for a drawing with images.
    kxdbStartUp();
    KxRxDynamicLinker* linker = kxrxDynamicLinker();
    if (!linker) return false;
    // The load is tried only when the linker does not know the module, so repeated calls do not
    // load it again.
    return linker->findModule(kRasterEntityModule) || kxrxLoadModule(kRasterEntityModule, false);
}

// `file` supplies only the size in pixels; the definition opens `path` itself. Both must therefore
// mean the same file.
Ozra::ErrorStatus addRasterImage(KxDbDatabase& database, const std::string& path,
                                 const RasterFile& file, const ImagePlacement& placement) {
    if (!startRasterEntityModule()) return Ozra::eNotApplicable;
    KxDbObjectId definitionId;
    const Ozra::ErrorStatus defined = addDefinition(database, path, definitionId);
    if (defined != Ozra::eOk) return defined;
    const Ozra::ErrorStatus added = addEntity(database, definitionId, file, placement);
    if (added == Ozra::eOk) includeInExtents(database, placement);
    return added;
}

std::optional<DrawingImage> firstRasterImage(KxDbDatabase* database) {
    if (!database) return std::nullopt;
    const KxDbOpened<KxDbBlockTableRecord> space(modelSpaceOf(*database), KxDb::kForRead);
    if (!space) return std::nullopt;
    KxDbBlockTableRecordIterator* walk = nullptr;
    if (space->newIterator(walk) != Ozra::eOk || !walk) return std::nullopt;
    // The iterator belongs to this function, and the wrapper frees it on each way out of the loop.
    const std::unique_ptr<KxDbBlockTableRecordIterator> iterator(walk);
    for (; !iterator->done(); iterator->step()) {
        KxDbObjectId id;
        // An entity without a readable id is skipped and does not end the search.
        if (iterator->getEntityId(id) != Ozra::eOk) continue;
        // Other entities do not open as images.
        std::optional<DrawingImage> found = imageOf(*database, id);
        if (found) return found;
    }
    return std::nullopt;
}

std::int32_t shownRasterPage(const KxDbDatabase* database) {
    return shownPages().pageOf(database);
}

Ozra::ErrorStatus showRasterPage(KxDbDatabase& database, std::int32_t page) {
    const std::optional<DrawingImage> shown = firstRasterImage(&database);
    if (!shown) return Ozra::eNotApplicable;
    // The page is opened before anything is changed, so a page number that the file does not have
    // leaves the drawing as it was.
    const std::optional<RasterFile> file = RasterFile::open(shown->path, page);
    if (!file) return Ozra::eInvalidInput;
    {
        // The definition reads the page that its file shows when it is handed the file.
        const KxDbOpened<KxDbRasterImageDef> definition(shown->definition, KxDb::kForWrite);
        if (!definition) return definition.status();
        // The old page is let go before the new one is handed over. The end of this block closes
        // the definition before the image is opened for writing.
        const Ozra::ErrorStatus unloaded = definition->unload();
        if (unloaded != Ozra::eOk) return unloaded;
        const Ozra::ErrorStatus handed = definition->setImage(nullptr, &file->descriptor());
        if (handed != Ozra::eOk) return handed;
    }
    const KxDbOpened<KxDbRasterImage> image(shown->image, KxDb::kForWrite);
    if (!image) return image.status();
    KxGeVector2d size = sizeOf(*file);
    image->setClipBoundaryToWholeImage(size);
    // One unit a pixel, as the first page was placed.
    image->setOrientation({0, 0, 0}, {size.x, 0, 0}, {0, size.y, 0});
    // The drawing holds the image alone, and opens on it.
    database.setExtmin({0, 0, 0});
    // A page of 200 by 300 pixels gives extents from (0, 0, 0) to (200, 300, 0), whatever the page
    // before it measured.
    database.setExtmax({size.x, size.y, 0});
    showWholeImage(database, {.origin = {0, 0, 0}, .u = {size.x, 0, 0}, .v = {0, size.y, 0}});
    // Recorded last, so each early return above leaves the earlier page number in place.
    shownPages().set(&database, page);
    return Ozra::eOk;
}

// Without an active viewport record the view stays as it is, and the caller is not told.
void showWholeImage(KxDbDatabase& database, const ImagePlacement& placement) {
    const KxDbOpened<KxDbViewportTable> table(database.viewportTableId(), KxDb::kForRead);
    KxDbObjectId activeId;
    if (!table || table->getAt(KxDb::kActiveViewportName, activeId) != Ozra::eOk) return;
    const KxDbOpened<KxDbViewportTableRecord> active(activeId, KxDb::kForWrite);
    if (!active) return;
    // Half the diagonal from the origin: origin (10, 20), u (100, 0) and v (0, 50) give the centre
    // (60, 45), with a view 100 wide and 50 high.
    const KxGePoint3d centre = placement.origin + (placement.u + placement.v) / 2;
    active->setCenterPoint({centre.x, centre.y});
    active->setWidth(placement.u.length());
    active->setHeight(placement.v.length());
}

void forgetRasterPage(const KxDbDatabase* database) {
    shownPages().forget(database);
}

}  // namespace pxmrast
