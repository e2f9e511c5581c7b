/* The floor of what SDL2 and X cost for a window drawn by the processor, as the game draws: one
 * window of the title screen's size at a scale (default 2), SDL's software renderer on it without
 * framebuffer acceleration (no OpenGL), and one streaming texture holding a picture, copied to
 * the window; then waiting for the window to be closed. With a period in milliseconds it fills its
 * texture and draws its whole window again that often, as a game that redraws every tick.
 *
 *   minimal_sdl [SCALE [PERIOD_MS]] */
#include <SDL.h>
#include <stdlib.h>

/* The title screen in game pixels. */
enum { kWidth = 401, kHeight = 428 };

/* A gradient that moves with `frame`, written into the texture's pixels. */
static int Fill(SDL_Texture* texture, int width, int height, int frame) {
    void* pixels = NULL;
    int pitch = 0;
    if (SDL_LockTexture(texture, NULL, &pixels, &pitch) != 0) return 0;
    for (int y = 0; y < height; ++y) {
        Uint32* row = (Uint32*)((Uint8*)pixels + y * pitch);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (Uint32)(Uint8)(x + frame) << 16 | (Uint32)(Uint8)y << 8 |
                     (Uint8)(x + y);
    }
    SDL_UnlockTexture(texture);
    return 1;
}

int main(int argc, char** argv) {
    const int scale = argc > 1 ? atoi(argv[1]) : 2;
    const int period = argc > 2 ? atoi(argv[2]) : 0;
    const int width = kWidth * scale, height = kHeight * scale;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : NULL;
    if (!texture || !Fill(texture, width, height, 0)) return 1;
    Uint32 next = SDL_GetTicks();
    for (int running = 1, frame = 0; running; ++frame) {
        if (frame > 0) Fill(texture, width, height, frame);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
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
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
