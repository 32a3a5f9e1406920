// Times the filters on a 100-megapixel RGB photograph of our own making against libvips on the
// same machine, both on one processor:
// - scaling it to a 2,000-pixel-wide picture at the best quality, against vipsthumbnail;
// - a quarter turn of it, against `vips rot`;
// - a rotation by 30 degrees at the nearest quality, against `vips similarity` with the nearest
//   interpolator.
// Inputs: the scale reads the pixels of a binary PPM file mapped into memory; the turns read a
// tiled image made from that file before the clock starts; libvips reads a .v file that
// `vips copy` made from the same PPM, and writes its result to a .v file in memory (/dev/shm when
// there is one).
// The figures are processor seconds: this thread's for the filters, the child's for libvips. It
// prints the figures and fails on no time; an optimised build gives the figures that count.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "raster/filters/affine.h"
#include "raster/filters/scale.h"
#include "raster/image/color_space.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"

namespace {

constexpr int32_t kSide = 10'000;
constexpr int32_t kPictureWidth = 2'000;
constexpr int32_t kRounds = 3;
constexpr double kScaleTarget = 2;
constexpr double kQuarterTurnTarget = 1.5;
constexpr double kRotationTarget = 3;
constexpr double kRotationDegrees = 30;
// The tiled copy of the picture, and the tiles that a turn keeps in memory, fit this budget.
constexpr uint64_t kMemoryBudget = uint64_t{2} << 30;

/// A photograph-like picture: smooth colour fields, a few hard edges and fine noise.
void makePhotograph(std::string const& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fprintf(file, "P6\n%d %d\n255\n", kSide, kSide);
    std::vector<uint8_t> row(static_cast<size_t>(kSide) * 3);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int32_t grain = static_cast<int32_t>(noise >> 28) - 8;
            const bool edge = ((x / 700) + (y / 900)) % 3 == 0;
            const double wave = std::sin(x * 0.0021) * std::cos(y * 0.0017);
            uint8_t* pixel = row.data() + static_cast<size_t>(x) * 3;
            pixel[0] = static_cast<uint8_t>(
                std::clamp(128 + static_cast<int32_t>(wave * 100) + grain, 0, 255));
            pixel[1] = static_cast<uint8_t>(
                std::clamp((x * 255 / kSide) + grain + (edge ? 40 : 0), 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp((y * 255 / kSide) - grain, 0, 255));
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

/// The PPM's pixels, mapped.
class MappedPicture {
public:
    explicit MappedPicture(std::string const& path) {
        const int descriptor = open(path.c_str(), O_RDONLY);
        struct stat status {};
        fstat(descriptor, &status);
        m_bytes = static_cast<size_t>(status.st_size);
        m_data = static_cast<uint8_t const*>(
            mmap(nullptr, m_bytes, PROT_READ, MAP_PRIVATE, descriptor, 0));
        close(descriptor);
        // The header is three lines.
        size_t offset = 0;
        for (int line = 0; line < 3; ++line) {
            while (m_data[offset] != '\n') ++offset;
            ++offset;
        }
        m_pixels = m_data + offset;
    }
    ~MappedPicture() { munmap(const_cast<uint8_t*>(m_data), m_bytes); }

    uint8_t const* row(int32_t y) const { return m_pixels + static_cast<size_t>(y) * kSide * 3; }

private:
    uint8_t const* m_data = nullptr;
    uint8_t const* m_pixels = nullptr;
    size_t m_bytes = 0;
};

/// The mapped picture as a filter of 32-bit pixels.
class PictureFilter : public LmFilter {
public:
    explicit PictureFilter(MappedPicture const& picture) : LmFilter(0), m_picture(picture) {
        init(LmSize(kSide, kSide), LmPixTyp(LmPixTyp::Rgb), csRgb);
        m_output = newLmBuffer(bytesPerRow(), nullptr);
    }
    ~PictureFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* from = m_picture.row(m_row);
        uint8_t* to = m_output->rowForWriting();
        for (int32_t x = 0; x < kSide; ++x) {
            to[x * 4] = from[x * 3];
            to[x * 4 + 1] = from[x * 3 + 1];
            to[x * 4 + 2] = from[x * 3 + 2];
            to[x * 4 + 3] = 255;
        }
        ++m_row;
        return m_output;
    }
    void processRestore() override { m_row = 0; }

private:
    MappedPicture const& m_picture;
    LmBuffer* m_output = nullptr;
    int32_t m_row = 0;
};

/// Runs a program to its end on one processor; answers its processor seconds, or a negative
/// value when it failed.
double childSeconds(std::vector<std::string> const& arguments) {
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const pid_t child = fork();
    if (child == 0) {
        setenv("VIPS_CONCURRENCY", "1", 1);
        std::vector<char*> argv;
        for (std::string const& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](timeval const& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
           seconds(before.ru_stime);
}

double bestChildSeconds(std::vector<std::string> const& arguments) {
    double best = -1;
    for (int32_t round = 0; round < kRounds; ++round) {
        const double seconds = childSeconds(arguments);
        if (seconds >= 0 && (best < 0 || seconds < best)) best = seconds;
    }
    return best;
}

/// Pulls every row of the filter; answers the sum of their first bytes, so that nothing is left
/// out.
uint64_t drain(Lmf& filter) {
    uint64_t sum = 0;
    for (int32_t y = 0; y < filter.size().height; ++y)
        sum += *static_cast<uint8_t const*>(filter.getNextRow());
    return sum;
}

/// The whole picture turned through `transform` into `size`, pulled to its end.
double turnSeconds(LmImg const& image, Lm2DTransform const& transform, LmSize const& size,
                   Lmf::Quality quality, uint64_t& check) {
    return timing::bestSecondsOf(
        kRounds,
        [&] {
            Lmf* turned = newLmfAnyAffine(image, transform, size, quality, lmPixelZero);
            if (turned == nullptr) return;
            check += drain(*turned);
            delete turned;
        },
        timing::threadSeconds);
}

}  // namespace

int main() {
    csInit();
    lmEnter(kMemoryBudget, 0, 0);
    char folderTemplate[] = "/tmp/raster_timing_XXXXXX";
    char const* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) return 1;
    const std::string ppm = std::string(folder) + "/photograph.ppm";
    const std::string native = std::string(folder) + "/photograph.v";
    const std::string thumbnail = std::string(folder) + "/thumbnail.v";
    makePhotograph(ppm);
    if (childSeconds({"vips", "copy", ppm, native}) < 0) {
        std::fprintf(stderr, "vips is missing\n");
        return 1;
    }
    MappedPicture picture(ppm);

    const double scale = static_cast<double>(kPictureWidth) / kSide;
    uint64_t check = 0;
    const double ours = timing::bestSecondsOf(
        kRounds,
        [&] {
            Lmf* scaled = newLmfScale(new PictureFilter(picture), scale, scale, Lmf::QualityBest);
            check += drain(*scaled);
            delete scaled;
        },
        timing::threadSeconds);
    const double theirs = bestChildSeconds(
        {"vipsthumbnail", native, "--size", std::to_string(kPictureWidth), "-o", thumbnail});
    std::printf(
        "scale 100 MP RGB to 2000 wide, best quality: %.3f s; vipsthumbnail %.3f s (%llu)\n", ours,
        theirs, static_cast<unsigned long long>(check % 7));
    timing::benchLine("scale 100-megapixel RGB to 2,000 wide, best (vipsthumbnail)", ours, theirs,
                      kScaleTarget, "s");

    // The turns read a tiled copy of the picture.
    PictureFilter source(picture);
    LmImg image(lmImgRepConstructor3(&source, lmSizeAny));
    const std::string output =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string(folder)) +
        "/raster_timing_turned.v";
    Lm2DTransform quarter(1, LmSizeReal(0, 0));
    quarter(0, 0) = 0;
    quarter(0, 1) = -1;
    quarter(0, 2) = kSide - 1;
    quarter(1, 0) = 1;
    quarter(1, 1) = 0;
    const double oursQuarter =
        turnSeconds(image, quarter, LmSize(kSide, kSide), Lmf::QualityNearest, check);
    const double theirsQuarter = bestChildSeconds({"vips", "rot", native, output, "d90"});
    std::remove(output.c_str());
    std::printf("quarter turn of 100 MP RGB: %.3f s; vips rot %.3f s\n", oursQuarter,
                theirsQuarter);
    timing::benchLine("quarter turn of a 100-megapixel RGB image (vips rot)", oursQuarter,
                      theirsQuarter, kQuarterTurnTarget, "s");

    const double angle = kRotationDegrees * 3.14159265358979323846 / 180;
    const auto side = static_cast<int32_t>(std::ceil(kSide * (std::cos(angle) + std::sin(angle))));
    const double centre = (kSide - 1) / 2.0;
    const double outputCentre = (side - 1) / 2.0;
    Lm2DTransform rotation(1, angle, LmSizeReal(centre, centre));
    rotation(0, 2) += outputCentre - centre;
    rotation(1, 2) += outputCentre - centre;
    const double oursRotation =
        turnSeconds(image, rotation, LmSize(side, side), Lmf::QualityNearest, check);
    const double theirsRotation =
        bestChildSeconds({"vips", "similarity", native, output, "--angle",
                          std::to_string(kRotationDegrees), "--interpolate", "nearest"});
    std::remove(output.c_str());
    std::printf(
        "30 degree rotation of 100 MP RGB, nearest: %.3f s; vips similarity %.3f s (%llu)\n",
        oursRotation, theirsRotation, static_cast<unsigned long long>(check % 7));
    timing::benchLine("rotate a 100-megapixel RGB image by 30 degrees, nearest (vips similarity)",
                      oursRotation, theirsRotation, kRotationTarget, "s");
    lmExit();
    std::remove(ppm.c_str());
    std::remove(native.c_str());
    std::remove(thumbnail.c_str());
    rmdir(folder);
    return ours > 0 && theirs > 0 && oursQuarter > 0 && oursRotation > 0 ? 0 : 1;
}
