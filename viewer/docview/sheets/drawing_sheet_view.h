#pragma once

#include <vector>

#include "viewengine/include/picking.h"
#include "viewer/docview/sheet_view.h"
#include "viewer/markup/redline/items.h"
#include "viewer/markup/redline/notes_links.h"

class QComboBox;

/// How `InfoInRect` marks what it describes.
struct Highlight {
    int color = 0;  ///< 0 marks nothing
    int width = 2;
    int lineStyle = 0;
    int drawMode = DEV_MODE_COPY;
};

/// The sheet view of every drawing sheet.
class CQvOzraVw : public CQvSheetVw {
public:
    CQvOzraVw(const CQvEngDwg& drawing, const CQvDevice& device, MapRecord* map);
    ~CQvOzraVw() override;

    CQvEngDwgView* GetEngView() override { return &m_binding; }
    DwgRecord* drawing() const { return m_binding.document.handle(); }

    int SetPaperSpace(int flag) override;
    int GetExtents(Vec3& minimum, Vec3& maximum) override;
    int ApplyDisplaySettings() override;
    /// Fills the display list when it is not valid, and otherwise replays it.
    int Draw(const DrawRequest& request) override;

    int FillLayerList(NameList& list, const std::string& filter) override;
    int ApplyLayerList(const NameList& list) override;
    int AddFrozenLayers(NameList& list, const std::string& filter, bool select) override;
    int RemoveFrozenLayers(NameList& list, const std::string& filter) override;
    /// -1 when named views are asked for and there are none.
    int FillNamedList(NameList& list, NamedItemKind kind, const std::string& filter) override;
    int ApplyNamedItem(CQvView* view, NamedItemKind kind, int index) override;
    int FillBlockList(NameList& list, const std::string& filter) override;
    int ApplyBlockList(const NameList& list) override;
    int FillXrefList(NameList& list, const std::string& filter) override;
    int ApplyXrefList(const NameList& list) override;
    void hideFrozenLayers(bool hide);
    /// Adds the layers that markup may be put on.
    int FillLayerCombo(QComboBox& combo);

    /// Snaps to what lies in the request's rectangle. Not 0 when there is a snap point.
    int PickInRect(SnapRequest& request, const Vec3* fromPoint);
    /// Makes the entities under a pixel, at most eight in the engine's order, the selection;
    /// answers how many. When no room can be had for the answer, 0, and the selection stays.
    int PickEntitiesAtPoint(const Vec2& pixel, double aperture);

    /// Describes the block references at a place, in the drawing's code page; empty for none.
    int InfoAtPoint(const Vec2& pixel, double side, std::string& text, const Highlight& highlight);
    int InfoInRect(const Rect2& pixels, int pickMode, std::string& text,
                   const Highlight& highlight);

    /// The hyperlinks of the drawing, as its last population of the display list found them.
    CQvLinkStore m_links;
    CQvItemList m_selection;  ///< in the order of selection

protected:
    /// The sheet view of a raster shows it whatever the options say.
    virtual bool alwaysShowsImages() const { return false; }

    CQvEngDwgView m_binding;

private:
    bool hasDatabase() const;
    void applyPalette();
    int drawDirectly(bool isPrinting);
    int drawThroughList(bool isPrinting);
    int populateDisplayList(bool isPrinting);
    void replayDisplayList();
    void collectHyperlinks();
    /// Tells the user, after the paint, that the file can no longer be read.
    void reportUnreadableFile(int status);

    void applyBlockVisibility();
    void resetBlockVisibility();
    void fillDatabaseBlocks(NameList& list, const std::string& filter);
    void fillEngineBlocks(NameList& list, const std::string& filter);

    bool m_bUnreadableReported = false;
    bool m_areMainEntitiesShown = true;
    /// By the index of the block table, or of the view's block list where there is a database.
    /// Empty until the blocks have been listed.
    std::vector<bool> m_blockVisibility;
};

class CQvDwgVw : public CQvOzraVw {
public:
    using CQvOzraVw::CQvOzraVw;
};

class CQvDxfVw : public CQvOzraVw {
public:
    using CQvOzraVw::CQvOzraVw;
};

/// Lets only block references and their attributes through, except inside a block.
int QvEntityFilter(DwgRecord* drawing, const DwgEntHeader* entity);

/// Appends an entity's extended data as "[code|value]" groups.
void QvEedText(DwgRecord* drawing, const DwgEntRecord& entity, std::string& text);

/// A name or text of a drawing, for the user to read.
QString QvDrawingText(std::string_view text);
