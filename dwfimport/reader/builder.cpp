/*
 * Puts records and entities into a drawing database while readStream goes through the source.
 * buildDatabase opens the tables, model space and the image dictionary, runs readStream, and
 * closes them again, also after a failure it catches; the add and append methods use these handles
 * and so belong between those two points. Entities go to model space or to the block of the latest
 * transform, on the current layer, with a pending URL and, under a fill template, a hatch.
 * Failures end up in one status word. A further build into the same drawing goes on with the state
 * of the last.
 */
#include "dwfimport/reader/builder.h"

#include "database/include/block_reference.h"
#include "database/include/database.h"
#include "database/include/dynamic_linker.h"
#include "database/include/ellipse.h"
#include "database/include/kds.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/reg_app_table.h"
#include "database/include/resbuf.h"
#include "database/include/text.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"

namespace {

constexpr char kModelSpace[] = "*MODEL_SPACE";
constexpr char kLayerZero[] = "0";
constexpr char kActiveViewport[] = "*ACTIVE";
constexpr char kUrlApplication[] = "PE_URL";
constexpr char kTransformBlockPrefix[] = "VIEWPORT";
/// The module of the image classes, under the name by which drawings ask for it.
constexpr char kRasterImageModule[] = "pxml20.dll";
constexpr int kApplicationNameCode = 1001;
constexpr int kStringCode = 1000;
/// The loop of a boundary that is one closed entity: the outer one, which is filled.
constexpr int32_t kDefaultLoop = KxDbHatch::kLoopExternal;

void checkBuilder(bool isDone, uint16_t code) {
    if (!isDone) raise(StatusCategory::kBuilder, code);
}

void checkBuilder(Ozra::ErrorStatus status, uint16_t code) {
    checkBuilder(status == Ozra::eOk, code);
}

/// The image classes are those of their module, which starts once for the process.
bool isRasterImageModuleLoaded() {
    const KxRxDynamicLinker* linker = kxrxDynamicLinker();
    if (linker && linker->findModule(kRasterImageModule)) return true;
    return kxrxLoadModule(kRasterImageModule, false);
}

}  // namespace

VecloadBuilder::~VecloadBuilder() = default;

// The word is static and so shared by every builder in the process: a new build clears it, and it
// has to be read before another build starts.
CStatus* VecloadBuilder::status() {
    static CStatus word = 0;
    return &word;
}

// Model space serves until setTransform has made a block; what is appended after that lands in the
// block.
KxDbBlockTableRecord& VecloadBuilder::currentBlock() {
    return m_transformBlock ? *m_transformBlock : *m_modelSpace;
}

bool VecloadBuilder::buildDatabase(KxDbDatabase* database) {
    // Resuming keeps the current layer, the fill template, the transform counter and the last
    // image definition. The test compares database pointers, so a build into the same drawing
    // after a complete one resumes too.
    m_isResuming = database && database == m_readDatabase;
    if (!m_isResuming) {
        m_currentLayerId.setNull();
        m_readBlockId.setNull();
        m_transformCounter = 0;
        m_fillTemplate.reset();
        m_lastImageDefinitionId.setNull();
    }
    // Cleared until the tables are open: when opening fails, the next build finds no match and
    // starts afresh.
    m_readDatabase = nullptr;
    m_database = database;
    *status() = 0;
    bool isBuilt = false;
    try {
        openTables();
        addUrlApplication();
        openImageDictionary();
        // A reading that ends early, stopped or at a failed object, goes on where it ended when
        // the next build is into the same drawing.
        m_readDatabase = m_database;
        checkBuilder(readStream(), kBuilderReadFailed);
        isBuilt = true;
    } catch (const CStatus failure) {
        storeFirst(*status(), failure);
    } catch (const std::bad_alloc&) {
        storeFirst(*status(), makeStatus(kGeneralCategory, kOutOfMemory));
    }
    finishBuild();
    return isBuilt;
}

