#pragma once

#include "database/include/rx_object.h"

/// A stack of objects, which it does not own.
class KxRxStack : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxStack);

    virtual void push(KxRxObject* object) = 0;
    /// Null for an empty stack.
    virtual KxRxObject* pop() = 0;
    virtual bool isEmpty() const = 0;
    virtual int count() const = 0;
};
