#pragma once

#include <QObject>

#include <optional>

// Whether the clipboard holds text, for the Paste commands of every window.
// Asking the clipboard is a round trip to the display server (on X11 the
// program asks the owner for its formats itself: Qt would first look at
// every image format the program could read): too dear for each keystroke.
// The answer is kept until the clipboard changes or the program becomes
// active again (a display server that reports no foreign changes is asked
// anew then); the windows still read it only when they refresh their
// commands.
namespace clipboardstate {

class Watcher : public QObject {
    Q_OBJECT
public:
    static Watcher& instance();

    bool hasText();

private:
    explicit Watcher(QObject* parent);
    void forget();

    std::optional<bool> m_hasText;
};

} // namespace clipboardstate
