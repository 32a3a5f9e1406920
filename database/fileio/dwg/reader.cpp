// Opens a drawing file. Of one from release 13 on only the directory is read: its objects come as
// they are opened, until the input is closed.

#include <cerrno>
#include <utility>

#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/scanner.h"
#include "database/fileio/dwg/dwg_identification.h"
#include "database/fileio/dwg/dwg_version.h"
#include "database/fileio/dwg/file_filer.h"
#include "database/fileio/dwg/file_state.h"
#include "database/fileio/dwg/object_map.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/reader_messages.h"
#include "database/include/database.h"
#include "database/include/editor.h"
#include "database/include/forwarding_filer.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/drawing_defaults.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/font_table.h"
#include "platform/system/code_page.h"

namespace {

enum Message {
    kOpening = 16179,
    kCheckAdvised = 16186,
    kDuplicateHandles = 16187,
    kFileUnreadable = 18916,
    kFileHeaderUnreadable = 18917,
    kObjectMapUnreadable = 18918,
    kVariablesUnreadable = 18919,
    kClassesUnreadable = 18920,
    kMeasurementUnreadable = 18921,
    kFontTableNotMade = 18922,
    kFileIncomplete = 18923,
};

/// Lets a database own an input filer that is its caller's.
class BorrowedFiler : public KxDbForwardingFiler {
public:
    explicit BorrowedFiler(KxDbDwgFiler* target) : KxDbForwardingFiler(target) {}
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override {
        return target()->dwgVersion(version, maintenance);
    }
};

// The bound is tested first, so that codePageNumber is not asked about an index past the table. A
// number of 0 passes without the platform knowing it.
bool isUsableCodePage(int index) {
    return index < kCodePageCount &&
           (codePageNumber(index) == 0 || platform::CodePage::find(codePageNumber(index)));
}

// Fills the database and its file state from the directory of the file, one section per step. It
// borrows the filer and keeps nothing of its own: results go straight into the database, so a
// failed read leaves behind what the earlier steps stored.
class DirectoryReader {
public:
    DirectoryReader(KxDbImpDatabase& database, KxDbDwgFiler* filer)
        : m_database(database), m_filer(filer) {}

    // The order of the steps matters. The file header gives the section offsets that goTo needs,
    // and readObjectMap discards the contents of the database, so the steps that fill it must
    // follow.
    Ozra::ErrorStatus read() {
        static constexpr struct {
            Ozra::ErrorStatus (DirectoryReader::*read)();
            Message failure;
        } kSteps[] = {
            {&DirectoryReader::readFileHeader, kFileHeaderUnreadable},
            {&DirectoryReader::readObjectMap, kObjectMapUnreadable},
            {&DirectoryReader::readVariables, kVariablesUnreadable},
            {&DirectoryReader::readClasses, kClassesUnreadable},
            {&DirectoryReader::readSectionFour, kMeasurementUnreadable},
            {&DirectoryReader::addFontTable, kFontTableNotMade},
        };
        // The first failure ends the read and is reported here with the message of its step, so
        // callers need not report it again.
        for (const auto& [step, failure] : kSteps) {
            if (const Ozra::ErrorStatus status = (this->*step)(); status != Ozra::eOk) {
                kxdbReportReadFailure(failure, status);
                return status;
            }
        }
        // Until here the header keeps the code page of the file, which readSectionFour needs to
        // convert its text. From now on it names the one that the text in memory uses.
        m_header.setCodePage(currentCodePage());
        m_filer->controller().stopCrc();
        return Ozra::eOk;
    }

private:
    Ozra::ErrorStatus goTo(KxDbDwgFileHeader::Section section) {
        return m_filer->seek(m_header.sectionOffset(section), KxDb::kSeekStart);
    }

    Ozra::ErrorStatus readFileHeader() {
        // The header lives in the file state of the database, so values from an earlier read have
        // to be cleared.
        m_header = {};
        Ozra::ErrorStatus status = m_filer->seek(0, KxDb::kSeekStart);
        if (status == Ozra::eOk) status = m_header.dwgIn(m_filer);
        if (status != Ozra::eOk) return status;
        m_filer->controller().setCodePage(m_header.codePage());
        return isUsableCodePage(m_header.codePage()) ? Ozra::eOk : Ozra::eBadCodePage;
    }

