#pragma once

#include <QStringList>
#include <string>

namespace test {

struct ProgramResult {
    int exitCode = -1;  ///< -1 if it did not start, crashed or took too long.
    std::string output;
    std::string errors;
};

/// The path of one of our own programs, or else `name` itself.
QString programPath(const QString& name);

/// Runs a program to its end. The test's event loop runs meanwhile.
ProgramResult runProgram(const QString& name, const QStringList& arguments);

}  // namespace test