// The block table is opened for reading, and makeTransformBlock upgrades it while it adds a
// record. A fresh build starts on layer "0"; a resumed one keeps its layer and, if it ended inside
// a transform block, opens that block again so that new entities join the earlier ones.
void VecloadBuilder::openTables() {
    checkBuilder(m_database != nullptr, kBuilderNoBlockTable);
    checkBuilder(m_blockTable.open(m_database->blockTableId(), KxDb::kForRead),
                 kBuilderNoBlockTable);
    KxDbObjectId modelSpaceId;
    checkBuilder(m_blockTable->getAt(kModelSpace, modelSpaceId), kBuilderAppendFailed);
    checkBuilder(m_modelSpace.open(modelSpaceId, KxDb::kForWrite), kBuilderAppendFailed);
    checkBuilder(m_layerTable.open(m_database->layerTableId(), KxDb::kForWrite),
                 kBuilderNoLayerTable);
    if (!m_isResuming) {
        checkBuilder(m_layerTable->getAt(kLayerZero, m_currentLayerId), kBuilderNoLayerZero);
    }
    checkBuilder(m_viewportTable.open(m_database->viewportTableId(), KxDb::kForWrite),
                 kBuilderNoViewportTable);
    checkBuilder(m_viewTable.open(m_database->viewTableId(), KxDb::kForWrite), kBuilderNoViewTable);
    checkBuilder(m_textStyleTable.open(m_database->textStyleTableId(), KxDb::kForWrite),
                 kBuilderNoTextStyleTable);
    if (!m_readBlockId.isNull()) {
        checkBuilder(m_transformBlock.open(m_readBlockId, KxDb::kForWrite),
                     kBuilderTransformBlockFailed);
    }
}

// Extended data needs a registered application name, so this has to come before the first entity
// with a URL.
void VecloadBuilder::addUrlApplication() {
    KxDbOpened<KxDbRegAppTable> table(m_database->regAppTableId(), KxDb::kForWrite);
    checkBuilder(static_cast<bool>(table), kBuilderNoRegAppTable);
    KxDbOpened<KxDbRegAppTableRecord> record(new KxDbRegAppTableRecord);
    record->setName(kUrlApplication);
    // A drawing that has the application already keeps it.
    table->add(record.get());
}

void VecloadBuilder::openImageDictionary() {
    checkBuilder(isRasterImageModuleLoaded(), kBuilderImageDictionaryFailed);
    KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(m_database);
    if (dictionaryId.isNull()) {
        checkBuilder(KxDbRasterImageDef::createImageDictionary(m_database, dictionaryId),
                     kBuilderImageDictionaryFailed);
    }
    // Another kind of object under the dictionary's name is refused, and stays closed.
    checkBuilder(m_imageDictionary.open(dictionaryId, KxDb::kForWrite),
                 kBuilderImageDictionaryFailed);
}

void VecloadBuilder::finishBuild() {
    if (m_database && !m_extents.isEmpty()) {
        m_database->setExtmin(m_extents.minPoint());
        m_database->setExtmax(m_extents.maxPoint());
    }
    // What the figures that follow are filled with, and the block they go into, stay for a build
    // that goes on; another build starts afresh.
    m_readBlockId = m_transformBlock ? m_transformBlock->objectId() : KxDbObjectId();
    // The block's id was taken above while the block was still open; after this close there is no
    // block to ask.
    m_transformBlock.close();
    m_modelSpace.close();
    m_layerTable.close();
    m_blockTable.close();
    m_viewportTable.close();
    m_viewTable.close();
    m_textStyleTable.close();
    m_imageDictionary.close();
}

int VecloadBuilder::entityAdded(KxDbEntity*) {
    return kVecloadGoOn;
}

// The result tells who owns the entity. After kNotAppended it is still the caller's; otherwise the
// drawing has it and it is closed, so the caller must give up its pointer. kFailed means that it
// was appended without its URL, and takes precedence over kStopped.
VecloadBuilder::Appended VecloadBuilder::appendEntity(KxDbEntity* entity,
                                                      KxDbObjectId* appendedId) {
    entity->setLayer(m_currentLayerId);
    KxDbObjectId id;
    if (currentBlock().appendKxDbEntity(id, entity) != Ozra::eOk) {
        storeFirst(*status(), makeStatus(StatusCategory::kBuilder, kBuilderAppendFailed));
        return Appended::kNotAppended;
    }
    if (appendedId) *appendedId = id;
    // The URL, the callback and the extents use the open entity, so they come before it is closed.
    // The fill comes after that and reaches its boundary by id.
    const bool hasUrl = addUrl(*entity);
    Appended result = hasUrl ? Appended::kDone : Appended::kFailed;
    // A stop overwrites the stored status, where a failure leaves an earlier one in place. The
    // entity at which it came is still finished: it counts in the extents and gets its fill.
    if (entityAdded(entity) == kVecloadStop) {
        *status() = makeStatus(StatusCategory::kBuilder, kBuilderStopped);
        requestStop();
        if (hasUrl) result = Appended::kStopped;
    }
    KxDbExtents extents;
    if (entity->getGeomExtents(extents) == Ozra::eOk) {
        // Extents are gathered in the units of model space, but an entity in a block has those of
        // the block. With a block transform that halves, a box up to (10, 10) counts up to (5, 5).
        if (m_transformBlock) extents.transformBy(m_blockTransform);
        m_extents.addExt(extents);
    }
    entity->close();
    if (m_fillTemplate) addFillFor(id);
    return result;
}

