/* Times an editor on an X display by the events the server sends, for the
 * start-up benchmark. Every time is in microseconds; nothing here polls the
 * editor.
 *
 *   xprobe launch [options] -- COMMAND [ARGUMENT...]
 *       starts the clock, forks and runs COMMAND (its output goes to the log),
 *       and follows every top-level window, old and new: its map, its title
 *       and the damage done to it (DAMAGE extension). The window it reports is
 *       the first one mapped whose title holds the text. Prints, a line each,
 *         pid N          the process started (left running)
 *         window ID      the window whose title holds the text
 *         map T          that window mapped (0 for a window mapped before)
 *         title T        its title first holding the text
 *         damage T       the first damage after the map, blank or not
 *         paint T        the first damage after the map after which the
 *                        window's text band holds ink: the text painted,
 *                        not a blank frame
 *         settled T      the last damage before the window stayed quiet
 *         retitled T     the last change of its title before then
 *       Options: --text TEXT (default: any title), --ink N (dark pixels the
 *       band must hold, default 200), --quiet MS (default 300), --timeout S
 *       (default 30), --log FILE (default /dev/null).
 *   xprobe type WINDOW COUNT
 *       presses "a" COUNT times and prints, a line for each key, the time from
 *       the press to the first damage of the window that is not the caret.
 *   xprobe title WINDOW KEYS TEXT
 *       presses KEYS and prints the time until the window's title holds TEXT.
 *   xprobe dialog KEYS
 *       presses KEYS and prints the time until a new top-level window is
 *       mapped and painted with ink (at least 50 dark pixels anywhere).
 *   xprobe settle WINDOW KEYS
 *   xprobe settle WINDOW click X Y
 *       presses KEYS, or clicks the first button at X,Y of the screen, and
 *       prints the times of the first and of the last damage of WINDOW
 *       (caret blinks aside) before it stayed quiet for 300 ms.
 *
 * KEYS is a key, or keys joined by "+" (ctrl+o, alt+a): all are pressed in
 * turn and let go in reverse, as a hand does. Keys go to the window that has
 * the keyboard focus. WINDOW is a window id as this program or xdotool
 * prints it. Exit status 1 when the awaited event did not come.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static int damage_base;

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

static int is_damage(const XEvent *event)
{
    return event->type == damage_base + XDamageNotify;
}

/* A caret blinking or a line's caret moving changes a strip a few pixels
 * wide; everything an edit repaints is wider. */
static int is_caret(const XEvent *event)
{
    const XDamageNotifyEvent *damage = (const XDamageNotifyEvent *)event;
    return damage->area.width <= 12;
}

