/*
 * Sets up the drawing traits that entities share before they emit geometry: the fill from the kind
 * of regeneration, the thickness, and the continuous linetype. The linetype comes from a database
 * that the caller looks up first, and that may be null.
 */
#include "database/entities/entity_drawing.h"

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"

void kxdbSetFillForRegen(KxGiDrawPass& draw) {
    switch (draw.regenType()) {
        case kRegenHideOrShade:
        case kRegenRender:
            draw.subEntityTraits().setFillType(kFillSolid);
            break;
        case kRegenDisplay:
        case kRegenForExplode:
        case kRegenForProxyGraphics:
            draw.subEntityTraits().setFillType(kFillOutline);
            break;
        // Other kinds keep the fill type that the traits already have.
        default:
            break;
    }
}

void kxdbSetFillAndThickness(KxGiDrawPass& draw, double thickness) {
    kxdbSetFillForRegen(draw);
    draw.subEntityTraits().setThickness(thickness);
}

KxDbDatabase* kxdbDrawnDatabase(const KxGiContext* context, const KxDbImpEntity& entity) {
    // The context wins, so an entity drawn into another database takes that one's records.
    return context && context->database() ? context->database() : entity.workingDatabase();
}

void kxdbSetContinuous(KxGiSubEntityTraits& traits, const KxDbDatabase* database) {
    if (database)
        traits.setLineType(database->imp()->header().standardRecords().continuousLinetype);
}
