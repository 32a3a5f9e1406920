#include "database/entities/block_marker_impl.h"

namespace {

constexpr char kClassName[] = "KxDbBlockEnd";
constexpr int16_t kLegacyType = 13;

}  // namespace

KXRX_DEFINE_CLASS(KxDbBlockEnd, KxDbEntity, .create = kxrxNew<KxDbBlockEnd>, .dxfName = "ENDBLK",
                  .appName = KxDb::kAppNone);

KxDbBlockEnd::KxDbBlockEnd() : KxDbEntity(KxDbServices::newImp<KxDbImpBlockEnd>()) {}

int16_t KxDbImpBlockEnd::legacyType() const {
    return kLegacyType;
}

Ozra::ErrorStatus KxDbImpBlockEnd::dxfInFields(KxDbDxfFiler* filer) {
    Ozra::ErrorStatus status;
    dxfInHead(filer, kClassName, status);
    return status;
}

Ozra::ErrorStatus KxDbImpBlockEnd::dxfOutFields(KxDbDxfFiler* filer) const {
    return dxfOutHead(filer, kClassName);
}
