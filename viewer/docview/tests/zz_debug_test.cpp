/*
 * Draws the first sheet of a sample drawing, prints the result of draw() and saves the screen as a
 * PNG; only opening and showing are asserted.
 */
#include <QImage>
#include "viewer/docview/sheets/raster_sheets.h"
#include "viewer/docview/tests/sheet_fixture.h"
#include "platform/canvas/qt/conversions.h"
namespace test {
class Dbg : public SheetTest { protected: void SetUp() override { SheetTest::SetUp(); dwgSetModuleFileDir(app->m_szModuleDir.c_str()); } };
TEST_F(Dbg, Debug) {
    ASSERT_TRUE(document->OnOpenDocument("/tmp/shots/plan/sample.dwg"));
    show(*document->GetFirstSheet());
    std::cerr << "draw " << draw() << "\n";
    canvas::sharedQImage(screen.image()).save("/tmp/shots/dbg2.png");
}
}
