// Signal handling for the host: handlers only note what arrived and wake the
// input wait through a pipe; the main flow acts on it.
#pragma once

namespace host {

class TerminalMode;

// Installs the handlers. `mode` is restored, and `reset_bytes` written to
// standard output, by the handlers of the fatal signals before the process
// ends as the signal would end it.
void install_signal_handlers(const TerminalMode* mode, const char* reset_bytes, int reset_length);
// Puts the default handlers back.
void remove_signal_handlers();

// The read end of the wake-up pipe: readable once a signal has been noted.
int signal_wake_fd();
// Ctrl+Break noted since the last call (SIGINT), and clears the note.
bool take_break_signal();
// Ctrl+Break noted and not yet taken; the note stays.
bool break_signal_noted();
// The terminal's window size changed (SIGWINCH) since the last call, and
// clears the note.
bool take_resize_signal();
// SIGTERM, SIGHUP or SIGQUIT noted: its number, else 0.
int pending_termination_signal();
// Empties the wake-up pipe.
void drain_signal_wake();
// Called by the handler right after it has noted SIGTERM, SIGHUP, SIGQUIT
// or SIGINT, so that a blocking call entered just before the signal came is
// cut short too; nullptr for none. It must be async-signal-safe.
void set_termination_kick(void (*kick)());

}  // namespace host
