#include "platform/ClipboardState.h"
#include "tests/platform/x11/X11Support.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <thread>
#include <vector>

// Whether the clipboard holds text, with another program owning the X
// clipboard (X11Main.cpp): a connection of the test's own that offers the
// formats it is given, as an editor or an image viewer would.
namespace {

class ForeignOwner {
public:
    explicit ForeignOwner(std::vector<const char*> targets) : m_targets(std::move(targets))
    {
        m_display = XOpenDisplay(nullptr);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        XSync(m_display, False);
        m_answering = std::thread([this] { answer(); });
    }
    ~ForeignOwner()
    {
        m_done = true;
        m_answering.join();
        XCloseDisplay(m_display);
    }
    ForeignOwner(const ForeignOwner&) = delete;
    ForeignOwner& operator=(const ForeignOwner&) = delete;

private:
    // Answers every request for the list of formats; any other is refused.
    void answer()
    {
        const Atom targets = XInternAtom(m_display, "TARGETS", False);
        std::vector<Atom> offered{targets};
        for (const char* name : m_targets)
            offered.push_back(XInternAtom(m_display, name, False));
        while (!m_done) {
            pollfd readable{ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&readable, 1, 20);
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = request.requestor;
                reply.selection = request.selection;
                reply.target = request.target;
                reply.time = request.time;
                reply.property = None;
                if (request.target == targets) {
                    XChangeProperty(m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(offered.data()),
                                    static_cast<int>(offered.size()));
                    reply.property = request.property;
                }
                XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(m_display);
            }
        }
    }

    std::vector<const char*> m_targets;
    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_clipboard = 0;
    std::atomic<bool> m_done{false};
    std::thread m_answering;
};

bool imagePluginsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// The clipboard's answer once this program has heard of the change: its
// own copy and a new owner may each be told twice, so the program is left
// until it has heard nothing more for a while.
bool hasTextAfterTheChange(QSignalSpy& changes)
{
    if (changes.isEmpty()) {
        EXPECT_TRUE(changes.wait(5000)) << "the program hears of the new owner";
    }
    do
        changes.clear();
    while (changes.wait(150));
    return clipboardstate::Watcher::instance().hasText();
}

} // namespace

TEST(ClipboardStateX11, AnotherProgramsTextIsSeenWithoutLookingAtImageFormats)
{
    if (const std::string missing = missingForX11("Xvfb"); !missing.empty())
        GTEST_SKIP() << missing;
    const bool mappedBefore = imagePluginsMapped();
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    QGuiApplication::clipboard()->setText(QStringLiteral("ours"));
    EXPECT_TRUE(hasTextAfterTheChange(changes)) << "the program's own text";
    {
        ForeignOwner editor({"UTF8_STRING", "text/plain;charset=utf-8"});
        EXPECT_TRUE(hasTextAfterTheChange(changes)) << "an editor's text";
    }
    EXPECT_FALSE(hasTextAfterTheChange(changes)) << "the owner went, and its text with it";
    {
        ForeignOwner viewer({"image/png", "image/bmp"});
        EXPECT_FALSE(hasTextAfterTheChange(changes)) << "a picture is no text";
    }
    if (!mappedBefore) {
        EXPECT_FALSE(imagePluginsMapped()) << "asking loaded the image plugins";
    }
}
