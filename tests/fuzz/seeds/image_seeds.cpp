/*
 * Fills the corpus folders of several fuzz targets through one shared Seeds object: encoded DDE
 * transactions, raster samples, the side files that place an image, and solid bodies. Content made
 * in memory goes straight to Seeds::add, while the world and resource file writers work on paths,
 * so their output goes to the scratch folder first and comes back through contentOf. Seeds::add
 * refuses empty content and remembers the refusal, so a writer that leaves nothing behind makes
 * the whole run end with a failure code. Solids need the modeller started first and stay alive
 * until every save is done.
 */
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "correlation/record/correlation_record.h"
#include "correlation/sources/overlay_trailer.h"
#include "correlation/sources/resource_file.h"
#include "correlation/sources/world_file.h"
#include "modeler/kernel/kxil.h"
#include "platform/desktop/dde/wire.h"
#include "tests/damaged/tests/raster_files.h"
#include "tests/fuzz/seeds/seeds.h"
#include "tests/fuzz/support/raster_targets.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

void addTransactions(Seeds& seeds) {
    using desktop::dde::Transaction;
    using desktop::dde::Verb;
    // Values go in by position, so the execute row passes an empty third one to bring its commands
    // to the fourth place, where the poke row has "WALLS".
    const struct {
        const char* name;
        Transaction transaction;
    } transactions[] = {
        {"connect-all", {Verb::Connect}},
        {"connect", {Verb::Connect, "Control"}},
        {"execute", {Verb::Execute, "System", "", "[FILEOPEN \"plan one.dxf\"][ZOOMEXTENTS]"}},
        {"request", {Verb::Request, "Control", "EntCount"}},
        {"poke", {Verb::Poke, "Control", "Layer", "WALLS"}},
        {"advise", {Verb::AdviseStart, "Control", "Filename"}},
    };
    // Each name becomes a file name in the dde_wire folder, so it has to be unique: a repeated one
    // would overwrite the earlier seed.
    for (const auto& [name, transaction] : transactions) {
        seeds.add("dde_wire", name, desktop::dde::encodeTransaction(transaction));
    }
}

void addImages(Seeds& seeds, const fs::path& scratch) {
    for (const RasterTarget& target : kRasterTargets) {
        // The one name "sample" serves all formats because each target has its own folder, as in
        // raster_bmp/sample and raster_png/sample.
        seeds.add(target.name, "sample", test::rasterSample(target.format, scratch));
    }
}

/// The placement of an image of 30 by 20 pixels, as the side files store it.
palcorr::CorrelationRecord placement(int32_t kind) {
    palcorr::CorrelationRecord record;
    record.kind = kind;
    record.densityX = 2;
    record.width = 30;
    record.height = 20;
    return record;
}

/// An RLC image's bytes, its placement block and the trailer that points at both.
std::string overlaySeed() {
    constexpr uint32_t kRasterBytes = 64;
    constexpr uint16_t kLittleEndianWord = 2;
    std::string bytes(kRasterBytes, '\x11');
    const auto block = palcorr::storePlacementBlock(placement(1), kLittleEndianWord, 0, "");
    // The offset is taken before the block is appended: with 64 raster bytes the block starts at
    // 64. Taken afterwards, it would point at the block's end.
    const uint32_t blockAt = uint32_t(bytes.size());
    bytes.append(block.begin(), block.end());
    palcorr::OverlayTrailer trailer;
    // Has to match the number of entries filled in below.
    trailer.entryCount = 2;
    // The last two values are offset and length, counted from the start of the image: here 0 and
    // 64, in the next entry 64 and the block's size.
    trailer.entries[0] = {palcorr::kEntryRasterData, 2, 2, 0, 0, kRasterBytes};
    trailer.entries[1] = {palcorr::kEntryPrimaryPlacement, 0, 2, 1, blockAt,
                          uint32_t(block.size())};
    const auto tail = palcorr::storeOverlayTrailer(trailer);
    bytes.append(tail.begin(), tail.end());
    return bytes;
}

