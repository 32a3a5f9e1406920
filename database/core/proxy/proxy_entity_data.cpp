#include "database/core/proxy/proxy_entity_data.h"

#include "database/core/object_impl.h"
#include "database/core/proxy_data_entry.h"
#include "database/core/services.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"

class KxDbImpProxyEntityData : public KxDbImpObject {
public:
    KxGeMatrix3d transform;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override {
        assertWriteEnabled();
        if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk)
            return status;
        for (int index = 0; index < kEntries; ++index)
            filer->read(transform.entry[index / kOrder][index % kOrder]);
        return filer->filerStatus();
    }

    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override {
        if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk)
            return status;
        for (int index = 0; index < kEntries; ++index) filer->write(entryAt(index));
        return filer->filerStatus();
    }

    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override {
        assertWriteEnabled();
        if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk)
            return status;
        if (!filer->atSubclassData(kSubclass)) return Ozra::eBadDxfSequence;

        transform = {};
        for (resbuf group; filer->nextGroup(group);) {
            const int index = group.code - kFirstEntryGroup;
            if (index < 0 || index >= kEntries) return filer->rejectGroup(group);
            transform.entry[index / kOrder][index % kOrder] = group.value.real;
        }
        return filer->filerStatus();
    }

    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override {
        if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk)
            return status;
        filer->write(KxDb::kDxfSubclass, kSubclass);
        if (transform != KxGeMatrix3d() || filer->includesDefaultValues()) {
            for (int index = 0; index < kEntries; ++index)
                filer->write(kFirstEntryGroup + index, entryAt(index));
        }
        return filer->filerStatus();
    }

private:
    static constexpr char kSubclass[] = "KxDbProxyEntityData";
    static constexpr int kOrder = 4;
    static constexpr int kEntries = kOrder * kOrder;
    static constexpr int kFirstEntryGroup = 41;

    double entryAt(int index) const { return transform.entry[index / kOrder][index % kOrder]; }
};

KXRX_DEFINE_CLASS(KxDbProxyEntityData, KxDbObject, .create = kxrxNew<KxDbProxyEntityData>,
                  .dxfName = "KXDB_PROXY_ENTITY_DATA", .appName = KxDb::kAppTessaryUnquoted);

KxDbProxyEntityData::KxDbProxyEntityData()
    : KxDbObject(KxDbServices::newImp<KxDbImpProxyEntityData>()) {}

const KxGeMatrix3d& KxDbProxyEntityData::transform() const {
    return imp()->transform;
}

void KxDbProxyEntityData::setTransform(const KxGeMatrix3d& xform) {
    assertWriteEnabled();
    imp()->transform = xform;
}

KxDbOpened<KxDbProxyEntityData> kxdbGetProxyEntityData(KxDbObject* object, KxDb::OpenMode mode,
                                                       bool create) {
    KxDbOpened<KxDbProxyEntityData> opened;
    opened.openWith([&](KxDbProxyEntityData*& data) {
        KxDbObject* entry = nullptr;
        const Ozra::ErrorStatus status = kxdbOpenProxyDataEntry(object, entry, mode, create);
        if (status != Ozra::eOk) return status;

        data = KxDbProxyEntityData::cast(entry);
        if (data) return Ozra::eOk;
        entry->close();
        return Ozra::eNotThatKindOfClass;
    });
    return opened;
}
