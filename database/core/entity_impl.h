#pragma once

#include <string>
#include <vector>

#include "database/core/graphics_cache.h"
#include "database/core/object_impl.h"
#include "database/include/entity.h"

class BaseDxfInFiler;
struct KxDbEntityMemoryLinks;

/// Declares, inside a class, its conversion to the legacy entity record and back. The bodies are in
/// fileio/legacy/conversion/.
#define KXDB_DECLARE_LEGACY_FORM()                            \
    void toLegacy(KxDbLegacyContext& context) const override; \
    void fromLegacy(KxDbLegacyContext& context) override

/// What every entity has: its properties, its place in its owner's list, and the answers of the
/// geometry and drawing operations that a class leaves alone.
class KxDbImpEntity : public KxDbImpObject {
public:
    /// The entities that explode makes. They belong to the caller.
    using EntitySet = std::vector<std::unique_ptr<KxDbEntity>>;

    KxDbImpEntity();
    ~KxDbImpEntity() override;

    KxDbEntity* entity() const { return static_cast<KxDbEntity*>(object()); }
    virtual KxDbObjectId blockId() const { return stub() ? ownerId() : KxDbObjectId(); }
    KxDbObjectId ownerIdRaw() const { return ownerId(); }
    bool isInPaperSpace() const;

    // Properties.

    KxCmColor color() const;
    uint16_t colorIndex() const { return m_colorIndex; }
    KxDbObjectId layerId() const { return m_layerId; }
    KxDbObjectId linetypeId() const;
    double linetypeScale() const;
    KxDb::Visibility visibility() const;
    std::string layerName() const;
    std::string linetypeName() const;
    char* layer() const;
    char* linetype() const;

