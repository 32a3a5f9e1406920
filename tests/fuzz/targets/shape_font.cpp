// A shape font of any of its four kinds (shapes 1.0 and 1.1, Unicode and big fonts), bound to a
// drawing whose texts use it as a font and as a big font, and drawn.

#include <string>

#include "database/vectorize/fonts/shape_font.h"
#include "tests/fuzz/support/drawing_road.h"
#include "tests/fuzz/support/fuzz_case.h"
#include "viewengine/include/tarvos.h"
#include "viewengine/render/text/shx_font.h"

namespace {

const std::string& drawingOfTexts() {
    static const std::string path = [] {
        const std::string written = fuzz::outputPath("texts.dwg");
        test::drawingUsingFont(written);
        return written;
    }();
    return path;
}

/// The drawing database keeps the fonts that it has read for the rest of the run, so that its
/// reader sees each input here, and each of its shapes is looked up.
void readThroughDatabase(const platform::Bytes& content) {
    const auto font = KxDbShapeFont::read(content, "case.shx");
    if (!font) return;
    constexpr int kLastShape = 0xFFFF;
    for (int number = 0; number <= kLastShape; ++number) font->find(number);
    font->numberOf("A");
}

/// The engine reads the same bytes as a font and as a big font.
void readThroughEngine(const platform::Bytes& content) {
    const auto font = tarvos::dwgShxReadFile(content);
    if (font) tarvos::dwgShapeFindInFont(*font, "A");
    tarvos::dwgShxReadBigFont(content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngineOnce();
    const platform::Bytes content(data, data + size);
    readThroughDatabase(content);
    readThroughEngine(content);
    const std::string fontName = std::string(test::kFontName) + ".shx";
    test::CaseFiles files = fuzz::caseFiles(fuzz::writeInput(data, size, fontName));
    files.fontDrawing = drawingOfTexts();
    test::openAndDraw(test::FileKind::kShapeFont, files,
                      [](DwgRecord*, ViewRecord* view) { fuzz::pickAtCentre(view); });
    // Fonts are cached by name for every drawing: the next input must be read anew.
    dwgShxCacheFree();
    return 0;
}