// The pending URL is taken whether or not it can be attached, so it does not reach the next
// entity. Having none counts as success. The list names the application before the string, the
// order that extended data needs, and is freed here on either outcome of setXData.
bool VecloadBuilder::addUrl(KxDbEntity& entity) {
    const std::string url = takePendingUrl();
    if (url.empty()) return true;
    resbuf* data =
        kds_buildlist(kApplicationNameCode, kUrlApplication, kStringCode, url.c_str(), 0);
    if (!data) {
        storeFirst(*status(), makeStatus(kGeneralCategory, kOutOfMemory));
        return false;
    }
    const Ozra::ErrorStatus set = entity.setXData(data);
    kxdbDeleteResBuf(data);
    if (set == Ozra::eOk) return true;
    storeFirst(*status(), makeStatus(StatusCategory::kTranslation, kTranslationExtendedData));
    return false;
}

// A step that fails ends the method without a stored status, and the boundary stays unfilled.
// Colour and pattern come from the template, the layer is the current one. The hatch is appended
// directly and not through appendEntity, which would report it to entityAdded and try to fill the
// hatch in turn.
void VecloadBuilder::addFillFor(KxDbObjectId boundary) {
    KxDbOpened<KxDbHatch> hatch(new KxDbHatch);
    hatch->setLayer(m_currentLayerId);
    hatch->setColorIndex(m_fillTemplate->colorIndex());
    hatch->setAssociative(true);
    // A boundary that is no closed figure, such as a text, gets no fill.
    if (hatch->appendLoop(kDefaultLoop, KxDbObjectIdArray{boundary}) != Ozra::eOk) return;
    const KxDbHatch::HatchPatternType type = m_fillTemplate->patternType();
    if (hatch->setPattern(type, m_fillTemplate->patternName()) != Ozra::eOk) return;
    hatch->evaluateHatch();
    currentBlock().appendKxDbEntity(hatch.get());
}

// The caller's pointer is emptied once the drawing has the entity, even when the answer is false
// because the URL failed. A false answer with the pointer still set means that nothing was
// appended. A stop answers true.
template <class Entity>
bool VecloadBuilder::appendEntityOperation(std::unique_ptr<Entity>& entity) {
    const Appended result = appendEntity(entity.get());
    if (result == Appended::kNotAppended) return false;
    // The drawing has it now.
    entity.release();
    return result != Appended::kFailed;
}

bool VecloadBuilder::appendPoint(std::unique_ptr<KxDbPoint>& point) {
    return appendEntityOperation(point);
}

bool VecloadBuilder::append2dPolyline(std::unique_ptr<KxDb2dPolyline>& polyline) {
    return appendEntityOperation(polyline);
}

bool VecloadBuilder::appendLightweightPolyline(std::unique_ptr<KxDbPolyline>& polyline) {
    return appendEntityOperation(polyline);
}

bool VecloadBuilder::appendEllipse(std::unique_ptr<KxDbEllipse>& ellipse) {
    return appendEntityOperation(ellipse);
}

bool VecloadBuilder::appendText(std::unique_ptr<KxDbText>& text) {
    return appendEntityOperation(text);
}

