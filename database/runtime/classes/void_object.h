#pragma once

#include "database/include/rx_object.h"

/// An untyped pointer as a runtime object, so that a container can hold it.
class KxRxGenVoid : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxGenVoid);

    explicit KxRxGenVoid(void* value = nullptr) : m_value(value) {}

    void* value() const { return m_value; }
    void setValue(void* value) { m_value = value; }

    bool isEqualTo(const KxRxObject* other) const override;

private:
    void* m_value;
};
