#pragma once

#include <functional>
#include <string_view>

// The engine shows nothing itself. The one box it asks for (a second
// dictionary object, a programming fault) goes to a handler that the window
// layer installs: an error box captioned "Error" with one OK button.
namespace spell {

// The text is UTF-8; its lines are separated by "\r".
using ErrorBoxHandler = std::function<void(std::string_view text)>;

// Installs the handler; an empty one shows nothing.
void InstallErrorBox(ErrorBoxHandler handler);

void ShowErrorBox(std::string_view text);

} // namespace spell
