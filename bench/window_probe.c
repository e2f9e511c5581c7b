/* Starts a program on the X display and reports, in milliseconds from just before its exec, when
 * its first window was mapped and when something was first drawn into a mapped window (the X
 * DAMAGE extension). Prints "PID MAP_MS DRAW_MS" and leaves the program running.
 *
 *   window_probe PROGRAM [ARGS...]
 *
 * Meant for a private X server where no other client makes windows. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* A window gone before it could be watched is no error here. */
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: window_probe PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "window_probe: no display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    /* Every window made on the root is watched for drawing from its creation on. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1, drawn = -1;
    while (drawn < 0 && NowMs() - start < 20000) {
        if (!XPending(display)) {
            struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == CreateNotify) {
            XDamageCreate(display, e.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (e.type == MapNotify && mapped < 0) {
            mapped = NowMs() - start;
        } else if (e.type == damageEvent + XDamageNotify && mapped >= 0) {
            drawn = NowMs() - start;
        }
    }
    printf("%d %.1f %.1f\n", (int)pid, mapped, drawn);
    return 0;
}
