/*
 * Counts the kernel's polls, draws a spinner from them and passes the host's wish to stop on to
 * the kernel. One shared state gates it all: the poll does nothing unless reporting is on, and
 * progressEnd clears both flags.
 */
#include "modeler/progress.h"

#include "modeler/module_state.h"

namespace modeler {

namespace {

constexpr char kSpinner[] = "|/-\\";
// Less one for the terminating null, which is not a spinner frame.
constexpr int kSpinnerSteps = sizeof kSpinner - 1;
constexpr int kPollsPerStep = 4;

struct Progress {
    bool isReporting = false;
    bool isSpinning = false;
    int polls = 0;
    int spinnerStep = 0;
};

Progress& progress() {
    static Progress instance;
    return instance;
}

void turnSpinner(Progress& state) {
    if (!state.isSpinning || !host().print) return;
    host().print("\r%c", kSpinner[state.spinnerStep]);
    state.spinnerStep = (state.spinnerStep + 1) % kSpinnerSteps;
}

bool hostAsksToStop() {
    const Host& table = host();
    // An interrupted flag already set means the host is not asked again, so the message appears
    // once.
    if (!table.interrupted || *table.interrupted != 0 || !table.userBreak) return false;
    return table.userBreak() != 0;
}

}  // namespace

void progressStart() {}

void progressEnd() {
    Progress& state = progress();
    if (state.isSpinning && host().print) host().print("\r \r");
    state.isSpinning = false;
    state.isReporting = false;
}

void progressPoll() {
    Progress& state = progress();
    if (!state.isReporting) return;
    ++state.polls;
    if (state.polls % kPollsPerStep == 0) turnSpinner(state);
    if (!hostAsksToStop()) return;
    hostPrint(message(22, 4));
    state.isSpinning = false;
    *host().interrupted = 1;
    kxil::raise_interrupt();
}

}  // namespace modeler
