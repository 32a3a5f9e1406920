#include "tests/widgets/program.h"

#include <QProcess>
#include <QTest>

#include "platform/system/paths.h"
#include "tests/support/address_sanitizer.h"

namespace test {

QString programPath(const QString& name) {
    const std::string own = platform::joinPath(platform::programFolder(), name.toStdString());
    return platform::isRegularFile(own) ? QString::fromStdString(own) : name;
}

namespace {

/// How long a program may run before it counts as hung. A program built with the address
/// sanitizer runs several times slower, and more so on a loaded machine.
#ifdef BRISCA_ADDRESS_SANITIZER
constexpr int kPatienceMilliseconds = 240'000;
#else
constexpr int kPatienceMilliseconds = 60'000;
#endif

}  // namespace

ProgramResult runProgram(const QString& name, const QStringList& arguments) {
    QProcess process;
    process.start(programPath(name), arguments);
    const auto hasEnded = [&] { return process.state() == QProcess::NotRunning; };
    const bool isDone = QTest::qWaitFor(hasEnded, kPatienceMilliseconds) &&
                        process.error() == QProcess::UnknownError;
    return {isDone ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

}  // namespace test
