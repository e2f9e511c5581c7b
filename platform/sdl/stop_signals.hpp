// The signals that ask the desktop program to stop: SIGTERM (a logout, `kill`), SIGINT (Ctrl+C)
// and SIGHUP (the terminal went away). Each is a request to close: the handler wakes the main
// loop's wait through a pipe (StopSignalWakeFd) and the loop takes the signal as the desktop's
// close request. Where the program cannot take it (a message box is up, or one of the game's
// sequences runs on), it ends at once, or after a second's grace (an alarm), and takes any
// process of its own with it: SDL shows the message box on X from a child process, which would
// otherwise stay on screen orphaned. On POSIX systems no thread is needed for any of it (on
// Windows the system runs the console handler on a thread of its own).
#pragma once

namespace drownlight {

// Installs the handlers (SDL then leaves the signals to us). Call once, before SDL starts. The
// grace's alarm is SIGALRM, which the program uses for nothing else.
void CatchStopSignals();

// The first stop signal that arrived, or 0.
int StopSignal();

// The status the program ends with once stopped: 130 after SIGINT (Ctrl+C in a terminal, 128 +
// 2 as command-line programs have it), else 0 (SIGTERM, SIGHUP and the desktop's close request
// ask the game to close, and it does).
int StopStatus();

// Ends the program's child processes at once, leaving them to whoever waits for them.
void KillChildProcesses();

// The end of the pipe that becomes readable when a stop signal arrives (for the main loop to
// wait on beside its other files), or -1 before CatchStopSignals.
int StopSignalWakeFd();
// Empties that pipe once the loop has woken for it.
void TakeStopSignalWake();

// Ends the program now with `status`, taking its child processes with it. Safe from any thread
// and from a signal handler.
[[noreturn]] void EndProgramNow(int status);

// Held around a wait the program cannot break off (the message box): a stop signal meanwhile,
// or one that came before it, ends the program at once.
class UninterruptibleWait {
  public:
    UninterruptibleWait();
    ~UninterruptibleWait();
    UninterruptibleWait(const UninterruptibleWait&) = delete;
    UninterruptibleWait& operator=(const UninterruptibleWait&) = delete;
};

}  // namespace drownlight
