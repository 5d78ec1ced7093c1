/*
 * Compares the argument array SplitCommandLine builds with the expected tokens. The program path
 * comes first, the tokens follow, and a null pointer ends the array, as for main().
 */
#include "SplitCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const char* text)
{
    int argc = 0;
    char** argv = nullptr;
    SplitCommandLine(text, "/opt/vexil/bin/vexil", argc, argv);
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i)
        out.emplace_back(argv[i]);
    // The array therefore needs argc + 1 entries.
    EXPECT_EQ(argv[argc], nullptr);
    return out;
}

struct SplitCase {
    const char* text;
    std::vector<std::string> tokens;
};

class SplitCommandLineTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTable, GivesTheTokensAfterTheProgramPath)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> expected{ "/opt/vexil/bin/vexil" };
    expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
    EXPECT_EQ(split(c.text), expected) << "text: " << c.text;
}

// A backslash makes the next quote, space or backslash an ordinary character. A closing quote ends
// the token even without a blank, so ab"cd"e gives abcd and e. Text that stops right after a
// closing quote or a blank yields one more, empty token.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTable,
    ::testing::Values(
        SplitCase{ R"(a "b c" d\ e \"f)", { "a", "b c", "d e", "\"f" } },
        SplitCase{ R"(ab"cd"e)", { "abcd", "e" } },
        SplitCase{ R"("abc")", { "abc", "" } },
        SplitCase{ R"(x"")", { "x", "" } },
        SplitCase{ R"(a\\b)", { "a\\b" } },
        SplitCase{ "a ", { "a", "" } },
        SplitCase{ "  a   b", { "a", "b" } },
        SplitCase{ R"(-p "My Profile" plan.dxf)", { "-p", "My Profile", "plan.dxf" } },
        // An empty value still gives one (empty) argument.
        SplitCase{ "", { "" } }));

TEST(SplitCommandLine, NullTextGivesOneEmptyArgument)
{
    int argc = 0;
    char** argv = nullptr;
    SplitCommandLine(nullptr, "prog", argc, argv);
    // Null counts as empty text: the program path plus one empty argument.
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(argv[0], "prog");
    EXPECT_STREQ(argv[1], "");
}

} // namespace
