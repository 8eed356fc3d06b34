/*
 * Keeps one handler for the whole program in a function-local static and passes texts to it while
 * one is set.
 */
#include "spell/engine/ErrorBox.h"

#include <utility>

namespace spell {
namespace {

ErrorBoxHandler& handler()
{
    static ErrorBoxHandler value;
    return value;
}

} // namespace

void InstallErrorBox(ErrorBoxHandler value)
{
    handler() = std::move(value);
}

void ShowErrorBox(std::string_view text)
{
    if (handler())
        handler()(text);
}

} // namespace spell
