/* screen-settle: starts a program on the X display and tells when the screen last changed before the
 * program went idle, as the X server saw it. The server's DAMAGE extension reports every drawing
 * into the screen (a window shown, a frame put up, a page painted), whatever the program's
 * toolkit; the drawn part of the screen is then read back and compared with what it showed
 * before, so that drawing the same pixels again is no change. The time to a program's first
 * window alone says nothing of when the page was on it.
 *
 * The program counts as idle once the screen has not changed for IDLE_MS and the program has used
 * no processor time in that span (so a reader still laying out a large book is not taken for
 * one that is done). Times are from the fork to the event's arrival, in microseconds.
 *
 *   screen-settle IDLE_MS TIMEOUT_MS PROGRAM [ARGS...]
 * prints one line: "settled LAST_CHANGE_US FIRST_MAP_US CHANGES RSS_KB THREADS", or "timeout ..."
 * when the program did not settle within TIMEOUT_MS, or "ended ..." when it ended first. The
 * program is then ended (SIGTERM, then SIGKILL). With SCREEN_SETTLE_VERBOSE set, every change and
 * map goes to stderr as it arrives; with SCREEN_SETTLE_SHOTS=FOLDER, the changed part of the screen
 * after each change is written there as a PPM picture.
 *
 * Built by the benchmark scripts: cc -O2 screen-settle.c -lXdamage -lX11 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long NowUs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* The process's processor time in clock ticks (all its threads), or -1 once it is gone. */
static long long CpuTicks(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char buffer[1024];
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    buffer[n] = 0;
    /* Fields after the command name, which is in parentheses and may hold blanks. */
    char* p = strrchr(buffer, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return (long long)(utime + stime);
}

static long StatusField(pid_t pid, const char* name) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    size_t length = strlen(name);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, name, length) == 0 && line[length] == ':') {
            value = strtol(line + length + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return value;
}

/* A copy of the whole screen, to tell a change from the same pixels drawn again. */
typedef struct {
    int width, height;
    unsigned char* pixels; /* 4 bytes a pixel, row by row */
} ScreenCopy;

/* Reads the box back from the server and compares it with the copy, which takes the new pixels.
 * Gives whether anything differed. */
static int Refresh(Display* display, Window root, ScreenCopy* screen, int x0, int y0, int x1, int y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > screen->width) x1 = screen->width;
    if (y1 > screen->height) y1 = screen->height;
    if (x1 <= x0 || y1 <= y0) return 0;
    XImage* image = XGetImage(display, root, x0, y0, (unsigned)(x1 - x0), (unsigned)(y1 - y0), AllPlanes, ZPixmap);
    if (!image) return 1;
    int changed = 0;
    if (image->bits_per_pixel == 32) {
        const size_t row = (size_t)(x1 - x0) * 4;
        for (int y = y0; y < y1; ++y) {
            unsigned char* kept = screen->pixels + ((size_t)y * (size_t)screen->width + (size_t)x0) * 4;
            const char* fresh = image->data + (size_t)(y - y0) * (size_t)image->bytes_per_line;
            if (memcmp(kept, fresh, row) != 0) {
                changed = 1;
                memcpy(kept, fresh, row);
            }
        }
    } else {
        changed = 1; /* a screen of another depth: every drawing counts */
    }
    XDestroyImage(image);
    return changed;
}

/* Writes the box of the screen copy as a PPM picture, to look at what each change showed. */
static void WriteShot(const ScreenCopy* screen, const char* folder, long long changes, long long at, int x0, int y0,
                      int x1, int y1) {
    char path[4096];
    snprintf(path, sizeof path, "%s/change-%03lld-%lldus.ppm", folder, changes, at);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = screen->pixels + ((size_t)y * (size_t)screen->width + (size_t)x) * 4;
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            fwrite(rgb, 1, 3, f);
        }
    }
    fclose(f);
}

static void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: screen-settle IDLE_MS TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const long long idleUs = atoll(argv[1]) * 1000;
    const int verbose = getenv("SCREEN_SETTLE_VERBOSE") != NULL;
    const char* shots = getenv("SCREEN_SETTLE_SHOTS");
    const long long timeoutUs = atoll(argv[2]) * 1000;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "screen-settle: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "screen-settle: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    /* Damage on the root window covers every window drawn on the screen. */
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    /* Whatever was drawn before the start is not the program's. */
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    ScreenCopy screen = {attributes.width, attributes.height, NULL};
    screen.pixels = calloc((size_t)screen.width * (size_t)screen.height, 4);
    if (!screen.pixels) return 2;
    Refresh(display, root, &screen, 0, 0, screen.width, screen.height);

    const long long start = NowUs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    if (pid < 0) return 2;

    long long lastChange = -1, firstMap = -1, changes = 0;
    long long quietSince = start, cpuAtQuiet = CpuTicks(pid);
    const char* verdict = "timeout";
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        /* The drawing that has arrived, as one box, is read back once. */
        int x0 = screen.width, y0 = screen.height, x1 = 0, y1 = 0;
        long long drawnAt = -1;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const long long now = NowUs();
            if (event.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
                const XRectangle* area = &damage->area;
                if (area->x < x0) x0 = area->x;
                if (area->y < y0) y0 = area->y;
                if (area->x + area->width > x1) x1 = area->x + area->width;
                if (area->y + area->height > y1) y1 = area->y + area->height;
                drawnAt = now;
            } else if (event.type == MapNotify && firstMap < 0) {
                if (verbose) fprintf(stderr, "%8lld us  a window mapped\n", now - start);
                firstMap = now;
            }
        }
        if (drawnAt >= 0) {
            const int changed = Refresh(display, root, &screen, x0, y0, x1, y1);
            if (verbose) {
                fprintf(stderr, "%8lld us  %s %dx%d at %d,%d\n", drawnAt - start, changed ? "change" : "drawn, no change",
                        x1 - x0, y1 - y0, x0, y0);
            }
            if (changed) {
                lastChange = drawnAt;
                ++changes;
                if (shots) WriteShot(&screen, shots, changes, drawnAt - start, x0, y0, x1, y1);
                quietSince = NowUs();
                cpuAtQuiet = CpuTicks(pid);
            }
        }
        const long long now = NowUs();
        const long long cpu = CpuTicks(pid);
        if (cpu < 0 || waitpid(pid, NULL, WNOHANG) == pid) {
            verdict = "ended";
            break;
        }
        if (cpu != cpuAtQuiet) {
            /* Still working: the quiet span starts again. */
            quietSince = now;
            cpuAtQuiet = cpu;
        }
        if (lastChange >= 0 && now - quietSince >= idleUs) {
            verdict = "settled";
            break;
        }
        if (now - start >= timeoutUs) break;
        poll(&connection, 1, 5);
    }
    const long rss = StatusField(pid, "VmRSS");
    const long threads = StatusField(pid, "Threads");
    printf("%s %lld %lld %lld %ld %ld\n", verdict, lastChange < 0 ? -1 : lastChange - start,
           firstMap < 0 ? -1 : firstMap - start, changes, rss, threads);
    fflush(stdout);
    EndProgram(pid);
    free(screen.pixels);
    XCloseDisplay(display);
    return 0;
}
