#pragma once

#include "database/include/opened.h"
#include "geometry/foundation/matrix3d.h"

class KxDbImpProxyEntityData;

/// The transformation that an entity has undergone as a proxy, for its real class to catch up on.
class KxDbProxyEntityData : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbProxyEntityData, KxDbImpProxyEntityData);

    KxDbProxyEntityData();

    const KxGeMatrix3d& transform() const;
    void setTransform(const KxGeMatrix3d& xform);
};

/// The one in an object's extension dictionary; see kxdbOpenProxyDataEntry.
KxDbOpened<KxDbProxyEntityData> kxdbGetProxyEntityData(KxDbObject* object, KxDb::OpenMode mode,
                                                       bool create);
