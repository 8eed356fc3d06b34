/*
 * Keeps the process-wide handler that fault::point calls, null until one is set.
 */
#include "FaultInjection.h"

namespace fault {

namespace detail {
Handler handler = nullptr;
}

void setHandler(Handler handler)
{
    detail::handler = handler;
}

} // namespace fault
