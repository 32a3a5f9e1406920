#pragma once

#include "viewer/docview/sheet.h"

/// The sheet of anything that the engine holds as a drawing.
class CQvOzra : public CQvSheet {
public:
    explicit CQvOzra(CQvDoc* document = nullptr);
    ~CQvOzra() override;

    /// Completes the drawing that was attached, once: its references, fonts, units and spaces. The
    /// drawing is gone when the user stops at a missing file.
    virtual void Load(const std::string& path);

    std::unique_ptr<CQvSheetVw> CreateSheetVw(const CQvDevice& device) override;
    std::unique_ptr<CQvSheetVw> NewView(MapRecord* map, const CQvDevice& device) override;

    DwgRecord* drawing() const override { return m_drawing.handle(); }
    bool IsConvertible() const override { return true; }

    /// The sheet closes whatever is attached to it.
    CQvEngDwg m_drawing;

protected:
    /// Reports a drawing that is null, and answers whether it is not. Where a reader tried the
    /// file, the reason that it gave stands under the report.
    bool attachLoaded(DwgRecord* loaded, const std::string& path, bool wasRead = true);
    /// Measures the drawing if its header has no extents.
    void checkExtents();
    /// A file without a view of its own takes the template's, which may show none of it: it
    /// starts at its extents instead.
    void startAtExtentsWithoutView(const std::string& templatePath);
    /// Linear units and their precision, from the drawing's header.
    void readUnits();

private:
    int loadXrefs(const std::string& path);
    int loadFonts();

    bool m_wasLoadCalled = false;
};

/// Whether the files of the folder may have names of 200 characters and more; false when that
/// cannot be told.
bool QvAllowsLongNames(const std::string& folder);

/// These two load in their constructors. After a failure, which is reported, they have no drawing.
class CQvDwg : public CQvOzra {
public:
    explicit CQvDwg(CQvDoc* document = nullptr) : CQvOzra(document) {}
    CQvDwg(CQvDoc* document, const std::string& path);

    bool AddPropertyPages(CFilePropertySheet& properties) override;

protected:
    /// The save of a sheet whose drawing is made in the viewer: asked about as `name` when `mode`
    /// asks, written as DWG to `path`, or without one to a file that the user chooses, starting
    /// with `proposedName` in the work folder. Answers kSaveDone, kSaveCancelled (also when the
    /// write failed) or kSaveNotDone.
    int saveAsChosenDwg(const std::string& path, SaveMode mode, const std::string& name,
                        const std::string& proposedName);
};

class CQvDxf : public CQvOzra {
public:
    CQvDxf(CQvDoc* document, const std::string& path);
};
