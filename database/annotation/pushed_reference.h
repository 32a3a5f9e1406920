#pragma once

#include "database/include/block_reference.h"
#include "database/include/world_draw.h"

/// For as long as it lives, what is drawn lies in a block reference and takes its "by block"
/// properties from it.
class KxDbPushedReference {
public:
    KxDbPushedReference(KxGiWorldDraw* draw, const KxDbBlockReference& reference)
        : m_context(draw->context()) {
        m_context->pushBlockReference(&reference);
    }
    ~KxDbPushedReference() { m_context->popBlockReference(); }

    KxDbPushedReference(const KxDbPushedReference&) = delete;
    KxDbPushedReference& operator=(const KxDbPushedReference&) = delete;

private:
    KxGiContext* m_context;
};
