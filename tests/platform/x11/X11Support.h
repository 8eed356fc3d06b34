#pragma once

#include <string>

// Why a test on the X server cannot run here, or empty: the server did not
// start, or the tool that drives or reads it is not installed.
std::string missingForX11(const char* tool);
