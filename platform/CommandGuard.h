#pragma once

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// The application's error box: an error that no command handler caught is
// shown in a box titled "Wrenlet+" and the program goes on.
namespace commandguard {

// Runs command; any exception it lets through is shown in the error box.
// Returns false when the command ended with an error.
bool run(QWidget* parent, const std::function<void()>& command);

// Shows message in the application's error box.
void showError(QWidget* parent, const QString& message);

// A slot that runs f under the guard, for connect().
template <typename F>
auto wrap(QWidget* parent, F f)
{
    return [parent, f = std::move(f)](auto&&...) { run(parent, f); };
}

} // namespace commandguard
