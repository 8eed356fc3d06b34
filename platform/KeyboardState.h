#pragma once

#include <QObject>

#include <memory>
#include <optional>

class QTimer;

// The toggle keys' state, for the status bar. Known on an X11 display (the
// keyboard's indicators); elsewhere unknown.
namespace keyboardstate {

struct Toggles {
    bool numLock = false;
    bool capsLock = false;
    bool operator==(const Toggles&) const = default;
};

std::optional<Toggles> read();

// Tests replace the reading; nullopt goes back to the real keyboard. The
// watcher tells its windows at once.
void setOverride(std::optional<Toggles> toggles);

// The toggle keys' state for every window of the program, and a signal when
// it changes. On X11 the server reports each change of the indicators, so
// nothing runs while the keys stay as they are; a server without the
// keyboard extension's events is read by one program-wide timer instead.
class Watcher : public QObject {
    Q_OBJECT
public:
    static Watcher& instance();
    ~Watcher() override;

    std::optional<Toggles> toggles() const { return m_toggles; }

signals:
    void changed();

private:
    class EventFilter;

    explicit Watcher(QObject* parent);
    // Reads the keyboard again and signals when the state differs.
    void refresh();

    std::optional<Toggles> m_toggles;
    std::unique_ptr<EventFilter> m_filter;
    QTimer* m_poll = nullptr;

    friend void setOverride(std::optional<Toggles> toggles);
};

} // namespace keyboardstate
