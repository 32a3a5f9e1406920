#pragma once

#include "database/core/filers/base_dxf_in_filer.h"

/// Reads DXF groups from a chain of result buffers, which stays the caller's. The end of the
/// chain reads as the start of another object.
class KxDbResBufInFiler : public BaseDxfInFiler {
public:
    explicit KxDbResBufInFiler(const resbuf* chain) : m_next(chain) {}

    KxDb::FilerType filerType() const override { return KxDb::kFilerResBuf; }
    bool includesDefaultValues() const override { return true; }
    bool findResBuf(int code, resbuf* item) override;

    /// Absorbs an entity's common groups from all of the chain, and stays where it is.
    void prescanCommonGroups();

protected:
    bool readRawItem() override;

private:
    const resbuf* m_next;
};