static int title_holds(Display *display, Window window, const char *text)
{
    static Atom net_name, utf8;
    if (!net_name) {
        net_name = XInternAtom(display, "_NET_WM_NAME", False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
    }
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

/* Windows come and go while they are followed: a request on one that is gone
 * fails, and the answer counts as nothing found. */
static int ignore_errors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

/* Dark pixels in a band of the window: rows from top to bottom, in per cent
 * of its height. Text is dark on light paper: a band that is not at least
 * half light, or more than two fifths dark, is not painted text (a part of a
 * new window not drawn yet shows black here) and counts as none, and so does
 * a window that failed to be read. */
static long ink(Display *display, Window window, int top, int bottom)
{
    XWindowAttributes attributes;
    long dark = 0, light = 0, all = 0;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        const int y = attributes.height * top / 100;
        const int height = attributes.height * (bottom - top) / 100;
        XImage *image = height > 0 ? XGetImage(display, window, 0, y, (unsigned)attributes.width, (unsigned)height,
                                               AllPlanes, ZPixmap)
                                   : NULL;
        if (image) {
            for (int row = 0; row < image->height; ++row)
                for (int column = 0; column < image->width; ++column) {
                    const unsigned long pixel = image->bits_per_pixel == 32
                                                    ? ((const unsigned int *)(image->data + row * image->bytes_per_line))[column]
                                                    : XGetPixel(image, column, row);
                    const unsigned long luma = ((pixel >> 16 & 0xff) * 3 + (pixel >> 8 & 0xff) * 6 + (pixel & 0xff)) / 10;
                    dark += luma < 110;
                    light += luma > 180;
                }
            all = (long)image->width * image->height;
            XDestroyImage(image);
        }
    }
    return light * 2 >= all && dark * 5 <= all * 2 ? dark : 0;
}

/* Presses the keys of a "+"-joined list, then lets them go in reverse. */
static int press_keys(Display *display, const char *keys)
{
    KeyCode codes[8];
    int count = 0;
    char list[128];
    snprintf(list, sizeof list, "%s", keys);
    for (char *name = strtok(list, "+"); name && count < 8; name = strtok(NULL, "+")) {
        if (!strcmp(name, "ctrl"))
            name = "Control_L";
        else if (!strcmp(name, "alt"))
            name = "Alt_L";
        else if (!strcmp(name, "shift"))
            name = "Shift_L";
        const KeySym symbol = XStringToKeysym(name);
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (!code) {
            fprintf(stderr, "xprobe: no key named %s\n", name);
            return 0;
        }
        codes[count++] = code;
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, codes[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes[i], False, CurrentTime);
    XFlush(display);
    return count > 0;
}

static void drain(Display *display, long long quiet_us)
{
    XEvent event;
    while (next_event(display, &event, quiet_us))
        ;
}

/* ---- launch ---- */

struct tracked {
    Window window;
    Damage damage;
    long long map, title, retitled, damaged, painted, last;
};

enum { kMaxWindows = 512 };
static struct tracked windows[kMaxWindows];
static int window_count;

static struct tracked *find(Window window)
{
    for (int i = 0; i < window_count; ++i)
        if (windows[i].window == window)
            return &windows[i];
    return NULL;
}

static struct tracked *track(Display *display, Window window, long long mapped)
{
    struct tracked *found = find(window);
    if (found || window_count == kMaxWindows)
        return found;
    XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
    struct tracked *entry = &windows[window_count++];
    memset(entry, 0, sizeof *entry);
    entry->window = window;
    entry->damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    entry->map = mapped;
    entry->title = entry->retitled = entry->damaged = entry->painted = entry->last = -1;
    return entry;
}

static int launch(Display *display, int argc, char **argv)
{
    const char *text = "";
    const char *log = "/dev/null";
    long ink_needed = 200;
    long long quiet_us = 300000, timeout_us = 30000000;
    int i = 2;
    for (; i < argc && strcmp(argv[i], "--"); i += 2) {
        if (i + 1 >= argc)
            return 2;
        if (!strcmp(argv[i], "--text"))
            text = argv[i + 1];
        else if (!strcmp(argv[i], "--ink"))
            ink_needed = atol(argv[i + 1]);
        else if (!strcmp(argv[i], "--quiet"))
            quiet_us = atoll(argv[i + 1]) * 1000;
        else if (!strcmp(argv[i], "--timeout"))
            timeout_us = atoll(argv[i + 1]) * 1000000;
        else if (!strcmp(argv[i], "--log"))
            log = argv[i + 1];
        else
            return 2;
    }
    if (i + 1 >= argc)
        return 2;
    char **command = argv + i + 1;

    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    Window root_return, parent, *children = NULL;
    unsigned int child_count = 0;
    if (XQueryTree(display, root, &root_return, &parent, &children, &child_count)) {
        for (unsigned int c = 0; c < child_count; ++c) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[c], &attributes) && attributes.map_state == IsViewable)
                track(display, children[c], 0);
        }
        XFree(children);
    }
    XSync(display, False);

    const long long start = now_us();
    const pid_t child = fork();
    if (child < 0) {
        perror("xprobe: fork");
        return 2;
    }
    if (child == 0) {
        const int out = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        close(ConnectionNumber(display));
        setsid();
        execvp(command[0], command);
        _exit(127);
    }
    printf("pid %d\n", (int)child);
    fflush(stdout);

    struct tracked *chosen = NULL;
    XEvent event;
    for (;;) {
        const long long now = now_us() - start;
        long long wait = timeout_us - now;
        if (chosen && chosen->painted >= 0) {
            const long long quiet_end = (chosen->last > chosen->painted ? chosen->last : chosen->painted) + quiet_us;
            if (now >= quiet_end)
                break;
            if (quiet_end - now < wait)
                wait = quiet_end - now;
        }
        if (wait <= 0) {
            fprintf(stderr, "xprobe: no window named \"%s\" was painted\n", text);
            return 1;
        }
        if (!next_event(display, &event, wait))
            continue;
        const long long at = now_us() - start;
        struct tracked *entry = NULL;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            entry = track(display, event.xcreatewindow.window, -1);
        } else if (event.type == MapNotify && event.xmap.event == root) {
            entry = track(display, event.xmap.window, -1);
            if (entry && entry->map < 0)
                entry->map = at;
        } else if (event.type == PropertyNotify) {
            entry = find(event.xproperty.window);
            if (entry && entry->title >= 0 && title_holds(display, entry->window, text))
                entry->retitled = at;
        } else if (is_damage(&event)) {
            const XDamageNotifyEvent *damage = (const XDamageNotifyEvent *)&event;
            entry = find(damage->drawable);
            if (entry && entry->map >= 0) {
                if (entry->damaged < 0)
                    entry->damaged = at;
                if (!is_caret(&event) && entry->painted >= 0)
                    entry->last = at;
                /* The text band is read only once the title names the file,
                 * so a splash or another window costs the editor nothing. */
                if (entry->painted < 0 && entry->title >= 0 && ink(display, entry->window, 35, 65) >= ink_needed)
                    entry->painted = entry->last = at;
            }
        }
        if (entry && entry->title < 0 && title_holds(display, entry->window, text)) {
            entry->title = entry->retitled = at;
            /* A window painted before its title named the file shows it now. */
            if (entry->map >= 0 && entry->damaged >= 0 && ink(display, entry->window, 35, 65) >= ink_needed)
                entry->painted = entry->last = at;
        }
        if (!chosen && entry && entry->map >= 0 && entry->title >= 0)
            chosen = entry;
    }
    printf("window %lu\nmap %lld\ntitle %lld\ndamage %lld\npaint %lld\nsettled %lld\nretitled %lld\n", chosen->window,
           chosen->map, chosen->title, chosen->damaged, chosen->painted, chosen->last, chosen->retitled);
    return 0;
}

