#pragma once

#include <map>
#include <string>
#include <vector>

// What a command-line program printed and the status it ended with.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program with the arguments (no shell between), with the given
// environment variables changed, its standard input read from a file and,
// when one is named, in another current folder, and waits for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {},
                      const std::string& input = "/dev/null", const std::string& folder = {});
