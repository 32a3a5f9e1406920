#include <cstdlib>

#include "database/core/database_impl.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/linetype_table.h"
#include "database/include/opened.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/layer_record_impl.h"
#include "database/tables/record_definition.h"
#include "database/tables/table_kinds_impl.h"

namespace {

constexpr char kClassName[] = "KxDbLayerTableRecord";

}  // namespace

KXDB_DEFINE_RECORD(KxDbLayerTableRecord, KxDbImpLayerTableRecord, KxDbSymbolTableRecord, "LAYER");

KXDB_DEFINE_FIELD(KxDbLayerTableRecord, bool, isLocked, setIsLocked)

int KxDbLayerTableRecord::isFrozen() const {
    return imp()->isFrozen;
}

Ozra::ErrorStatus KxDbLayerTableRecord::setIsFrozen(int isFrozen) {
    return imp()->setIsFrozen(isFrozen);
}

bool KxDbLayerTableRecord::isOff() const {
    return imp()->isOff;
}

void KxDbLayerTableRecord::setIsOff(bool isOff) {
    imp()->markLayerChange();
    imp()->change(imp()->isOff, isOff);
}

bool KxDbLayerTableRecord::VPDFLT() const {
    return imp()->isFrozenInNewViewports;
}

void KxDbLayerTableRecord::setVPDFLT(bool isFrozen) {
    imp()->markLayerChange();
    imp()->change(imp()->isFrozenInNewViewports, isFrozen);
}

KxCmColor KxDbLayerTableRecord::color() const {
    return imp()->color;
}

void KxDbLayerTableRecord::setColor(const KxCmColor& color) {
    imp()->markLayerChange();
    imp()->change(imp()->color, color);
}

KxDbObjectId KxDbLayerTableRecord::linetypeObjectId() const {
    return imp()->linetypeId;
}

void KxDbLayerTableRecord::setLinetypeObjectId(KxDbObjectId id) {
    imp()->setLinetypeObjectId(id);
}

Ozra::ErrorStatus applyCurDwgLayerTableChanges() {
    const KxDbDatabase* drawing = kxdbCurDwg();
    const KxDbLegacyState* legacy = drawing ? drawing->imp()->legacyState() : nullptr;
    if (!legacy) return Ozra::eNoDatabase;
    if (legacy->layerChange == KxDbLegacyState::kLayersUnchanged) return Ozra::eOk;

    KxDbOpened<KxDbLayerTable> layers(drawing->layerTableId(), KxDb::kForRead);
    if (!layers) return layers.status();
    for (const KxDbObjectId id : layers->imp()->records()) {
        if (id.isErased()) continue;
        const KxDbOpened<KxDbLayerTableRecord> layer(id, KxDb::kForRead);
        if (!layer) return layer.status();
    }
    layers.close();
    smioRebuildLayerCache(*drawing->imp()->legacyContext());
    return Ozra::eOk;
}

// Values ----------------------------------------------------------------------------------------

int KxDbImpLayerTableRecord::layerFlags() const {
    return (isFrozen != 0 ? kFrozenFlag : 0) |
           (isFrozenInNewViewports ? kFrozenInNewViewportsFlag : 0) | (isLocked ? kLockedFlag : 0);
}

