/*
 * Serves the rest of the program with small tasks that depend on the current drawing of a legacy
 * context: graphics caching, header values, dimension styles, transforms and text cutting. Where a
 * task comes in two forms, the one without a context passes on the context in use. The dimension
 * style functions share the indices in the state and in the entity record, where a negative index
 * stands for none chosen yet.
 */
#include "database/core/legacy/legacy_services.h"

#include <cstring>

#include "database/annotation/dim_overrides.h"
#include "database/annotation/dim_var_descriptors.h"
#include "database/core/database_impl.h"
#include "database/core/graphics_cache.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/mline_style.h"
#include "database/include/opened.h"
#include "database/runtime/characters.h"
#include "database/runtime/plain_text.h"
#include "database/tables/symbol_table_impl.h"

namespace {

/// The index of the first dimension style that is neither erased nor an external reference's.
int32_t firstOwnDimStyle(const KxDbLegacyState& legacy) {
    // A table that cannot be read ends the loop at once and gives -1, as does a table with no
    // style of its own.
    const auto* table = kxdbPeek<KxDbSymbolTable>(legacy.tables.dimStyle);
    for (int32_t index = 0; table && index < table->imp()->count(); ++index) {
        const auto* style = kxdbPeek<KxDbSymbolTableRecord>(table->imp()->records()[index]);
        if (style && !style->isErased() && !style->imp()->isDependent()) return index;
    }
    return -1;
}

bool startsDoubleByte(const char* text) {
    // The first byte goes high, so 0x81 and 0x40 make 0x8140. The casts to uint8_t keep a negative
    // char from spreading its sign over the other byte.
    return kxdbMbcsCharKind(uint16_t(uint8_t(text[0]) << 8 | uint8_t(text[1]))) == kDoubleByteChar;
}

}  // namespace

void kxdbSetSpaceGraphicsCaching(KxDbLegacyContext& context, bool allocate) {
    kxdbResetGraphicsCacheSerial();
    const KxDbLegacyState& legacy = context.state();
    for (const KxDbObjectId id : {legacy.paperSpaceId, legacy.modelSpaceId}) {
        const KxDbObject* block = kxdbPeek(id);
        KxDbEntitySpace* space = block ? block->imp()->entitySpace() : nullptr;
        if (space) space->setGraphicsCached(true, allocate);
    }
}

void kxdbHandseedToLegacy(KxDbLegacyContext& context, uint8_t bytes[KxDbHandle::kMaxBytes]) {
    context.state().currentDrawing->handseed().copyToOldType(bytes);
}

int kxdbCurrentIndexCtl(KxDbLegacyContext& context) {
    int value = 0;
    if (KxDbDatabase* drawing = context.state().currentDrawing) {
        drawing->imp()->header().indexctl(value);
    }
    return value;
}

int kxdbCurrentIndexCtl() {
    return kxdbCurrentIndexCtl(kxdbLegacyContext());
}

Ozra::ErrorStatus kxdbCheckCurrentStandardObjects(KxDbLegacyContext& context) {
    KxDbDatabase* drawing = context.state().currentDrawing;
    return drawing ? drawing->imp()->checkStandardObjects() : Ozra::eNoDatabase;
}

void kxdbSyncDimStyleOverrides(KxDbLegacyContext& context) {
    int32_t& styleIndex = context.entityRecord().dimStyleIndex;
    // An index already set is kept with its overrides; only an unknown one takes the drawing's
    // current style.
    if (styleIndex != KxDb::kUnknownTableIndex) return;
    styleIndex = context.state().dimStyleIndex;
    kxdbSetDimOverrideXdata(context, styleIndex, nullptr);
}

double kxdbEffectiveDimScale(const KxDbLegacyState& state) {
    const double scale = state.dimVars.dimscale;
    // A dimscale of 0 counts as 1, so a size multiplied by the result does not vanish; 2.5 stays
    // 2.5.
    return scale == 0 ? 1 : scale;
}

void kxdbEnsureCurrentDimStyle(KxDbLegacyContext& context) {
    KxDbLegacyState& legacy = context.state();
    KxDbDatabase* drawing = legacy.currentDrawing;
    if (legacy.dimVars.textStyleIndex == -1) legacy.dimVars.textStyleIndex = 0;
    if (legacy.dimStyleIndex < 0) {
        // A damaged drawing may refuse the style, and then goes without.
        if (firstOwnDimStyle(legacy) < 0) drawing->imp()->addStandardDimStyle();
        // Looked up again, since a style may just have been added; the index stays -1 if none was.
        legacy.dimStyleIndex = firstOwnDimStyle(legacy);
    }
    // The header's own field is what a drawing file gets.
    drawing->setDimstyle(drawing->dimstyle());
}

void kxdbEnsureCurrentDimStyle() {
    kxdbEnsureCurrentDimStyle(kxdbLegacyContext());
}

Ozra::ErrorStatus kxdbTransformCurrentEntity(KxDbScanner& scanner, const KxGeMatrix3d& xform) {
    KxDbEntity* entity = scanner.openEntity;
    return entity ? entity->transformBy(xform) : Ozra::eNullEntityPointer;
}

bool kxdbCopyMlineStyleName(KxDbObjectId id, char* name) {
    const KxDbOpened<KxDbMlineStyle> style(id, KxDb::kForRead);
    // On failure the caller's buffer is left untouched.
    if (!style) return false;

    std::strcpy(name, style->name());
    return true;
}

Ozra::ErrorStatus kxdbEnsurePolylineVertices(KxDbObjectId id, KxDbObject* openObject) {
    KxDbOpened<> opened;
    // An object that the caller already holds open is used as it is; only without one is the id
    // opened, for write, until the function returns.
    if (!openObject && opened.open(id, KxDb::kForWrite) != Ozra::eOk) return opened.status();

    const KxDbEntity* entity = KxDbEntity::cast(openObject ? openObject : opened.get());
    // An object that is not an entity has no vertices to ensure, which counts as success.
    return entity ? entity->imp()->ensureTwoVertices() : Ozra::eOk;
}

bool kxdbClearDxfPendingFlag(KxDbLegacyState& state) {
    // While a damage message is kept, the flag stays as it is and the caller is told so.
    if (!state.damageMessage.empty()) return false;

    state.dxfAborted = false;
    return true;
}

size_t kxdbCutAtCharAndTrim(char* text, char character) {
    size_t length = 0;
    while (text[length] && text[length] != character) {
        // A double-byte character is stepped over whole, so its second byte is not taken for the
        // character sought. The test of the next byte keeps the step from passing the terminator.
        // With '|' as the character, "AB  |C" stops at length 4, and the trim leaves "AB" and
        // returns 2.
        length += text[length + 1] && startsDoubleByte(text + length) ? 2 : 1;
    }
    while (length > 0 && KxChar::isSpace(text[length - 1])) --length;
    text[length] = '\0';
    return length;
}
