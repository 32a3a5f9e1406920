#pragma once

// Progress of long kernel runs: a spinner on the console, and the host's interrupt query. Nothing
// turns the reporting on, so as the module stands the poll returns at once and runs are never
// interrupted.

namespace modeler {

/// Before a long kernel run. There is nothing to start while reporting stays off.
void progressStart();
/// After a long kernel run: reporting goes off, and a spinner that shows is wiped.
void progressEnd();
/// The kernel's poll. While reporting is on, it turns the spinner every fourth call and, when the
/// host asks to stop, says so once, sets the host's interrupted flag and raises the kernel's
/// interrupt.
void progressPoll();

}  // namespace modeler
