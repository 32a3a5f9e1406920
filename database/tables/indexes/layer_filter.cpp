/*
 * Keeps the ordered list of layer names a layer filter selects by and files it to DWG and DXF. The
 * public calls read or replace the list held by the implementation object, and each filing method
 * runs the base class first, then handles the names. DWG files a count ahead of the names, while
 * DXF files a class marker and then one group per name to the end.
 */
#include "database/core/services.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/layer_index.h"
#include "database/tables/indexes/layer_filter_impl.h"

namespace {

constexpr char kClassName[] = "KxDbLayerFilter";

}  // namespace

KXRX_DEFINE_CLASS(KxDbLayerFilter, KxDbFilter, .create = kxrxNew<KxDbLayerFilter>,
                  .dxfName = "LAYER_FILTER", .appName = KxDb::kAppOzra);

KxDbLayerFilter::KxDbLayerFilter() : KxDbFilter(KxDbServices::newImp<KxDbImpLayerFilter>()) {}

KxRxClass* KxDbLayerFilter::indexClass() const {
    return KxDbLayerIndex::desc();
}

const std::vector<std::string>& KxDbLayerFilter::layerNames() const {
    return imp()->layerNames;
}

void KxDbLayerFilter::setLayerNames(std::vector<std::string> names) {
    assertWriteEnabled();
    imp()->layerNames = std::move(names);
}

int KxDbLayerFilter::hasReservedMark() const {
    return imp()->reservedWord != 0 ? 1 : 0;
}

Ozra::ErrorStatus KxDbImpLayerFilter::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpFilter::dwgInFields(filer); status != Ozra::eOk) return status;
    layerNames.clear();
    const int32_t count = filer->readCount<int32_t>();
    for (int32_t index = 0; index < count && filer->isOk(); ++index) {
        std::string name;
        // A name is kept only when its read succeeds; a failure ends the loop, and the names read
        // before it stay in the list.
        if (filer->read(name) == Ozra::eOk) layerNames.push_back(std::move(name));
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerFilter::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpFilter::dwgOutFields(filer); status != Ozra::eOk) return status;
    filer->writeInt32(static_cast<int32_t>(layerNames.size()));
    for (const std::string& name : layerNames) filer->writeString(name.c_str());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerFilter::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpFilter::dxfInFields(filer); status != Ozra::eOk) return status;
    // Without this class's marker the names in memory stay as they are.
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    layerNames.clear();
    resbuf group;
    // No count is filed here, so names run until the groups end; a group of another code puts the
    // filer in error and keeps the names taken so far.
    while (filer->nextGroup(group)) {
        if (group.code != KxDb::kDxfLayerName) {
            filer->setError("Layer Name (group code 8) expected");
            break;
        }
        layerNames.emplace_back(group.text());
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerFilter::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpFilter::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, kClassName);
    for (const std::string& name : layerNames) {
        if (filer->filerStatus() != Ozra::eOk) break;
        filer->write(KxDb::kDxfLayerName, name);
    }
    return filer->filerStatus();
}
