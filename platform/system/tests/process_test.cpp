/*
 * Starts real programs and passes real messages to check both services from outside. A started cp
 * is judged by the file it leaves behind, which may appear only after startProgram has returned.
 * The message test replaces the shared handler step by step and puts the earlier one back at its
 * end.
 */
#include "platform/system/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/system/message.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The file is looked for before the clock, so one that is already there gives true at once. The
// steady clock keeps the deadline clear of changes to the system time.
bool waitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

TEST(Process, EachArgumentReachesTheProgramAsItIs) {
    const test::ScratchFolder folder;
    const std::string source = folder.write("source", "content");
    // A shell would split this name, run the commands in it and expand the variable: the file
    // would not come out under this name.
    const std::string target = folder.file("a b;touch x $(touch y) $HOME 'z'");
    // The result converts to true on an error, so false means that cp was started.
    ASSERT_FALSE(startProgram("cp", {source, target}));
    ASSERT_TRUE(waitForFile(target));
    EXPECT_EQ(test::contentOf(target), "content");
}

TEST(Process, AProgramThatIsNotThereIsAnError) {
    EXPECT_TRUE(startProgram("brisca-no-such-program", {}));
    EXPECT_TRUE(startProgram("/nonexistent/folder/program", {"argument"}));
}

TEST(Message, TheHandlerAnswersOrTheSafeAnswerIsTaken) {
    // With an empty handler, ask writes the text to stderr and returns the message's last field,
    // here No.
    const MessageHandler before = setMessageHandler({});
    testing::internal::CaptureStderr();
    const Answer unattended =
        ask({Severity::Question, "", "Replace the file?", Buttons::YesNo, Answer::No});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Brisca: Replace the file?\n");
    EXPECT_EQ(unattended, Answer::No);

    std::string seen;
    setMessageHandler([&seen](const Message& message) {
        seen = message.title + ": " + message.text;
        // Retry differs from the Abort given as the fallback below, which proves that the answer
        // came from the handler.
        return Answer::Retry;
    });
    EXPECT_EQ(ask({Severity::Error, "Plot", "The printer is off line.", Buttons::AbortRetryIgnore,
                   Answer::Abort}),
              Answer::Retry);
    EXPECT_EQ(seen, "Plot: The printer is off line.");
    showMessage(Severity::Information, "Fonts", "A font was replaced.");
    EXPECT_EQ(seen, "Fonts: A font was replaced.");
    // The handler refers to the local `seen`, so it must not stay installed after this test.
    setMessageHandler(before);
}

}  // namespace
}  // namespace platform
