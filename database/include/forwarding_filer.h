#pragma once

#include "database/include/dwg_filer.h"

/// A base for filers that stand in front of another: every operation but `dwgVersion` is the
/// target's. There must be a target before the first of them.
class KxDbForwardingFiler : public KxDbDwgFiler {
public:
    KXDB_DECLARE_DWG_FILER_OPERATIONS();
    Ozra::ErrorStatus readAddress(void** address) override;
    Ozra::ErrorStatus writeAddress(const void* address) override;
    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references) override;
    KxDbFilerController& controller() override;
    int64_t bitsLeft() const override;

protected:
    /// The target stays the caller's.
    explicit KxDbForwardingFiler(KxDbDwgFiler* target = nullptr) : m_target(target) {}

    KxDbDwgFiler* target() const { return m_target; }
    void setTarget(KxDbDwgFiler* target) { m_target = target; }

private:
    KxDbDwgFiler* m_target;
};
