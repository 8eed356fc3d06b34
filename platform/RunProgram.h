#pragma once

#include <QString>

// Starts another program with one file as its only argument, never through a
// shell, so no file name can become a command. Returns an empty text when the
// program started, otherwise why it did not.
namespace runprogram {

QString start(const QString& program, const QString& file);

// True when program names a program that start() can run: an executable
// file at that path, or for a bare name, one found on the PATH.
bool isInstalled(const QString& program);

} // namespace runprogram
