#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <numbers>

#include "platform/system/bytes.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/markup/redline/redline_sheet_view.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/resources/text/view_commands.h"

namespace test {
namespace {

constexpr double kPi = std::numbers::pi;

/// Pages of one grey pixel each.
std::string tiffOf(const std::vector<int>& greys) {
    constexpr int kPageSize = 2 + 2 + 6 * 12 + 4;
    platform::Bytes file{'I', 'I', 42, 0, 10, 0, 0, 0};
    const auto append16 = [&](std::initializer_list<int> values) {
        for (const int value : values) platform::appendLittle(file, std::int16_t(value));
    };
    for (const int& grey : greys) {
        const int start = int(file.size());
        append16({grey, 6});
        const std::pair<int, int> tags[] = {{256, 1}, {257, 1},     {258, 8},
                                            {262, 1}, {273, start}, {279, 1}};
        for (const auto& [tag, value] : tags) append16({tag, 3, 1, 0, value, 0});
        const int next = &grey == &greys.back() ? 0 : start + kPageSize + 2;
        platform::appendLittle(file, std::int32_t(next));
    }
    return std::string(platform::asText(file));
}

bool isPlan(const MapView3D& camera) {
    return camera.direction.x == 0 && camera.direction.y == 0 && camera.direction.z == 1;
}

using ViewCommands = DrawingViewTest;

TEST_F(ViewCommands, EditCopyPutsTheMeasurementOfTheCurrentToolOnTheClipboard) {
    CQvView& view = openPlan();
    EXPECT_FALSE(run(cmd::kCopy));
    view.SetTool(cmd::kMeasureDistance);
    view.m_strDistance = "Distance = 30.0000";
    view.m_strArea = "Area = 1.0000";
    EXPECT_TRUE(run(cmd::kCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), "Distance = 30.0000");
    view.SetTool(cmd::kMeasureArea);
    EXPECT_TRUE(run(cmd::kCut));
    EXPECT_EQ(QApplication::clipboard()->text(), "Area = 1.0000");
    view.m_strArea.clear();
    EXPECT_TRUE(run(cmd::kCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(ViewCommands, SaveOnlySaysThatADrawingIsNotSavedFromHere) {
    CQvView& view = openPlan();
    EXPECT_TRUE(run(cmd::kFileSave));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString(text::kViewedNotSaved).toStdString());
    EXPECT_EQ(view.GetDocument()->GetSheetCount(), 1);
}

TEST_F(ViewCommands, PanStepsMoveTheDrawingByAThirdOfTheWindow) {
    CQvView& view = openPlan();
    // A fraction of the view's own size, which the window fits around.
    const double width = view.GetEngView()->viewMap->view.width;
    const double height = view.GetEngView()->viewMap->view.height;
    const struct {
        cmd::Id id;
        double dx, dy;
    } cases[] = {{cmd::kPanDrawingLeft, 0.33, 0},
                 {cmd::kPanDrawingRight, -0.33, 0},
                 {cmd::kPanDrawingUp, 0, -0.33},
                 {cmd::kPanDrawingDown, 0, 0.33}};
    for (const auto& [id, dx, dy] : cases) {
        const Rect2 start = windowOf(view);
        EXPECT_TRUE(run(id));
        const Rect2 moved = windowOf(view);
        EXPECT_NEAR(moved.x0 - start.x0, dx * width, 1e-6) << id;
        EXPECT_NEAR(moved.y0 - start.y0, dy * height, 1e-6) << id;
    }
}

TEST_F(ViewCommands, TheCoordinatesFollowAZoomUnderAPointerThatStaysPut) {
    CQvView& view = openPlan();
    QWidget& window = *view.viewport();
    const QPoint pointer(window.width() / 4, window.height() / 4);
    QCursor::setPos(window.mapToGlobal(pointer));
    ASSERT_EQ(window.mapFromGlobal(QCursor::pos()), pointer) << "the pointer can be placed";
    QMouseEvent move(QEvent::MouseMove, QPointF(pointer), window.mapToGlobal(QPointF(pointer)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    const QString before = frame().statusText(kXPane);
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(run(cmd::kZoomIn));
    window.repaint();
    EXPECT_NE(frame().statusText(kXPane), before) << "the point under the pointer is another";
}

TEST_F(ViewCommands, APresetIsUndoneByZoomPreviousAndMirroringTwiceGivesThePlanBack) {
    CQvView& view = openPlan();
    EXPECT_TRUE(run(cmd::kViewSouthWest));
    EXPECT_FALSE(view.m_bPlanView);
    EXPECT_TRUE(run(cmd::kZoomPrevious));
    EXPECT_TRUE(view.m_bPlanView);

    view.RotateView90();
    EXPECT_NEAR(cameraOf(view).twist, -kPi / 2, 1e-9);
    view.MirrorView1();
    EXPECT_EQ(cameraOf(view).direction.z, -1);
    view.MirrorView1();
    EXPECT_TRUE(isPlan(cameraOf(view)));
    EXPECT_NEAR(cameraOf(view).twist, -kPi / 2, 1e-9);
    EXPECT_TRUE(view.m_bPlanView);
}

TEST_F(ViewCommands, TheViewPointDialogShowsTheTwistInWholeDegreesAndSetsTheDirection) {
    CQvView& view = openPlan();
    MapView3D camera = cameraOf(view);
    const struct {
        double degrees;
        int shown;
    } twists[] = {{-10.7, -10}, {370, 10}, {45.4, 45}};
    for (const auto& [degrees, shown] : twists) {
        camera.twist = degrees * kPi / 180;
        mapSet3D(view.GetEngView()->viewMap, &camera);
        run(cmd::kViewPoint, [shown](QDialog& dialog) {
            EXPECT_EQ(control<QSpinBox>(dialog, "Twist:").value(), shown);
        });
    }
    run(cmd::kViewPoint, [](QDialog& dialog) {
        control<QLineEdit>(dialog, "X:").setText("1");
        control<QLineEdit>(dialog, "Y:").setText("-1");
        control<QLineEdit>(dialog, "Z:").setText("1");
        control<QSpinBox>(dialog, "Twist:").setValue(90);
        click(dialog, "OK");
    });
    EXPECT_EQ(cameraOf(view).direction.y, -1);
    EXPECT_NEAR(cameraOf(view).twist, kPi / 2, 1e-6);
    EXPECT_FALSE(view.m_bPlanView);
    EXPECT_TRUE(run(cmd::kPlanView));
    EXPECT_TRUE(isPlan(cameraOf(view)));
}

TEST_F(ViewCommands, PagesLockMarkupAndKeepADocumentThatWasOpenedReadOnly) {
    CQvView& view = open(folder.write("pages.tif", tiffOf({10, 20, 30})));
    const CQvSheet& sheet = *view.GetFirstSheetVw()->m_pSheet;
    EXPECT_FALSE(run(cmd::kPreviousPage));
    EXPECT_TRUE(run(cmd::kNextPage));
    EXPECT_EQ(sheet.GetCurrentPage(), 2);
    EXPECT_TRUE(view.m_bReadOnly);
    EXPECT_TRUE(run(cmd::kFirstPage));
    EXPECT_FALSE(view.m_bReadOnly);
    EXPECT_FALSE(view.GetDocument()->m_bReadOnly);

    view.GetDocument()->m_bReadOnly = true;
    run(cmd::kGoToPage, [](QDialog& dialog) {
        control<QSpinBox>(dialog, "Page:").setValue(3);
        click(dialog, "OK");
    });
    EXPECT_EQ(sheet.GetCurrentPage(), 3);
    EXPECT_FALSE(run(cmd::kNextPage));
    EXPECT_FALSE(run(cmd::kLastPage));
    view.SetPage(1);
    EXPECT_TRUE(view.m_bReadOnly);
    EXPECT_TRUE(view.GetDocument()->m_bReadOnly);
}

TEST_F(ViewCommands, AnImageTurnedByAQuarterTurnsBackWithZoomPrevious) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int x = 0; x < 40; ++x) image.setPixel(x, 0, qRgb(255, 0, 0));
    const std::string path = folder.file("wide.ppm");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    CQvView& view = open(path);
    const canvas::Image& shown = view.windowImage().image();
    const canvas::Image before = shown.copy(shown.bounds());
    EXPECT_FALSE(run(cmd::kViewPoint));
    EXPECT_TRUE(run(cmd::kRotate90));
    view.viewport()->repaint();
    view.viewport()->repaint();
    EXPECT_FALSE(isSame(view.windowImage().image(), before));
    EXPECT_TRUE(run(cmd::kZoomPrevious));
    view.viewport()->repaint();
    view.viewport()->repaint();
    EXPECT_TRUE(isSame(view.windowImage().image(), before));
}

TEST_F(ViewCommands, SnapCommandsToggleTheirBitAndShowNoCheckWhereNothingSnaps) {
    CQvView& view = openPlan();
    const std::int16_t modes = view.m_snapOptions.m_wSnapModes;
    ASSERT_TRUE(view.GetFirstSheetVw()->m_bCanSnap);
    EXPECT_TRUE(run(cmd::kSnapIntersection));
    EXPECT_EQ(view.m_snapOptions.m_wSnapModes, modes ^ 0x80);
    EXPECT_TRUE(frame().action(cmd::kSnapIntersection)->isChecked());
    EXPECT_TRUE(run(cmd::kSnapIntersection));
    EXPECT_EQ(view.m_snapOptions.m_wSnapModes, modes);
    EXPECT_TRUE(run(cmd::kSnapMarker));
    EXPECT_EQ(view.m_markerOptions.m_nMarkerFlag2, 0);

    view.GetFirstSheetVw()->m_bCanSnap = false;
    frame().updateCommands();
    EXPECT_FALSE(frame().action(cmd::kSnapEndpoint)->isEnabled());
    EXPECT_FALSE(frame().action(cmd::kSnapEndpoint)->isChecked());
}

TEST_F(ViewCommands, TheCursorFollowsTheTool) {
    CQvView& view = openPlan();
    view.m_snapOptions.m_nAperture = 24;
    const struct {
        cmd::Id tool;
        Qt::CursorShape shape;
    } cases[] = {{cmd::kPan, Qt::OpenHandCursor},
                 {cmd::kZoomWindow, Qt::BitmapCursor},
                 {cmd::kMeasureDistance, Qt::BitmapCursor}};
    int x = 100;
    for (const auto& [tool, shape] : cases) {
        view.SetTool(tool);
        QTest::mouseMove(view.viewport(), {x += 10, 100});
        EXPECT_EQ(view.viewport()->cursor().shape(), shape) << tool;
    }
    const QPixmap boxOf24 = view.viewport()->cursor().pixmap();
    app->m_nPickAperture = 25;
    app->m_nInfoMode = 1;
    view.SetTool(cmd::kEntityInfo);
    QTest::mouseMove(view.viewport(), {200, 150});
    EXPECT_EQ(view.viewport()->cursor().pixmap().toImage(), boxOf24.toImage());
}

TEST_F(ViewCommands, AContextMenuOpensAtThePointerUnlessARightClickCancelledATool) {
    CQvView& view = openPlan();
    const auto openMenus = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (menu && menu->isVisible()) {
                ++count;
                menu->close();
            }
        }
        return count;
    };
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, {10, 10}, {110, 110});
    QApplication::sendEvent(view.viewport(), &fromKeyboard);
    EXPECT_EQ(openMenus(), 1);

