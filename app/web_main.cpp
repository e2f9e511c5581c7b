// The browser's program: the game on the web window layer. The page (index.html) loads it.
#include <emscripten.h>

#include "app/program.hpp"
#include "platform/web/web_platform.hpp"

// clang-format off
EM_JS(void, dl_ended, (), { Module.page.ended(); });
// clang-format on

int main() {
    // Both outlive main's frame: the page keeps calling into them while the loop sleeps.
    static drownlight::WebPlatform platform;
    platform.Open();
    static drownlight::Program program(platform);
    program.Start();
    platform.Run({[] { return program.Finished(); }, [] { return program.TimerInterval(); },
                  [] { program.Tick(); }});
    dl_ended();
    return 0;
}
