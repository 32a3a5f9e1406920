/*
 * Opens a drawing in a real view of a fixed size and gives tests the mapping between drawing
 * points and pixels. A derived fixture calls open after the base SetUp, places its input with
 * pixelOf or at, and reads the result from redlineDrawing through entityTypes.
 */
#pragma once

#include <QCoreApplication>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/markup/redline/entity_guard.h"
#include "viewer/markup/redline/redline_sheet.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/shell/tests/dxf_text.h"
#include "viewer/shell/tests/viewer_fixture.h"

namespace test {

/// Every entity of a drawing's entity section that is not erased, in order.
inline std::vector<int> entityTypes(DwgRecord* drawing) {
    std::vector<int> types;
    // The filter is switched off for the walk and its earlier setting put back afterwards, so the
    // caller's setting survives.
    const int filtering = dwgSetFilterOnOff(drawing, 0);
    for (DwgEntId id = dwgEntFirst(drawing, DWG_ENTITY_SECTION); id; id = dwgEntNext(drawing)) {
        EntityReading entity(drawing, id);
        if (entity.isRead()) types.push_back(entity->header.type);
    }
    dwgSetFilterOnOff(drawing, filtering);
    return types;
}

/// The viewer with a drawing open in a view of a known size.
class RedlineTest : public ViewerTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        ViewerTest::SetUp();
        app->m_dwgOptions.m_nFontSearch = VIEW_TEXT_NONE;
    }

    CQvView& open(const std::string& text = framedPlan(), const std::string& name = "plan.dxf") {
        app->m_dwgOptions.m_nInitialView = kInitialViewExtents;
        Document* document = app->OpenDocumentFile(folder.write(name, text));
        EXPECT_TRUE(document) << (messages.empty() ? std::string() : messages.back());
        auto* view = dynamic_cast<CQvView*>(document->firstView());
        EXPECT_TRUE(view);
        frame().resize(kWidth + 200, kHeight + 200);
        frame().show();
        view->viewport()->resize(kWidth, kHeight);
        // Pending events are handled and a paint forced before the view is returned, so callers
        // find a size and a picture to work with.
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        return *view;
    }

    /// The pixel of a point of the drawing.
    static Vec2 pixelOf(const CQvView& view, Vec2 point) {
        Vec2 pixel{};
        mapWinToPix(view.GetEngView()->viewMap, &point, &pixel);
        return pixel;
    }

    static QPoint at(const CQvView& view, Vec2 point) {
        const Vec2 pixel = pixelOf(view, point);
        // Rounds to the nearest pixel: 99.6 becomes 100, where the cast alone would give 99.
        return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
    }

    static DwgRecord* redlineDrawing(const CQvView& view) {
        const CQvRed* redline = view.currentRedline();
        // Null while no redline is open; a caller that walks the drawing needs one first.
        return redline ? redline->drawing() : nullptr;
    }
};

}  // namespace test
