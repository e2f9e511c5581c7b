// The signals that ask the desktop program to stop: SIGTERM (a logout, `kill`), SIGINT (Ctrl+C)
// and SIGHUP (the terminal went away). Each is a request to close: the main loop takes it as
// the desktop's close request within a quarter of a second. Where the program cannot take it
// (a message box is up, or one of the game's sequences runs on), it ends at once, or after a
// second's grace, and takes any process of its own with it: SDL shows the
// message box on X from a child process, which would otherwise stay on screen orphaned.
#pragma once

namespace drownlight {

// Installs the handlers (SDL then leaves the signals to us) and starts the thread that enforces
// the ending. Call once, before SDL starts.
void CatchStopSignals();

// The first stop signal that arrived, or 0.
int StopSignal();

// The status the program ends with once stopped: 130 after SIGINT (Ctrl+C in a terminal, 128 +
// 2 as command-line programs have it), else 0 (SIGTERM, SIGHUP and the desktop's close request
// ask the game to close, and it does).
int StopStatus();

// Ends the program's child processes at once, leaving them to whoever waits for them.
void KillChildProcesses();

// Ends the program now with `status`, taking its child processes with it. Safe from any thread.
[[noreturn]] void EndProgramNow(int status);

// Held around a wait the program cannot break off (the message box): a stop signal meanwhile
// ends the program at once.
class UninterruptibleWait {
  public:
    UninterruptibleWait();
    ~UninterruptibleWait();
    UninterruptibleWait(const UninterruptibleWait&) = delete;
    UninterruptibleWait& operator=(const UninterruptibleWait&) = delete;
};

}  // namespace drownlight
