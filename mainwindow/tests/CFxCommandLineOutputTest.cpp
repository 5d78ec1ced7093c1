#include "CFxCommandLineOutput.h"

#include <gtest/gtest.h>

namespace {

struct OutputCase
{
    const char* name;
    QString prompt;
    QString input;
    bool idle;
    QString text;
    QStringList lines;
    QString promptAfter;
    QString suffixAfter;
};

TEST(CFxCommandLineOutput, PrintedTextFollowsTheLineRules)
{
    const QString cmd = QStringLiteral("Command");
    const std::vector<OutputCase> cases = {
        { "a finished line while idle writes the old prompt and the text, then the default prompt",
          "Command: ", "", true, "abc\n", { "Command: abc" }, "Command: ", "" },
        { "text without a line feed while a command runs stays on the command line",
          "Specify point: ", "", false, "abc", {}, "Specify point: abc", "" },
        { "runs of line feeds count once: no empty lines",
          "", "", false, "a\n\n\nb\n", { "a", "b" }, "", "" },
        { "a carriage return starts the line afresh, prompt and typed input included",
          "Specify point: ", "12", false, "first\rsecond\n", { "second" }, "", "" },
        { "a line of only spaces is not written", "", "", false, "   \n", {}, "   ", "" },
        { "a prompt of only spaces is not written and stays", "   ", "", false, "\n", {}, "   ", "" },
        { "a prompt ended by a line feed is the line, its trailing blanks cut",
          "Specify point: 1,2  ", "", false, "\nNext: ", { "Specify point: 1,2" }, "Next: ", "" },
        { "text printed while something is typed goes after the typed input",
          "Command: ", "LI", false, "x", {}, "Command: ", "x" },
        { "text without a line feed while idle ends its line under the default prompt",
          "Command: ", "", true, "abc", { "Command: abc" }, "Command: ", "" },
        { "markup characters are printed as typed",
          "", "", false, "<b>&amp;</b>\n", { "&lt;b&gt;&amp;amp;&lt;/b&gt;" }, "", "" },
        { "typed input on a written line is escaped too",
          "Command: ", "a<b", false, "\n", { "Command: a&lt;b" }, "", "" },
        { "markup without a line feed is escaped on the prompt",
          "New value ", "", false, "<1>: ", {}, "New value &lt;1&gt;: ", "" },
        { "markup without a line feed after typed input is escaped after it",
          "Command: ", "LI", false, "a&b", {}, "Command: ", "a&amp;b" },
    };
    for (const OutputCase& c : cases) {
        CFxCommandLineState state;
        state.prompt = c.prompt;
        state.input = c.input;
        const QStringList lines = CFxCommandLineOutput::Write(state, c.text, c.idle, cmd);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(state.prompt, c.promptAfter) << c.name;
        EXPECT_EQ(state.suffix, c.suffixAfter) << c.name;
    }
}

// A carriage return at the end of one output makes the next output start the line afresh,
// even one without a line feed of its own.
TEST(CFxCommandLineOutput, ACarriageReturnCarriesOverToTheNextOutput)
{
    CFxCommandLineState state;
    state.prompt = QStringLiteral("Specify point: ");
    EXPECT_TRUE(CFxCommandLineOutput::Write(state, QStringLiteral("10%\r"), false, QString()).isEmpty());
    EXPECT_TRUE(CFxCommandLineOutput::Write(state, QStringLiteral("20%"), false, QString()).isEmpty());
    EXPECT_EQ(state.prompt, QStringLiteral("20%"));
    EXPECT_EQ(CFxCommandLineOutput::Write(state, QStringLiteral("\n"), false, QString()), QStringList({ "20%" }));
}

// Each run of text between line ends is escaped on its own: plain runs beside runs with markup,
// before and after line feeds and carriage returns.
TEST(CFxCommandLineOutput, RunsAroundLineEndsAreEscapedEachAsItNeeds)
{
    struct Case
    {
        QString text;
        QStringList lines;
        QString promptAfter;
    };
    const Case cases[] = {
        { "a<b\nplain", { "Cmd: a&lt;b" }, "plain" },
        { "plain\n\"q\" & r", { "Cmd: plain" }, "&quot;q&quot; &amp; r" },
        { "x\r<y>\nz>", { "&lt;y&gt;" }, "z&gt;" },
        { "\n", { "Cmd:" }, "" },
    };
    for (const Case& c : cases) {
        CFxCommandLineState state;
        state.prompt = QStringLiteral("Cmd: ");
        EXPECT_EQ(CFxCommandLineOutput::Pass(state, c.text), c.lines) << c.text.toStdString();
        EXPECT_EQ(state.prompt, c.promptAfter) << c.text.toStdString();
    }
}

// Long texts are looked at several characters at a time: each character that ends a line or
// is escaped is found wherever it stands, at the start, middle or end of a step or after the
// last whole step, beside characters that merely come close to it.
TEST(CFxCommandLineOutput, EachSpecialCharacterIsFoundAtAnyPlaceInALongText)
{
    const QString plain = QStringLiteral("Specify next point; or (Undo/Close) ='?");
    const struct
    {
        QChar c;
        QString shown;
        bool endsLine;
    } specials[] = { { u'<', "&lt;", false }, { u'>', "&gt;", false }, { u'&', "&amp;", false },
                     { u'"', "&quot;", false }, { u'\n', "", true } };
    for (const auto& special : specials) {
        for (qsizetype at = 0; at < plain.size(); ++at) {
            QString text = plain;
            text[at] = special.c;
            CFxCommandLineState state;
            const QStringList lines = CFxCommandLineOutput::Pass(state, text);
            const QString before = plain.left(at);
            const QString after = plain.mid(at + 1);
            const std::string where = std::to_string(at) + " " + text.toStdString();
            if (special.endsLine) {
                // A line keeps no trailing blanks; an empty one is not written.
                QString line = before;
                while (line.endsWith(u' '))
                    line.chop(1);
                EXPECT_EQ(lines, line.isEmpty() ? QStringList() : QStringList({ line })) << where;
                EXPECT_EQ(state.prompt, after) << where;
            } else {
                EXPECT_TRUE(lines.isEmpty()) << where;
                EXPECT_EQ(state.prompt, before + special.shown + after) << where;
                // The same text as a new prompt after a finished line, and an answer echoed
                // into it.
                CFxCommandLineState next;
                next.prompt = QStringLiteral("Command: LINE");
                EXPECT_EQ(CFxCommandLineOutput::Pass(next, u'\n' + text), QStringList({ "Command: LINE" })) << where;
                EXPECT_TRUE(CFxCommandLineOutput::Pass(next, QStringLiteral("1,2")).isEmpty()) << where;
                EXPECT_EQ(next.prompt, before + special.shown + after + QStringLiteral("1,2")) << where;
            }
        }
    }
}

TEST(CFxCommandLineOutput, AnEmptyPromptGetsTheDefaultPromptEvenForEmptyText)
{
    CFxCommandLineState state;
    const QStringList lines = CFxCommandLineOutput::Write(state, QString(), true, QStringLiteral("Command"));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(state.prompt, QStringLiteral("Command: "));
}

TEST(CFxCommandLineOutput, AVariableValueWithMarkupIsEscapedInThePrompt)
{
    CFxCommandLineState state;
    CFxCommandLineOutput::Write(state, QString(), true, QStringLiteral("<i>Cmd</i>"));
    EXPECT_EQ(state.prompt, QStringLiteral("&lt;i&gt;Cmd&lt;/i&gt;: "));
}

} // namespace
