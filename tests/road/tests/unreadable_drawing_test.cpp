// A drawing that cannot be read says why, as its reader found it: with the print switch, on
// standard error.

#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/r12_file.h"
#include "tests/widgets/program.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/shell/tests/tiff_bytes.h"

namespace test {
namespace {

using UnreadableDrawing = DrawingViewTest;

/// Stands in a reason for the path of the drawing.
constexpr std::string_view kPathMark = "%1";

/// A release-12 drawing whose header no longer matches its checksum, and that cannot be recovered
/// either, since it no longer says where its entities are.
std::string withWrongChecksum(std::string drawing) {
    constexpr size_t kEntitiesAddress = 20;
    constexpr size_t kAddressSize = 4;
    for (size_t at = kEntitiesAddress; at < kEntitiesAddress + kAddressSize; ++at)
        drawing[at] = static_cast<char>(drawing[at] ^ 0x5A);
    return drawing;
}

std::string withPath(std::string reason, const std::string& path) {
    if (const size_t at = reason.find(kPathMark); at != std::string::npos)
        reason.replace(at, kPathMark.size(), path);
    return reason;
}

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
        // A reason that quotes the path, which is UTF-8, and one that quotes a name from the
        // drawing, which is in the code page of drawing text.
        {"pl\u00e4n.dwg", withWrongChecksum(r12::Drawing().content()),
         "The drawing is damaged: The header of %1 has a wrong checksum."},
        {"names.dxf",
         dxfText("0=SECTION 2=HEADER 9=$OZRAVER 1=KX1014 0=ENDSEC 0=SECTION 2=TABLES 0=TABLE "
                 "2=LAYER 5=2 100=KxDbSymbolTable 70=1 0=L\xC4YER 0=ENDTAB 0=ENDSEC 0=EOF"),
         "Line 26: a record of the type LAYER was expected, not L\u00c4YER."},
    };
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(folder.file("printed.pdf")));
    for (const auto& [name, bytes, reason] : cases) {
        const std::string path = folder.write(name, bytes);
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        EXPECT_EQ(result.exitCode, EXIT_FAILURE) << name;
        const std::string said =
            "The drawing " + path +
            " cannot be read: it is damaged, or of a release later than 14.\n" +
            withPath(reason, path) + "\n";
        EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
    }
    qunsetenv("BRISCA_PRINTER");
}

TEST_F(UnreadableDrawing, ThePrintSwitchSaysWhatAFileThatIsNoDrawingIs) {
    const struct {
        const char* name;
        std::string bytes;
        const res::Text& reason;
    } cases[] = {
        {"notes.dxf", "Notes on the plan, for the meeting.\n", text::kFileTypeUnsupported},
        {"empty.dwg", "", text::kFileEmpty},
        {"cmyk.tif",
         tiffBytes({.samplesPerPixel = 4, .bitsPerSample = 16, .photometric = kTiffSeparated}),
         text::kImageKindNotRead},
    };
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(folder.file("printed.pdf")));
    for (const auto& [name, bytes, reason] : cases) {
        const std::string path = folder.write(name, bytes);
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        EXPECT_EQ(result.exitCode, EXIT_FAILURE) << name;
        const std::string said = "Brisca: " + reason(path).toStdString() + "\n";
        EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("damaged"), std::string::npos) << result.errors;
    }
    qunsetenv("BRISCA_PRINTER");
}

TEST_F(UnreadableDrawing, ThePrintSwitchShowsNoBoxOnADisplay) {
    // On a display a box would wait for someone to close it, and the run would never end.
    const std::string path = folder.write("plan.dwg", "KX1014");
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(folder.file("printed.pdf")));
    qputenv("QT_QPA_PLATFORM", "xcb");
    const ProgramResult result = runProgram(
        "xvfb-run", {"-a", programPath("brisca"), "-print", QString::fromStdString(path)});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("BRISCA_PRINTER");
    EXPECT_EQ(result.exitCode, EXIT_FAILURE);
    EXPECT_NE(result.errors.find("The drawing file is incomplete."), std::string::npos)
        << result.errors;
}

}  // namespace
}  // namespace test
