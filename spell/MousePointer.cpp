#include "spell/MousePointer.h"

#include <QApplication>
#include <QCursor>

namespace {

// One override level at most, so that shapes set in any order never pile up.
bool& hourglassShown()
{
    static bool shown = false;
    return shown;
}

} // namespace

MousePointer::MousePointer() : m_remembered(current()) {}

MousePointer::~MousePointer()
{
    set(m_remembered);
}

void MousePointer::set(Shape shape)
{
    const bool hourglass = shape == Shape::Hourglass;
    if (hourglass == hourglassShown())
        return;
    hourglassShown() = hourglass;
    if (hourglass)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

MousePointer::Shape MousePointer::current()
{
    return hourglassShown() ? Shape::Hourglass : Shape::Normal;
}
