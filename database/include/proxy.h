#pragma once

// A proxy stands in for an object whose class no loaded module registers. It keeps the object's
// data untouched, and refuses with eForbiddenByProxy the edits that its class does not allow.

#include "database/include/entity.h"
#include "database/include/id_arrays.h"

class KxDbBitStream;
class KxDbImpZombieEntity;
class KxDbImpZombieObject;

namespace KxDb {

/// The edits that the owner of a class allows on its proxies.
enum ProxyFlag : int32_t {
    kEraseAllowed = 0x01,
    kTransformAllowed = 0x02,
    kColorChangeAllowed = 0x04,
    kLayerChangeAllowed = 0x08,
    kLinetypeChangeAllowed = 0x10,
    kLinetypeScaleChangeAllowed = 0x20,
    kVisibilityChangeAllowed = 0x40,
    kCloningAllowed = 0x80,
};

enum ProxyShowMode : int16_t { kProxiesHidden = 0, kProxyGraphics = 1, kProxyBoundingBox = 2 };

}  // namespace KxDb

/// How all proxy entities draw themselves.
inline KxDb::ProxyShowMode kxdbProxyShowMode = KxDb::kProxyGraphics;

/// The names are null, and the flags 0, for a class that the drawing does not list. getReferences
/// appends each id in the kept data, with the DXF group code of its kind.
#define KXDB_DECLARE_PROXY_QUERIES(ending)                                               \
    virtual int32_t proxyFlags() const ending;                                           \
    virtual const char* proxiedClassName() const ending;                                 \
    virtual const char* proxiedDxfName() const ending;                                   \
    virtual const char* applicationName() const ending;                                  \
    virtual Ozra::ErrorStatus getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) \
        const ending

class KxDbProxyObject : public KxDbObject {
public:
    KXRX_DECLARE_CLASS(KxDbProxyObject);
    KXDB_DECLARE_PROXY_QUERIES(= 0);

protected:
    explicit KxDbProxyObject(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};

class KxDbProxyEntity : public KxDbEntity {
public:
    enum GraphicsKind { kNoGraphics = 0, kBoundingBoxGraphics = 1, kFullGraphics = 2 };

    KXRX_DECLARE_CLASS(KxDbProxyEntity);
    KXDB_DECLARE_PROXY_QUERIES(= 0);
    /// Only full graphics can be exploded.
    virtual GraphicsKind graphicsKind() const = 0;

protected:
    explicit KxDbProxyEntity(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};

class KxDbZombieObject : public KxDbProxyObject {
    KXDB_DECLARE_MEMBERS(KxDbZombieObject, KxDbImpZombieObject);

    KxDbZombieObject();
    KXDB_DECLARE_PROXY_QUERIES(override);

    /// Makes it a proxy of no class. The references are as KxDbBitStreamFiler hands them out.
    virtual Ozra::ErrorStatus setRawData(const KxDbBitStream& data,
                                         const KxDbBitStream& references);
    /// A new object for the caller; null while the class is not registered.
    Ozra::ErrorStatus reviveObject(KxDbObject*& object);
};

class KxDbZombieEntity : public KxDbProxyEntity {
    KXDB_DECLARE_MEMBERS(KxDbZombieEntity, KxDbImpZombieEntity);

    KxDbZombieEntity();
    KXDB_DECLARE_PROXY_QUERIES(override);
    GraphicsKind graphicsKind() const override;

    /// Draws the box, labelled with the names of the class and its application.
    virtual void drawBoundingBox(KxGiWorldDraw* draw, const KxDbExtents& extents) const;
    /// Replaces the product of the transformations that the proxy has undergone.
    void setTransform(const KxGeMatrix3d& xform);
    /// A new entity for the caller; null while the class is not registered.
    Ozra::ErrorStatus reviveEntity(KxDbEntity*& entity);
};
