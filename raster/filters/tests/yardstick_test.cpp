// Our resampling against ImageMagick's on pictures of our own making: nearest scaling and quarter
// turns equal pixel for pixel, box reductions within 2 levels on 99% of the pixels. The build's
// packages bring ImageMagick, so a missing one fails the test.

#include "raster/filters/tests/filter_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "raster/filters/affine.h"
#include "raster/filters/scale.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "tests/support/scratch_folder.h"

namespace {

// Both sides divide by four, so a 25% box reduction covers whole 4 x 4 blocks and gives 24 x 16
// pixels with no partial box at an edge.
constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;

class Yardstick : public ColorSpaces {
protected:
    // GoogleTest calls this once before the first test and TearDownTestSuite once after the last,
    // so the tests share one library session; the folder is an ordinary member, made anew for each
    // test.
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }

    test::ScratchFolder folder;
};

/// A photograph-like gray picture, or line art of thin strokes.
Rows picture(bool lineArt) {
    Rows rows;
    for (int32_t y = 0; y < kHeight; ++y) {
        Bytes row;
        for (int32_t x = 0; x < kWidth; ++x) {
            if (lineArt) {
                // Strokes are one pixel wide: columns 3, 14, 25 and so on, rows 2, 9, 16 and so
                // on, and the diagonal. The periods 11 and 7 share no factor with 4, so strokes
                // fall at every offset inside the 4 x 4 boxes.
                row.push_back((x % 11 == 3 || y % 7 == 2 || x == y) ? 0 : 255);
                continue;
            }
            // The wave stays within 38 to 218 and the added pattern within -8 to 8, so the clamp
            // only guards the cast. At (0, 0) the sum is 128 + 0 - 8 = 120.
            const double wave = 128 + 90 * std::sin(x * 0.21) * std::cos(y * 0.17);
            row.push_back(
                static_cast<uint8_t>(std::clamp(wave + ((x * 7 + y * 13) % 17) - 8, 0.0, 255.0)));
        }
        rows.push_back(row);
    }
    return rows;
}

void writePgm(std::string const& path, Rows const& rows) {
    std::ofstream file(path, std::ios::binary);
    file << "P5\n" << rows[0].size() << " " << rows.size() << "\n255\n";
    for (Bytes const& row : rows)
        file.write(reinterpret_cast<char const*>(row.data()),
                   static_cast<std::streamsize>(row.size()));
}

Rows readPgm(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maximum = 0;
    file >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte parts the maximum from the samples. Skipping whitespace in
    // general would also swallow leading samples whose value is a space or newline code.
    file.get();
    Rows rows(static_cast<size_t>(std::max(height, 0)),
              Bytes(static_cast<size_t>(std::max(width, 0))));
    for (Bytes& row : rows)
        file.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()));
    // A missing file leaves both sizes 0 and a short one sets the stream's fail bit, so either
    // gives an empty picture, which equals no real one.
    return magic == "P5" && file ? rows : Rows{};
}

/// Runs ImageMagick's convert with the arguments; false when it is missing or fails.
bool convert(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "convert");
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves without running the parent's exit handlers
        // or flushing its copied stdio buffers, and 127 makes the parent answer false.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The share of pixels that differ by more than `levels`.
double shareBeyond(Rows const& a, Rows const& b, int32_t levels) {
    // Pictures of different sizes count as wholly different, so a failed read fails the comparison
    // instead of passing as zero pixels.
    if (a.size() != b.size() || a.empty() || a[0].size() != b[0].size()) return 1;
    size_t beyond = 0;
    size_t all = 0;
    for (size_t y = 0; y < a.size(); ++y) {
        for (size_t x = 0; x < a[y].size(); ++x) {
            beyond += std::abs(a[y][x] - b[y][x]) > levels ? 1 : 0;
            ++all;
        }
    }
    return static_cast<double>(beyond) / static_cast<double>(all);
}

