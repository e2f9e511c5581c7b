// A test hook: a virtual game pad fed from a file, so that the window tests can drive the real
// program with a pad. No pad is plugged in where the tests run, and SDL's virtual pads exist only
// inside the process that makes them. Unless DROWNLIGHT_TEST_PAD is set (never, for a player),
// nothing happens here.
//
// DROWNLIGHT_TEST_PAD names the file, normally a FIFO, read a line at a time; it is opened again
// whenever its writer has closed it, so each `echo ... >FIFO` is heard. Each line changes one
// input of an SDL game controller (device 0 when no other pad is plugged in):
//
//   button NAME 1|0    NAME as SDL names a controller's buttons: a, b, x, y, back, start,
//                      leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, ...
//   axis NAME VALUE    NAME: leftx, lefty, rightx, righty, lefttrigger, righttrigger;
//                      VALUE from -32768 to 32767 (the triggers rest at -32768)
//
// The lines take effect one at a time, one each time the program reads the pad, so a press and
// its release on two lines are seen by two readings, however slowly the program runs. After each,
// the number of lines taken so far is written to the file of the same name with ".taken" added:
// a test waits for it rather than for a time.
#pragma once

#include <memory>

namespace drownlight {

class TestPad {
  public:
    // The pad the environment asks for, or nullptr: not asked for, or it could not be made (said
    // on standard error).
    static std::unique_ptr<TestPad> FromEnvironment();
    ~TestPad();
    TestPad(const TestPad&) = delete;
    TestPad& operator=(const TestPad&) = delete;

    struct Shared;

  private:
    TestPad() = default;
    std::shared_ptr<Shared> shared_;  // also held by the thread that reads the file
};

}  // namespace drownlight
