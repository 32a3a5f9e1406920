// Keeps the leader's sizes, colour and arrowhead in step with its dimension variables.

#include "database/annotation/arrow_blocks.h"
#include "database/annotation/leader/leader_impl.h"
#include "database/core/database_impl.h"
#include "database/include/database.h"
#include "database/runtime/host_hooks.h"

const char* KxDbImpLeader::standardArrowName(uint16_t kind) {
    // The position in this table is the arrow's kind, so the order must not change. Kind 5 gives
    // "_OPEN90"; kind 0 and kinds past the end give an empty name.
    constexpr const char* kNames[] = {"",        "_CLOSED", "_OPEN", "_DOT",
                                      "_ORIGIN", "_OPEN90", "_NONE", "_OBLIQUE"};
    return kind < std::size(kNames) ? kNames[kind] : "";
}

void KxDbImpLeader::setDimensionStyle(KxDbObjectId style) {
    KxDbImpDimStyledEntity::setDimensionStyle(style);
    // Cleared so that subClose() does not write the former sizes back as overrides of the newly
    // chosen style.
    m_isConversionPending = false;
    updateFromDimVars(true);
}

void KxDbImpLeader::setDimVars() {
    KxDbImpDimStyledEntity::setDimVars();
    setDimensionStyle(firstDimStyle());
}

Ozra::ErrorStatus KxDbImpLeader::setColorIndex(uint16_t index, bool doSubents) {
    if (index > KxDb::kColorByLayer) return Ozra::eInvalidIndex;
    change(blockColor, index);
    return KxDbImpEntity::setColorIndex(drawingColor(), doSubents);
}

KxDbImpLeader::Arrow KxDbImpLeader::arrowOf(const KxDbDimVars& variables) const {
    std::string wanted = variables.dimsah ? variables.dimblk1 : variables.dimblk2;
    if (wanted.empty()) wanted = variables.dimblk;
    if (wanted.empty()) return {};

    // A name may be given without its underscore: "OPEN90" is looked up as it stands and then as
    // "_OPEN90". If neither leads to an arrow, the default one is returned.
    for (const std::string& name : {wanted, '_' + wanted}) {
        const KxDbObjectId block = findRecord(&KxDbDatabase::blockTableId, name.c_str());
        if (!block) continue;
        if (name == standardArrowName(kNoArrow)) return {kNoArrow};
        if (kxdbEnsureArrowBlock(name.c_str())) return {kBlockArrow, name, block};
    }
    return {};
}

KxDbImpLeader::Arrow KxDbImpLeader::resolvedArrow() const {
    // A block arrow may be known by name alone, and then its block is looked up on each call
    // without being stored. With neither id nor name, the dimension variables decide.
    if (arrow.kind != kBlockArrow || arrow.blockId) return arrow;
    if (arrow.blockName.empty()) return arrowOf(dimVars());
    return {kBlockArrow, arrow.blockName,
            findRecord(&KxDbDatabase::blockTableId, arrow.blockName.c_str())};
}

bool KxDbImpLeader::updateFromDimVars(bool withSizes) {
    // Placing it may change the annotation, whose notification closes the leader again.
    if (m_isUpdating) return true;

    const KxDbLegacyDimVars variables = dimVars();
    const Arrow newArrow = arrowOf(variables);
    Settings newSettings = settings;
    if (withSizes) {
        // The sign of dimgap carries the frame and its size the gap: -0.09 at a scale of 2 gives a
        // framed text with a gap of 0.18.
        newSettings = {.textGap = std::abs(scaleOf(variables) * variables.dimgap),
                       .arrowSize = std::abs(scaleOf(variables) * variables.dimasz),
                       .isTextFramed = variables.dimgap < 0,
                       .isTextAbove = variables.dimtad != 0,
                       .lineColor = uint16_t(variables.dimclrd.colorIndex())};
    }

    // These values are derived, so whoever has the leader open may refresh them.
    const bool hasChanged = newSettings != settings || newArrow != resolvedArrow();
    // The refresh also goes ahead when the leader is not open for writing, but then nothing is
    // recorded. With sizes, it is recorded even if nothing differs.
    if (isWriteEnabled() && (hasChanged || withSizes)) recordModified();
    settings = newSettings;
    arrow = newArrow;
    if (withSizes) storeColorIndex(drawingColor());

    // Settings and arrow are already stored here, so a nested call that returns early at the guard
    // leaves the new values in place.
    m_isUpdating = true;
    if (hasChanged) placeAtAnnotation();
    m_isUpdating = false;
    return hasChanged;
}

void KxDbImpLeader::storeSettingsAsOverrides() {
    change(m_dimStyle, firstDimStyle());
    m_isConversionPending = false;

    KxDbLegacyDimVars variables = dimVars();
    const double scale = scaleOf(variables);
    // Undoes the scaling of updateFromDimVars(): a framed gap of 0.18 at a scale of 2 goes back to
    // -0.09.
    variables.dimgap = (settings.isTextFramed ? -settings.textGap : settings.textGap) / scale;
    variables.dimasz = std::abs(settings.arrowSize / scale);
    variables.dimtad = settings.isTextAbove;
    variables.dimclrd.setColorIndex(settings.lineColor);

    const char* name = arrow.kind == kBlockArrow ? kxdbUserArrowBlockName(arrow.kind)
                                                 : standardArrowName(arrow.kind);
    (variables.dimsah ? variables.dimblk1 : variables.dimblk) = name ? name : arrow.blockName;
    kxdbStoreDimOverrides(*this, m_dimStyle, variables);
}

Ozra::ErrorStatus KxDbImpLeader::subClose() {
    const Ozra::ErrorStatus status = KxDbImpEntity::subClose();
    if (status != Ozra::eOk || !isWriteEnabled()) return status;

    // At most one of these branches runs, and a pending conversion comes first, since reading the
    // variables with sizes would overwrite the settings it has yet to store.
    if (m_isConversionPending) {
        storeSettingsAsOverrides();
    } else if (!m_dimStyle) {
        setDimVars();
    } else if (std::exchange(m_areDimVarsPending, false)) {
        updateFromDimVars(true);
    }
    // Without sizes, this refreshes just the arrow and leaves the settings chosen above alone.
    if (kxdbIsCurrentSomewhere(database())) updateFromDimVars(false);
    return Ozra::eOk;
}
