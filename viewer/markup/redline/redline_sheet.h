#pragma once

#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/markup/redline/notes_links.h"

/// What `CQvRed::Save` answers: the answers of a Yes, No, Cancel question.
enum RedlineSaveAnswer { kRedlineWritten = 6, kRedlineCancelled = 2, kRedlineDeclined = 7 };

/// How `CQvRed::Save` goes about it.
enum RedlineSaveFlags : unsigned { kSaveAskFirst = 0x01, kSaveNewName = 0x02 };

/// The layer of the model-space twins that a save writes beside paper-space markup.
inline constexpr char kPaperSpaceCopiesLayer[] = "REDLINE_PSPACE";

/// One layer of markup over the document's drawing: a drawing of the engine's own in which markup
/// lives as entities, with the notes and links read from it. It is made from the template
/// "REDLINE.ENG" or read from a redline file, and written back by `Save`. After a failure to read,
/// which the caller reports, it has no drawing.
class CQvRed : public CQvOzra {
public:
    /// A new redline from the template; it has no file name until it is saved.
    explicit CQvRed(CQvDoc* document);
    /// A redline read from a file.
    CQvRed(CQvDoc* document, const std::string& path);
    ~CQvRed() override;

    /// Binds the drawing that was read to the sheet.
    void Load(const std::string& path) override;
    /// An empty path stands for the sheet's own file. `flags` are RedlineSaveFlags; answers a
    /// RedlineSaveAnswer. A write that fails is reported and leaves the old file as it was.
    int Save(const std::string& path, unsigned flags);
    int Save(const std::string& path, SaveMode mode) override;

    void RecalcExtents();
    int AddPaperSpaceCopies();
    int RemovePaperSpaceCopies();

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    bool IsRedline() const override { return true; }
    bool IsConvertible() const override { return false; }

    /// The redline's name in the folder where it is proposed, as the redline options make it.
    static std::string DefaultName(const CQvDoc& document);

    CQvNoteStore m_notes;
    CQvLinkStore m_links;
    bool m_bSaved = false;  ///< written since it was made
    bool m_bRedline = false;

private:
    int saveUnderOwnName(const std::string& fileName, unsigned flags);
    int saveUnderNewName(unsigned flags);
    /// Writes with the twins of paper-space markup beside it. False when the write failed.
    bool write(const std::string& fileName);
};

/// The layer "REDLINE_PSPACE" holds no markup of its own: it is made again at every save.
bool QvIsPaperSpaceCopiesLayer(DwgRecord* drawing, int layer);
