// A modeler whose bodies are their own text.

#include <algorithm>
#include <string>
#include <utility>

#include "database/solids/modeler/entries.h"

using namespace KxModeler;

extern "C" {

int Func_004() {
    return 0;
}
int Func_005(bool) {
    return 0;
}
int Func_006() {
    return 0;
}
int Func_007() {
    return 0;
}
double Func_012() {
    return 1e-6;
}
bool Func_031(Handle body) {
    return body != nullptr;
}
Handle Func_073(Handle) {
    return nullptr;
}
Handle Func_081(Handle) {
    return nullptr;
}
Status Func_187(Print*) {
    return Ozra::eOk;
}
Status Func_188(Fatal*) {
    return Ozra::eOk;
}
Status Func_189(UserBreak*) {
    return Ozra::eOk;
}
Status Func_190(TempName*) {
    return Ozra::eOk;
}
Status Func_191(SaveBodies*) {
    return Ozra::eOk;
}
Status Func_192(RestoreBodies*) {
    return Ozra::eOk;
}
Status Func_193(const int*, const double*, int32_t*, int32_t*, int32_t*, const int*) {
    return Ozra::eOk;
}

Status Func_003(Handle body) {
    delete static_cast<std::string*>(body);
    return Ozra::eOk;
}

Status Func_047(Handle body, Handle& copy) {
    copy = new std::string(*static_cast<std::string*>(body));
    return Ozra::eOk;
}

Status Func_069(WriteBytes* write, bool asText, const List& bodies) {
    const std::string& text = *static_cast<std::string*>(bodies[0]);
    return asText && write(text.data(), text.size()) ? Ozra::eOk : Ozra::eGeneralModelingFailure;
}

// A text that begins with this is no body.
constexpr char kRefusedText[] = "refused";

Status Func_070(ReadBytes* read, bool asText, List& bodies) {
    if (!asText) return Ozra::eGeneralModelingFailure;
    std::string text;
    for (char c = 0; read(&c, 1);) text += c;
    if (text.starts_with(kRefusedText)) return Ozra::eGeneralModelingFailure;
    bodies.append(new std::string(std::move(text)));
    return Ozra::eOk;
}

// A body whose text begins with this is a region: the square of the unit from the origin in the
// XY plane, with one outer loop of its four sides.
constexpr char kRegionText[] = "region";
// A region of this text counts its four sides as a loop of three and a loop of two.
constexpr char kLooseRegionText[] = "region of loose loops";

struct Edge {
    Point start;
    Point end;
};

constexpr int kSides = 4;
Edge squareSides[kSides] = {
    {{0, 0, 0}, {1, 0, 0}},
    {{1, 0, 0}, {1, 1, 0}},
    {{1, 1, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 0}},
};

bool isSide(Handle handle) {
    return std::ranges::any_of(squareSides, [&](Edge& side) { return handle == &side; });
}

bool Func_020(Handle handle) {
    return handle && !isSide(handle) && static_cast<std::string*>(handle)->starts_with(kRegionText);
}

Status Func_028(Handle, Point& origin, Vector& normal) {
    origin = Point::kOrigin;
    normal = Vector::kZAxis;
    return Ozra::eOk;
}

Status Func_202(Handle body, KxDbIntArray& loopSizes, KxDbIntArray& isOuter,
                KxDbIntArray& isReversed, List& edges) {
    if (*static_cast<std::string*>(body) == kLooseRegionText) {
        loopSizes.append(3);
        loopSizes.append(2);
        isOuter.append(1);
        isOuter.append(0);
    } else {
        loopSizes.append(kSides);
        isOuter.append(1);
    }
    for (Edge& side : squareSides) {
        isReversed.append(0);
        edges.append(&side);
    }
    return Ozra::eOk;
}

bool Func_177(Handle curve) {
    return isSide(curve);
}

Status Func_180(Handle curve, Point& start, Point& end) {
    const Edge& side = *static_cast<Edge*>(curve);
    start = side.start;
    end = side.end;
    return Ozra::eOk;
}
}
