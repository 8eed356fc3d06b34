#pragma once

class QWidget;

// Keeping a window above all others. The state is kept here as well as asked
// of the window system, so that tests can read it; where the window system
// lets no program keep itself on top (Wayland), nothing is changed.
namespace topmostband {

bool supported();
void set(QWidget* window, bool topmost);
bool isSet(const QWidget* window);

} // namespace topmostband

// A window that may be kept on top, and steps out of the topmost band while
// the program's modal dialogs and questions are shown, so that it never
// covers them.
class StayOnTop {
public:
    // Out of the topmost band, whatever the option says.
    virtual void SuspendStayOnTop() = 0;
    // Back into it when the option is still chosen.
    virtual void ResumeStayOnTop() = 0;

protected:
    ~StayOnTop() = default;
};

// The bracket around one modal dialog or question: SuspendStayOnTop when it
// is made, ResumeStayOnTop when it goes, however the scope is left.
class SuspendedStayOnTop {
public:
    [[nodiscard]] explicit SuspendedStayOnTop(StayOnTop& window) : m_window(window) { m_window.SuspendStayOnTop(); }
    ~SuspendedStayOnTop() { m_window.ResumeStayOnTop(); }
    SuspendedStayOnTop(const SuspendedStayOnTop&) = delete;
    SuspendedStayOnTop& operator=(const SuspendedStayOnTop&) = delete;

private:
    StayOnTop& m_window;
};
