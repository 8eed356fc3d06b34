#include "tools/wrenlet-spell/SpellCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The report can be long: C++ streams of their own are much faster than stdio's.
    std::ios::sync_with_stdio(false);
    const spellcommand::Parsed parsed = spellcommand::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.arguments) {
        std::cerr << "wrenlet-spell: " << parsed.error << '\n' << spellcommand::kUsage;
        return spellcommand::kError;
    }
    return spellcommand::Run(*parsed.arguments, std::cout, std::cerr);
}
