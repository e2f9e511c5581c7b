#include "platform/timing.hpp"

#include <cmath>

namespace drownlight {

void TickDelay(Platform& platform, std::int32_t XX) {
    // 64-bit readings and sum: no turn-over, however long the program has run.
    const std::int64_t end = platform.NowMs() + static_cast<std::int64_t>(XX);
    for (;;) {
        const std::int64_t now = platform.NowMs();
        if (now > end) return;
        platform.SleepUntilMs(end + 1);
    }
}

bool SetCursorPosition(Platform& platform, const Screen& window, std::int32_t xPos,
                       std::int32_t yPos) {
    if (!window.Loaded) return false;  // a window without a handle
    const int tppX = platform.TwipsPerPixelX();
    const int tppY = platform.TwipsPerPixelY();
    if (tppX <= 0 || tppY <= 0) return false;
    // Nearest whole pixel, halves to the even neighbour (the default rounding mode).
    const int x = static_cast<int>(std::nearbyint(static_cast<double>(xPos) / tppX));
    const int y = static_cast<int>(std::nearbyint(static_cast<double>(yPos) / tppY));
    platform.NotePointer(xPos, yPos);
    return platform.MovePointer(window, x, y);
}

void PlaceScreen(Platform& platform, Screen& screen, bool atTop) {
    const float desktopWidth = static_cast<float>(platform.DesktopWidthTwips());
    const float desktopHeight = static_cast<float>(platform.DesktopHeightTwips());
    screen.Left = (desktopWidth - static_cast<float>(screen.Width())) / 2.0f;
    screen.Top = (desktopHeight - static_cast<float>(screen.Height())) / 2.0f - 250.0f;
    if (atTop) screen.Top = 0;
}

}  // namespace drownlight
