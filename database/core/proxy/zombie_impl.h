#pragma once

#include <optional>

#include "database/core/entity_impl.h"
#include "database/core/proxy/zombie_data.h"
#include "database/core/proxy_support.h"
#include "database/include/proxy.h"
#include "database/vectorize/metafile/metafile.h"

/// What proxy objects and proxy entities do alike.
template <class Base>
class KxDbImpZombie : public Base {
public:
    /// Null until the proxy is read.
    std::unique_ptr<KxDbZombieData> data;

    const KxDbClassDictionaryEntry* classEntry() const {
        return data ? data->classEntry() : nullptr;
    }
    /// A class that the drawing does not list forbids nothing.
    bool allows(KxDb::ProxyFlag edit) const;

    int32_t dwgClassNumber() const override;
    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus deepClone(KxDbObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                bool isPrimary) override;
    Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                  bool isPrimary) override;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

protected:
    // An entity files its graphics in front of its data.
    virtual Ozra::ErrorStatus dwgInPicture(KxDbDwgFiler* /*filer*/) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus dwgOutPicture(KxDbDwgFiler* /*filer*/) const { return Ozra::eOk; }
    virtual Ozra::ErrorStatus dxfInPicture(KxDbDxfFiler* /*filer*/) { return Ozra::eOk; }
    virtual void dxfOutPicture(KxDbDxfFiler* /*filer*/) const {}

private:
    int32_t ownClassNumber() const;
    const char* subclassName() const;
    Ozra::ErrorStatus dxfInProxyForm(KxDbDxfFiler* filer);
};

extern template class KxDbImpZombie<KxDbImpObject>;
extern template class KxDbImpZombie<KxDbImpEntity>;

class KxDbImpZombieObject : public KxDbImpZombie<KxDbImpObject> {};

class KxDbImpZombieEntity : public KxDbImpZombie<KxDbImpEntity> {
public:
    /// Drawing and measuring apply its pending transformation.
    mutable KxGiMetafile graphics;
    /// The product of the transformations since the entity became a proxy.
    KxGeMatrix3d transform;

    KxDbProxyGraphics packedGraphics() const;

    Ozra::ErrorStatus setColor(const KxCmColor& color, bool doSubents) override;
    Ozra::ErrorStatus setColorIndex(uint16_t index, bool doSubents) override;
    Ozra::ErrorStatus setLayer(KxDbObjectId layerId, bool doSubents) override;
    Ozra::ErrorStatus setLayer(const char* name, bool doSubents) override;
    Ozra::ErrorStatus setLinetype(KxDbObjectId linetypeId, bool doSubents) override;
    Ozra::ErrorStatus setLinetype(const char* name, bool doSubents) override;
    Ozra::ErrorStatus setLinetypeScale(double scale, bool doSubents) override;
    Ozra::ErrorStatus setVisibility(KxDb::Visibility visibility, bool doSubents) override;

    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus explode(EntitySet& entities) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    bool worldDraw(KxGiWorldDraw* draw) override;

private:
    bool forbids(KxDb::ProxyFlag edit) const { return database() && !allows(edit); }
    Ozra::ErrorStatus noteTransform(const KxGeMatrix3d& xform);

    Ozra::ErrorStatus dwgInPicture(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutPicture(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInPicture(KxDbDxfFiler* filer) override;
    void dxfOutPicture(KxDbDxfFiler* filer) const override;
};

/// Null for an object that is no proxy, or has no data yet.
KxDbZombieData* kxdbZombieDataOf(const KxDbObject& object);

/// Draws a box with the label "class (application)", no higher than the drawing's TEXTSIZE. The
/// entry and the drawing may be null.
void kxdbDrawProxyBox(KxGiWorldDraw* draw, const KxDbExtents& extents,
                      const KxDbClassDictionaryEntry* entry, const KxDbDatabase* drawing);
