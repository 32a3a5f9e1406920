/*
 * Ties an entity to its dimension variables: notes that they are still to be set, stores the
 * drawing's current ones as overrides of its current style, and resolves their text style.
 */
#include "database/annotation/dim_styled_entity.h"

#include "database/core/legacy/table_index.h"
#include "database/include/database.h"
#include "database/include/dim_style_table.h"

Ozra::ErrorStatus KxDbImpDimStyledEntity::setDimVarsPending(KxDbDxfFiler* /*filer*/) {
    m_areDimVarsPending = true;
    return Ozra::eOk;
}

void KxDbImpDimStyledEntity::setDimVars() {
    recordModified();
    const KxDbDatabase* drawing = workingDatabase();
    if (!drawing) return;

    KxDbDimStyleTableRecord current;
    drawing->getDimstyleData(&current);
    kxdbStoreDimOverrides(*this, drawing->dimstyle(), kxdbDimVarsOf(current));
}

KxDbObjectId KxDbImpDimStyledEntity::textStyleOf(const KxDbLegacyDimVars& variables) const {
    if (!workingDatabase()) return {};
    const KxDbObjectId style =
        getIdFromIndex(variables.textStyleIndex, KxDb::kTextStyleIndex, workingDatabase());
    // An index that yields no record falls back to the first text style.
    return style ? style : firstTextStyle();
}