/* ---- answers to one input ---- */

static int type_keys(Display *display, Window window, int count)
{
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    for (int i = 0; i < count; ++i) {
        /* Whatever the last key still repaints settles first. */
        drain(display, 30000);
        const long long start = now_us();
        if (!press_keys(display, "a"))
            return 2;
        long long answered = -1;
        XEvent event;
        while (answered < 0 && next_event(display, &event, 2000000)) {
            if (is_damage(&event) && !is_caret(&event))
                answered = now_us() - start;
        }
        if (answered < 0) {
            fprintf(stderr, "xprobe: key %d changed nothing on the window\n", i + 1);
            return 1;
        }
        printf("%lld\n", answered);
    }
    XDamageDestroy(display, damage);
    return 0;
}

static int keys_until_title(Display *display, Window window, const char *keys, const char *text)
{
    XSelectInput(display, window, PropertyChangeMask);
    XSync(display, False);
    const long long start = now_us();
    if (!press_keys(display, keys))
        return 2;
    XEvent event;
    while (now_us() - start < 10000000) {
        if (next_event(display, &event, 100000) && event.type != PropertyNotify)
            continue;
        if (title_holds(display, window, text)) {
            printf("%lld\n", now_us() - start);
            return 0;
        }
    }
    fprintf(stderr, "xprobe: the title never named %s\n", text);
    return 1;
}

