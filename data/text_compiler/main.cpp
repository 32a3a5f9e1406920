// Compiles the wording of the drawing database. database/runtime/README.md has the syntax.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "data/text_compiler/writers.h"

namespace {

void compile(const std::vector<std::string>& arguments) {
    if (arguments.size() < 3 || (arguments[0] != "messages" && arguments[0] != "strings")) {
        throw std::runtime_error("usage: text_compiler messages|strings OUTPUT SOURCE...");
    }
    Texts texts;
    // All sources fill one map, so a number used in two files is refused just as one used twice in
    // a file.
    for (size_t i = 2; i < arguments.size(); ++i) readTextSource(arguments[i], texts);
    const std::string output =
        arguments[0] == "messages" ? compileMessages(texts) : compileStrings(texts);

    // The output is opened only after compiling has succeeded, so a faulty source leaves an
    // existing file untouched. Binary mode keeps line ends as they are.
    std::ofstream file(arguments[1], std::ios::binary);
    // The flush makes a write error show in the stream's state before the test below.
    file << output << std::flush;
    if (!file) throw std::runtime_error(arguments[1] + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        compile({argv + 1, argv + argc});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
