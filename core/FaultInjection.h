#pragma once

// Named points on the save paths at which a test can stop the program, make
// a system call fail or choose the name a new file tries first. The program
// itself installs no handler, so a point costs one test of a pointer; only
// tests install one (the crash tests' helper program kills the process at the
// point it was told; the write policy's tests make a point report a full
// disk, or plant a link where the next hidden file would go).
namespace fault {

using Handler = void (*)(const char* point);
// Returns the errno value the call at that point is to fail with, or 0.
using ErrorHandler = int (*)(const char* point);
// Returns the six characters a hidden file's name is to try first, or null.
using NameHandler = const char* (*)(const char* point);

void setHandler(Handler handler);
void setErrorHandler(ErrorHandler handler);
void setNameHandler(NameHandler handler);

namespace detail {
extern Handler handler;
extern ErrorHandler errorHandler;
extern NameHandler nameHandler;
}

inline void point(const char* name)
{
    if (detail::handler)
        detail::handler(name);
}

// The failure a test asks for at a system call, or 0 to make the call.
inline int injectedError(const char* name)
{
    return detail::errorHandler ? detail::errorHandler(name) : 0;
}

// The name ending a test asks for at a new hidden file, or null.
inline const char* injectedName(const char* name)
{
    return detail::nameHandler ? detail::nameHandler(name) : nullptr;
}

} // namespace fault
