#pragma once

// Named points on the save paths at which a crash test can kill the process.
// In builds without WRENLET_FAULT_INJECTION the points compile to nothing; with
// it, the process kills itself with SIGKILL at the point whose name equals the
// environment variable WRENLET_FAULT_AT. Only test programs define it.
namespace fault {

#ifdef WRENLET_FAULT_INJECTION
void point(const char* name);
#else
inline void point(const char*) {}
#endif

} // namespace fault