    virtual Ozra::ErrorStatus setColor(const KxCmColor& color, bool doSubents);
    virtual Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents);
    virtual Ozra::ErrorStatus setLayer(KxDbObjectId layerId, bool doSubents);
    virtual Ozra::ErrorStatus setLayer(const char* name, bool doSubents);
    virtual Ozra::ErrorStatus setLinetype(KxDbObjectId linetypeId, bool doSubents);
    virtual Ozra::ErrorStatus setLinetype(const char* name, bool doSubents);
    virtual Ozra::ErrorStatus setLinetypeScale(double scale, bool doSubents);
    /// The setters by name, on this entity alone, with the name looked up in the drawing given:
    /// the entity's own, or the one that it is made or read for.
    Ozra::ErrorStatus setLayerIn(const KxDbDatabase* drawing, const char* name);
    Ozra::ErrorStatus setLinetypeIn(const KxDbDatabase* drawing, const char* name);
    virtual Ozra::ErrorStatus setVisibility(KxDb::Visibility visibility, bool doSubents);
    virtual Ozra::ErrorStatus setPropertiesFrom(const KxDbEntity* source, bool doSubents);
    void setDatabaseDefaults(KxDbDatabase* database, bool withScale);
    void setDatabaseDefaults(bool withScale) { setDatabaseDefaults(database(), withScale); }
    virtual void subSetDatabaseDefaults(KxDbDatabase* /*database*/) {}

    // For readers: these store a value with no check, no undo record and no mark.
    void storeColorIndex(uint16_t index);
    void storeLayerId(KxDbObjectId id) { m_layerId = id; }
    void storeLinetypeId(KxDbObjectId id);
    void storeLinetypeScale(double scale);
    void storeInvisibility(uint16_t bits);

    // The links of a list that is in a database. With markSkipped, erased entities that are
    // skipped get the sort mark.
    Ozra::ErrorStatus nextEntityId(KxDbObjectId& id, bool skipErased = false,
                                   bool markSkipped = false) const;
    Ozra::ErrorStatus prevEntityId(KxDbObjectId& id, bool skipErased = false,
                                   bool markSkipped = false) const;
    void setNextEntityId(KxDbObjectId id);
    void setPrevEntityId(KxDbObjectId id);
    /// Whether the next link (else the previous one) leads to `id`, erased or not: the same answer
    /// as comparing the link's id, without finding the stub beside the entity's own by its handle.
    bool linksTo(bool next, KxDbObjectId id) const;
    /// The entity that the next link (else the previous one) leads to, erased or not; null at the
    /// end. The id that nextEntityId and prevEntityId give without skipping.
    KxDbObjectId linkedEntityId(bool next) const;
    /// Whether the next link is null, known without a look at any stub.
    bool hasNoNextLink() const { return m_nextLinkCode == kNoLink; }
    /// The links of a new last member of a list that is in a database: the previous one leads to
    /// `previous` and the next one to nothing, stored and marked as setPrevEntityId and then
    /// setNextEntityId store and mark them.
    void storeLinksAsLast(KxDbObjectId previous);
    /// The same, with the next link of `previous`, the member before it whose id is `previousId`,
    /// leading to this entity: stored and marked as previous.setNextEntityId and then
    /// storeLinksAsLast store and mark them.
    void storeLinksAsLastAfter(KxDbImpEntity& previous, KxDbObjectId previousId);
    void setSpaceOwner(KxDbObjectId ownerId);

    // A new last member of a resident list, for a class that keeps the entity's own defaults,
    // graphics cache and setting of the owner (kxdbKeepsBaseLinkHooks, kxdbKeepsBaseOwnerHook),
    // in two steps that together store what setDatabaseDefaults(database, false), the links of
    // storeLinksAsLastAfter (or of previous.setNextEntityId and storeLinksAsLast), the list's
    // graphics cache and setOwnerId store, in that order, and mark the stubs as those mark them:
    // the previous member's as its link is stored, this one's once at the end, which gives it
    // the marks that the three steps give it one after another.

    /// The defaults from `database`, the entity's own drawing, the links after `previous`, the
    /// member whose id `previousId` is the list's last (null for an empty list), and a graphics
    /// cache where the list keeps them. The stub is not marked yet.
    void joinAsPlainLast(KxDbDatabase& database, KxDbImpEntity* previous, KxDbObjectId previousId,
                         bool cachesGraphics);
    /// The owner set, and the stub marked for all that joinAsPlainLast stored.
    void takePlainOwner(KxDbObjectId ownerId);

    /// Both links of a list that is in a database, as ids.
    struct Links {
        KxDbObjectId previous;
        KxDbObjectId next;
    };
    Links links() const;
    /// Keeps the links by the handles of the stubs as they are now, and marks nothing. A change of
    /// the handles of the entity's stub or of its neighbours takes the links before and keeps them
    /// again after.
    void keepLinks(const Links& links);

    // The links of a list that is in no database yet. Set them to null once it is.
    KxDbEntity* nextEntity() const;
    KxDbEntity* prevEntity() const;
    KxDbObject* ownerObject() const;
    void setNextEntity(KxDbEntity* entity);
    void setPrevEntity(KxDbEntity* entity);
    void setSpaceOwner(KxDbObject* owner);

    /// Null when there is no owner, or it cannot be had.
    KxDbEntitySpace* ownerEntitySpace() const;

    const KxDbGraphicsCache* graphicsCache() const { return m_graphicsCache.get(); }
    KxDbGraphicsCache* graphicsCache() { return m_graphicsCache.get(); }
    virtual void createGraphicsCache();
    virtual void deleteGraphicsCache();

    // Geometry and drawing.

    virtual void getEcs(KxGeMatrix3d& ecs) const;
    virtual Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const;
    virtual Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform);
    /// A 2D or 3D polyline overrides this to add the vertices that it lacks.
    virtual Ozra::ErrorStatus ensureTwoVertices() { return Ozra::eOk; }
    virtual Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                                 KxDbEntity*& copy) const;
    virtual Ozra::ErrorStatus explode(EntitySet& entities) const;
    virtual bool worldDraw(KxGiWorldDraw* /*draw*/) { return true; }
    virtual void viewportDraw(KxGiViewportDraw* /*draw*/) {}
    virtual void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType);
    virtual Ozra::ErrorStatus draw();
    /// The step of draw in which a dimension recomputes its block.
    virtual void prepareToDraw() {}
    /// False tells the entity reactors of a pending change now.
    void recordGraphicsModified(bool modified = true);

    virtual Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                                       const KxGePoint3d& pickPoint,
                                                       const KxGeMatrix3d& viewXform, int& numPaths,
                                                       KxDbFullSubentPath*& paths, int numInserts,
                                                       KxDbObjectId* insertStack) const;
    virtual Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                       KxDbIntArray& markers) const;
    virtual KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const;

    // What entities do differently from other objects.

    /// The links follow the stub: one to a stub beside the new one costs no storage.
    void setStub(KxDbStub* stub) override;
    Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false) override;
    void dropLinks() override;
    void initOpenFlags() override;
    Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId) override;
    Ozra::ErrorStatus subOpen(KxDb::OpenMode mode) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subHandOverTo(KxDbObject* newObject) override;
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtensionDictionary) override;
    /// A list that only relinks its members calls KxDbImpObject::recordModified instead.
    void recordModified(bool autoUndo = true,
                        KxDb::UndoKind undoKind = KxDb::kUndoWholeState) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus translateIds(KxDbIdMapping& mapping, bool isPrimary, bool translateXData,
                                   bool isOwnerTranslated) override;
    KXDB_DECLARE_LEGACY_FORM();
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

    /// Takes the properties of the groups that a DXF input filer absorbed; a property that the
    /// drawing refuses fails the filer with its message.
    Ozra::ErrorStatus dxfInProperties(BaseDxfInFiler& input);

    /// Whether files carry a picture of the entity for readers that do not know its class.
    bool needsProxyGraphics() const;

