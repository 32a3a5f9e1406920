/*
 * Gathers starting inputs for the readers of drawings, fonts and handle indexes, and files each
 * under the name of a group. Most are made on the spot by the sample writers or the test drawing
 * helpers, with the scratch folder for those that must go through a path. Ready-made sample files
 * join them only when a folder of them is given.
 */
#include <fstream>
#include <string>

#include "database/vectorize/tests/font_files.h"
#include "tests/damaged/tests/sample_files.h"
#include "tests/fuzz/seeds/seeds.h"
#include "viewengine/include/tarvos.h"
#include "viewengine/model/tests/test_drawing.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

/// A release-12 drawing whose arrayed reference of circles counts the most cells that a count
/// holds, each direction with a spacing of 0, so that every cell lies on the first.
std::string arrayOnOnePlace(const fs::path& scratch) {
    // The largest value of 16 bits. As both columns and rows it gives 4,294,836,225 cells, each
    // with two circles, from a very small file.
    constexpr uint16_t kMostCells = 65535;
    const test::Drawing dwg = test::newDrawing();
    const auto circle = [](double radius) {
        return test::entity(DWG_ENT_CIRCLE, [&](DwgEntRecord& e) {
            e.circle = {{0, 0, 0}, radius};
        });
    };
    DwgEntRecord array = test::insertOf(test::addBlock(dwg, "RINGS", {circle(2), circle(5)}));
    array.insert.columns = kMostCells;
    array.insert.rows = kMostCells;
    test::add(dwg, array);
    const fs::path path = scratch / "array.dwg";
    dwgSave(dwg.get(), path.c_str());
    return contentOf(path);
}

void addDrawings(Seeds& seeds, const fs::path& scratch) {
    using test::FileKind;
    seeds.add("text_dxf", "sample.dxf", test::sampleFile(FileKind::kTextDxf, scratch));
    seeds.add("binary_dxf", "sample.dxf", test::sampleFile(FileKind::kBinaryDxf, scratch));
    // Made once and added to two groups, so that the database's and the engine's readers start
    // from the same bytes.
    const std::string release12 = test::sampleFile(FileKind::kRelease12Dwg, scratch);
    seeds.add("r12_dwg_database", "sample.dwg", release12);
    seeds.add("r12_dwg_engine", "sample.dwg", release12);
    seeds.add("r12_dwg_engine", "array-on-one-place.dwg", arrayOnOnePlace(scratch));
    seeds.add("r14_dwg", "sample.dwg", test::sampleFile(FileKind::kRelease14Dwg, scratch));
    seeds.add("redline", "sample.red", test::sampleFile(FileKind::kRedline, scratch));
    seeds.add("plot", "sample.plt", test::sampleFile(FileKind::kPlot, scratch));
    seeds.add("slide", "sample.sld", test::sampleFile(FileKind::kSlide, scratch));
    seeds.add("dwf", "sample.dwf", test::sampleFile(FileKind::kDwf, scratch));
}

// These file names are fixed, so the folder must hold them under just these names.
void addSamples(Seeds& seeds, const fs::path& samples) {
    seeds.addFile("text_dxf", samples / "plan.dxf");
    seeds.addFile("r14_dwg", samples / "plan.dwg");
    seeds.addFile("r14_dwg", samples / "gallery.dwg");
    seeds.addFile("plot", samples / "plan.plt");
    seeds.addFile("slide", samples / "plan.sld");
    seeds.addFile("dwf", samples / "plan.dwf");
}

/// The four kinds of shape font.
void addFonts(Seeds& seeds, const fs::path& scratch) {
    const test::Glyphs glyphs = test::squareGlyphs();
    seeds.add("shape_font", "sample.shx", test::sampleFile(test::FileKind::kShapeFont, scratch));
    seeds.add("shape_font", "shapes-1.0.shx", test::shapeFile(glyphs, "1.0"));
    seeds.add("shape_font", "unifont.shx", test::unifont(glyphs));
    test::Glyphs wide;
    // Codes of two bytes: two of them share the high byte 0x81 and the third has 0x9F.
    for (const uint16_t code : {0x8140, 0x8141, 0x9F40}) wide.push_back({code, {0x82, 2, 0x8C, 0}});
    seeds.add("shape_font", "bigfont.shx", test::bigFont(wide));
}

/// The index of the release-12 sample, as the comparison of drawings saves it.
void addHandleIndex(Seeds& seeds, const fs::path& scratch) {
    const fs::path drawing = scratch / "indexed.dwg";
    // The stream is a temporary that closes at the end of this statement, so the whole drawing is
    // on disk before the engine loads it by path.
    std::ofstream(drawing, std::ios::binary)
        << test::sampleFile(test::FileKind::kRelease12Dwg, scratch);
    DwgRecord* dwg = dwgLoadR12UsingTarvos(nullptr, drawing.c_str(), 0);
    // When the drawing does not load, the group still gets its seed under the same name, only
    // empty.
    if (!dwg) return seeds.add("handle_index", "sample.hix", "");
    dwgReopen(dwg);
    dwgHIXCreate(dwg);
    const fs::path index = scratch / "indexed.hix";
    // The index has to be saved while the drawing is still held; its bytes are read back from the
    // file after the drawing is freed.
    dwgHIXSave(dwg, index.c_str());
    dwgClose(dwg);
    dwgFree(dwg);
    seeds.add("handle_index", "sample.hix", contentOf(index));
}

}  // namespace

void addDrawingSeeds(Seeds& seeds, const fs::path& scratch, const fs::path& samples) {
    addDrawings(seeds, scratch);
    // Takes no scratch folder, as these drawings are put together in memory as strings.
    addDxfRoadSeeds(seeds);
    addFonts(seeds, scratch);
    addHandleIndex(seeds, scratch);
    // An empty path means that no samples were given, and the made seeds then stand alone.
    if (!samples.empty()) addSamples(seeds, samples);
}

}  // namespace fuzz
