/* The floor of what SDL2 and X cost: one window of the play field's size at a scale (default 2),
 * one picture drawn into it, then waiting for the window to be closed. With a period in
 * milliseconds it draws its whole window again that often, as a game that redraws every tick.
 * Drawn by the processor into the window's own pixels, without OpenGL.
 *
 *   minimal_sdl [SCALE [PERIOD_MS]] */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 2;
    const int period = argc > 2 ? atoi(argv[2]) : 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          498 * scale, 376 * scale, 0);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : NULL;
    if (!target) return 1;
    /* The picture: a gradient in the window's own format. */
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            ((Uint32*)((Uint8*)picture->pixels + y * picture->pitch))[x] =
                SDL_MapRGB(picture->format, (Uint8)x, (Uint8)y, (Uint8)(x + y));
    Uint32 next = SDL_GetTicks();
    for (int running = 1; running;) {
        SDL_BlitSurface(picture, NULL, target, NULL);
        SDL_UpdateWindowSurface(window);
        next += (Uint32)period;
        SDL_Event event;
        for (;;) {
            const int wait = period > 0 ? (int)(next - SDL_GetTicks()) : -1;
            if (period > 0 && wait <= 0) break;
            if (!SDL_WaitEventTimeout(&event, wait)) continue;
            if (event.type == SDL_QUIT) {
                running = 0;
                break;
            }
        }
    }
    SDL_FreeSurface(picture);
    SDL_Quit();
    return 0;
}