void KxDbImpLayerTableRecord::setLayerFlags(int flags) {
    isFrozen = (flags & kFrozenFlag) != 0 ? 1 : 0;
    isFrozenInNewViewports = (flags & kFrozenInNewViewportsFlag) != 0;
    isLocked = (flags & kLockedFlag) != 0;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::setSignedColorIndex(int index) {
    isOff = index < 0;
    return color.setColorIndex(static_cast<uint16_t>(std::abs(index)));
}

bool KxDbImpLayerTableRecord::isInCurrentDrawing() const {
    return currentDrawingState() != nullptr;
}

KxDbLegacyState* KxDbImpLayerTableRecord::currentDrawingState() const {
    return database() ? database()->imp()->ownLegacyState() : nullptr;
}

void KxDbImpLayerTableRecord::markTablesChanged() const {
    if (!database()) return;
    for (KxDbLegacyState* legacy : database()->imp()->legacyStates()) {
        legacy->tablesChanged = true;
        legacy->styleCache.forget();
    }
}

void KxDbImpLayerTableRecord::markLayerChange() const {
    KxDbLegacyState* legacy = currentDrawingState();
    if (legacy) legacy->layerChange = KxDbLegacyState::kLayerChanged;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::setIsFrozen(int frozen) {
    if (isInCurrentDrawing() && database()->clayer() == objectId()) {
        return Ozra::eLayerOrLinetypeRefused;
    }
    markLayerChange();
    change(isFrozen, frozen);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::setLinetypeObjectId(KxDbObjectId id) {
    assertWriteEnabled();
    const auto status = checkPointerTarget(id);
    if (status == Ozra::eOk) linetypeId = id;
    return status;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::setName(const char* name) {
    const bool isZero = name && std::string_view(name) == KxDb::kLayerZeroName;
    if (tableIndex() == 0 && !isZero) return Ozra::eInvalidInput;

    const auto status = KxDbImpSymbolTableRecord::setName(name);
    if (status == Ozra::eOk) markLayerChange();
    return status;
}

// Life cycle ------------------------------------------------------------------------------------

KxDbObjectId KxDbImpLayerTableRecord::findLinetype(const char* name) const {
    KxDbObjectId id;
    if (!database()) return id;
    if (const auto* linetypes = kxdbPeek<KxDbLinetypeTable>(database()->linetypeTableId())) {
        linetypes->getAt(name, id);
    }
    return id;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::postRead() {
    assertWriteEnabled(false, false);
    const std::optional<std::string> pending = std::exchange(m_pendingLinetypeName, std::nullopt);
    linetypeId = findLinetype(pending ? pending->c_str() : KxDb::kContinuousLinetypeName);
    if (pending && !linetypeId) {
        kxdbPrintf(kxdbString(KxDbTableMessage::kUndefinedLinetype), pending->c_str(),
                   storedName().c_str());
    } else if (linetypeId && isDependent() && !database()->visretain()) {
        linetypeId = findLinetype(KxDb::kContinuousLinetypeName);
    }
    return linetypeId ? Ozra::eOk : Ozra::eLayerOrLinetypeRefused;
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::subClose() {
    if (!isWriteEnabled()) return KxDbImpSymbolTableRecord::subClose();

    markTablesChanged();
    if (KxDbLegacyState* legacy = currentDrawingState(); legacy && isDefpoints()) {
        if (isErasing()) legacy->defpointsLayerIndex = KxDb::kUnknownTableIndex;
        if (isUnerasing()) legacy->defpointsLayerIndex = tableIndex();
    }

    if (!linetypeId) linetypeId = findLinetype(KxDb::kContinuousLinetypeName);
    if (!linetypeId && database()) linetypeId = database()->celtype();
    if (hasState(kNewObject)) markLayerChange();
    return KxDbImpSymbolTableRecord::subClose();
}

bool KxDbImpLayerTableRecord::isNeededBy(const KxDbDatabase& drawing) const {
    return drawing.clayer() == objectId() || storedName() == KxDb::kLayerZeroName;
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpLayerTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;

    const bool wasFrozen = isFrozen != 0;
    bool frozenBit = false;
    filer->read(frozenBit, isOff, isFrozenInNewViewports, isLocked, color);
    isFrozen = frozenBit;
    if (filer->filerType() == KxDb::kFilerAddress) {
        m_pendingLinetypeName = filer->next<std::string>();
        if (m_pendingLinetypeName->empty()) m_pendingLinetypeName.reset();
    }
    filer->readHardPointer(linetypeId);

    KxDbLegacyState* legacy = currentDrawingState();
    if (filer->filerType() == KxDb::kFilerUndo && legacy) {
        const auto toggle =
            frozenBit ? KxDbLegacyState::kLayerFrozen : KxDbLegacyState::kLayerThawed;
        legacy->layerChange = frozenBit == wasFrozen ? KxDbLegacyState::kLayerChanged : toggle;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;

    const bool frozenBit = isFrozen != 0;
    filer->write(frozenBit, isOff, isFrozenInNewViewports, isLocked, color);
    if (filer->filerType() == KxDb::kFilerAddress) filer->write(m_pendingLinetypeName.value_or(""));
    filer->writeHardPointer(linetypeId);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInGroups(filer, kClassName, [&](const resbuf& group) { dxfInGroup(filer, group); });
}

void KxDbImpLayerTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), true, KxDbTableMessage::kBadLayerName);
            break;
        case KxDb::kDxfLinetypeName:
            m_pendingLinetypeName = kxdbUpperCaseName(group.text());
            linetypeId.setNull();
            break;
        case KxDb::kDxfColor:
            if (setSignedColorIndex(group.value.int16) == Ozra::eOk) break;
            filer->setError(Ozra::eBadDxfColor, kxdbString(KxDbTableMessage::kBadLayerColor),
                            group.value.int16);
            break;
        case KxDb::kDxfFlags:
            dxfInLastingXrefFlags(filer, group.value.int16, KxDbTableMessage::kBadLayerFlags);
            setLayerFlags(group.value.int16);
            break;
    }
}

Ozra::ErrorStatus KxDbImpLayerTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = dxfOutHead(filer, kClassName, layerFlags()); status != Ozra::eOk)
        return status;

    filer->write(KxDb::kDxfColor, signedColorIndex());
    filer->write(KxDb::kDxfLinetypeName, kxdbCutForDxf(linetypeNameForDxf(filer)));
    return filer->filerStatus();
}

const char* KxDbImpLayerTableRecord::linetypeNameForDxf(const KxDbDxfFiler* filer) const {
    const bool isLeftOut = isDependentInFile(filer) && !(database() && database()->visretain());
    const auto* linetype = kxdbPeek<KxDbLinetypeTableRecord>(linetypeId);
    if (isLeftOut || !linetype || linetype->isErased()) return KxDb::kContinuousLinetypeName;

    const char* name = nullptr;
    linetype->getName(name);
    return name;
}
