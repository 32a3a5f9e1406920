// brisca-dde: sends one transaction to the running viewer.

#include <iostream>
#include <vector>

#include "platform/desktop/dde/client.h"

namespace {

using desktop::dde::Transaction;
using desktop::dde::Verb;

// The usage text promises the first three; kBadUsage lies apart from them, so a mistyped call is
// not taken for an answer of the viewer.
enum ExitCode { kAcknowledged = 0, kNotProcessed = 1, kNoViewer = 2, kBadUsage = 64 };

constexpr char kUsage[] =
    "Usage: brisca-dde execute COMMAND       such as '[FILEOPEN plan.dxf]'\n"
    "       brisca-dde request TOPIC ITEM    such as Control EntCount\n"
    "Exit status: 0 acknowledged, 1 not processed, 2 no viewer runs.\n";

// The count of words must match exactly, so a command with blanks has to be quoted: an unquoted
// `execute [FILEOPEN plan.dxf]` is three words and gives nothing.
std::optional<Transaction> transactionFor(const std::vector<std::string>& words) {
    if (words.size() == 2 && words[0] == "execute") {
        return Transaction{.verb = Verb::Execute, .topic = "System", .data = words[1]};
    }
    if (words.size() == 3 && words[0] == "request") {
        return Transaction{.verb = Verb::Request, .topic = words[1], .item = words[2]};
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Transaction> transaction = transactionFor({argv + 1, argv + argc});
    if (!transaction) {
        std::cerr << kUsage;
        return kBadUsage;
    }
    const auto [foundServer, reply] = transact(desktop::dde::kViewerService, *transaction);
    // Tested before the reply, which is empty in this case too.
    if (!foundServer) {
        std::cerr << "brisca-dde: no viewer is running\n";
        return kNoViewer;
    }
    if (!reply) {
        std::cerr << "brisca-dde: the viewer did not process this\n";
        return kNotProcessed;
    }
    // An execute shows its result by the exit status alone.
    if (transaction->verb == Verb::Request) std::cout << *reply << '\n';
    return kAcknowledged;
}
