#pragma once

// The sheet that holds the result of a comparison: a drawing of its own, made from the engine's
// empty template, beside references to the two drawings that were compared.

#include "viewer/docview/sheets/drawing_sheet.h"

class CQvComp : public CQvDwg {
public:
    /// Makes the result drawing: of the bridge's kind when either source is, else of the engine's
    /// own. Without a drawing afterwards when the template could not be read.
    CQvComp(CQvDoc* document, DwgRecord* drawingA, DwgRecord* drawingB);

    /// Writes the result as DWG to a file that the user chooses; with a path given, there. Answers
    /// kSaveDone, kSaveCancelled (also when the write failed) or kSaveDeclined.
    int Save(const std::string& path, SaveMode mode) override;

    /// The proposal of the save and convert dialogs.
    std::string proposedFileName() const;

    /// References only: the documents that show them own them.
    CQvEngDwg m_drawingA;
    CQvEngDwg m_drawingB;
    bool m_bSavable = false;
};

/// What a sheet's Save answers when nothing was saved and nothing is lost.
inline constexpr int kSaveDeclined = 7;

/// The path of a data file of the program's folder.
std::string QvModuleFile(const char* name);
