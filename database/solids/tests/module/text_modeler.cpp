// A modeler whose bodies are their own text.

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
}
