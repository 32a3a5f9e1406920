/*
 * Carries the raster library's error messages to the host and starts and stops the library's
 * shared objects. Reports and failed assertions go through csRep, which builds a bounded text and
 * hands it to the print callback; an answer of 0 leads to the fatal callback. csInit creates
 * csRep, starts the allocator and builds the standard colour spaces, and csExit stops the
 * allocator and removes csRep.
 */
#include "raster/image/color_library.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/message.h"
#include "raster/image/allocator.h"
#include "raster/image/color_space.h"
#include "raster/image/instance.h"

CsLibrary* csRep = nullptr;

namespace {

constexpr char kReportPrefix[] = "LM";

void ignoreAssert(const char*, const char*, std::int32_t) {}

std::int32_t defaultPrint(const char* text) {
    // Only Abort answers 0 and so ends the process; Retry and Ignore both go on.
    return csAskInBox(text) != CsBoxAnswer::Abort;
}

void defaultFatal() {
    lmExit();
    // This deletes the CsLibrary whose report may have led here. std::exit does not return, so
    // that report never resumes on the deleted object.
    csExit();
    std::exit(kCsFatalExitCode);
}

void appendLimited(std::string& text, const std::string& part) {
    // One byte of the 256 is kept for the terminator: a text of 250 bytes takes 5 more, and one of
    // 255 takes none.
    const std::size_t room =
        CsLibrary::kReportBytes - 1 - std::min(text.size(), CsLibrary::kReportBytes - 1);
    text += part.substr(0, room);
}

}  // namespace

LmAssertCallback lmAssertCallback = ignoreAssert;

CsBoxAnswer csAskInBox(const char* text) {
    platform::Message message;
    message.severity = platform::Severity::Error;
    message.title = "CS/LM";
    message.text = text;
    message.buttons = platform::Buttons::AbortRetryIgnore;
    message.safeAnswer = platform::Answer::Ignore;
    switch (platform::ask(message)) {
        case platform::Answer::Abort:
            return CsBoxAnswer::Abort;
        case platform::Answer::Retry:
            return CsBoxAnswer::Retry;
        default:
            return CsBoxAnswer::Ignore;
    }
}

CsLibrary::CsLibrary() : m_printCallback(defaultPrint), m_fatalCallback(defaultFatal) {}

void CsLibrary::report(const char* prefix, const char* file, std::int32_t line, const char* detail,
                       const char* message) {
    if (!m_printCallback) return;
    // As an example, lmAssertTrap("a > b", "x.cpp", 12) gives "LM internal error", a line break,
    // "(x.cpp - 12 - a > b)" and a line break. The detail appears only together with a file.
    std::string text;
    if (prefix) appendLimited(text, prefix);
    if (message) {
        appendLimited(text, line != 0 ? " API argument check failed: " : " run-time error: ");
        appendLimited(text, message);
    } else {
        appendLimited(text, " internal error");
    }
    appendLimited(text, "\n");
    if (file) {
        std::string where = std::string("(") + file + " - " + std::to_string(line);
        if (detail) where += std::string(" - ") + detail;
        where += ")\n";
        appendLimited(text, where);
    }
    if (m_printCallback(text.c_str()) == 0) fatal();
}

CsPrintCallback CsLibrary::setPrintCallback(CsPrintCallback callback) {
    const CsPrintCallback previous = m_printCallback;
    m_printCallback = callback ? callback : defaultPrint;
    return previous;
}

CsMemoryCallback CsLibrary::setMemoryCallback(CsMemoryCallback callback) {
    const CsMemoryCallback previous = m_memoryCallback;
    // Null is kept here, unlike in the other two setters, and means that there is no handler.
    m_memoryCallback = callback;
    return previous;
}

CsFatalCallback CsLibrary::setFatalCallback(CsFatalCallback callback) {
    const CsFatalCallback previous = m_fatalCallback;
    m_fatalCallback = callback ? callback : defaultFatal;
    return previous;
}

void CsLibrary::fatal() const {
    if (m_fatalCallback) m_fatalCallback();
}

void lmReportError(const char* message) {
    if (csRep) csRep->report(kReportPrefix, nullptr, 0, nullptr, message);
}

LmAssertCallback lmSetAssertCallback(LmAssertCallback callback) {
    // To restore the former callback later, read lmAssertCallback before this call, since the
    // answer is the new one.
    lmAssertCallback = callback;
    return callback;
}

void lmAssertTrap(const char* expression, const char* file, std::int32_t line) {
    if (csRep) csRep->report(kReportPrefix, file, line, expression, nullptr);
}

void csInit() {
    // A repeated call keeps the existing object and its callbacks, but the colours and spaces
    // below are built afresh.
    if (!csRep) csRep = new CsLibrary();
    // Has to precede the spaces, whose names are copied into memory from lmAllocate.
    lmAllocatorStart();
    csBlack = CsRgb8(0, 0, 0, 255);
    csWhite = CsRgb8(255, 255, 255, 255);
    csNone = CsSpace(new CsSpaceRep(kCsNonVisual, "non-visual"));
    csRgb = CsSpace(new CsSpaceRep(kCsRgb, "uncalibrated RGB"));
    csGray = CsSpace(new CsSpaceRep(kCsGray, "uncalibrated gray scale"));
    const std::int32_t bitonalLevels = 2;
    // Needs csGray first: its single channel selects the gray ramp, and two levels from index 0
    // make the result bitonal, with black at 0 and white at 1.
    csBitonal = CsSpace(
        csSpaceRepConstructor2(csGray, &bitonalLevels, 0, csBlack, csWhite, "default bi-tonal"));
}

void csExit() {
    lmAllocatorStop();
    delete csRep;
    // Turns lmReportError and lmAssertTrap into no-ops and lets a later csInit create a new
    // object.
    csRep = nullptr;
}
