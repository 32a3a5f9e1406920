// A dimension is a persistent reactor of its style, and keeps overrides of the style's variables.

#include "database/annotation/dim_overrides.h"
#include "database/annotation/dimension/dimension_impl.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "database/tables/dim_style_record_impl.h"

// The style's list is changed without a write open. The close of one would notify every dimension
// of the style, which makes reading a drawing quadratic.

void KxDbImpDimension::attachToStyle() {
    // A dimension without a stub is not registered, nor is one whose style cannot be peeked. Its
    // flag then stays as it was.
    const auto* style = stub() ? kxdbPeek<KxDbDimStyleTableRecord>(dimensionStyle) : nullptr;
    if (!style) return;

    style->imp()->attachPersistentReactor(objectId());
    // No write open has recorded the change of the list, so the style is marked as changed by
    // hand.
    dimensionStyle->markChanged();
    storeFlag(kStyleReactorAttached, true);
}

// Setting the present style again does nothing. A null style does not take that way out: it stands
// for the current style of the working database.
Ozra::ErrorStatus KxDbImpDimension::setDimensionStyle(KxDbObjectId style, bool detachOld) {
    if (style && style == dimensionStyle) return Ozra::eOk;

    setBlockStale(true);
    // The old style must be found before dimensionStyle is overwritten below. With detachOld false
    // the dimension stays in the old style's list, which erased() relies on.
    const auto* old =
        detachOld && stub() ? kxdbPeek<KxDbDimStyleTableRecord>(dimensionStyle) : nullptr;
    if (old) {
        old->imp()->dropPersistentReactor(objectId());
        dimensionStyle->markChanged();
    }

    // Without a working database there is no style to fall back on, so a null style is stored as
    // null.
    dimensionStyle = style || !workingDatabase() ? style : workingDatabase()->dimstyle();
    attachToStyle();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDimension::subClose() {
    const Ozra::ErrorStatus status = KxDbImpEntity::subClose();
    if (status != Ozra::eOk) return status;

    // A new dimension registers with its style when it is first closed, unless it was erased
    // before that.
    if (hasState(kNewObject) && !isErased()) attachToStyle();
    // While the dimension answers a notification the block is left alone here, because
    // objectClosed() rebuilds it itself.
    if (!has(kInStyleNotification) && !hasState(kOpenForNotify)) recomputeDimBlock(false);
    return Ozra::eOk;
}

// Erasing takes the dimension out of its style's list and unerasing puts it back. When the style
// cannot be opened, its status is returned and the flag keeps its value.
Ozra::ErrorStatus KxDbImpDimension::subErase(bool erasing) {
    if (!stub() || !dimensionStyle) return Ozra::eOk;

    const KxDbOpened<KxDbDimStyleTableRecord> style(dimensionStyle, KxDb::kForWrite, true);
    if (!style) return style.status();
    if (erasing) {
        style->removePersistentReactor(objectId());
    } else {
        style->addPersistentReactor(objectId());
    }
    storeFlag(kStyleReactorAttached, !erasing);
    return Ozra::eOk;
}

void KxDbImpDimension::erased(const KxDbObject* style, bool erasing) {
    if (isErased() || !dimensionStyle || !style || style->database() != dimensionStyle.database())
        return;
    // Two events pass: the erasing of the dimension's own style, and the return of another style
    // that it is still registered with. If style A is erased, the dimension moves on to the
    // drawing's style B; when A comes back it differs from B, so the dimension returns to A and
    // leaves B's list. If A itself is the drawing's style, setDimensionStyle finds no change.
    if (!KxDbDimStyleTableRecord::cast(style) || erasing != (style->objectId() == dimensionStyle))
        return;

    // The style's own drawing gives the next one, even when that is erased too: a style of
    // another drawing would be a reference across drawings.
    const KxDbObjectId next = erasing ? style->database()->dimstyle() : style->objectId();

    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Ozra::eOk) return;
    // It stays registered with an erased style, so that it hears when that comes back.
    setDimensionStyle(next, !erasing);
    downgradeToNotify(wasWritable);
}

void KxDbImpDimension::objectClosed(KxDbObjectId id) {
    if (id != dimensionStyle || isErased()) return;
    const auto* style = kxdbPeek<KxDbDimStyleTableRecord>(id);
    if (!style || style->isErased() || !style->imp()->dimVarsChanged()) return;
    style->imp()->setDimVarsChanged(0);

    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Ozra::eOk) return;
    if (!hasState(kNewObject)) setBlockStale(true);
    recomputeDimBlock(false);
    // The flag has to span the downgrade, which can lead to subClose(): that would otherwise
    // compute the block a second time. It is cleared right after, so that later closes compute the
    // block again.
    storeFlag(kInStyleNotification, true);
    downgradeToNotify(wasWritable);
    storeFlag(kInStyleNotification, false);
}

Ozra::ErrorStatus KxDbImpDimension::getDimstyleData(KxDbDimStyleTableRecord* record) const {
    if (!record) return Ozra::eNullObjectPointer;
    if (!workingDatabase()) return Ozra::eNoDatabase;

    const KxDbLegacyDimVars variables = kxdbEffectiveDimVars(*this, dimensionStyle);
    KxDbDimStyleData data;
    // Only the variables common to both forms are copied. The text style is an index in the legacy
    // form and an object id in the record, so it is converted separately.
    static_cast<KxDbDimVars&>(data) = variables;
    data.dimtxsty =
        getIdFromIndex(variables.textStyleIndex, KxDb::kTextStyleIndex, workingDatabase());
    record->setDimstyleData(data);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDimension::setDimstyleData(const KxDbDimStyleTableRecord* record) {
    if (!record) return Ozra::eNullObjectPointer;
    if (!workingDatabase()) return Ozra::eNoDatabase;

    setBlockStale(true);
    // The values are kept on the dimension as overrides; the style itself does not change.
    kxdbStoreDimOverrides(*this, dimensionStyle, kxdbDimVarsOf(*record));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDimension::getTextStyle(KxDbObjectId& textStyle) const {
    // Overrides live in the extended data, so without any the style's own text style is the
    // answer. If the effective values cannot be had, for instance without a database, the code
    // below falls back to the style as well.
    if (extendedData()) {
        KxDbDimStyleTableRecord effective;
        const Ozra::ErrorStatus status = getDimstyleData(&effective);
        textStyle = effective.dimtxsty();
        if (status == Ozra::eOk) return status;
    }

    textStyle.setNull();
    if (!dimensionStyle) return Ozra::eOk;
    const KxDbOpened<KxDbDimStyleTableRecord> style(dimensionStyle, KxDb::kForRead);
    if (style) textStyle = style->dimtxsty();
    return style.status();
}
