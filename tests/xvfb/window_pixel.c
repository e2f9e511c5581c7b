/* Prints the colour of pixels of an X window, as shown on the screen, as RRGGBB, one line each.
 *
 *   window_pixel WINDOW X Y [X Y ...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2) {
        fprintf(stderr, "usage: window_pixel WINDOW X Y [X Y ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    /* Read from the screen, where the window lies (XGetImage of a window fails when any of it
     * is off the screen). */
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen;
    int left = 0, top = 0;
    Window child;
    if (!XGetWindowAttributes(display, root, &screen) ||
        !XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child))
        return 1;
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)screen.width, (unsigned)screen.height,
                              AllPlanes, ZPixmap);
    if (!image) return 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = left + atoi(argv[i]), y = top + atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
            printf("outside\n");
            continue;
        }
        const unsigned long p = XGetPixel(image, x, y);
        printf("%06lx\n", p & 0xFFFFFFul);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