    Ozra::ErrorStatus readObjectMap() {
        m_database.discardContents();
        KxDbHandleTable& handles = m_database.makeHandleTable();
        KxDbObjectMapSectionList& sections = m_state.directory.mapSections;
        sections.clear();
        sections.bind(m_database.database(), false);
        bool hasDuplicates = false;
        Ozra::ErrorStatus status = goTo(KxDbDwgFileHeader::kObjectMap);
        if (status == Ozra::eOk)
            status = kxdbReadObjectMap(handles, m_filer, sections, hasDuplicates);
        if (status != Ozra::eOk) return status;
        // Repeated handles give a warning and do not fail the read.
        if (hasDuplicates)
            kxdbPrintf("%s%s", kxdbString(kDuplicateHandles), kxdbString(kCheckAdvised));
        // The number of handles serves as the limit of the meter, so it can start only when the
        // map has been read.
        kxdbStartProgress(kOpening, handles.count());
        return Ozra::eOk;
    }

    Ozra::ErrorStatus readVariables() {
        Ozra::ErrorStatus status = goTo(KxDbDwgFileHeader::kVariables);
        if (status == Ozra::eOk) status = m_database.header().dwgInFields(m_filer);
        if (status != Ozra::eOk) return status;
        // Taken as it stands in the file, before new objects can move the seed on.
        m_state.firstNewHandle = m_database.header().handseed();

        // A drawing does without a sound free-space section.
        m_state.directory.freeSpace.dwgIn(m_filer, &m_header);
        m_state.directory.freeSpace.unbind();
        // Without this, an error met in the free-space section would stay in the filer and could
        // make readSectionFour fail, which answers with the filer's status.
        m_filer->resetFilerStatus();
        return Ozra::eOk;
    }

    Ozra::ErrorStatus readClasses() {
        const Ozra::ErrorStatus status = goTo(KxDbDwgFileHeader::kClasses);
        return status == Ozra::eOk ? m_database.classDictionary().dwgIn(m_filer) : status;
    }

    // Reads a 16-bit length, that many bytes of text and a 16-bit measurement, as writeSectionFour
    // lays them down. A file without the section succeeds and leaves the measurement alone.
    Ozra::ErrorStatus readSectionFour() {
        constexpr auto kSection = KxDbDwgFileHeader::kMeasurement;
        if (m_header.sectionOffset(kSection) == 0 || m_header.sectionSize(kSection) == 0)
            return Ozra::eOk;
        if (const Ozra::ErrorStatus status = goTo(kSection); status != Ozra::eOk) return status;
        if (const auto length = m_filer->next<int16_t>(); length > 0) {
            m_filer->readByteArray(m_state.sectionFourText, length);
            convertStringCodePage(currentCodePage(), m_state.sectionFourText, m_header.codePage());
        }
        // Every value other than kMetric counts as English, so an odd number in the file does not
        // reach the database.
        m_database.setMeasurement(m_filer->next<int16_t>() == KxDb::kMetric ? KxDb::kMetric
                                                                            : KxDb::kEnglish);
        return m_filer->filerStatus();
    }

    // The font table is made new here rather than read from the file. `table` holds it open until
    // the header has taken it.
    Ozra::ErrorStatus addFontTable() {
        const KxDbOpened table(new KxDbFontTable);
        return m_database.header().setFontTableId({}, table.get());
    }

