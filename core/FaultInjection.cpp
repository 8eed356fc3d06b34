/*
 * Holds the handler pointers behind the named points and the functions that set them; a null
 * pointer leaves its kind of point inactive.
 */
#include "core/FaultInjection.h"

namespace fault {

namespace detail {
Handler handler = nullptr;
ErrorHandler errorHandler = nullptr;
NameHandler nameHandler = nullptr;
}

void setHandler(Handler handler)
{
    detail::handler = handler;
}

void setErrorHandler(ErrorHandler handler)
{
    detail::errorHandler = handler;
}

void setNameHandler(NameHandler handler)
{
    detail::nameHandler = handler;
}

} // namespace fault
