// Writes the seed corpus of every fuzz target into the folder that it is given.
//
//   fuzz_seeds FOLDER [SAMPLES FOLDER]
//
// With the samples folder, the sample drawings, plot, slide and DWF file join the seeds.
// fuzz_image_seeds writes those of the targets that need no drawing alone.

#include <cstdio>
#include <exception>

#include "tests/fuzz/seeds/seeds.h"
#include "tests/fuzz/support/fuzz_case.h"
#ifdef FUZZ_DRAWING_SEEDS
#include "tests/fuzz/support/drawing_road.h"
#endif

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s FOLDER [SAMPLES FOLDER]\n", argv[0]);
        return 2;
    }
    fuzz::startOnce();
    const std::filesystem::path scratch = fuzz::scratchFolder();
    fuzz::Seeds seeds(argv[1]);
    try {
        fuzz::addImageSeeds(seeds, scratch);
#ifdef FUZZ_DRAWING_SEEDS
        fuzz::startEngineOnce();
        fuzz::addDrawingSeeds(seeds, scratch, argc > 2 ? argv[2] : "");
#endif
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return seeds.isWhole() ? 0 : 1;
}
