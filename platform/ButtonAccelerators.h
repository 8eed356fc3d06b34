#pragma once

class QCoreApplication;

// A button's accelerator (Alt and its underlined letter) presses it at once,
// as a click does, for every button of the program: Qt on its own shows the
// button down for 100 ms before it runs the command, which the user feels
// as a lag on every keyboard press of Replace All, Find Next or OK.
namespace buttonaccelerators {

// From now on, for every window of the application.
void pressAtOnce(QCoreApplication& application);

} // namespace buttonaccelerators
