#pragma once

// Named points on the save paths at which a crash test can stop the program.
// The program itself installs no handler, so a point costs one test of a
// pointer; only the crash tests' helper program installs one (which kills
// the process at the point it was told).
namespace fault {

using Handler = void (*)(const char* point);

void setHandler(Handler handler);

namespace detail {
extern Handler handler;
}

inline void point(const char* name)
{
    if (detail::handler)
        detail::handler(name);
}

} // namespace fault
