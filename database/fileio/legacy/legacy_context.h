#pragma once

// All that the release-12 engine knows while it works, in one object. The engine works in one
// context at a time: the library's own, or that of a read of a drawing, which makes a context of
// its own and works in it until it ends. So a drawing read while another is being read, or an
// external reference read in the middle of its host's read, never sees the other's state.

#include <memory>
#include <string>
#include <vector>

#include "database/core/legacy/legacy_view.h"
#include "database/runtime/number_text.h"

struct KxDbCurrentEntries;
struct KxDbEntityFieldTable;
struct KxDbEntityRecord;
struct KxDbLegacyDrawState;
struct KxDbLegacyState;
struct KxDbLegacyTextStyle;
struct KxDbR12FileState;
struct KxDbRecordBuffer;
struct KxDbScanner;
struct KxDbXdCursor;
class KxDbEntity;
class KxDbImpDatabase;
class KxRxClass;

class KxDbLegacyContext {
public:
    KxDbLegacyContext();
    ~KxDbLegacyContext();
    KxDbLegacyContext(const KxDbLegacyContext&) = delete;
    KxDbLegacyContext& operator=(const KxDbLegacyContext&) = delete;

    /// The current drawing, its values and the engine's flags.
    KxDbLegacyState& state() { return *m_state; }
    /// The walk over the current drawing's entities.
    KxDbScanner& scanner() { return *m_scanner; }
    /// The entity record, and its extended data. Each of these first fills the record from an
    /// entity that it is still owed to (see deferRecord).
    KxDbEntityRecord& entityRecord() {
        settleRecord();
        return *m_entityRecord;
    }
    /// The fields of each entity type, with their slots in this context's entity record.
    /// Made when first asked for, as is the reader's state below: a context that only serves a
    /// drawing's texts and views needs neither.
    const KxDbEntityFieldTable& entityFields();
    KxDbXdCursor& entityXdata() {
        settleRecord();
        return *m_entityXdata;
    }

    /// The record, and its extended data, are to hold this new entity, but only once they are
    /// asked for: a reader that appends a long run of entities that nobody asks the record of
    /// between them spares the fill of all but the last. The fill of an entity that the record is
    /// still owed to is made first, unless this entity is of the same class, whose fill sets every
    /// value that that one's would. The caller must not let the entity change, nor leave its
    /// drawing, before the record is settled.
    void deferRecord(const KxDbEntity& entity);
    /// The same for an entity whose class the caller knows to be `type`.
    void deferRecord(const KxDbEntity& entity, const KxRxClass* type);
    /// Fills the record, and its extended data, from the entity that they are owed to, if any.
    void settleRecord() {
        if (m_owedRecord) fillOwedRecord();
    }
    /// The bytes of the record that the decoder reads.
    KxDbRecordBuffer& recordBuffer() { return *m_recordBuffer; }
    /// The table entries that the engine reads and writes.
    KxDbCurrentEntries& currentEntries() { return *m_currentEntries; }
    /// The transforms of what is being drawn, and the text style of what is being written.
    KxDbLegacyDrawState& drawState() { return *m_drawState; }
    KxDbLegacyTextStyle& textStyle() { return *m_textStyle; }
    /// What the reader of release-12 files keeps between the steps of a read.
    KxDbR12FileState& r12File();
    /// How numbers are written while the context is in use.
    KxUnitSettings& unitSettings();
    /// The modules that hear of the drawing once the DXF file that the context reads is read.
    std::vector<std::string>& deferredApps() { return m_deferredApps; }
    /// Whether the layer cache has looked at every layer of the current drawing since it was last
    /// freed, so that a layer appended since needs only a look of its own.
    bool& hasLayerPassRun() { return m_hasLayerPassRun; }

    /// Makes a context the engine's until it goes, and then gives the engine back the context that
    /// it had before.
    class Use {
    public:
        explicit Use(KxDbLegacyContext& context);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        KxDbLegacyContext* m_earlier;
        KxUnitSettingsUse m_unitSettings;
    };

private:
    friend KxDbLegacyContext& kxdbLibraryLegacyContext();
    enum Kind { kLibrary, kOwn };
    explicit KxDbLegacyContext(Kind kind);
    void fillOwedRecord();

    bool m_isLibrary;
    std::unique_ptr<KxDbLegacyState> m_state;
    std::unique_ptr<KxDbScanner> m_scanner;
    std::unique_ptr<KxDbEntityRecord> m_entityRecord;
    mutable std::unique_ptr<KxDbEntityFieldTable> m_entityFields;
    std::unique_ptr<KxDbXdCursor> m_entityXdata;
    std::unique_ptr<KxDbRecordBuffer> m_recordBuffer;
    std::unique_ptr<KxDbCurrentEntries> m_currentEntries;
    std::unique_ptr<KxDbLegacyDrawState> m_drawState;
    std::unique_ptr<KxDbLegacyTextStyle> m_textStyle;
    std::unique_ptr<KxDbR12FileState> m_r12File;
    /// How numbers are written while the context is in use, from the current drawing's header. The
    /// library's context uses the library's own settings.
    KxUnitSettings m_unitSettings;
    std::vector<std::string> m_deferredApps;
    bool m_hasLayerPassRun = false;
    /// The entity that the record is still to be filled from; null when it holds what it should.
    const KxDbEntity* m_owedRecord = nullptr;
    /// Its class, which cannot change while the record is owed to it.
    const KxRxClass* m_owedClass = nullptr;
};

/// The context that the engine works in now.
KxDbLegacyContext& kxdbLegacyContext();
/// The scanner of the context in use.
KxDbScanner& kxdbScanner();
/// The library's own context, in use between reads. It lives as long as the process.
KxDbLegacyContext& kxdbLibraryLegacyContext();

/// The views of a drawing, which go with it from one context to another.
struct KxDbLegacyViews {
    KxDbLegacyView model;
    KxDbLegacyView paperSpace;
    bool isPaperSpaceCurrent = false;
};

/// The views of the context's current drawing.
KxDbLegacyViews kxdbLegacyViewsOf(KxDbLegacyContext& context);
/// Gives the context the views. Each view keeps its own place in the context's chain of views.
void kxdbGiveLegacyViews(const KxDbLegacyViews& views, KxDbLegacyContext& context);

/// A context of its own for a write of a drawing, with the drawing current in it while it lives:
/// its values and its views. The write passes it down; it is never put in use. The caller is the
/// context in use when the write starts. The views are those that the drawing has in the caller
/// when it is current there, else those that it kept when it was last current, else those of the
/// caller. The caller, and its current drawing, are left as they are.
class KxDbLegacyWriteContext {
public:
    /// What becomes of the drawing after the write where the caller had none current.
    enum Afterwards {
        kBecomesCurrent,  ///< it becomes the current one, with its views
        kStaysNotCurrent,
    };

    KxDbLegacyWriteContext(KxDbImpDatabase& database, Afterwards afterwards);
    ~KxDbLegacyWriteContext();
    KxDbLegacyWriteContext(const KxDbLegacyWriteContext&) = delete;
    KxDbLegacyWriteContext& operator=(const KxDbLegacyWriteContext&) = delete;

    /// The write's own context, with the drawing current in it.
    KxDbLegacyContext& context() { return m_context; }

private:
    KxDbImpDatabase& m_database;
    KxDbLegacyContext& m_caller;
    bool m_becomesCurrent = false;
    KxDbLegacyContext m_context;
};
