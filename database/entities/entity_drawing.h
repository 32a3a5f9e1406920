#pragma once

// The steps that many entities take before they draw.

#include "database/include/world_draw.h"

class KxDbImpEntity;

/// Has closed shapes filled or outlined, as the kind of regeneration asks.
void kxdbSetFillForRegen(KxGiDrawPass& draw);
void kxdbSetFillAndThickness(KxGiDrawPass& draw, double thickness);

/// The database of the context, else the entity's, else the current one. May be null.
KxDbDatabase* kxdbDrawnDatabase(const KxGiContext* context, const KxDbImpEntity& entity);
/// Selects the database's linetype CONTINUOUS. Without a database nothing changes.
void kxdbSetContinuous(KxGiSubEntityTraits& traits, const KxDbDatabase* database);
