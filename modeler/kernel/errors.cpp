/*
 * Keeps the kernel's shared callbacks, flags and options in one object and turns failures into
 * numbered outcomes. Work handed to api_bracket comes back as an outcome: exceptions become codes,
 * and an interrupt raised in the meantime replaces a success. The interrupt travels from
 * raise_interrupt through the shared flag to the bracket, which clears it. A code combines a
 * module with a number, and find_err_mess finds its text in a fixed table.
 */
#include <Standard_Failure.hxx>

#include <array>
#include <new>
#include <string>

#include "modeler/kernel/shape_data.h"

namespace kxil {

namespace {

// A module's codes lie in a block of their own, so that none is 0 and none is shared.
constexpr int kCodesPerModule = 1000;

struct KernelState {
    PrintFunction* print = nullptr;
    AbortFunction* abort = nullptr;
    ProgressPoll* poll = nullptr;
    bool interruptRaised = false;
    bool isStarted = false;
    bool isFaceterRunning = false;
    std::array<option, 6> options = {
        option("save_old_sab"),      option("save_entity_count"),
        option("tight_sphere_box"),  option("bl_remote_ints"),
        option("silhouette_curves"), option("save_unknown_subtype_as_approx")};
};

// Built on the first call, so code that runs during static initialisation finds it ready too. No
// lock guards the fields.
KernelState& state() {
    static KernelState instance;
    return instance;
}

struct MessageText {
    MessageModule module;
    int number;
    const char* text;
};

constexpr MessageText kTexts[] = {
    {kernel_errorsys_errmod, kInterruptMessage, "the operation was interrupted"},
    {kernel_heap_errmod, kHeapExhaustedMessage, "heap exhausted"},
    {kernel_api_errmod, kEndOfRestoreMessage, "end of the saved entities"},
    {kernel_api_errmod, kBadArgumentMessage, "an argument is missing or unsuitable"},
    {kernel_api_errmod, kNoWireMessage, "the body has no wire"},
    {kernel_geometry_errmod, kConstructionFailedMessage, "the geometry could not be made"},
    {kernel_restore_errmod, kBadTextMessage, "the saved text is damaged"},
};

}  // namespace

// Module 3 with number 12 gives 3012. Numbers must stay below 1000, or they run into the next
// module's block.
int message_code(MessageModule module, int number) {
    return module * kCodesPerModule + number;
}

// An unknown code gives null. A text that is found is a literal, so the caller must not free it.
const char* find_err_mess(int code) {
    for (const MessageText& text : kTexts) {
        if (message_code(text.module, text.number) == code) return text.text;
    }
    return nullptr;
}

outcome failure(MessageModule module, int number) {
    return {message_code(module, number)};
}

// A failure of the body's own takes precedence over an interrupt. With nested brackets the inner
// one consumes the flag, so the code around it must pass the failed outcome on.
outcome api_bracket(const std::function<outcome()>& body) {
    try {
        outcome result = body();
        if (result.ok() && state().interruptRaised) {
            state().interruptRaised = false;
            return failure(kernel_errorsys_errmod, kInterruptMessage);
        }
        return result;
    } catch (const std::bad_alloc&) {
        return failure(kernel_heap_errmod, kHeapExhaustedMessage);
    } catch (const Standard_Failure&) {
        return failure(kernel_geometry_errmod, kConstructionFailedMessage);
    } catch (...) {
        return failure(kernel_geometry_errmod, kConstructionFailedMessage);
    }
}

void sendOzraPrintfPtrToAcis(PrintFunction* print) {
    state().print = print;
}

void sendOzraErrorAbortPtrToAcis(AbortFunction* abort) {
    state().abort = abort;
}

void sendOzraProgressPollingPtrToAcis(ProgressPoll* poll) {
    state().poll = poll;
}

void removeOzraProgressPollingCallback() {
    state().poll = nullptr;
}

void kernel_print(const char* text) {
    // The text is an argument and not the format, so percent signs in it are printed as they are.
    if (state().print) state().print("%s", text);
}

void raise_interrupt() {
    state().interruptRaised = true;
}

// The flag is only read here and cleared by api_bracket, so a loop can stop early with a plain
// success and still be reported as interrupted.
bool kernel_poll() {
    if (state().poll) state().poll();
    return state().interruptRaised;
}

option* find_option(const char* name) {
    if (!name) return nullptr;
    for (option& candidate : state().options) {
        if (candidate.name() == name) return &candidate;
    }
    return nullptr;
}

outcome api_start_modeller() {
    state().isStarted = true;
    return {};
}

outcome api_stop_modeller() {
    state().isStarted = false;
    return {};
}

outcome api_initialise_faceter(int meshManager) {
    (void)meshManager;
    state().isFaceterRunning = true;
    return {};
}

outcome api_terminate_faceter() {
    state().isFaceterRunning = false;
    return {};
}

outcome api_minimize_memory() {
    return {};
}

bool is_modeller_started() {
    return state().isStarted;
}

}  // namespace kxil
