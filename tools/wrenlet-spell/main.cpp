#include "SpellCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    const spellcommand::Parsed parsed = spellcommand::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.arguments) {
        std::cerr << "wrenlet-spell: " << parsed.error << '\n' << spellcommand::kUsage;
        return spellcommand::kError;
    }
    return spellcommand::Run(*parsed.arguments, std::cout, std::cerr);
}
