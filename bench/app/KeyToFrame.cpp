// key-to-frame: how long a program's window takes to show the frame that answers the user, as the
// X server sees it. It finds the window of a process, then, a number of times: waits until the
// window has been still for a while, presses a key through the XTEST extension (or resizes the
// window), and watches the window's damage (the DAMAGE extension) until it has been still again.
// The time of one answer runs from the press to the last change of the window before it went
// still: the frame the user sees, whatever the program drew on the way. Prints one time a line in
// milliseconds, then the median.
//
// usage: key-to-frame PID (key KEYSYM | resize WxH/WxH) [COUNT]
//   key Next         presses Page Down COUNT times
//   resize 1200x1600/480x640   resizes to the first size and back by turns; only the resizes to
//                    the first size are printed
// With KEY_TO_FRAME_TRACE set, every change the window makes on the way is written to standard
// error with its time since the press, to see what an answer is made of.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The still time that ends an answer, and the time after which an answer is given up.
constexpr auto kStill = std::chrono::milliseconds(250);
constexpr auto kGiveUp = std::chrono::seconds(10);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::optional<long> WindowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data) {
        return std::nullopt;
    }
    const long pid = count == 1 && format == 32 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : -1;
    XFree(data);
    return pid;
}

// The viewable top-level window of the process (searched one level below the root, and one below
// each of those for a window manager's frames).
Window FindWindow(Display* display, long pid) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (WindowPid(display, children[i]) == pid) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// Takes the damage events waiting; gives the time of the last, or nothing when none came.
std::optional<Clock::time_point> DrainDamage(Display* display, int damageEvent, Damage damage) {
    std::optional<Clock::time_point> last;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify) {
            last = Clock::now();
            XDamageSubtract(display, damage, None, None);
        }
    }
    return last;
}

// Waits until the window has been still for kStill (after a first change, when one is awaited);
// gives the time of its last change since `since` (or `since` itself when nothing changed),
// nothing when it never went still or the awaited change never came.
std::optional<Clock::time_point> WaitStill(Display* display, int damageEvent, Damage damage, Clock::time_point since,
                                           bool awaitChange = false) {
    Clock::time_point last = since;
    bool changed = false;
    const Clock::time_point end = since + kGiveUp;
    while (Clock::now() < end) {
        if (auto seen = DrainDamage(display, damageEvent, damage)) {
            last = *seen;
            changed = true;
            if (awaitChange && std::getenv("KEY_TO_FRAME_TRACE")) std::fprintf(stderr, "  change at %.2f ms\n", Milliseconds(last - since));
        }
        if ((changed || !awaitChange) && Clock::now() - std::max(last, since) >= kStill) return changed ? last : since;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, 5);
    }
    return std::nullopt;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: key-to-frame PID (key KEYSYM | resize WxH/WxH) [COUNT]\n");
        return 2;
    }
    const long pid = std::atol(argv[1]);
    const std::string mode = argv[2];
    const std::string what = argv[3];
    const int count = argc > 4 ? std::atoi(argv[4]) : 11;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key-to-frame: no X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "key-to-frame: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    Window window = 0;
    for (auto start = Clock::now(); !window && Clock::now() - start < kGiveUp;) {
        window = FindWindow(display, pid);
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!window) {
        std::fprintf(stderr, "key-to-frame: no window of process %ld\n", pid);
        return 1;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // The key goes where the focus is; the window takes it without a window manager to ask.
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    int sizes[2][2] = {};
    if (mode == "resize") {
        const std::size_t slash = what.find('/');
        if (slash == std::string::npos || !ParseSize(what.substr(0, slash), sizes[0][0], sizes[0][1]) ||
            !ParseSize(what.substr(slash + 1), sizes[1][0], sizes[1][1])) {
            std::fprintf(stderr, "key-to-frame: resize takes WxH/WxH\n");
            return 2;
        }
    }
    const KeyCode key = mode == "key" ? XKeysymToKeycode(display, XStringToKeysym(what.c_str())) : 0;
    if (mode == "key" && key == 0) {
        std::fprintf(stderr, "key-to-frame: no key %s\n", what.c_str());
        return 2;
    }

    std::vector<double> times;
    const int rounds = mode == "resize" ? 2 * count : count;
    for (int round = 0; round < rounds; ++round) {
        if (!WaitStill(display, damageEvent, damage, Clock::now())) {
            std::fprintf(stderr, "key-to-frame: the window never went still\n");
            return 1;
        }
        const Clock::time_point start = Clock::now();
        if (mode == "key") {
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XTestFakeKeyEvent(display, key, False, CurrentTime);
        } else {
            const int* size = sizes[round % 2];
            XResizeWindow(display, window, static_cast<unsigned>(size[0]), static_cast<unsigned>(size[1]));
        }
        XFlush(display);
        const std::optional<Clock::time_point> end = WaitStill(display, damageEvent, damage, start, true);
        if (!end) {
            std::fprintf(stderr, "key-to-frame: no answer\n");
            return 1;
        }
        if (mode == "resize" && round % 2 == 1) continue;
        times.push_back(Milliseconds(*end - start));
        std::printf("%.2f\n", times.back());
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.2f\n", times[times.size() / 2]);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
