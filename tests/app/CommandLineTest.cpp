/*
 * Tests how the program's arguments are split and when it tells that no window can be shown. A
 * table of cases runs through one parameterised test, which compares the parse result field by
 * field. A second table hands the values of the environment to missingDisplay as arguments, so the
 * outcome does not depend on the display of the machine that runs the tests.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using commandline::Action;
using Words = std::vector<std::string>;

// One row of the table: the arguments and what parse must make of them. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct Case {
    const char* name;
    Words arguments;
    Action action;
    bool newInstance;
    // Starts with the program name and keeps file names given before the separator. The program's
    // own options are taken out, and the first "--" goes into neither list.
    Words toolkit;
    Words afterSeparator;
    // Holds the first unknown option only, --bogus and not --other. It is filled even when help
    // wins and the action is not RefuseOption.
    std::string unknownOption = {};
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
    EXPECT_EQ(parsed.unknownOption, c.unknownOption);
}

// Together the rows fix an order: the separator ends the reading of options, then the first
// request for help or version wins, then an unknown option is refused, and otherwise the program
// runs.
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
        Case{"NothingAtAll", {}, Action::Run, false, {}, {}},
        // A misspelt option is no file name: refused, never opened as a document.
        Case{"AnUnknownOptionIsRefused", {"wrenlet", "f", "--bogus", "--other"}, Action::RefuseOption, false,
             {"wrenlet", "f"}, {}, "--bogus"},
        Case{"HelpWinsOverAnUnknownOption", {"wrenlet", "--bogus", "--help"}, Action::ShowHelp, false, {"wrenlet"},
             {}, "--bogus"},
        Case{"AnUnknownOptionAfterTheSeparatorIsAFile", {"wrenlet", "--", "--bogus"}, Action::Run, false,
             {"wrenlet"}, {"--bogus"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CommandLine, NoDisplayIsToldOnlyWhenNothingCouldShowAWindow)
{
    const std::string missing = "cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // A null pointer stands for a variable that is not set, and an empty one counts the same, as
    // the second row shows. A platform named in the variable or after -platform silences the
    // message. An empty result means there is nothing to tell.
    const struct {
        Words arguments;
        const char* platform;
        const char* display;
        const char* wayland;
        std::string expected;
    } cases[] = {
        {{"wrenlet", "a.txt"}, nullptr, nullptr, nullptr, missing},
        {{"wrenlet"}, "", "", "", missing},
        {{"wrenlet"}, nullptr, ":0", nullptr, ""},
        {{"wrenlet"}, nullptr, nullptr, "wayland-0", ""},
        {{"wrenlet"}, "offscreen", nullptr, nullptr, ""},
        {{"wrenlet", "-platform", "offscreen"}, nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandline::missingDisplay(c.arguments, c.platform, c.display, c.wayland), c.expected)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-");
}
