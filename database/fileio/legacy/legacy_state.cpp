#include "database/core/legacy/legacy_state.h"

#include "database/core/legacy/legacy_fields.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/runtime/number_text.h"

KxDbLegacyState& kxdbLegacy() {
    return kxdbLegacyContext().state();
}

KxDbDatabase* kxdbCurDwg() {
    return kxdbLegacy().currentDrawing;
}

Ozra::ErrorStatus KxDbLegacyDimVars::takeFrom(const KxDbDimStyleData& data) {
    static_cast<KxDbDimVars&>(*this) = data;
    cutTexts();
    return kxdbLookupIndexFromId(textStyleIndex, data.dimtxsty, KxDb::kTextStyleIndex);
}

void KxDbLegacyDimVars::cutTexts() {
    for (std::string* suffix : {&dimpost, &dimapost}) {
        if (suffix->size() > kMaxSuffixLength) suffix->resize(kMaxSuffixLength);
    }
    for (std::string* block : {&dimblk, &dimblk1, &dimblk2}) {
        if (block->size() > kMaxArrowBlockLength) block->resize(kMaxArrowBlockLength);
    }
}

Ozra::ErrorStatus kxdbDimVarsToLegacy(const KxDbDimStyleData& data) {
    const Ozra::ErrorStatus status = kxdbLegacy().dimVars.takeFrom(data);
    kxdbUpdateUnitSettings();
    return status;
}

Ozra::ErrorStatus kxdbDimVarsFromLegacy(KxDbDimStyleData& data) {
    KxDbLegacyDimVars& legacy = kxdbLegacy().dimVars;
    static_cast<KxDbDimVars&>(data) = legacy;
    return kxdbIndexField(&KxDbDimStyleData::dimtxsty, legacy.textStyleIndex, KxDb::kTextStyleIndex)
        .fromLegacy(data);
}

void kxdbUpdateUnitSettings() {
    const KxDbLegacyState& legacy = kxdbLegacy();
    KxUnitSettings& settings = kxdbUnitSettings();
    settings.lunits = legacy.header.lunits;
    settings.luprec = legacy.header.luprec;
    settings.aunits = legacy.header.aunits;
    settings.auprec = legacy.header.auprec;
    settings.angbase = legacy.header.angbase;
    settings.angdir = legacy.header.angdir;
    settings.unitmode = legacy.header.unitmode;
    settings.distanceScale = legacy.header.leadingReal3;
    settings.alternateScale = legacy.header.leadingReal4;
    settings.dimtfac = legacy.dimVars.dimtfac;
}
