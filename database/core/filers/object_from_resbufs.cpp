/*
 * Turns a chain of result buffers into a new database object. The type group picks the class,
 * first from the drawing's own list and then from the registered ones, and the created object
 * reads the chain through a KxDbResBufInFiler. Entities get defaults, a paper space group and a
 * prescan of their common groups before that read. A failure returns null and leaves its reason in
 * the kds error number.
 */
#include <memory>
#include <string>

#include "database/core/filers/object_from_resbufs.h"

#include "database/core/database_impl.h"
#include "database/core/filers/resbuf_in_filer.h"
#include "database/include/entity.h"
#include "database/include/group.h"
#include "database/include/kds.h"
#include "database/include/rx_class.h"
#include "database/include/rx_dictionary.h"
#include "database/include/rx_service.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/host_hooks.h"

namespace {

/// What a failure leaves in the kds error number. A status is added to kStatusBase.
enum KdsError { kNoChain = 8, kTypeNotFirst = 30, kUnknownType = 36, kStatusBase = 1000 };

KxDbObject* refuse(int error) {
    kxdbKdsErrorNumber = static_cast<int16_t>(error);
    return nullptr;
}

// The last match wins: of two type groups, the second names the class.
const resbuf* lastItemOf(const resbuf* chain, int code) {
    const resbuf* found = nullptr;
    for (; chain; chain = chain->next) {
        if (chain->code == code) found = chain;
    }
    return found;
}

KxRxClass* findRegisteredClass(const std::string& dxfName) {
    const std::unique_ptr<KxRxDictionaryIterator> classes(kxrxClassDictionary()->makeIterator());
    for (; !classes->done(); classes->next()) {
        KxRxClass* candidate = KxRxClass::cast(classes->object());
        if (candidate && candidate->dxfName() && dxfName == candidate->dxfName()) return candidate;
    }
    return nullptr;
}

KxRxClass* findClass(const KxDbDatabase* drawing, std::string dxfName) {
    // Both lookups get the upper-case form. The registered one compares exactly, so "line" could
    // not match LINE without this.
    upperCaseDwgString(dxfName);
    KxRxClass* listed = drawing ? drawing->imp()->classForDxfName(dxfName.c_str()) : nullptr;
    return listed ? listed : findRegisteredClass(dxfName);
}

void ensurePaperSpaceItem(resbuf* chain) {
    if (lastItemOf(chain, KxDb::kDxfPaperSpace)) return;
    KxDbResBufBuilder item;
    // The new item is linked into the caller's own chain, which holds it from then on.
    item.append(KxDb::kDxfPaperSpace).value.int16 = kxdbIsPaperSpaceCurrent();
    while (chain->next) chain = chain->next;
    chain->next = item.release();
}

void setEntityDefaults(KxDbEntity& entity) {
    // Defaults come before dxfIn(), so groups in the chain can override them.
    entity.setDatabaseDefaults();
    entity.setLinetypeScale(1.0);
    entity.setVisibility(KxDb::kVisible);
}

KxDbObject* readObject(const KxRxClass& rxClass, KxDbResBufInFiler& filer) {
    std::unique_ptr<KxRxObject> created(rxClass.create());
    // Only borrowed from created, which destroys the object on each failing return below.
    KxDbObject* object = KxDbObject::cast(created.get());
    if (!object || KxDbGroup::cast(object)) return refuse(kStatusBase + int{Ozra::eInvalidInput});
    if (KxDbEntity* entity = KxDbEntity::cast(object)) setEntityDefaults(*entity);

    // A filer that has itself failed gives its own status in preference to the one returned here.
    const Ozra::ErrorStatus status = object->dxfIn(&filer);
    if (status != Ozra::eOk)
        return refuse(kStatusBase + int{filer.isOk() ? status : filer.filerStatus()});
    created.release();
    return object;
}

}  // namespace

KxDbObject* kxdbObjectFromResBufs(resbuf* chain, int16_t* paperSpaceFlag) {
    return kxdbObjectFromResBufsIn(kxdbCurDwg(), chain, paperSpaceFlag);
}

KxDbObject* kxdbObjectFromResBufsIn(KxDbDatabase* drawing, resbuf* chain, int16_t* paperSpaceFlag) {
    if (!chain) return refuse(kNoChain);
    const resbuf* typeItem = lastItemOf(chain, KxDb::kDxfObjectType);
    const KxRxClass* rxClass = typeItem ? findClass(drawing, typeItem->text()) : nullptr;
    if (!rxClass) return refuse(kUnknownType);

    const bool isEntity = rxClass->isDerivedFrom(KxDbEntity::desc());
    const resbuf* first = chain->code == KxDb::kDxfEntityName ? chain->next : chain;
    // Both pointers must be the same item, so a second type group fails this test as well:
    // typeItem is then the later one. An entity may have its type elsewhere in the chain.
    if (!isEntity && typeItem != first) return refuse(kTypeNotFirst);
    // Done before the prescan, which would otherwise miss the added group.
    if (isEntity) ensurePaperSpaceItem(chain);

    KxDbResBufInFiler filer(chain);
    filer.setDrawing(drawing);
    if (isEntity) filer.prescanCommonGroups();
    resbuf skipped;
    filer.nextGroupIs(KxDb::kDxfEntityName, skipped);
    filer.nextGroupIs(KxDb::kDxfObjectType, skipped);
    if (!filer.isOk()) return refuse(kStatusBase + int{filer.filerStatus()});
    filer.absorbCommonGroups(isEntity);

    KxDbObject* object = readObject(*rxClass, filer);
    // The caller's flag is written on success only.
    if (object && paperSpaceFlag) *paperSpaceFlag = filer.paperSpaceFlag();
    return object;
}
