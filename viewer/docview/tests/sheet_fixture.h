/*
 * Lets a test show one sheet on a 200 by 200 screen in memory and count the pixels that come out.
 * SetUp() attaches two devices to that one screen, show() picks one and makes the view, and draw()
 * repaints for pixelsOf() to examine. A test therefore calls show(), draw() and pixelsOf() in that
 * order.
 */
#pragma once

#include <algorithm>

#include "platform/canvas/image_surface.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewer/docview/document.h"
#include "viewer/shell/tests/viewer_fixture.h"

namespace test {

/// A document and a screen of its own, with no main view between them.
class SheetTest : public ShellTest {
protected:
    static constexpr int kSide = 200;

    void SetUp() override {
        ShellTest::SetUp();
        document = std::make_unique<CQvDoc>();
        const LongRect area{0, 0, kSide - 1, kSide - 1};
        const devWIN2Local direct{&screen, &screen, area, 0};
        screenDevice.Attach(devWIN2New(&direct));
        const VelithDevLocal listed{&screen, &screen, &screen, area, 0, 0, nullptr};
        listDevice.Attach(devVelithNew(&listed));
    }

    void TearDown() override {
        // The view goes before its document, and both go before the devices that the view was
        // created on.
        view.reset();
        document.reset();
        devFree(listDevice.device);
        devFree(screenDevice.device);
        ShellTest::TearDown();
    }

    /// Shows all of the sheet, on the device that a main view would choose.
    void show(CQvSheet& sheet) {
        view = sheet.CreateSheetVw(sheet.IsImage() ? screenDevice : listDevice);
        ASSERT_TRUE(view);
        view->ApplyDisplaySettings();
        view->GetEngView()->Extents();
    }

    int draw() {
        // Black first, so that pixels left by an earlier draw are not counted.
        screen.fillRect(screen.bounds(), {canvas::kBlack});
        devClear(view->GetEngView()->device.device);
        return view->Draw({&screen, &screen});
    }

    int pixelsOf(canvas::Color color) const {
        // Counts one run of 40000 pixels from row 0, so the rows have to follow one another
        // without padding.
        const canvas::Color* first = screen.image().row(0);
        return std::count(first, first + kSide * kSide, color);
    }

    canvas::ImageSurface screen{canvas::Image(kSide, kSide), canvas::SurfaceKind::Window};
    CQvDevice screenDevice;
    CQvDevice listDevice;
    std::unique_ptr<CQvDoc> document;
    std::unique_ptr<CQvSheetVw> view;
};

inline constexpr canvas::Color kRed = canvas::rgb(255, 0, 0);
inline constexpr canvas::Color kGreen = canvas::rgb(0, 255, 0);
inline constexpr canvas::Color kBlue = canvas::rgb(0, 0, 255);

}  // namespace test
