#pragma once

#include "database/include/rx_object.h"

/// Walks a runtime container: `for (; !it->done(); it->next()) use(it->object());`
class KxRxIterator : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxIterator);

    virtual bool done() const = 0;
    /// Moves on; false once that passes the end.
    virtual bool next() = 0;
    /// Null when done.
    virtual KxRxObject* object() const = 0;
};
