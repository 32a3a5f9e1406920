/*
 * Runs the server in this process against the real brisca-dde program and the client functions,
 * with sockets in the user's own folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <filesystem>

#include "platform/desktop/dde/client.h"
#include "platform/desktop/dde/server.h"
#include "platform/desktop/dde/wire.h"
#include "tests/widgets/program.h"

namespace desktop::dde {
namespace {

Reply echo(const Transaction& transaction) {
    // Gives back topic and item, so a test can see that each arrived in its own field.
    if (transaction.verb == Verb::Request) return transaction.topic + ":" + transaction.item;
    return transaction.data == "[OPEN a\nb]" ? Reply("") : Reply();
}

test::ProgramResult runClient(const QStringList& arguments) {
    return test::runProgram("brisca-dde", arguments);
}

TEST(Dde, TheClientsExitStatusTellsWhatHappened) {
    EXPECT_EQ(runClient({"execute", "[OPEN a\nb]"}).exitCode, 2);

    const Server server(kViewerService, echo);
    EXPECT_EQ(runClient({"execute", "[OPEN a\nb]"}).exitCode, 0);
    EXPECT_EQ(runClient({"execute", "[NONSENSE]"}).exitCode, 1);
    EXPECT_EQ(runClient({"request", "Control", "EntCount"}).output, "Control:EntCount\n");
    // Bad usage answers 64, above the three documented statuses.
    EXPECT_GT(runClient({"request"}).exitCode, 2);
}

TEST(Dde, ASecondServerLeavesTheSocketToTheFirst) {
    const Server first(kViewerService, echo);
    EXPECT_FALSE(Server(kViewerService, nullptr).isListening());
    // The refused server is gone by now and must not have removed the first one's socket.
    EXPECT_EQ(runClient({"request", "a", "b"}).output, "a:b\n");
}

TEST(Dde, AStaleSocketIsTakenOverAndClosedToOthers) {
    const std::optional<SocketPlace> place = SocketPlace::of("stale");
    // A socket file with nobody behind it, as a crashed server leaves, and with wide permissions.
    ASSERT_EQ(mknod(place->path(), S_IFSOCK | ALLPERMS, 0), 0);
    EXPECT_FALSE(isServed("stale"));

    std::string received;
    const Server server("Stale", [&](const Transaction& sent) { return received = sent.data; });
    EXPECT_EQ(std::filesystem::status(place->path()).permissions(), std::filesystem::perms(0600));
    EXPECT_TRUE(post("stale", {.verb = Verb::Execute, .data = "hello"}));
    // The server lives in this thread, so it reads the message only once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == "hello"; }));
}

}  // namespace
}  // namespace desktop::dde