// On success id is that of the record carrying the name, whether new or already there. The record
// is taken by value: once added it belongs to the table and is released and closed, and on the
// other ways out it is deleted here.
bool VecloadBuilder::addSymbolRecord(KxDbSymbolTable& table,
                                     std::unique_ptr<KxDbSymbolTableRecord> record,
                                     KxDbObjectId& id) {
    try {
        const char* name = nullptr;
        checkBuilder(record->getName(name) == Ozra::eOk && name, kBuilderRecordFailed);
        if (table.has(name)) {
            // The drawing's own record of that name stays; the new one is dropped.
            checkBuilder(table.getAt(name, id), kBuilderLookupFailed);
            return true;
        }
        checkBuilder(table.add(id, record.get()), kBuilderRecordFailed);
        record.release()->close();
        return true;
    } catch (const CStatus failure) {
        storeFirst(*status(), failure);
        return false;
    }
}

// The layer becomes current also when the drawing had it already; its existing record is then the
// one used.
bool VecloadBuilder::addLayerRecord(std::unique_ptr<KxDbLayerTableRecord>& record) {
    KxDbObjectId id;
    if (!addSymbolRecord(*m_layerTable, std::move(record), id)) return false;
    m_currentLayerId = id;
    return true;
}

bool VecloadBuilder::addViewRecord(std::unique_ptr<KxDbViewTableRecord>& record) {
    KxDbObjectId id;
    return addSymbolRecord(*m_viewTable, std::move(record), id);
}

bool VecloadBuilder::addTextStyleRecord(std::unique_ptr<KxDbTextStyleTableRecord>& record) {
    KxDbObjectId id;
    if (!addSymbolRecord(*m_textStyleTable, std::move(record), id)) return false;
    m_lastTextStyleId = id;
    return true;
}

bool VecloadBuilder::addActiveViewport(std::unique_ptr<KxDbViewportTableRecord>& record) {
    const CStatus failure = makeStatus(StatusCategory::kBuilder, kBuilderActiveViewportFailed);
    KxDbObjectId existing;
    // The old viewport is erased first because addSymbolRecord keeps a record whose name exists,
    // and the new view would be dropped.
    if (m_viewportTable->has(kActiveViewport)) {
        if (m_viewportTable->getAt(kActiveViewport, existing) != Ozra::eOk) {
            storeFirst(*status(), failure);
            return false;
        }
        KxDbOpened<KxDbViewportTableRecord> old(existing, KxDb::kForWrite);
        if (old) old->erase();
    }
    KxDbObjectId id;
    if (addSymbolRecord(*m_viewportTable, std::move(record), id)) return true;
    storeFirst(*status(), failure);
    return false;
}

bool VecloadBuilder::setFillTemplate(std::unique_ptr<KxDbHatch> hatch) {
    m_fillTemplate = std::move(hatch);
    return true;
}

// The first transform needs no block: its units are those of model space, and it is kept to relate
// later ones to it. The second gives the block VIEWPORT1, the third VIEWPORT2.
bool VecloadBuilder::setTransform(const KxGeMatrix3d& matrix) {
    if (m_transformCounter == 0) {
        m_firstTransform = matrix;
        ++m_transformCounter;
        return true;
    }
    try {
        makeTransformBlock(matrix);
        ++m_transformCounter;
    } catch (const CStatus failure) {
        storeFirst(*status(), failure);
    }
    return true;
}

void VecloadBuilder::makeTransformBlock(const KxGeMatrix3d& matrix) {
    const std::string name = kTransformBlockPrefix + std::to_string(m_transformCounter);
    auto record = std::make_unique<KxDbBlockTableRecord>();
    checkBuilder(record->setName(name.c_str()), kBuilderTransformBlockFailed);
    checkBuilder(m_blockTable->upgradeOpen(), kBuilderTransformBlockFailed);
    KxDbObjectId blockId;
    const bool isAdded = addSymbolRecord(*m_blockTable, std::move(record), blockId);
    // Back to reading before the check, so that a failure does not leave the table open for
    // writing.
    m_blockTable->downgradeOpen();
    checkBuilder(isAdded, kBuilderTransformBlockFailed);

    m_transformBlock.close();
    checkBuilder(m_transformBlock.open(blockId, KxDb::kForWrite), kBuilderTransformBlockFailed);
    // The entities that follow are in the units of this object; the reference takes them back
    // to those of the first.
    m_blockTransform = m_firstTransform * matrix.inverse();
    // With a first transform that scales by 2 and this one by 4, the reference scales by 2 / 4 =
    // 0.5: a length of 10 in the block shows as 5.
    KxDbOpened<KxDbBlockReference> reference(new KxDbBlockReference(KxGePoint3d(), blockId));
    checkBuilder(reference->setBlockTransform(m_blockTransform), kBuilderTransformBlockFailed);
    // Model space is named here because currentBlock() is the new block by now, and the reference
    // would put the block into itself.
    checkBuilder(m_modelSpace->appendKxDbEntity(reference.get()), kBuilderTransformBlockFailed);
}

