// STL output of one body, in the ASCII or the binary layout.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/include/resource_strings.h"
#include "modeler/curve_utilities.h"
#include "modeler/face_shells.h"
#include "modeler/module_state.h"
#include "modeler/progress.h"
#include "platform/system/files.h"

using namespace KxModeler;

namespace {

enum StlMessage { kCannotOpenStl = 17141, kCannotFacetStl = 17142, kCannotWriteStl = 17143 };

constexpr char kHeaderText[] = "Tessary solid";
constexpr int kHeaderSize = 80;
constexpr long kCountOffset = 80;
constexpr double kBoxDeviation = 0.0005;
constexpr double kStlNormalTolerance = 30;
constexpr int kStlMode = 1;
constexpr int kStlDigits = 7;
constexpr int kMostNumberText = 32;

double g_stlAspect = 0.0;

void report(StlMessage message) {
    if (modeler::host().print) modeler::host().print("%s", get_rc_str_static(message));
}

bool facetForStl(kxil::BODY* body) {
    kxil::box bounds;
    if (!kxil::get_body_box(body, bounds).ok()) return false;
    const kxil::vector diagonal = modeler::difference(bounds.high, bounds.low);
    const double* resolution = modeler::host().facetResolution;
    const double divisor = resolution && *resolution > 0 ? *resolution : 1.0;
    kxil::REFINEMENT refinement;
    refinement.mode = kStlMode;
    refinement.aspect_ratio = g_stlAspect;
    refinement.normal_tolerance = kStlNormalTolerance;
    refinement.surface_tolerance =
        static_cast<float>(kBoxDeviation * modeler::length(diagonal) / divisor);
    kxil::api_set_mesh_manager(&modeler::meshManager());
    modeler::progressStart();
    const kxil::outcome result = kxil::api_facet_body(body, refinement, modeler::vertexTemplate());
    modeler::progressEnd();
    kxil::api_set_mesh_manager(nullptr);
    return modeler::checkOutcome(result);
}

void writeFloat(std::FILE* file, double value) {
    const float single = static_cast<float>(value);
    uint8_t bytes[4];
    std::memcpy(bytes, &single, sizeof bytes);
    std::fwrite(bytes, 1, sizeof bytes, file);
}

/// The line of a facet's normal or corner: the three values as "%.7e" writes them in the "C"
/// locale, whatever locale the program runs in.
void writeTripleLine(std::FILE* file, const char* lead, double x, double y, double z) {
    std::fputs(lead, file);
    for (double value : {x, y, z}) {
        char text[kMostNumberText];
        const auto written = std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::scientific, kStlDigits);
        std::fputc(' ', file);
        std::fwrite(text, 1, static_cast<size_t>(written.ptr - text), file);
    }
    std::fputc('\n', file);
}

void writeTriangle(std::FILE* file, bool ascii, const kxil::vector& normal,
                   const std::array<kxil::position, 3>& corners) {
    if (ascii) {
        writeTripleLine(file, "   facet normal", normal.x, normal.y, normal.z);
        std::fprintf(file, "      outer loop\n");
        for (const kxil::position& corner : corners)
            writeTripleLine(file, "         vertex", corner.x, corner.y, corner.z);
        std::fprintf(file, "      endloop\n");
        std::fprintf(file, "   endfacet\n");
        return;
    }
    for (double value : {normal.x, normal.y, normal.z}) writeFloat(file, value);
    for (const kxil::position& corner : corners) {
        for (double value : {corner.x, corner.y, corner.z}) writeFloat(file, value);
    }
    const uint8_t attributeCount[2] = {0, 0};
    std::fwrite(attributeCount, 1, sizeof attributeCount, file);
}

/// False when a corner lies outside the positive octant.
bool clampToOctant(kxil::position& corner) {
    for (double* value : {&corner.x, &corner.y, &corner.z}) {
        if (*value > -modeler::kResolution && *value < 0) *value = 0;
        if (*value < 0) return false;
    }
    return true;
}

bool writeTriangles(std::FILE* file, bool ascii, const kxil::BODY* body) {
    uint32_t count = 0;
    for (const kxil::FACE* face : kxil::body_faces(body)) {
        kxil::facet_data* data = nullptr;
        kxil::af_query(face, modeler::kFacetKey, modeler::kFacetKey, data);
        const auto* mesh = static_cast<const modeler::IndexedMesh*>(data);
        if (!mesh) continue;
        for (const std::vector<int>& polygon : mesh->polygons) {
            if (polygon.size() != 3) continue;
            std::array<kxil::position, 3> corners;
            for (int k = 0; k < 3; ++k) {
                corners[k] = mesh->vertices[polygon[k]].position;
                if (!clampToOctant(corners[k])) return false;
            }
            const kxil::vector normal =
                modeler::unit(modeler::cross(modeler::difference(corners[1], corners[0]),
                                             modeler::difference(corners[2], corners[1])));
            writeTriangle(file, ascii, normal, corners);
            ++count;
        }
    }
    if (!ascii) {
        std::fseek(file, kCountOffset, SEEK_SET);
        const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                                  uint8_t(count >> 24)};
        std::fwrite(bytes, 1, sizeof bytes, file);
    }
    return true;
}

}  // namespace

extern "C" {

int Func_024(const char* path, int ascii, Handle body) {
    if (!path) return Ozra::eFileAccessErr;
    // The old file stays as it is until the new one is whole.
    platform::FileReplacement replacement(path);
    std::FILE* file =
        replacement.error() ? nullptr : std::fopen(replacement.path().c_str(), ascii ? "w" : "wb");
    if (!file) {
        report(kCannotOpenStl);
        return Ozra::eFileAccessErr;
    }
    kxil::BODY* found = modeler::bodyOf(body);
    if (!found) {
        const bool isClosed = std::fclose(file) == 0;
        return isClosed && !replacement.commit() ? Ozra::eOk : Ozra::eFileAccessErr;
    }
    if (!facetForStl(found)) {
        report(kCannotFacetStl);
        std::fclose(file);
        return Ozra::eGeneralModelingFailure;
    }
    if (ascii) {
        std::fprintf(file, "solid Tessary\n");
    } else {
        char header[kHeaderSize] = {};
        std::memcpy(header, kHeaderText, sizeof kHeaderText - 1);
        std::fwrite(header, 1, sizeof header, file);
        const uint8_t zero[4] = {0, 0, 0, 0};
        std::fwrite(zero, 1, sizeof zero, file);
    }
    bool isWritten = writeTriangles(file, ascii != 0, found);
    if (ascii) std::fprintf(file, "endsolid Tessary\n");
    isWritten = !std::ferror(file) && isWritten;
    isWritten = std::fclose(file) == 0 && isWritten;
    // A file that was not written whole never takes the old one's place.
    if (!isWritten || replacement.commit()) {
        report(kCannotWriteStl);
        return Ozra::eInvalidInput;
    }
    return Ozra::eOk;
}
}
