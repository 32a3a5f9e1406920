#pragma once

#include <string>

#include "viewer/docview/engine_view.h"
#include "viewer/docview/name_list.h"
#include "viewer/services/palette.h"

class CQvSheet;
class CQvView;

namespace canvas {
class Surface;
}

enum NamedItemKind { kNamedViews, kNamedUcss, kNamedViewports };

/// Where a sheet view draws.
struct DrawRequest {
    canvas::Surface* output = nullptr;
    canvas::Surface* attributes = nullptr;  ///< is measured; `output`, except in a print preview
    bool isPrinting = false;
};

/// A sheet as one main view shows it. Operations answer 0 for success, unless they say otherwise.
class CQvSheetVw {
public:
    CQvSheetVw() = default;
    CQvSheetVw(const CQvSheetVw&) = delete;
    CQvSheetVw& operator=(const CQvSheetVw&) = delete;
    virtual ~CQvSheetVw();

    virtual CQvEngView* GetEngView() = 0;
    /// Takes and answers a ShownSpace.
    virtual int SetPaperSpace(int /*flag*/) { return kNoPaperSpace; }
    virtual bool IsDisplayListValid();

    virtual int GetExtents(Vec3& minimum, Vec3& maximum) = 0;
    /// Of the view's map; -1 without an engine view.
    virtual int GetWindow(Rect2& window);
    virtual int GetPort(Rect2& port);
    virtual int SetWindow(const Rect2& window);
    virtual int SetPort(const Rect2& port);

    // A filter is a wildcard pattern, and an empty one lists all. Only drawings have entries.
    virtual int FillLayerList(NameList&, const std::string& /*filter*/) { return 0; }
    virtual int ApplyLayerList(const NameList&) { return 0; }
    virtual int AddFrozenLayers(NameList&, const std::string&, bool /*select*/) { return 0; }
    virtual int RemoveFrozenLayers(NameList&, const std::string&) { return 0; }
    virtual int FillNamedList(NameList&, NamedItemKind, const std::string&) { return 0; }
    virtual int ApplyNamedItem(CQvView*, NamedItemKind, int /*index*/) { return 0; }
    virtual int FillBlockList(NameList&, const std::string&) { return 0; }
    virtual int ApplyBlockList(const NameList&) { return 0; }
    virtual int FillXrefList(NameList&, const std::string&) { return 0; }
    virtual int ApplyXrefList(const NameList&) { return 0; }

    /// Takes over the main view's options. A drawing answers 0, and any other sheet 1.
    virtual int ApplyDisplaySettings() { return 1; }
    virtual const CQvPalette* GetPalette();

    /// Answers an engine status.
    virtual int Draw(const DrawRequest& request) = 0;

    /// Makes the map that the view draws through live as long as the view.
    void takeMap(OwnedMap map) { m_ownMap = std::move(map); }

    CQvSheet* m_pSheet = nullptr;
    CQvView* m_pView = nullptr;  ///< without one, the application's options hold
    bool m_bRepopulate = false;
    int m_nPaperSpace = kNoPaperSpace;
    bool m_bCanRedline = false;
    bool m_bCanSnap = false;

protected:
    bool ownsMap() const { return m_ownMap != nullptr; }
    int backgroundMode() const;
    bool usesDisplayList() const;
    void showPrompt(const QString& prompt) const;
    /// Gives a display-list device the window and the request's surfaces.
    void bindDisplayList(const DrawRequest& request);

private:
    OwnedMap m_ownMap;
};
