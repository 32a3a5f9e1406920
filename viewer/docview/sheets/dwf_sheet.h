#pragma once

#include <memory>
#include <string>

#include "viewer/docview/sheets/drawing_sheet.h"
#include "viewer/docview/sheets/dwf_progress_dialog.h"

class CFile;
class KxDbDatabase;
class KxDbEntity;
class VecloadCallbackBuilder;

/// A DWF file, read into a drawing database by the DWF import and shown as a drawing. Reading runs
/// under a progress dialog whose Stop shows what was read; its Continue reads the rest into the
/// same drawing. The images of the file go into a private folder of the sheet, which goes with
/// the sheet.
class CQvDwf : public CQvOzra {
public:
    explicit CQvDwf(CQvDoc* document);
    ~CQvDwf() override;

    /// Reads the file and shows it: 1 when the drawing can be shown. A file that cannot be
    /// opened gives 0 without a message; other failures have been reported.
    int Open(const std::string& path);
    /// Goes on with a stopped reading: 1 when it could.
    int ReadRest();
    /// The status of the first failure of any DWF sheet since the program started.
    virtual uint32_t& LastStatus();

    /// Hands each entity to the progress dialog.
    static int OnEntityRead(KxDbEntity* entity, void* sheet);
    void DeleteImageDirectory();

    bool IsConvertible() const override { return false; }

    const std::string& imageDirectory() const { return m_strImageDirectory; }
    CQvDwfProgressDlg& progress() { return m_progress; }
    bool isReading() const { return m_reader != nullptr; }

private:
    int ReadDrawing();
    void makeImageDirectory();
    void closeReader();
    void finishReading();
    void storeStatus(uint32_t status);

    std::string m_strImageDirectory;
    VecloadCallbackBuilder* m_reader = nullptr;
    KxDbDatabase* m_database = nullptr;
    CQvDwfProgressDlg m_progress;
    std::string m_strFilePath;
    std::unique_ptr<CFile> m_file;
    DwgRecord* m_engineDrawing = nullptr;
};
