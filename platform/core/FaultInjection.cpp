#include "FaultInjection.h"

#ifdef WRENLET_FAULT_INJECTION

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace fault {

void point(const char* name)
{
    const char* wanted = std::getenv("WRENLET_FAULT_AT");
    if (wanted && std::strcmp(wanted, name) == 0)
        std::raise(SIGKILL);
}

} // namespace fault

#endif
