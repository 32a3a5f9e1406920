// A modeler whose bodies are their own text.

#include <fstream>
#include <iterator>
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

Status Func_032(const char* path, bool, const List& bodies) {
    std::ofstream(path) << *static_cast<std::string*>(bodies[0]);
    return Ozra::eOk;
}

// A text that begins with this is no body.
constexpr char kRefusedText[] = "refused";

Status Func_035(const char* path, bool, List& bodies) {
    std::ifstream file(path);
    std::string text(std::istreambuf_iterator<char>(file), {});
    if (text.starts_with(kRefusedText)) return Ozra::eGeneralModelingFailure;
    bodies.append(new std::string(std::move(text)));
    return Ozra::eOk;
}
}
