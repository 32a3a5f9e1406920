/*
 * Provides the base of a database index: the time of its last update, which goes to DWG and DXF,
 * and a filter, which is held in memory only. update and newIterator abort here, so a usable index
 * class has to supply its own. KxDbIndex keeps its data in KxDbImpIndex, whose filing methods let
 * the base class read or write first and stop if that fails.
 */
#include "database/core/peek.h"
#include "database/include/block_table.h"
#include "database/include/dictionary.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/fatal_error.h"
#include "database/include/filter.h"
#include "database/tables/index_impl.h"

namespace {

constexpr char kClassName[] = "KxDbIndex";
constexpr double kMillisecondsPerDay = 86'400'000;
constexpr double kHalfMillisecond = 0.5 / kMillisecondsPerDay;
constexpr int kDatePrecision = 16;

KxDbObjectId ownerOfDictionary(KxDbObjectId id) {
    const auto* dictionary = kxdbPeek<KxDbDictionary>(id);
    return dictionary ? dictionary->ownerId() : KxDbObjectId();
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbIndex, KxDbObject, .create = kxrxNew<KxDbIndex>, .dxfName = "INDEX",
                  .appName = KxDb::kAppOzra);

KxDbIndex::KxDbIndex() : KxDbObject(KxDbServices::newImp<KxDbImpIndex>()) {}

Ozra::ErrorStatus KxDbIndex::update() {
    kxrx_abort("update() method invoked on KxDbIndex base class");
}

KxDbIndexIterator* KxDbIndex::newIterator(const KxDbFilter* /*filter*/) const {
    kxrx_abort("newIterator() method invoked on KxDbIndex base class");
}

KxDbObjectId KxDbIndex::indexedBlockId() const {
    // Climbs from the index through two dictionaries to their holder. An owner that is not a
    // dictionary, or a holder that is not a block table record, gives a null id.
    const KxDbObjectId holder = ownerOfDictionary(ownerOfDictionary(ownerId()));
    return kxdbPeek<KxDbBlockTableRecord>(holder) ? holder : KxDbObjectId();
}

KxDbDate KxDbIndex::lastUpdated() const {
    return imp()->lastUpdated;
}

void KxDbIndex::setLastUpdated(const KxDbDate& date) {
    assertWriteEnabled();
    imp()->lastUpdated = date;
}

Ozra::ErrorStatus KxDbIndex::setIndexFilter(const KxDbFilter* filter) {
    assertWriteEnabled();
    // Null is accepted and clears the filter; otherwise this index must be of the class that the
    // filter names.
    if (filter && !isKindOf(filter->indexClass())) return Ozra::eNotThatKindOfClass;
    imp()->indexFilter = filter;
    return Ozra::eOk;
}

const KxDbFilter* KxDbIndex::indexFilter() const {
    return imp()->indexFilter;
}

Ozra::ErrorStatus KxDbImpIndex::dwgInFields(KxDbDwgFiler* filer) {
    // The filter is not filed, so an index read from DWG starts without one, even if the reading
    // fails.
    indexFilter = nullptr;
    const auto status = KxDbImpObject::dwgInFields(filer);
    return status == Ozra::eOk ? filer->read(lastUpdated) : status;
}

Ozra::ErrorStatus KxDbImpIndex::dwgOutFields(KxDbDwgFiler* filer) const {
    const auto status = KxDbImpObject::dwgOutFields(filer);
    return status == Ozra::eOk ? filer->write(lastUpdated) : status;
}

Ozra::ErrorStatus KxDbImpIndex::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    resbuf group;
    if (!filer->nextGroupIs(KxDb::kDxfReal, group)) {
        filer->setError("Real (group code 40) expected");
        return filer->filerStatus();
    }
    // A double near 2450000 moves in steps of about 0.04 ms when it counts days, so the real may
    // lie just under its millisecond. Half a millisecond, about 5.8e-9 day, makes up for that.
    lastUpdated.setJulianFraction(group.value.real + kHalfMillisecond);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpIndex::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk) return status;

    filer->write(KxDb::kDxfSubclass, kClassName);
    filer->writeDouble(KxDb::kDxfReal, lastUpdated.julianFraction(), kDatePrecision);
    return filer->filerStatus();
}
