#include "core/FaultInjection.h"

namespace fault {

namespace detail {
Handler handler = nullptr;
ErrorHandler errorHandler = nullptr;
}

void setHandler(Handler handler)
{
    detail::handler = handler;
}

void setErrorHandler(ErrorHandler handler)
{
    detail::errorHandler = handler;
}

} // namespace fault