    view.SetTool(cmd::kZoomWindow);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(view.viewport(), {80, 80});
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, {80, 80});
    QContextMenuEvent fromMouse(QContextMenuEvent::Mouse, {80, 80}, {180, 180});
    QApplication::sendEvent(view.viewport(), &fromMouse);
    EXPECT_EQ(openMenus(), 0);
    QApplication::sendEvent(view.viewport(), &fromMouse);
    EXPECT_EQ(openMenus(), 1);
}

TEST_F(ViewCommands, EntityInformationGoesToThePartnerProgram) {
    const InformationPartner partnerProgram;
    ASSERT_TRUE(partnerProgram.server.isListening());
    const std::vector<std::string>& received = partnerProgram.received;
    CQvView& view = openPlan();
    EXPECT_FALSE(run(cmd::kEntityInfo));
    app->m_nInfoMode = 1;
    // The drawing's context menu offers it too.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, {10, 10}, {110, 110});
    QApplication::sendEvent(view.viewport(), &request);
    QAction* offered = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu || !menu->isVisible()) continue;
        for (QAction* action : menu->actions()) {
            if (action->text() == "Entity &Information") offered = action;
        }
        if (offered) offered->trigger();
        menu->close();
    }
    ASSERT_TRUE(offered);
    EXPECT_EQ(view.GetTool(), cmd::kEntityInfo);

    Vec2 door{};
    const Vec2 insertion{75, 25};
    mapWinToPix(view.GetEngView()->viewMap, &insertion, &door);
    const auto clickAt = [&](const Vec2& pixel) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(int(pixel.x), int(pixel.y)));
    };
    // Nothing shows in the drawing, so the status bar says what each click did.
    clickAt(door);
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kInfoSent));
    Vec2 empty{};
    const Vec2 nothing{50, 80};
    mapWinToPix(view.GetEngView()->viewMap, &nothing, &empty);
    clickAt(empty);
    EXPECT_EQ(frame().statusText(kPromptPane), QString(text::kInfoNothingPicked));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find(":ENTITY:INSERT:"), std::string::npos) << received[0];
    EXPECT_NE(received[0].find(":BLOCKNAME:DOOR:"), std::string::npos) << received[0];
    EXPECT_EQ(view.GetTool(), cmd::kEntityInfo);

    app->m_nInfoMode = 0;
    clickAt(door);
    EXPECT_EQ(view.GetTool(), view.GetDefaultTool());
}

