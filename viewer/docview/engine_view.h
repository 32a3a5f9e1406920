#pragma once

#include "viewengine/include/view.h"
#include "viewer/docview/engine_objects.h"

/// Which space a view shows.
enum ShownSpace { kNoPaperSpace = -1, kModelSpaceShown = 0, kPaperSpaceShown = 1 };

/// An engine view of any kind, with its device and map. Operations answer an engine status.
class CQvEngView {
public:
    CQvEngView() = default;
    CQvEngView(const CQvEngView&) = delete;
    CQvEngView& operator=(const CQvEngView&) = delete;
    virtual ~CQvEngView() = default;

    /// Takes the device and the maps from the view, and answers the view's map. Call it again after
    /// `viewSetDev`.
    MapRecord* SetView(ViewRecord* newView);

    virtual int CloseDocument() = 0;
    virtual int FreeView() = 0;
    virtual CQvEngObject* GetDocument() = 0;

    /// These four set the view's map. A file without a view or limits of its own shows it all.
    virtual int StartView() { return Extents(); }
    virtual int DefaultView() { return StartView(); }
    virtual int Extents() = 0;
    virtual int Limits() { return Extents(); }

    virtual int Draw() = 0;
    virtual int CurrentExtents(Rect2& extents) = 0;

    virtual int GetPaperSpace() const { return kNoPaperSpace; }
    /// Answers the previous space.
    virtual int SetPaperSpace(int) { return kNoPaperSpace; }

    CQvDevice device;
    MapRecord* viewMap = nullptr;
    ViewRecord* view = nullptr;
};

/// A binding whose view shows an engine object of the wrapper's kind.
template <class Wrapper>
class CQvEngViewOf : public CQvEngView {
public:
    /// `SetView`, after which `document` names what the view shows.
    void bind(ViewRecord* newView) {
        SetView(newView);
        document.Attach(static_cast<decltype(document.handle())>(viewGetData(newView)));
    }

    int CloseDocument() override { return document.Close(); }
    CQvEngObject* GetDocument() override { return &document; }

    Wrapper document;

protected:
    /// Forgets the view that was freed with this status.
    int unbind(int status) {
        bind(nullptr);
        return status;
    }
};

class CQvEngDwgView : public CQvEngViewOf<CQvEngDwg> {
public:
    CQvEngDwg GetDwg() const { return document; }

    int FreeView() override;
    int StartView() override;
    int DefaultView() override;
    int Extents() override;
    int Limits() override;
    int Draw() override;
    int CurrentExtents(Rect2& extents) override;
    int GetPaperSpace() const override;
    int SetPaperSpace(int flag) override;
};
