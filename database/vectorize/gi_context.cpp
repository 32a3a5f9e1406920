/*
 * Puts a block reference's own transform on the context's model transforms.
 */
#include "database/include/block_reference.h"
#include "database/include/world_draw.h"

void KxGiContext::pushBlockTransform(const KxDbBlockReference& reference) {
    pushModelTransform(reference.blockTransform());
}