TEST_F(Yardstick, NearestEnlargementAndQuarterTurnsAreEqual) {
    for (bool lineArt : {false, true}) {
        const Rows rows = picture(lineArt);
        const std::string input = folder.file("in.pgm");
        writePgm(input, rows);
        ASSERT_TRUE(convert({input, "-sample", "300%", folder.file("sampled.pgm")}))
            << "ImageMagick's convert did not run";
        Lmf* ours = newLmfScale(new RowsFilter(rows, kWidth, LmPixTyp(LmPixTyp::Byte), csGray), 3,
                                3, Lmf::QualityNearest);
        EXPECT_EQ(pullAll(*ours, kWidth * 3), readPgm(folder.file("sampled.pgm"))) << lineArt;
        delete ours;

        ASSERT_TRUE(convert({input, "-rotate", "90", folder.file("turned.pgm")}));
        RowsFilter source(rows, kWidth, LmPixTyp(LmPixTyp::Byte), csGray);
        LmImg image(lmImgRepConstructor3(&source, lmSizeAny));
        // Pixel indices are mapped: x' = 63 - y and y' = x. The top-left pixel (0, 0) lands at
        // (63, 0), the top right, and the bottom-left (0, 63) at (0, 0): a clockwise turn. The
        // constructor supplies the translation column; the four assignments replace its linear
        // part.
        Lm2DTransform turn(1, LmSizeReal(kHeight - 1, 0));
        turn(0, 0) = 0;
        turn(0, 1) = -1;
        turn(1, 0) = 1;
        turn(1, 1) = 0;
        Lmf* turned =
            newLmfAnyAffine(image, turn, LmSize(kHeight, kWidth), Lmf::QualityBest, lmPixelNull);
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(pullAll(*turned, kHeight), readPgm(folder.file("turned.pgm"))) << lineArt;
        delete turned;
    }
}

TEST_F(Yardstick, BoxReductionsAreWithinTwoLevels) {
    for (bool lineArt : {false, true}) {
        const Rows rows = picture(lineArt);
        const std::string input = folder.file("in.pgm");
        writePgm(input, rows);
        ASSERT_TRUE(convert({input, "-scale", "25%", folder.file("boxed.pgm")}))
            << "ImageMagick's convert did not run";
        Lmf* ours = newLmfScale(new RowsFilter(rows, kWidth, LmPixTyp(LmPixTyp::Byte), csGray),
                                0.25, 0.25, Lmf::QualityLinear);
        // Of the 384 pixels at most 3 may be off by more than 2 levels: 3 / 384 is 0.0078, 4 / 384
        // is 0.0104.
        EXPECT_LE(shareBeyond(pullAll(*ours, kWidth / 4), readPgm(folder.file("boxed.pgm")), 2),
                  0.01)
            << lineArt;
        delete ours;
    }
}

TEST_F(Yardstick, BilinearEnlargementIsWithinTwoLevels) {
    const Rows rows = picture(false);
    const std::string input = folder.file("in.pgm");
    writePgm(input, rows);
    ASSERT_TRUE(
        convert({input, "-filter", "triangle", "-resize", "200%", folder.file("linear.pgm")}))
        << "ImageMagick's convert did not run";
    RowsFilter source(rows, kWidth, LmPixTyp(LmPixTyp::Byte), csGray);
    LmImg image(lmImgRepConstructor3(&source, lmSizeAny));
    // Pixel centres scale about the picture's corner: x' = 2 x + 0.5; a hair of shear takes the
    // general path, which interpolates.
    Lm2DTransform m(2, LmSizeReal(0.5, 0.5));
    // isNonOrthoRotation counts an off-diagonal element only above 1e-10, so 2e-10 is just enough;
    // over 64 rows it moves x by under 2e-8 pixels.
    m(0, 1) = -2e-10;
    Lmf* ours =
        newLmfAnyAffine(image, m, LmSize(2 * kWidth, 2 * kHeight), Lmf::QualityBest, lmPixelNull);
    ASSERT_NE(ours, nullptr);
    EXPECT_LE(shareBeyond(pullAll(*ours, 2 * kWidth), readPgm(folder.file("linear.pgm")), 2), 0.01);
    delete ours;
}

}  // namespace
