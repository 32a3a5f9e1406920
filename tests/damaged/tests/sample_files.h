#pragma once

// A small valid file of every kind that the viewer opens, each made by our own writers, and each
// holding a fair mix of what its format carries.

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/damaged/tests/damage.h"

namespace test {

enum class FileKind {
    kTextDxf,
    kBinaryDxf,
    kRelease12Dwg,
    kRelease14Dwg,
    kRedline,
    kPlot,
    kSlide,
    kShapeFont,
    kDwf,
    kBmpImage,
    kTiffImage,
    kJpegImage,
    kPngImage,
    kTgaImage,
    kPcxImage,
    kCalsImage,
};

inline constexpr FileKind kFileKinds[] = {
    FileKind::kTextDxf,  FileKind::kBinaryDxf, FileKind::kRelease12Dwg, FileKind::kRelease14Dwg,
    FileKind::kRedline,  FileKind::kPlot,      FileKind::kSlide,        FileKind::kShapeFont,
    FileKind::kDwf,      FileKind::kBmpImage,  FileKind::kTiffImage,    FileKind::kJpegImage,
    FileKind::kPngImage, FileKind::kTgaImage,  FileKind::kPcxImage,     FileKind::kCalsImage,
};

/// The raster library's format name of an image kind, or null for a drawing kind.
const char* rasterFormatOf(FileKind kind);

/// A short name in lower case, such as "text-dxf".
std::string_view nameOf(FileKind kind);
/// With its dot, such as ".dxf".
std::string_view extensionOf(FileKind kind);
/// What the damage of a kind may know of its files.
FileStyle styleOf(FileKind kind);

/// The name that the drawing of `drawingUsingFont` gives its text style's font, without its
/// extension. A damaged font is saved under this name beside that drawing.
inline constexpr std::string_view kFontName = "damaged";

/// The bytes of the valid file of a kind. The engine and the database must have started; the
/// folder is for files that a writer can only write to a path.
std::string sampleFile(FileKind kind, const std::filesystem::path& folder);

/// Writes a release-12 drawing of texts and shapes in the font `kFontName` to `path`, which a
/// second style uses as its big font too.
void drawingUsingFont(const std::string& path);

}  // namespace test
