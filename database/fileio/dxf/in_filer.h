#pragma once

#include "database/core/filers/base_dxf_in_filer.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/dxf/read_state.h"

/// Says once for each kind in a file that groups of an object were read and passed over.
void kxdbDxfNotePassedOver(KxDbDxfReadState& state, BaseDxfInFiler::PassedOver kind,
                           const std::string& name);

/// Delivers the groups of the file being read, for objects that read themselves.
class KxDbDxfInFileFiler : public BaseDxfInFiler {
public:
    explicit KxDbDxfInFileFiler(KxDbDxfReadState& state) : m_state(state), m_reader(state.reader) {}

    KxDb::FilerType filerType() const override { return KxDb::kFilerFile; }
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override;
    bool includesDefaultValues() const override { return false; }
    bool findResBuf(int code, resbuf* item) override { return findGroupAhead(code, item); }

    /// Of a point only one real is found. The caller frees the contents of the item.
    bool findGroupAhead(int code, resbuf* item);
    /// Notes the groups that all entities share, wherever in the entity they stand.
    void prescanObject();
    /// Drops the item that is pushed back and any failure: for after the reader was moved.
    void resume();

    KxDbDxfReadState& state() const { return m_state; }
    KxDbLegacyContext* legacyContext() const override { return m_state.legacyContext; }
    /// Records a failure with a numbered message, and answers the filer's status.
    template <class... Arguments>
    Ozra::ErrorStatus fail(Ozra::ErrorStatus status, KxDxf::Message message,
                           Arguments... arguments) {
        setError(status, kxdbString(message), arguments...);
        return filerStatus();
    }
    /// Hands the message of the failure to the host, and answers the filer's status.
    Ozra::ErrorStatus reportError() const;
    void notePassedOver(PassedOver kind, const char* name) override;

private:
    bool readRawItem() override { return readItem(); }
    bool readItem();
    bool readWantedGroup();
    bool convertPlain(resbuf& item, KxDb::DwgDataType type, KxDxf::Message badDigit);
    Ozra::ErrorStatus convertId(resbuf& item);
    bool assemblePoint();

    KxDbDxfReadState& m_state;
    KxDbDxfReaderOps& m_reader;
    bool m_isPrescanning = false;
};
