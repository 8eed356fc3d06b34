/*
 * Checks how commandline::parse sorts the program's arguments, with one table row for each case.
 * The program's own options are taken out and become the action or the new-instance flag, toolkit
 * options and file names stay in their order in one list, and whatever follows the first "--" goes
 * to a second list untouched.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using commandline::Action;
using Words = std::vector<std::string>;

// One row: the arguments given and the four results expected. The program name counts as an
// argument and stays first in toolkit, so {"wrenlet", "--new-instance", "f"} leaves {"wrenlet",
// "f"}.
struct Case {
    const char* name;
    Words arguments;
    Action action;
    bool newInstance;
    Words toolkit;
    Words afterSeparator;
};

class CommandLineCases : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(CommandLineCases, SplitsTheArguments)
{
    const Case& c = GetParam();
    const commandline::Parsed parsed = commandline::parse(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.newInstance, c.newInstance);
    EXPECT_EQ(parsed.toolkitArguments, c.toolkit);
    EXPECT_EQ(parsed.filesAfterSeparator, c.afterSeparator);
}

// The last argument names each test after its row; GoogleTest needs these names unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineCases,
    testing::Values(
        Case{"SeveralFilesInOrder", {"wrenlet", "b.txt", "a.txt"}, Action::Run, false, {"wrenlet", "b.txt", "a.txt"}, {}},
        // Everything after the separator is a file, options and a second "--" too.
        Case{"AfterTheSeparator", {"wrenlet", "x", "--", "-reverse", "--help", "--"}, Action::Run, false,
             {"wrenlet", "x"}, {"-reverse", "--help", "--"}},
        Case{"ToolkitOptionsStayForTheToolkit", {"wrenlet", "-style", "fusion", "-reverse", "f"}, Action::Run, false,
             {"wrenlet", "-style", "fusion", "-reverse", "f"}, {}},
        Case{"NewInstance", {"wrenlet", "--new-instance", "f"}, Action::Run, true, {"wrenlet", "f"}, {}},
        Case{"HelpAmongFiles", {"wrenlet", "f", "-h"}, Action::ShowHelp, false, {"wrenlet", "f"}, {}},
        Case{"TheFirstOfHelpAndVersionWins", {"wrenlet", "--version", "--help"}, Action::ShowVersion, false,
             {"wrenlet"}, {}},
        Case{"HelpAfterTheSeparatorIsAFile", {"wrenlet", "--", "--version"}, Action::Run, false, {"wrenlet"},
             {"--version"}},
        Case{"NothingAtAll", {}, Action::Run, false, {}, {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
