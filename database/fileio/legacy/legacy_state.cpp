/*
 * Gives access to the state of a legacy context and carries dimension variables between a
 * drawing's style data and that state. The text style is an id on one side and a table index on
 * the other, so both directions convert it apart from the rest. Taking variables in also refreshes
 * the unit settings, which combine header values with dimtfac.
 */
#include "database/core/legacy/legacy_state.h"

#include "database/core/legacy/legacy_fields.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/runtime/number_text.h"

KxDbLegacyState& kxdbLegacy() {
    return kxdbLegacyContext().state();
}

KxDbLegacyState& kxdbLegacyStateOf(KxDbLegacyContext& context) {
    return context.state();
}

KxDbDatabase* kxdbCurDwg() {
    return kxdbLegacy().currentDrawing;
}

Ozra::ErrorStatus KxDbLegacyDimVars::takeFrom(const KxDbDimStyleData& data) {
    // Copies only the variables that both types share; the text style needs the lookup below.
    static_cast<KxDbDimVars&>(*this) = data;
    cutTexts();
    return kxdbLookupIndexFromId(textStyleIndex, data.dimtxsty, KxDb::kTextStyleIndex);
}

void KxDbLegacyDimVars::cutTexts() {
    for (std::string* suffix : {&dimpost, &dimapost}) {
        // The engine's texts are limited in length: a longer one loses its end, a shorter one is
        // unchanged.
        if (suffix->size() > kMaxSuffixLength) suffix->resize(kMaxSuffixLength);
    }
    for (std::string* block : {&dimblk, &dimblk1, &dimblk2}) {
        if (block->size() > kMaxArrowBlockLength) block->resize(kMaxArrowBlockLength);
    }
}

Ozra::ErrorStatus kxdbDimVarsToLegacy(KxDbLegacyContext& context, const KxDbDimStyleData& data) {
    const Ozra::ErrorStatus status = context.state().dimVars.takeFrom(data);
    // Done even when the text style lookup failed, because dimtfac has been replaced by then.
    kxdbUpdateUnitSettings(context);
    return status;
}

Ozra::ErrorStatus kxdbDimVarsFromLegacy(KxDbLegacyContext& context, KxDbDimStyleData& data) {
    KxDbLegacyDimVars& legacy = context.state().dimVars;
    static_cast<KxDbDimVars&>(data) = legacy;
    return kxdbIndexField(&KxDbDimStyleData::dimtxsty, legacy.textStyleIndex, KxDb::kTextStyleIndex,
                          context.state().currentDrawing)
        .fromLegacy(data);
}

void kxdbUpdateUnitSettings(KxDbLegacyContext& context) {
    const KxDbLegacyState& legacy = context.state();
    // In the library's context this changes the library's own settings.
    kxdbTakeUnitSettings(context.unitSettings(), legacy.header, legacy.dimVars.dimtfac);
}

void kxdbTakeUnitSettings(KxUnitSettings& settings, const KxDbHeaderValues& header,
                          double dimtfac) {
    settings.lunits = header.lunits;
    settings.luprec = header.luprec;
    settings.aunits = header.aunits;
    settings.auprec = header.auprec;
    settings.angbase = header.angbase;
    settings.angdir = header.angdir;
    settings.unitmode = header.unitmode;
    settings.distanceScale = header.leadingReal3;
    settings.alternateScale = header.leadingReal4;
    settings.dimtfac = dimtfac;
}