    KxDbImpDatabase& m_database;
    KxDbDwgFiler* m_filer;
    KxDbDwgFileState& m_state = kxdbFileState(m_database);
    KxDbDwgFileHeader& m_header = m_state.directory.header;
};

/// Null for a mode that is none.
const char* openTextOf(int shareMode) {
    switch (shareMode) {
        case KxDbDatabase::kExclusive:
            return "0r+b";
        case KxDbDatabase::kShareReading:
            return "2rlb";
        case KxDbDatabase::kShareAll:
            return "3rlb";
        default:
            return nullptr;
    }
}

/// Whatever went wrong before the sections of the file, which tell their own failures.
Ozra::ErrorStatus fileFailure(Ozra::ErrorStatus status) {
    kxdbReportReadFailure(kFileUnreadable, status);
    return status;
}

// Old files are read through the scanner, straight from the file, and a failure resets the
// scanner. For later ones the filer takes over the file, since it must stay readable while objects
// are still to be fetched.
Ozra::ErrorStatus readContents(KxDbLegacyContext& context, KxDbImpDatabase& database,
                               KxAfFilePtr file, int version, int maintenance) {
    if (version < kDwgVersionR13) {
        database.discardContents();
        const Ozra::ErrorStatus status = database.readR12Dwg(context, file.get(), false);
        if (status != Ozra::eOk) scandrReset(context);
        return status;
    }
    auto filer = std::make_unique<KxDbDwgFileFiler>();
    filer->adoptFile(std::move(file));
    filer->setVersion(version, maintenance);
    return database.readR13Dwg(std::move(filer));
}

/// Reads the file into the drawing, which becomes the current one in the context.
Ozra::ErrorStatus readFile(KxDbLegacyContext& context, KxDbDatabase& database, const char* path,
                           int shareMode) {
    const bool readsAll = shareMode == KxDbDatabase::kShareAll;
    // Cleared so that EMFILE left by some earlier call is not taken for the reason of this
    // failure.
    errno = 0;
    KxAfFilePtr file(afopen(path, openTextOf(shareMode), !readsAll));
    if (!file)
        return fileFailure(errno == EMFILE ? Ozra::eFileTooManyOpen : Ozra::eFileInternalErr);
    // This test and that of the version come before readContents, so a file refused here leaves
    // the old contents of the drawing in place. Both branches of readContents discard them.
    if (kxdbDwgFileIncomplete(context, file.get())) {
        kxdbReportReadFailure(kFileIncomplete);
        return Ozra::eBadDwgTrailer;
    }
    int version = 0;
    int maintenance = 0;
    if (!kxdbGetDwgFileVersion(context, file.get(), &version, &maintenance) ||
        version == KxDwgVersion::kUnknown) {
        return fileFailure(Ozra::eInvalidDwgVersion);
    }

    const Ozra::ErrorStatus status =
        readContents(context, *database.imp(), std::move(file), version, maintenance);
    if (status != Ozra::eOk) return status;
    // A drawing becomes current, and takes the file's name, after a successful read; a failure
    // returns before this.
    database.imp()->makeCurrent(context, true);
    // With kShareAll the input is closed at once, so the drawing does not go on depending on the
    // file.
    if (readsAll) database.closeInput();
    database.imp()->setFilename(path);
    kxedEditor()->drawingRead(&database, path);
    kxdbSetVersionDefaults(context, database, version, maintenance);
    return Ozra::eOk;
}

}  // namespace

void kxdbStartProgress(int captionString, int64_t limit) {
    constexpr size_t kLongestName = 200;
    const char* name = kxdbProgressDrawingName();
    // A name of more than 200 bytes is dropped as a whole rather than cut; the caption then has an
    // empty name, as it has when there is none.
    if (!name || std::string_view(name).size() > kLongestName) name = "";
    kxdbProgressMeter.limit = limit;
    kxdbProgressMeter.start(kxdbFormat(kxdbString(captionString), name).c_str());
}

// The reader works through a plain pointer while this function still owns the filer. The database
// takes the filer after success; after a failure it is destroyed on return.
Ozra::ErrorStatus KxDbImpDatabase::readR13Dwg(std::unique_ptr<KxDbDwgFiler> filer) {
    const Ozra::ErrorStatus status = DirectoryReader(*this, filer.get()).read();
    if (status == Ozra::eOk) setInputFiler(std::move(filer));
    return status;
}

// The database owns the wrapper but not the filer in it, so the caller must keep that filer alive
// for as long as the database has it as input.
Ozra::ErrorStatus KxDbImpDatabase::readDwg(KxDbDwgFiler* filer) {
    return filer ? readR13Dwg(std::make_unique<BorrowedFiler>(filer)) : Ozra::eNullObjectPointer;
}

Ozra::ErrorStatus KxDbDatabase::readDwgFile(const char* path, int shareMode) {
    // Refusing an unknown mode here keeps a null open text from reaching afopen.
    if (!path || !openTextOf(shareMode)) return Ozra::eInvalidInput;
    // A file read in the middle of another's read leaves that read's mark as it was.
    const bool earlier = std::exchange(kxdbDwgReadInProgress, true);
    // The drawing read becomes the current drawing: that of the context in use.
    const Ozra::ErrorStatus status = readFile(kxdbLegacyContext(), *this, path, shareMode);
    kxdbDwgReadInProgress = earlier;
    return status;
}

// Saves over the file that the drawing came from, then reads it again so that the input matches
// the new file. It needs a file filer as input: a drawing read through readDwg has a BorrowedFiler
// and gets eNoInputFiler.
Ozra::ErrorStatus KxDbDatabase::save() {
    const auto* input = dynamic_cast<const KxDbDwgFileFiler*>(inputFiler());
    if (!input) return Ozra::eNoInputFiler;
    // Copied, because the text belongs to the input file, which the save and the new read may
    // replace.
    const std::string path = afname(input->file());
    const Ozra::ErrorStatus status = saveAs(path.c_str());
    return status == Ozra::eOk ? readDwgFile(path.c_str(), kShareReading) : status;
}
