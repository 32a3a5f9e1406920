#include "tests/widgets/program.h"

#include <QProcess>
#include <QTest>

#include "platform/system/paths.h"

namespace test {

QString programPath(const QString& name) {
    const std::string own = platform::joinPath(platform::programFolder(), name.toStdString());
    return platform::isRegularFile(own) ? QString::fromStdString(own) : name;
}

ProgramResult runProgram(const QString& name, const QStringList& arguments) {
    constexpr int kPatienceMilliseconds = 60'000;
    QProcess process;
    process.start(programPath(name), arguments);
    const auto hasEnded = [&] { return process.state() == QProcess::NotRunning; };
    const bool isDone = QTest::qWaitFor(hasEnded, kPatienceMilliseconds) &&
                        process.error() == QProcess::UnknownError;
    return {isDone ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

}  // namespace test
