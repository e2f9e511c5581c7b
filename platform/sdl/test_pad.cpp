/*
 * Drives a virtual SDL game controller from text lines written to the FIFO that
 * DROWNLIGHT_TEST_PAD names. A detached thread reads the FIFO, opening it again after each writer
 * closes, and queues each non-empty line in the shared state under its mutex. SDL's Update
 * callback, run at each reading of the pad, applies one queued line as a button or axis change and
 * rewrites a file at the path plus ".taken" with the number of lines taken so far. The shared
 * state is held by a shared_ptr, so the detached reader keeps it alive after the TestPad is gone.
 */
#include "platform/sdl/test_pad.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace drownlight {

struct TestPad::Shared {
    std::mutex lock;
    std::deque<std::string> lines;  // read, not yet taken
    // Lines taken by Update so far, those that could not be applied included.
    long taken = 0;
    SDL_Joystick* pad = nullptr;
    std::string path;
};

namespace {

void Apply(SDL_Joystick* pad, const std::string& line) {
    char kind[16] = {}, name[32] = {};
    int value = 0;
    bool done = false;
    // A line is "kind name value" with SDL's controller names, e.g. "button a 1" presses A and
    // "axis leftx -32768" pushes the left stick fully left; anything else, or an axis value
    // outside Sint16, is reported on standard error.
    if (std::sscanf(line.c_str(), "%15s %31s %d", kind, name, &value) == 3) {
        if (std::string(kind) == "button") {
            const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
            done = b != SDL_CONTROLLER_BUTTON_INVALID &&
                   SDL_JoystickSetVirtualButton(pad, b, value != 0 ? 1 : 0) == 0;
        } else if (std::string(kind) == "axis") {
            const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name);
            done = a != SDL_CONTROLLER_AXIS_INVALID && value >= -32768 && value <= 32767 &&
                   SDL_JoystickSetVirtualAxis(pad, a, static_cast<Sint16>(value)) == 0;
        }
    }
    if (!done) std::fprintf(stderr, "drownlight: test pad: cannot do \"%s\"\n", line.c_str());
}

// Called by SDL at every reading of the pad, before it takes the pad's state: one line takes
// effect.
void SDLCALL Update(void* userdata) {
    auto* shared = static_cast<TestPad::Shared*>(userdata);
    const std::lock_guard<std::mutex> hold(shared->lock);
    // One line for each reading, so a line's effect is read at least once before the next line
    // changes the pad.
    if (shared->lines.empty()) return;
    Apply(shared->pad, shared->lines.front());
    shared->lines.pop_front();
    // Rewritten whole each time: after three lines it holds "3".
    if (std::FILE* out = std::fopen((shared->path + ".taken").c_str(), "w")) {
        std::fprintf(out, "%ld\n", ++shared->taken);
        std::fclose(out);
    }
}

void Read(const std::shared_ptr<TestPad::Shared>& shared) {
    for (;;) {
        // Waits until a writer opens the FIFO.
        std::FILE* file = std::fopen(shared->path.c_str(), "r");
        if (!file) {
            std::fprintf(stderr, "drownlight: test pad: cannot read %s\n", shared->path.c_str());
            return;
        }
        char line[128];
        // A line longer than 127 characters arrives in pieces, each queued as a line of its own.
        while (std::fgets(line, sizeof line, file)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            const std::lock_guard<std::mutex> hold(shared->lock);
            if (!text.empty()) shared->lines.push_back(text);
        }
        // End of file means the writer closed; the loop opens the FIFO again and waits for the
        // next one.
        std::fclose(file);
    }
}

}  // namespace

std::unique_ptr<TestPad> TestPad::FromEnvironment() {
    const char* path = std::getenv("DROWNLIGHT_TEST_PAD");
    if (!path || !*path) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "drownlight: test pad: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<TestPad> made(new TestPad);
    made->shared_ = std::make_shared<Shared>();
    made->shared_->path = path;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Drownlight test pad";
    // SDL gets the raw pointer; shared_ keeps the state alive while the pad can be updated.
    desc.userdata = made->shared_.get();
    desc.Update = Update;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "drownlight: test pad: %s\n", SDL_GetError());
        // A device that attached but did not open is detached again, so no pad is left without its
        // reader.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    // At rest: the sticks centred, the triggers released.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        SDL_JoystickSetVirtualAxis(pad, axis, 0);
    // Unlike the sticks, the triggers rest at the bottom of the range, overriding the zero set
    // just above.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    made->shared_->pad = pad;
    // The reader may wait in the file for ever: it is let go, not waited for.
    std::thread(Read, made->shared_).detach();
    return made;
}

TestPad::~TestPad() {
    if (!shared_->pad || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;  // gone with SDL already
    // The instance ID is taken while the pad is open; the device index to detach is then found by
    // matching it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(shared_->pad);
    SDL_JoystickClose(shared_->pad);
    // Detached, it is updated no more: nothing reaches the shared lines from SDL after this.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

}  // namespace drownlight