/// World files and resource files from their writers, a GeoSPOT header, an overlay trailer, and
/// a TIFF image, whose tags the fuzzing extends.
void addSideFiles(Seeds& seeds, const fs::path& scratch) {
    const std::string world = scratch / "seed.tfw";
    palcorr::writeWorldFile(world, placement(1));
    // The correlation target writes every input under one fixed name and runs all its readers on
    // it, so the extension of a seed here doesn't select a reader.
    seeds.add("correlation", "world.tfw", contentOf(world));
    seeds.add("correlation", "geospot.hdr",
              "ULXMAP 100\nULYMAP 500\nXDIM 0.5\nYDIM 2\nMAPUNITS meters\n");
    for (const int32_t kind : {0, 1}) {
        // The kind is part of both names, giving seed0.res and seed1.res in the scratch folder and
        // resource0.res and resource1.res in the corpus.
        const std::string resource = scratch / ("seed" + std::to_string(kind) + ".res");
        palcorr::writeResourceFile(resource, placement(kind));
        seeds.add("correlation", "resource" + std::to_string(kind) + ".res", contentOf(resource));
    }
    seeds.add("correlation", "overlay.rlc", overlaySeed());
    seeds.add("correlation", "image.tif", test::rasterSample(test::kTiffFormat, scratch));
}

/// A box, a cylinder, a sphere, a torus, a block with a hole and a plate, each alone and all
/// together, in the text and the binary form.
void addSolids(Seeds& seeds) {
    using kxil::position;
    kxil::api_start_modeller();
    std::vector<kxil::BODY*> bodies(6, nullptr);
    kxil::api_make_cuboid(position{0, 0, 0}, position{10, 5, 3}, bodies[0]);
    kxil::api_make_cylinder(position{20, 0, 0}, 4, 8, bodies[1]);
    kxil::api_make_sphere(position{0, 20, 0}, 5, bodies[2]);
    kxil::api_make_torus(position{20, 20, 0}, 6, 1.5, bodies[3]);
    kxil::api_make_block_with_hole(position{40, 0, 0}, position{50, 10, 4}, position{45, 5, 0}, 2,
                                   bodies[4]);
    kxil::api_make_plate(position{40, 20, 0}, position{50, 30, 0}, position{45, 25, 0}, 2,
                         bodies[5]);
    std::vector<kxil::ENTITY*> all;
    for (size_t index = 0; index < bodies.size(); ++index) {
        // A slot that is still null is left out of the joint files too. Names follow the slot and
        // not the count of bodies made, so the torus is body-3.sat even if the sphere is missing.
        if (!bodies[index]) continue;
        all.push_back(bodies[index]);
        std::string text;
        kxil::api_save_entity_list_text({bodies[index]}, text);
        seeds.add("solid_text", "body-" + std::to_string(index) + ".sat", text);
    }
    std::string text;
    kxil::api_save_entity_list_text(all, text);
    seeds.add("solid_text", "all.sat", text);
    std::string bytes;
    // The saver hands over its output in pieces; appending each one builds the complete binary
    // file in memory.
    kxil::api_save_entity_list_file(all, [&](const void* data, size_t count) {
        bytes.append(static_cast<const char*>(data), count);
        return true;
    });
    seeds.add("solid_text", "all.sab", bytes);
    // The list only borrows the bodies for the saves above, so they can be deleted no earlier than
    // here.
    for (kxil::ENTITY* body : all) kxil::api_del_entity(body);
}

}  // namespace

// Reads through the stream buffer, which keeps whitespace, and in binary mode, which keeps line
// ends. A file that didn't open gives an empty string, which Seeds::add then reports.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The groups don't depend on each other, but an exception in one skips those after it; main
// catches it and returns 1.
void addImageSeeds(Seeds& seeds, const fs::path& scratch) {
    addTransactions(seeds);
    addImages(seeds, scratch);
    addSideFiles(seeds, scratch);
    addSolids(seeds);
}

}  // namespace fuzz