TEST_F(ViewCommands, AddFileLaysAFurtherDrawingOverTheFirst) {
    CQvView& view = openPlan();
    const std::string second = folder.file("second.dwg");
    {
        Drawing dwg = newDrawing();
        add(dwg, line({0, 0, 0}, {50, 50, 0}));
        dwgDrawingExtents(dwg.get());
        ASSERT_EQ(dwgSave(dwg.get(), second.c_str()), DWG_OK);
    }
    EXPECT_TRUE(run(cmd::kAddFile, [&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(QString::fromStdString(second));
        dialog.accept();
    }));
    EXPECT_EQ(view.GetDocument()->GetSheetCount(), 2);
    EXPECT_EQ(view.GetSheetVwCount(), 2);
    run(cmd::kAddFile, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(view.GetDocument()->GetSheetCount(), 2);
}

TEST_F(ViewCommands, TheLayerDialogRepopulatesAfterChangesEvenWhenCancelled) {
    CQvView& view = openPlan();
    ASSERT_TRUE(view.GetFirstSheetVw()->IsDisplayListValid());
    run(cmd::kLayers, [&](QDialog& dialog) {
        view.GetFirstSheetVw()->m_bRepopulate = true;
        click(dialog, "Cancel");
    });
    EXPECT_FALSE(view.GetFirstSheetVw()->IsDisplayListValid());
    EXPECT_TRUE(view.m_bViewChanged);
}

/// A drawing of both spaces: a line in model space, and a sheet with a viewport onto it.
void drawSheet(const std::string& path) {
    Drawing dwg = newDrawing();
    add(dwg, line({0, 0, 0}, {10, 0, 0}));
    const auto addViewport = [&](Rect2 corners, double side, Vec2 centre) {
        add(dwg, entity(DWG_ENT_VIEWPORT, [&](DwgEntRecord& e) {
                e.header.paperSpace = 1;
                e.viewport.config.corners = corners;
                e.viewport.config.view = {side, side, centre, {}, {0, 0, 1}, 50, 0, 0, 0, 0};
            }));
    };
    addViewport({0, 0, 100, 100}, 100, {50, 50});
    addViewport({20, 20, 60, 60}, 10, {5, 0});
    dwgDrawingExtents(dwg.get());
    ASSERT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
}

TEST_F(ViewCommands, SpacesSwitchFromTheMenuAndThePlanViewIsOfModelSpace) {
    const std::string path = folder.file("sheet.dwg");
    drawSheet(path);
    CQvView& view = open(path);
    ASSERT_NE(view.m_nPaperSpace, kNoPaperSpace);
    if (view.m_nPaperSpace == kModelSpaceShown) {
        ASSERT_TRUE(run(cmd::kPaperSpace));
    }
    EXPECT_EQ(view.m_nPaperSpace, kPaperSpaceShown);
    EXPECT_FALSE(run(cmd::kPaperSpace));
    EXPECT_FALSE(run(cmd::kViewSouthWest));
    frame().updateCommands();
    EXPECT_TRUE(frame().action(cmd::kToggleSpace)->isChecked());

    view.SetTool(cmd::kPan);
    EXPECT_TRUE(run(cmd::kToggleSpace));
    EXPECT_EQ(view.m_nPaperSpace, kModelSpaceShown);
    EXPECT_EQ(view.GetTool(), view.GetDefaultTool());
    EXPECT_TRUE(run(cmd::kPaperSpace));
    EXPECT_TRUE(run(cmd::kPlanView));
    EXPECT_EQ(view.m_nPaperSpace, kModelSpaceShown);
    EXPECT_TRUE(view.m_bPlanView);
}

TEST_F(ViewCommands, ASwitchOfSpaceForgetsTheSelectedMarkup) {
    const std::string path = folder.file("sheet.dwg");
    drawSheet(path);
    CQvView& view = open(path);
    ASSERT_NE(view.m_nPaperSpace, kNoPaperSpace);
    view.OnRedlineNew();
    auto* overlay = dynamic_cast<CQvRedVw*>(view.currentRedlineView());
    ASSERT_TRUE(overlay);
    overlay->m_selection.AddTail(std::make_shared<COzraItem>(0, kItemAdded));
    const int before = view.m_nPaperSpace;
    EXPECT_TRUE(run(cmd::kToggleSpace));
    EXPECT_NE(view.m_nPaperSpace, before);
    EXPECT_TRUE(overlay->m_selection.IsEmpty());
}

TEST_F(ViewCommands, OptionsOfTheViewStayItsOwnUnlessMadeTheDefault) {
    CQvView& view = openPlan();
    const auto setSegments = [](int segments, bool makesDefault) {
        return [=](QDialog& dialog) {
            control<QLineEdit>(dialog, "Segments of a circle:").setText(QString::number(segments));
            auto& box = control(dialog, "Also use for documents opened from now on");
            if (box.isChecked() != makesDefault)
                click(dialog, "Also use for documents opened from now on");
            click(dialog, "OK");
        };
    };
    EXPECT_TRUE(run(cmd::kOptions, setSegments(12, false)));
    EXPECT_EQ(view.m_dwgOptions.m_nViewControl0, 12);
    EXPECT_EQ(app->m_dwgOptions.m_nViewControl0, 96);
    EXPECT_FALSE(view.GetFirstSheetVw()->IsDisplayListValid());

    run(cmd::kOptions, setSegments(24, true));
    EXPECT_EQ(view.m_dwgOptions.m_nViewControl0, 24);
    EXPECT_EQ(app->m_dwgOptions.m_nViewControl0, 24);
}

TEST_F(ViewCommands, NamedViewsAreUndoneByZoomPreviousOnlyAfterOk) {
    CQvView& view = openPlan();
    const Rect2 whole = windowOf(view);
    EXPECT_TRUE(run(cmd::kZoomIn));
    run(cmd::kNamedViews, [](QDialog& dialog) { click(dialog, "Cancel"); });
    EXPECT_TRUE(run(cmd::kZoomPrevious));
    EXPECT_NEAR(windowOf(view).x0, whole.x0, 1e-6);

    run(cmd::kNamedViews, [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        list->setCurrentRow(0);
        click(dialog, "OK");
    });
    EXPECT_LT(windowOf(view).x1 - windowOf(view).x0, (whole.x1 - whole.x0) / 2);
    EXPECT_TRUE(run(cmd::kZoomPrevious));
    EXPECT_NEAR(windowOf(view).x0, whole.x0, 1e-6);
    EXPECT_NEAR(windowOf(view).x1, whole.x1, 1e-6);
}

}  // namespace
}  // namespace test
