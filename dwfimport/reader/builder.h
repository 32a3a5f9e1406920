#pragma once

#include "database/include/block_table.h"
#include "database/include/dictionary.h"
#include "database/include/extents.h"
#include "database/include/hatch.h"
#include "database/include/layer_table.h"
#include "database/include/opened.h"
#include "database/include/text_style_table.h"
#include "database/include/view_table.h"
#include "database/include/viewport_table.h"
#include "dwfimport/include/vecload.h"
#include "dwfimport/reader/reader.h"

class KxDbDatabase;
class KxDbSymbolTable;
class KxDbSymbolTableRecord;

/// Builds a drawing database from what the reader reads: layers, views, text styles and the
/// entities, in model space or, after a further units object, in a block that model space refers
/// to with the change of units.
class VecloadBuilder : public VecloadReader {
public:
    using VecloadReader::VecloadReader;
    ~VecloadBuilder() override;

    CStatus* status() override;

    /// Reads the DWF into the database, which stays the caller's. True when all of it was read.
    /// After a stop or a failed object, a build into the same database goes on where the last
    /// one left it, on its layer, in its block and with its colours.
    bool buildDatabase(KxDbDatabase* database);

protected:
    bool appendPoint(std::unique_ptr<KxDbPoint>& point) override;
    bool append2dPolyline(std::unique_ptr<KxDb2dPolyline>& polyline) override;
    bool appendLightweightPolyline(std::unique_ptr<KxDbPolyline>& polyline) override;
    bool appendEllipse(std::unique_ptr<KxDbEllipse>& ellipse) override;
    bool appendText(std::unique_ptr<KxDbText>& text) override;
    bool addActiveViewport(std::unique_ptr<KxDbViewportTableRecord>& record) override;
    bool addViewRecord(std::unique_ptr<KxDbViewTableRecord>& record) override;
    bool addLayerRecord(std::unique_ptr<KxDbLayerTableRecord>& record) override;
    bool addTextStyleRecord(std::unique_ptr<KxDbTextStyleTableRecord>& record) override;
    bool setTransform(const KxGeMatrix3d& matrix) override;
    bool setFillTemplate(std::unique_ptr<KxDbHatch> hatch) override;
    bool addImageDefinition(std::unique_ptr<KxDbRasterImageDef>& definition) override;
    bool addImage(const KxGePoint3d& origin, const KxGeVector3d& u, const KxGeVector3d& v) override;
    bool isResuming() const override { return m_isResuming; }

    /// What the builder makes of an entity that it appended: kVecloadStop asks it to stop.
    virtual int entityAdded(KxDbEntity* entity);

private:
    /// How an append went: the drawing owns the entity unless it was not appended.
    enum class Appended { kNotAppended, kFailed, kDone, kStopped };

    template <class Entity>
    bool appendEntityOperation(std::unique_ptr<Entity>& entity);
    /// Appends the entity to the current block; `appendedId` takes its id when it is appended.
    Appended appendEntity(KxDbEntity* entity, KxDbObjectId* appendedId = nullptr);
    void addFillFor(KxDbObjectId boundary);
    /// The URL that the attributes left for the entity, as its extended data.
    bool addUrl(KxDbEntity& entity);
    bool addSymbolRecord(KxDbSymbolTable& table, std::unique_ptr<KxDbSymbolTableRecord> record,
                         KxDbObjectId& id);
    void makeTransformBlock(const KxGeMatrix3d& matrix);

    void openTables();
    void addUrlApplication();
    void openImageDictionary();
    /// A reactor in the drawing that links a new image to the last image definition.
    KxDbObjectId addImageReactor();
    void finishBuild();
    KxDbBlockTableRecord& currentBlock();

    KxDbDatabase* m_database = nullptr;
    KxDbOpened<KxDbBlockTable> m_blockTable;
    KxDbOpened<KxDbLayerTable> m_layerTable;
    KxDbOpened<KxDbViewportTable> m_viewportTable;
    KxDbOpened<KxDbViewTable> m_viewTable;
    KxDbOpened<KxDbTextStyleTable> m_textStyleTable;
    KxDbObjectId m_lastTextStyleId;
    KxDbOpened<KxDbBlockTableRecord> m_modelSpace;
    /// The block of a later units object; model space takes the entities while there is none.
    KxDbOpened<KxDbBlockTableRecord> m_transformBlock;
    KxDbObjectId m_currentLayerId;
    KxDbExtents m_extents;
    int m_transformCounter = 0;
    KxGeMatrix3d m_firstTransform;
    /// Of the reference to the block that takes the entities.
    KxGeMatrix3d m_blockTransform;
    std::unique_ptr<KxDbHatch> m_fillTemplate;
    KxDbOpened<KxDbDictionary> m_imageDictionary;
    KxDbObjectId m_lastImageDefinitionId;

    // What a build that read into a drawing leaves for one that goes on into it.
    KxDbDatabase* m_readDatabase = nullptr;
    KxDbObjectId m_readBlockId;
    bool m_isResuming = false;
};

/// The builder that shows each entity to its caller's callback.
class VecloadCallbackBuilder : public VecloadBuilder {
public:
    using VecloadBuilder::VecloadBuilder;

    void setCallback(VecloadEntityCallback callback, void* userData) {
        m_callback = callback;
        m_userData = userData;
    }

protected:
    int entityAdded(KxDbEntity* entity) override;

private:
    VecloadEntityCallback m_callback = nullptr;
    void* m_userData = nullptr;
};
