#pragma once

// The application's mouse pointer during a spell check: the hourglass while
// the run scans or the dialog looks for suggestions, the normal pointer
// otherwise. An object remembers the shape when made and puts it back when
// it goes, also when an error passes through.
class MousePointer {
public:
    enum class Shape { Normal, Hourglass };

    MousePointer();
    ~MousePointer();
    MousePointer(const MousePointer&) = delete;
    MousePointer& operator=(const MousePointer&) = delete;

    static void set(Shape shape);
    static Shape current();

private:
    Shape m_remembered;
};
