#pragma once

#include <string>

// The three free-resource figures of the about box (GDI, System, User), each a
// whole percentage from 0 to 100 of what is free:
// graphics = this process's open-file limit, system = physical memory,
// user = the file system that holds the settings. A figure the system does
// not give reads 0.
namespace systemresources {

int freeGraphicsPercent();
int freeSystemPercent();
int freeUserPercent();

// The share of total that free is, in whole percent, rounded down and kept
// within 0 to 100; 0 when total is 0.
int percentOf(unsigned long long free, unsigned long long total);

// The number pattern #0.0 "%": "73.0 %".
std::string percentText(int percent);

} // namespace systemresources