static int keys_until_dialog(Display *display, const char *keys)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const long long start = now_us();
    if (!press_keys(display, keys))
        return 2;
    Window shown = None;
    Window made[64];
    int made_count = 0;
    XEvent event;
    while (now_us() - start < 10000000) {
        if (!next_event(display, &event, 100000))
            continue;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root && !event.xcreatewindow.override_redirect
            && made_count < 64) {
            made[made_count++] = event.xcreatewindow.window;
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect
                   && shown == None) {
            shown = event.xmap.window;
            /* A window made before and shown again is followed from its map. */
            int known = 0;
            for (int i = 0; i < made_count; ++i)
                known |= made[i] == shown;
            if (!known)
                XDamageCreate(display, shown, XDamageReportRawRectangles);
        } else if (is_damage(&event) && shown != None && ((XDamageNotifyEvent *)&event)->drawable == shown) {
            const long long at = now_us() - start;
            if (ink(display, shown, 0, 100) >= 50) {
                printf("%lld\n", at);
                return 0;
            }
        }
    }
    fprintf(stderr, "xprobe: no window was shown\n");
    return 1;
}

static int settle(Display *display, Window window, int argc, char **argv)
{
    const int click = !strcmp(argv[3], "click");
    if (click && argc < 6)
        return 2;
    /* The pointer is there first, so that leaving a button behind repaints
     * nothing inside the clock. */
    if (click)
        XTestFakeMotionEvent(display, -1, atoi(argv[4]), atoi(argv[5]), CurrentTime);
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    drain(display, 100000);
    const long long start = now_us();
    if (click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    } else if (!press_keys(display, argv[3])) {
        return 2;
    }
    long long first = -1, last = -1;
    XEvent event;
    while (next_event(display, &event, first < 0 ? 10000000 : 300000)) {
        if (!is_damage(&event) || is_caret(&event) || ((XDamageNotifyEvent *)&event)->drawable != window)
            continue;
        last = now_us() - start;
        if (first < 0)
            first = last;
    }
    XDamageDestroy(display, damage);
    if (first < 0) {
        fprintf(stderr, "xprobe: the window did not change\n");
        return 1;
    }
    printf("%lld %lld\n", first, last);
    return 0;
}

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    const int known = (!strcmp(mode, "launch") && argc > 3) || (!strcmp(mode, "type") && argc == 4)
                      || (!strcmp(mode, "title") && argc == 5) || (!strcmp(mode, "dialog") && argc == 3)
                      || (!strcmp(mode, "settle") && argc >= 4);
    if (!known) {
        fprintf(stderr, "usage: xprobe launch [--text T] [--ink N] [--quiet MS] [--timeout S] [--log F] -- COMMAND...\n"
                        "       xprobe type WINDOW COUNT | title WINDOW KEYS TEXT | dialog KEYS\n"
                        "       xprobe settle WINDOW KEYS | settle WINDOW click X Y\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    int damage_error;
    if (!XDamageQueryExtension(display, &damage_base, &damage_error)) {
        fprintf(stderr, "xprobe: the display has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    int result;
    if (!strcmp(mode, "launch"))
        result = launch(display, argc, argv);
    else if (!strcmp(mode, "type"))
        result = type_keys(display, (Window)strtoul(argv[2], NULL, 0), atoi(argv[3]));
    else if (!strcmp(mode, "title"))
        result = keys_until_title(display, (Window)strtoul(argv[2], NULL, 0), argv[3], argv[4]);
    else if (!strcmp(mode, "dialog"))
        result = keys_until_dialog(display, argv[2]);
    else
        result = settle(display, (Window)strtoul(argv[2], NULL, 0), argc, argv);
    XCloseDisplay(display);
    return result;
}
