#pragma once

#include <memory>
#include <optional>

#include "database/fileio/dxf/out_filer.h"
#include "database/include/handle.h"

/// Collects what an object writes into a chain of result buffers. The groups at the head of an
/// entity are put into the order of release 12.
class KxDbResBufOutFiler : public KxDbDxfOutFiler {
public:
    KXDB_DECLARE_DXF_WRITE_OPERATIONS();

    /// Fatal.
    Ozra::ErrorStatus rewindFiler() override;
    Ozra::ErrorStatus filerStatus() const override { return m_status; }
    void resetFilerStatus() override { m_status = Ozra::eOk; }
    KxDb::FilerType filerType() const override { return KxDb::kFilerResBuf; }
    Ozra::ErrorStatus writeXDataStart() override;
    bool includesDefaultValues() const override { return true; }

private:
    friend void kxdbTakeResBufChain(KxDbResBufOutFiler&, resbuf*&, resbuf*&);
    static constexpr int kNotStarted = -1;

    bool isOrdering() const;
    void passHeadGroupsBefore(int code);
    resbuf& append(int code);
    resbuf& appendInOrder(int code);
    Ozra::ErrorStatus checkStored(bool isStored);

    Ozra::ErrorStatus m_status = Ozra::eOk;
    KxDbResBufBuilder m_chain;
    resbuf* m_last = nullptr;
    int m_position = kNotStarted;  ///< In the order of the head groups.
    KxDbHandle m_heldHandle;
    std::optional<int16_t> m_heldSpace;
};

std::unique_ptr<KxDbResBufOutFiler> kxdbNewResBufOutFiler();

/// The chain is the caller's, for kxdbFreeResBufChain.
void kxdbTakeResBufChain(KxDbResBufOutFiler& filer, resbuf*& first, resbuf*& last);
