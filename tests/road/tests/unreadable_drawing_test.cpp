// A drawing that cannot be read says why, as its reader found it: with the print switch, on
// standard error.

#include "database/fileio/tests/file_fixture.h"
#include "tests/widgets/program.h"
#include "viewer/docview/tests/drawing_view_fixture.h"

namespace test {
namespace {

using UnreadableDrawing = DrawingViewTest;

TEST_F(UnreadableDrawing, ThePrintSwitchSaysWhyOnStandardError) {
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"plan.dxf",
         dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=ENTITIES "
                 "0=LINE 5=30 100=KxDbEntity 8=0 100=KxDbLine 10=abc 20=0 11=1 21=1 0=ENDSEC "
                 "0=EOF"),
         "Line 26: a group cannot be read."},
        {"markers.dxf",
         dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=ENTITIES "
                 "0=MTEXT 5=30 8=0 10=10 20=20 40=5 1=plan 0=MTEXT 5=31 8=0 10=10 20=20 70=1 "
                 "0=ENDSEC 0=EOF"),
         "Line 42: an object of the type MTEXT cannot be made."},
        {"plan.dwg", "KX1014", "The drawing file is incomplete."},
    };
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(folder.file("printed.pdf")));
    for (const auto& [name, bytes, reason] : cases) {
        const std::string path = folder.write(name, bytes);
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        EXPECT_EQ(result.exitCode, EXIT_FAILURE) << name;
        const std::string said =
            "The drawing " + path +
            " cannot be read: it is damaged, or of a release later than 14.\n" + reason + "\n";
        EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
    }
    qunsetenv("BRISCA_PRINTER");
}

}  // namespace
}  // namespace test
