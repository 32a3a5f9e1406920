#pragma once

// An entity keeps the dimension variables in which it differs from its style in its extended data:
// in the list of the application "OZRA", after the text "DSTYLE" and between braces, as pairs of a
// DXF group and a value.
//
// Styles are given by their index in the current drawing of the legacy engine's context that the
// reader or writer passes. A null cursor means the extended data of that context's current entity.

#include <cstdint>
#include <span>

#include "database/annotation/dim_var_descriptors.h"

class KxDbDimStyleTableRecord;
class KxDbImpObject;
class KxDbLegacyContext;
struct KxDbXdCursor;

struct KxDbDimOverride {
    int index;  ///< of its descriptor
    int internalCode;
    KxDbDimVarValue value;
};

/// Records how the context's dimension variables differ from a style.
void kxdbSetDimOverrideXdata(KxDbLegacyContext& context, int32_t styleIndex, KxDbXdCursor* cursor);

/// Loads a style into the context's dimension variables, then the overrides on top of it. The
/// index -1 does nothing.
void kxdbApplyDimOverrides(KxDbLegacyContext& context, int32_t styleIndex, KxDbXdCursor* cursor);

/// Replaces the overrides, and leaves all other extended data as it is.
void kxdbWriteDimOverrides(KxDbLegacyContext& context, KxDbXdCursor* cursor,
                           std::span<const KxDbDimOverride> overrides);

// These leave the legacy engine alone, and so serve the entities of any drawing.

KxDbLegacyDimVars kxdbDimVarsOf(const KxDbDimStyleTableRecord& style);

/// The variables of the style, or without one those of the entity's drawing, under the entity's
/// overrides. An entity without a drawing starts from the defaults.
KxDbLegacyDimVars kxdbEffectiveDimVars(const KxDbImpObject& entity, KxDbObjectId style);

/// Replaces the overrides of an entity that is open for write by how the variables differ from the
/// style.
void kxdbStoreDimOverrides(KxDbImpObject& entity, KxDbObjectId style,
                           const KxDbLegacyDimVars& variables);