bool VecloadBuilder::addImageDefinition(std::unique_ptr<KxDbRasterImageDef>& definition) {
    // The key is the file's name with its extension, without the dot: BRS0000BMP.
    const std::string path = definition->sourceFileName();
    // A path such as C:\out\a.b.bmp gives the key a.bbmp: the folder goes, and then the last dot
    // alone.
    const std::size_t folderEnd = path.find_last_of("\\/:");
    std::string name = folderEnd == std::string::npos ? path : path.substr(folderEnd + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot, 1);
    // The image of another reader under the same name would be replaced, and its entities erased
    // with it: this one takes the next free name, such as BRS0000BMP_1.
    if (m_imageDictionary->has(name.c_str())) {
        std::string freeName;
        KxDbRasterImageDef::suggestName(m_imageDictionary.get(), name.c_str(), freeName);
        if (!freeName.empty()) name = freeName;
    }
    KxDbObjectId id;
    if (m_imageDictionary->setAt(name.c_str(), definition.get(), id) != Ozra::eOk) {
        storeFirst(*status(), makeStatus(StatusCategory::kBuilder, kBuilderImageDefinitionFailed));
        return false;
    }
    m_lastImageDefinitionId = id;
    definition.release()->close();
    return true;
}

// Failures are thrown, for addImage to catch. The definition must have been added before, as it is
// found by the last id. The reactor gets no owner yet, because the image that will own it has no
// id until it is appended.
KxDbObjectId VecloadBuilder::addImageReactor() {
    KxDbOpened<KxDbRasterImageDefReactor> reactor(new KxDbRasterImageDefReactor);
    KxDbObjectId reactorId;
    checkBuilder(m_database->addKxDbObject(reactorId, reactor.get()), kBuilderImageFailed);
    reactor.close();
    const KxDbOpened<KxDbRasterImageDef> definition(m_lastImageDefinitionId, KxDb::kForWrite);
    checkBuilder(static_cast<bool>(definition), kBuilderImageFailed);
    checkBuilder(definition->addPersistentReactor(reactorId), kBuilderImageFailed);
    return reactorId;
}

bool VecloadBuilder::addImage(const KxGePoint3d& origin, const KxGeVector3d& u,
                              const KxGeVector3d& v) {
    try {
        // An image without width or height shows nothing, as an ellipse without an axis: it is
        // left out, and its file stays defined.
        if (u.isZeroLength() || v.isZeroLength()) return true;
        auto image = std::make_unique<KxDbRasterImage>();
        const KxDbObjectId reactorId = addImageReactor();
        checkBuilder(image->setImageDefId(m_lastImageDefinitionId), kBuilderImageFailed);
        image->setReactorId(reactorId);
        checkBuilder(image->setOrientation(origin, u, v), kBuilderImageFailed);
        KxDbObjectId imageId;
        // Until this succeeds the unique_ptr owns the image and deletes it if a step throws;
        // afterwards the drawing owns it, and the pointer has to be released.
        const Appended appended = appendEntity(image.get(), &imageId);
        checkBuilder(appended != Appended::kNotAppended, kBuilderImageFailed);
        image.release();
        // The image owns its reactor, which follows the definition for it.
        const KxDbOpened<KxDbRasterImageDefReactor> reactor(reactorId, KxDb::kForWrite);
        if (reactor) reactor->setOwnerId(imageId);
        // A stop takes effect at the end of the image's object, as for every other entity.
        return appended != Appended::kFailed;
    } catch (const CStatus failure) {
        storeFirst(*status(), failure);
        return false;
    }
}

// appendEntity calls this when the entity is in the drawing but still open, and goes on using it,
// so the callback must not close it. Without a callback the reading goes on.
int VecloadCallbackBuilder::entityAdded(KxDbEntity* entity) {
    return m_callback ? m_callback(entity, m_userData) : kVecloadGoOn;
}
