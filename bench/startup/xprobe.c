/* Measures an editor's answers on an X display, for the start-up benchmark:
 *
 *   xprobe type WINDOW COUNT
 *       presses the "a" key COUNT times (through the XTEST extension) and
 *       prints, a line for each key, the microseconds from the key press to
 *       the first change of the window's contents (DAMAGE extension);
 *   xprobe title WINDOW KEYSYM TEXT
 *       presses KEYSYM and prints the microseconds until the window's title
 *       holds TEXT (exit status 1 when it does not within ten seconds).
 *
 * WINDOW is a top-level window id as xdotool prints it. Keys go to the
 * window that has the keyboard focus.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* Waits at most timeout_us for the next event; 0 when none came. */
static int next_event(Display *display, XEvent *event, long long timeout_us)
{
    const long long deadline = now_us() + timeout_us;
    for (;;) {
        if (XPending(display)) {
            XNextEvent(display, event);
            return 1;
        }
        const long long left = deadline - now_us();
        if (left <= 0)
            return 0;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)((left + 999) / 1000));
    }
}

static void drain(Display *display, long long quiet_us)
{
    XEvent event;
    while (next_event(display, &event, quiet_us))
        ;
}

static void press(Display *display, KeyCode key, Bool down)
{
    XTestFakeKeyEvent(display, key, down, CurrentTime);
    XFlush(display);
}

static int type_keys(Display *display, Window window, int count)
{
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "xprobe: the display has no DAMAGE extension\n");
        return 2;
    }
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym("a"));
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    for (int i = 0; i < count; ++i) {
        /* Whatever the last key still repaints settles first. */
        drain(display, 30000);
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        drain(display, 5000);
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);

        const long long start = now_us();
        press(display, key, True);
        long long answered = -1;
        XEvent event;
        while (answered < 0 && next_event(display, &event, 2000000)) {
            if (event.type == damage_event + XDamageNotify)
                answered = now_us() - start;
        }
        press(display, key, False);
        if (answered < 0) {
            fprintf(stderr, "xprobe: key %d changed nothing on the window\n", i + 1);
            return 1;
        }
        printf("%lld\n", answered);
    }
    XDamageDestroy(display, damage);
    return 0;
}

static int title_holds(Display *display, Window window, const char *text)
{
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *value = NULL;
    int found = 0;
    if (XGetWindowProperty(display, window, net_name, 0, 4096, False, utf8, &type, &format, &items, &after, &value)
            == Success
        && value) {
        found = strstr((const char *)value, text) != NULL;
        XFree(value);
        if (found)
            return 1;
    }
    char *name = NULL;
    if (XFetchName(display, window, &name) && name) {
        found = strstr(name, text) != NULL;
        XFree(name);
    }
    return found;
}

static int key_until_title(Display *display, Window window, const char *keysym, const char *text)
{
    const KeySym symbol = XStringToKeysym(keysym);
    if (symbol == NoSymbol) {
        fprintf(stderr, "xprobe: no key named %s\n", keysym);
        return 2;
    }
    XSelectInput(display, window, PropertyChangeMask);
    XSync(display, False);
    const KeyCode key = XKeysymToKeycode(display, symbol);
    const long long start = now_us();
    press(display, key, True);
    press(display, key, False);
    XEvent event;
    while (now_us() - start < 10000000) {
        if (!next_event(display, &event, 100000)) {
            if (title_holds(display, window, text))
                break;
            continue;
        }
        if (event.type == PropertyNotify && title_holds(display, window, text))
            break;
    }
    const long long elapsed = now_us() - start;
    if (!title_holds(display, window, text)) {
        fprintf(stderr, "xprobe: the title never named %s\n", text);
        return 1;
    }
    printf("%lld\n", elapsed);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4 || (strcmp(argv[1], "type") != 0 && strcmp(argv[1], "title") != 0)
        || (strcmp(argv[1], "title") == 0 && argc < 5)) {
        fprintf(stderr, "usage: xprobe type WINDOW COUNT | xprobe title WINDOW KEYSYM TEXT\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[2], NULL, 0);
    const int result = strcmp(argv[1], "type") == 0 ? type_keys(display, window, atoi(argv[3]))
                                                    : key_until_title(display, window, argv[3], argv[4]);
    XCloseDisplay(display);
    return result;
}