protected:
    /// Reads the chunks of a proxy's picture.
    Ozra::ErrorStatus dxfInProxyGraphics(KxDbDxfFiler* filer, uint32_t size);

private:
    /// Which of the database's three standard linetypes the entity has. The values are filed.
    enum LinetypeCode : uint8_t { kByLayer = 0, kByBlock = 1, kContinuous = 2, kOtherLinetype = 3 };
    /// Where a link leads: the stub whose handle is one above or below the entity's own, none, or
    /// an id that the optional storage keeps. The values are those of the flags word.
    enum LinkCode : uint8_t { kAdjacentStub = 0, kNoLink = 1, kStoredLink = 3 };
    enum Link : uint8_t { kPrevious, kNext };

    KxDbObjectId standardLinetypeId(LinetypeCode code) const;
    /// The code of a standard linetype of the entity's drawing, else kOtherLinetype.
    LinetypeCode standardLinetypeCode(KxDbObjectId id) const;
    /// The drawing whose standard linetypes the linetype code names: the entity's own; for an
    /// entity in no drawing yet, that of its layer, else the current one.
    const KxDbDatabase* linetypeDrawing() const;
    /// The linetype of code kOtherLinetype, which the optional storage keeps.
    KxDbObjectId otherLinetypeId() const;
    void keepOtherLinetypeId(KxDbObjectId id);
    KxDbDwgFiler* beginPropertyChange(int16_t opcode);
    void beginColorChange();
    void beginLayerChange();
    void beginLinetypeChange();
    void markStubChanged();
    void notifyGraphicsModified();
    /// The values of setDatabaseDefaults, from a drawing given, with no hook and no mark.
    void storeDatabaseDefaults(KxDbDatabase* database, bool withScale);

    const KxDbEntityMemoryLinks* memoryLinks() const;
    KxDbEntityMemoryLinks& makeMemoryLinks();
    void releaseEmptyMemoryLinks();
    KxDbObjectId linkedId(Link link) const;
    KxDbStub* adjacentStub(Link link) const;
    bool isAdjacentStub(Link link, KxDbObjectId id) const;
    /// Keeps one link without marking the stub.
    void keepLink(Link link, KxDbObjectId id);
    /// The same, for a link whose code is known: kNoLink only for a null id, and kAdjacentStub only
    /// for the stub beside the entity's own.
    void keepLinkAs(Link link, KxDbObjectId id, LinkCode code);
    /// The marks of a link stored.
    void markLinkStored();
    Ozra::ErrorStatus followLink(Link link, KxDbObjectId& id, bool skipErased,
                                 bool markSkipped) const;
    void storeLink(Link link, KxDbObjectId id);
    Ozra::ErrorStatus translateLink(Link link, const KxDbIdMapping& mapping);

    void dwgOutLayerAndLinetype(KxDbDwgFiler* filer) const;
    void dwgInLayerAndLinetype(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutLinks(KxDbDwgFiler* filer) const;
    void dwgInLinks(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dxfInProperties(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfInLayer(BaseDxfInFiler& input, const std::string& name);
    Ozra::ErrorStatus dxfInLinetype(BaseDxfInFiler& input, const std::string& name);
    Ozra::ErrorStatus dxfInGraphics(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOutGraphics(KxDbDxfFiler* filer) const;

    // The small members come first, to fill the tail of the base class. A linetype other than
    // the standard ones, a linetype scale other than 1, and a link to a stub that is not beside
    // the entity's own are kept in the optional storage.
    uint16_t m_colorIndex = KxDb::kColorNotSet;
    uint8_t m_invisibility : 2 = 0;
    uint8_t m_prevLinkCode : 2 = kNoLink;
    uint8_t m_nextLinkCode : 2 = kNoLink;
    LinetypeCode m_linetypeCode = kOtherLinetype;
    KxDbObjectId m_layerId;
    KxDbGraphicsCacheSlot m_graphicsCache;
};

/// A block begin, a block end or a sequence end.
bool kxdbIsMarkerEntity(const KxDbObject* object);
/// A vertex, a face record or an attribute.
bool kxdbIsSubEntity(const KxDbObject* object);

/// Forget what entities remember of each other during one clone operation.
void kxdbClearCloneGlobals();
void kxdbClearCloneOwnerCache();
