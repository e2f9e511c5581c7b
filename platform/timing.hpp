// The busy wait, the pointer placement and the placement rule of a screen.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace drownlight {

// Holds the program for more than XX ms: returns at the first clock reading past start + XX.
// Sleeps rather than spins; processes nothing. A negative XX returns at once.
void TickDelay(Platform& platform, std::int32_t XX);

// Moves the pointer to (xPos, yPos) twips of the screen's client area. False when it failed.
bool SetCursorPosition(Platform& platform, const Screen& window, std::int32_t xPos,
                       std::int32_t yPos);

// Centred across the desktop and 250 twips above its middle, or at its top edge.
void PlaceScreen(Platform& platform, Screen& screen, bool atTop);
}  // namespace drownlight
