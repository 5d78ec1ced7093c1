#include "CFxCommandLine.h"
#include "CFxCommandWindowImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxTranscriptText.h"
#include "CFxUserInterfaceLock.h"
#include "CFxExpressionParser.h"
#include "CFxHostAppServices.h"
#include "HostAppServicesStub.h"
#include "CFxScriptEngine.h"
#include "CFxTracker.h"
#include "CFxOutputWindow.h"
#include "CFxUI.h"
#include "CFxUIItems.h"
#include "VxFakeUIItem.h"
#include "VxFakeCurrentProfile.h"
#include "MainWindowTestServices.h"
#include "EngineDatabaseScope.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"

#include <QAction>
#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMainWindow>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// A document's script engine that runs nothing and only tells whether a script runs.
struct ScriptState : CFxScriptEngine
{
    bool running = false;
    bool RunScript(const CFxString&) override { return false; }
    bool RerunScript() override { return false; }
    bool IsRunning() const override { return running; }
    void SetRunning(bool on) override { running = on; }
};

class CommandWindow : public ::testing::Test
{
protected:
    MainWindowTestServices services;
    FakeDocument first{ 0 };
    FakeDocument second{ 1 };

    void SetUp() override
    {
        services.documents.documents = { &first, &second };
        services.documents.active = &first;
    }

    void TearDown() override { first.script = nullptr; }

    // The window shows the first document, whose script runs (or is about to) and whose
    // commands are not idle.
    void ShowScript(CFxCommandWindowImpl& window, bool running)
    {
        script.running = running;
        first.script = &script;
        first.idle = false;
        window.SetCurrentDocument(&first);
        window.show();
    }

    ScriptState script;

    // The window shows the first document while a command waits at the prompt; the line is
    // shown, so that keys reach it.
    void ShowPrompt(CFxCommandWindowImpl& window, const QString& prompt)
    {
        window.SetCurrentDocument(&first);
        first.idle = false;
        window.OutputText(CFxString(QStringLiteral("\n") + prompt), &first);
        window.show();
    }

    // The window at the command prompt, made the active window with the keyboard in its line;
    // null where the platform makes no window active.
    CFxCommandLine* ActiveCommandLine(CFxCommandWindowImpl& window)
    {
        ShowPrompt(window, QStringLiteral("Command: "));
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        CFxCommandLine* line = window.GetCommandLine();
        line->setFocus();
        return line;
    }
};

// Host services that only keep what LASTPROMPT was last set to, and how often it changed.
class LastPromptHost : public HostAppServicesStub
{
public:
    QString lastPrompt;
    int set = 0;
    void SetLastPrompt(const CFxString& line) override
    {
        if (line.toQString() == lastPrompt)
            return;
        lastPrompt = line.toQString();
        ++set;
    }
};

// LASTPROMPT is the last line as the command line shows it: escapes read, white space taken as
// the rich text takes it, whether a script writes the line or the user's command does.
TEST_F(CommandWindow, LastPromptIsTheLastLineAsShown)
{
    OdStaticRxObject<LastPromptHost> host;
    services.hostServices = &host;
    struct Case {
        const char16_t* printed;
        const char16_t* lastPrompt;
    };
    const Case cases[] = {
        { u"Specify next point or [Undo/Close]: 1,2", u"Specify next point or [Undo/Close]: 1,2" },
        { u"New value for LTSCALE <1>: 3", u"New value for LTSCALE <1>: 3" },
        { u"Layer \"A & B\" isn't there", u"Layer \"A & B\" isn't there" },
        { u"  two  blanks\tand a tab", u"two blanks and a tab" },
        { u"Kl\u00e4rung  gr\u00fc\u00dfen", u"Kl\u00e4rung gr\u00fc\u00dfen" },
        { u"x", u"x" },
    };
    for (const bool running : { false, true }) {
        CFxCommandWindowImpl window(false);
        ShowScript(window, running);
        for (const Case& c : cases) {
            const int before = host.set;
            window.OutputText(CFxString(QStringLiteral("\n") + QString::fromUtf16(c.printed) + QStringLiteral("\n")),
                              &first);
            EXPECT_EQ(host.lastPrompt, QString::fromUtf16(c.lastPrompt)) << running;
            EXPECT_EQ(host.set, before + 1) << "one change per line";
        }
        // A piece that ends no line changes nothing.
        window.OutputText(CFxString(QStringLiteral("Specify first point: ")), &first);
        EXPECT_EQ(host.lastPrompt, "x");
        window.OutputText(CFxString(QStringLiteral("\n")), &first);
        EXPECT_EQ(host.lastPrompt, "Specify first point:");
        QCoreApplication::processEvents();
    }
    services.hostServices = nullptr;
}

TEST_F(CommandWindow, PrintedMarkupShowsAsTypedInTheHistory)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.OutputText(CFxString(QStringLiteral("\nLayer <A & B> made.\n")), &first);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("Layer <A & B> made."));
}

// A line of four million characters shows folded, so that its layout is bounded; a copy and the
// transcript give it whole. Bidirectional controls cannot reorder what shows.
TEST_F(CommandWindow, AVeryLongLineShowsFoldedAndIsKeptWhole)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.resize(600, 200);
    window.show();
    QString huge(1 << 22, QLatin1Char('x'));
    huge[0] = QLatin1Char('<');  // markup characters too: shown as typed
    window.OutputText(CFxString(QStringLiteral("\n") + huge + QStringLiteral("\nafter\n")), &first);
    QCoreApplication::processEvents();
    QTextEdit* output = window.GetOutputWindow();
    const QStringList shown = output->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.last(), QStringLiteral("after"));
    const QString& folded = shown[shown.size() - 2];
    EXPECT_LT(folded.size(), CFxTranscriptText::kShownCharacters + 64);
    EXPECT_TRUE(folded.startsWith(QLatin1Char('<')));
    EXPECT_TRUE(folded.contains(QString::number((1 << 22) - CFxTranscriptText::kShownCharacters))) << folded.right(60).toStdString();

    // The transcript and a copy of everything give the line whole.
    EXPECT_TRUE(CFxTranscriptText::PlainText(output->document()).contains(huge));
    output->selectAll();
    output->copy();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(huge));

    // A right-to-left override shows as nothing and leaves the next line alone.
    window.OutputText(CFxString(QStringLiteral("\nname\u202Efdp.exe\nnext\n")), &first);
    QCoreApplication::processEvents();
    EXPECT_TRUE(output->toPlainText().endsWith(QStringLiteral("namefdp.exe\nnext"))) << output->toPlainText().right(40).toStdString();
}

// An answer of four million characters echoed after its prompt shows cut on the command line,
// with how many characters more there are, so that laying the line out costs what shows; what
// is typed after it is read back alone, and the history gets the whole line once it ends.
TEST_F(CommandWindow, AnAnswerOfMillionsOfCharactersShowsFoldedOnTheLine)
{
    CFxCommandWindowImpl window(false);
    window.resize(600, 200);
    ShowPrompt(window, QStringLiteral("Enter text: "));
    QString huge(1 << 22, QLatin1Char('y'));
    huge[3] = QLatin1Char('<');   // escaped in the prompt's rich text, one character shown
    window.OutputText(CFxString(huge), &first);
    QCoreApplication::processEvents();
    CFxCommandLine* line = window.GetCommandLine();
    const QString shown = line->toPlainText();
    EXPECT_LT(shown.size(), CFxCommandLine::kShownCharacters + 64);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Enter text: yyy<yyy"))) << shown.left(40).toStdString();
    const int whole = 12 + (1 << 22);
    EXPECT_TRUE(shown.contains(QString::number(whole - CFxCommandLine::kShownCharacters)))
        << shown.right(60).toStdString();

    line->SetInputText(QStringLiteral("abc"), true);
    EXPECT_EQ(line->GetInputText(), QStringLiteral("abc"));
    EXPECT_TRUE(line->toPlainText().endsWith(QStringLiteral("abc")));

    window.OutputText(CFxString(QStringLiteral("\n")), &first);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CFxTranscriptText::PlainText(window.GetOutputWindow()->document())
                    .contains(QStringLiteral("Enter text: ") + huge + QStringLiteral("abc")));
}

// Printed text shows as typed on every way into a history: printed in the shown document, by a
// running script (batched), in a document not shown, and held while a drawing loads.
TEST_F(CommandWindow, PrintedTextShowsAsTypedOnEveryWayIntoTheHistory)
{
    const QStringList printed = {
        QStringLiteral("a < b & c > d"),
        QStringLiteral("literal &amp; and &lt;x&gt; and &nbsp;"),
        QStringLiteral("<b>not bold</b> \"quoted\" 'single'"),
        QStringLiteral("two  blanks\tand a tab"),
    };
    CFxCommandWindowImpl window(false);
    ShowScript(window, false);
    const auto history = [&] { return window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n')); };
    const auto print = [&](CFxDocument* document) {
        for (const QString& line : printed)
            window.OutputText(CFxString(QStringLiteral("\n") + line + QStringLiteral("\n")), document);
    };

    print(&first);
    EXPECT_EQ(history().mid(history().size() - printed.size()), printed) << "printed in the shown document";

    script.running = true;
    print(&first);
    QCoreApplication::processEvents();
    EXPECT_EQ(history().mid(history().size() - printed.size()), printed) << "printed by a script";
    script.running = false;

    second.idle = false;
    print(&second);
    window.SetCurrentDocument(&second);
    EXPECT_EQ(history().mid(history().size() - printed.size()), printed) << "printed while not shown";

    window.CommandWillStart(QStringLiteral("_DOCINIT"));
    print(&second);
    window.CommandFinished();
    EXPECT_EQ(history().mid(history().size() - printed.size()), printed) << "held while a drawing loads";
}

// Output of a command the user runs (no script) is painted before OutputText returns, also when
// lines follow each other closely: the command may work on for a while without the event loop.
TEST_F(CommandWindow, InteractiveOutputIsPaintedAtOnce)
{
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    first.idle = false;
    window.show();
    QCoreApplication::processEvents();
    window.GetOutputWindow()->viewport()->installEventFilter(&counter);
    for (int i = 0; i < 3; ++i) {
        const int before = counter.paints;
        window.OutputText(CFxString(QStringLiteral("line %1\n").arg(i)), &first);
        EXPECT_GT(counter.paints, before) << "line " << i << " was not painted at once";
    }
}

TEST_F(CommandWindow, EachDocumentKeepsItsHistoryAndLine)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    first.idle = false;
    window.OutputText(CFxString(QStringLiteral("\nfor the first\nSpecify point: ")), &first);
    window.OutputText(CFxString(QStringLiteral("\nfor the second\n")), &second);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("for the first"));
    EXPECT_FALSE(window.GetOutputWindow()->toPlainText().contains("for the second"));
    EXPECT_EQ(window.GetCommandLine()->toPlainText(), "Specify point: ");
    window.SetCurrentDocument(&second);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("for the second"));
    window.SetCurrentDocument(nullptr);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.GetOutputWindow()->toPlainText().contains("for the"));
}

// The profile's display options act on the window: the font's style (1 italic, 2 bold, 3 both,
// anything else regular) and the lines the history keeps, also of a history already shown.
TEST_F(CommandWindow, TheFontStyleAndTheHistoryLinesFollowTheDisplayOptions)
{
    VxFakeCurrentProfile current(services);
    CFxPreferencesDisplay* display = current.preferences.GetDisplay();
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    for (int i = 0; i < 30; ++i)
        window.OutputText(CFxString(QStringLiteral("\nline %1").arg(i)), &first);
    window.OutputText(CFxString(QStringLiteral("\n")), &first);
    QCoreApplication::processEvents();
    const struct { int style; bool bold; bool italic; int lines; } cases[] = {
        { 3, true, true, 25 }, { 1, false, true, 12 }, { 2, true, false, 12 }, { 0, false, false, 5 }, { 7, false, false, 5 },
    };
    for (const auto& c : cases) {
        display->SetTextFontStyle(c.style);
        display->SetHistoryLines(c.lines);
        window.ApplyDisplayOptions();
        EXPECT_EQ(window.font().bold(), c.bold) << c.style;
        EXPECT_EQ(window.font().italic(), c.italic) << c.style;
        const QStringList history = window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(history.size(), c.lines) << c.lines;
        EXPECT_EQ(history.value(history.size() - 2), QStringLiteral("line 29")) << c.lines;
    }
    // A count of no lines would keep every line: one is kept.
    display->SetHistoryLines(0);
    window.ApplyDisplayOptions();
    EXPECT_EQ(window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n')).size(), 1);
}

// With no document the window stays usable: typed text goes to the command-string entry (which
// runs NEW, OPEN and QUIT without a drawing), output shows, and no key breaks it.
TEST_F(CommandWindow, WithoutADocumentTheLineStillTakesCommands)
{
    services.documents.documents.clear();
    services.documents.active = nullptr;
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(nullptr);
    window.show();
    EXPECT_TRUE(window.isEnabled());
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("NEW"));
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_FALSE(services.sent.isEmpty());
    EXPECT_EQ(services.sent.last(), "NEW\n");
    // The sent line goes to the history (no drawing's prompt follows to move it there), and the
    // next command starts on an empty line; Escape drops what is typed.
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("NEW"));
    QTest::keyClicks(line, QStringLiteral("NOSUCH"));
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClicks(line, QStringLiteral("LIN"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(line->GetInputText(), QString());
    QTest::keyClicks(line, QStringLiteral("QUIT"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(services.sent.last(), "QUIT\n");
    EXPECT_EQ(services.sent.size(), 3) << services.sent.join('|').toStdString();

    window.OutputText(CFxString(QStringLiteral("\nUnknown command \"X\".\n")), nullptr);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("Unknown command"));

    // An empty clipboard: pasting it (Ctrl+V, Shift+Insert) pastes nothing and breaks nothing.
    QApplication::clipboard()->clear();
    for (int key : { int(Qt::Key_Escape), int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Delete), int(Qt::Key_Backspace),
                     int(Qt::Key_Home), int(Qt::Key_End), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_F2),
                     int(Qt::Key_A), int(Qt::Key_Z), int(Qt::Key_C), int(Qt::Key_X), int(Qt::Key_V), int(Qt::Key_Insert) }) {
        for (Qt::KeyboardModifiers mods : { Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
            QKeyEvent shortcut(QEvent::ShortcutOverride, key, mods);
            QCoreApplication::sendEvent(line, &shortcut);
            QTest::keyClick(line, Qt::Key(key), mods);
        }
    }
    EXPECT_TRUE(window.isEnabled());
    // Text on the clipboard is pasted where typing goes.
    QApplication::clipboard()->setText(QStringLiteral("OPEN"));
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(line->toPlainText().contains("OPEN")) << line->toPlainText().toStdString();
}

// Without a document a typed command's answer follows its line, and the prompt comes back after
// it: no empty "Command:" line between the two.
TEST_F(CommandWindow, WithoutADocumentWhatALinePrintsFollowsIt)
{
    services.documents.documents.clear();
    services.documents.active = nullptr;
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(nullptr);
    window.show();
    services.onSend = [&](const QString& text) {
        // As a message line is printed: on a line of its own, the next output ends it.
        window.OutputText(CFxString(QStringLiteral("\n%1 needs an open drawing.").arg(text.trimmed())), nullptr);
    };
    window.OutputText(CFxString(), nullptr);
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();
    for (const char* typed : { "LINE", "SETVAR" }) {
        QTest::keyClicks(line, QString::fromLatin1(typed));
        QTest::keyClick(line, Qt::Key_Return);
    }
    QStringList shown = window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n'));
    while (!shown.isEmpty() && shown.first().trimmed().isEmpty())
        shown.removeFirst();
    const QString prompt = line->toPlainText();   // the default prompt, back on the line
    EXPECT_EQ(shown, QStringList({ prompt + "LINE", "LINE needs an open drawing.", prompt + "SETVAR",
                                   "SETVAR needs an open drawing." }))
        << shown.join(QLatin1Char('|')).toStdString();
}

// Closing the shown document never leaves it shown: while the manager still names the closing
// document as active, none is shown until the next is activated; a withdrawn new document gives
// way to the active one.
TEST_F(CommandWindow, AClosedDocumentIsNeverShownAgain)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    services.documents.documents = { &second };
    services.documents.active = &first;   // the manager activates the next one afterwards
    window.DocumentDestroyed(&first, CFxString());
    EXPECT_EQ(window.GetCurrentDocument(), nullptr);
    window.DocumentActivated(&second);
    EXPECT_EQ(window.GetCurrentDocument(), &second);

    FakeDocument withdrawn{ 2 };
    services.documents.documents = { &second, &withdrawn };
    services.documents.active = &second;
    window.DocumentCreateStarted(&withdrawn);
    EXPECT_EQ(window.GetCurrentDocument(), &withdrawn);
    services.documents.documents = { &second };
    window.DocumentDestroyed(&withdrawn, CFxString());
    EXPECT_EQ(window.GetCurrentDocument(), &second);
}

// Ctrl+Z is the drawing's undo while nothing is typed; with typed text the line keeps it.
// Ctrl+Z undoes in the drawing unless text is typed. Ctrl+C copies text selected in the line;
// without a selection it is the drawing's shortcut (copying the selected objects).
TEST_F(CommandWindow, CtrlZAndCtrlCAreTheDrawingsUnlessTheLineKeepsThem)
{
    CFxCommandWindowImpl window(false);
    CFxCommandLine* line = ActiveCommandLine(window);
    if (!line)
        GTEST_SKIP() << "the window does not become active on this platform";
    int undone = 0, copied = 0;
    QShortcut undo(QKeySequence(Qt::CTRL | Qt::Key_Z), &window);
    QObject::connect(&undo, &QShortcut::activated, [&undone] { ++undone; });
    QShortcut copy(QKeySequence(Qt::CTRL | Qt::Key_C), &window);
    QObject::connect(&copy, &QShortcut::activated, [&copied] { ++copied; });
    const struct { const char* typed; int undone; } cases[] = { { "", 1 }, { "ab", 1 } };
    for (const auto& c : cases) {
        line->SetInputText(QString::fromLatin1(c.typed), true);
        QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undone, c.undone) << c.typed;
    }

    line->SetInputText(QStringLiteral("12,34"), true);
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, 1) << "nothing selected";
    QApplication::clipboard()->clear();
    QTextCursor selected = line->textCursor();
    selected.movePosition(QTextCursor::End);
    selected.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    line->setTextCursor(selected);
    ASSERT_TRUE(line->textCursor().hasSelection());
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, 1) << "the selection is the line's";
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("34"));
}

TEST_F(CommandWindow, OutputIsHeldWhileADrawingLoadsAndShownWhenItEnds)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    first.idle = false;
    window.CommandWillStart(QStringLiteral("_DOCINIT"));
    window.OutputText(CFxString(QStringLiteral("\nloading one\nloading two\n")), &first);
    EXPECT_FALSE(window.GetOutputWindow()->toPlainText().contains("loading"));
    window.CommandFinished();
    const QString text = window.GetOutputWindow()->toPlainText();
    EXPECT_TRUE(text.contains("loading one"));
    EXPECT_TRUE(text.contains("loading two"));
    // Other commands hold nothing; the name is compared exactly.
    window.CommandWillStart(QStringLiteral("_docinit"));
    window.OutputText(CFxString(QStringLiteral("\nshown at once\n")), &first);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("shown at once"));
}

TEST_F(CommandWindow, TypingSendsAsSoonAsATokenIsComplete)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.show();
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("LINE"));
    EXPECT_TRUE(services.sent.isEmpty());
    QTest::keyClick(line, Qt::Key_Space);
    ASSERT_EQ(services.sent.size(), 1);
    EXPECT_EQ(services.sent[0], "LINE ");
    EXPECT_TRUE(services.userInput[0]);

    window.OutputText(CFxString(QStringLiteral("\n")), &first);
    services.sent.clear();
    services.userInput.clear();
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(services.sent.size(), 1);
    EXPECT_EQ(services.sent[0], "\n");
    EXPECT_FALSE(services.userInput[0]);

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.sent.last(), "^C");
}

// Escape at the command prompt drops what is typed there, so that the next typing starts afresh
// (it used to stay, and "ABC", Escape, "LINE " ran "ABCLINE"); a command's prompt drops its own
// typed answer when the cancel reaches it, so nothing more is written then.
TEST_F(CommandWindow, EscapeAtTheCommandPromptDropsWhatIsTyped)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.show();
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("ABC"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.sent.last(), "^C");
    EXPECT_EQ(line->GetInputText(), QString());
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("ABC*Cancel*"));
    QTest::keyClicks(line, QStringLiteral("LINE "));
    EXPECT_EQ(services.sent.last(), "LINE ");

    // Nothing typed: the cancel alone, no line.
    const QString before = window.GetOutputWindow()->toPlainText();
    window.OutputText(CFxString(QStringLiteral("\n")), &first);
    const QString shown = window.GetOutputWindow()->toPlainText();
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.sent.last(), "^C");
    EXPECT_EQ(window.GetOutputWindow()->toPlainText(), shown);

    // While a command runs the cancel goes to its prompt, which writes for itself.
    first.idle = false;
    QTest::keyClicks(line, QStringLiteral("12"));
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.sent.last(), "^C");
    EXPECT_FALSE(window.GetOutputWindow()->toPlainText().contains("12*Cancel*"));
    first.idle = true;
}

// Typed text is sent once the parser that will read it sees a whole first token: a blank
// inside double quotes or a LISP expression ends nothing, and a parser that ignores white space
// waits for the line feed.
TEST_F(CommandWindow, TypedTokensAreCutByTheRulesOfTheActiveParser)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.show();
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();

    struct Case { QString typed; QStringList sent; };
    const Case plain[] = {
        { "\"my file.dxf", {} },
        { "\"my file.dxf\" ", { "\"my file.dxf\" " } },
        { "(setq a (+ 1 2))", {} },
        { "(setq a 1) ", { "(setq a 1) " } },
        { "LIN", {} },
    };
    for (const Case& c : plain) {
        line->SetInputText(QString(), true);
        services.sent.clear();
        QTest::keyClicks(line, c.typed);
        EXPECT_EQ(services.sent, c.sent) << c.typed.toStdString();
    }

    // Enter inside a LISP expression still open goes on to the next line, the line break kept
    // in the expression (1 and 2 stay two numbers), and the expression is sent once closed.
    line->SetInputText(QString(), true);
    services.sent.clear();
    QTest::keyClicks(line, QStringLiteral("(setq b (+ 1"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(services.sent.isEmpty()) << services.sent.join('|').toStdString();
    QTest::keyClicks(line, QStringLiteral("2))"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(services.sent, QStringList({ "(setq b (+ 1\n2))\n" }));

    // A prompt whose parser keeps blanks inside its answers (a layer name with blanks).
    struct ParserInput : FakeInput
    {
        CFxExpressionParser parser{ nullptr, OdResBufPtr() };
        CFxParameterParser* GetParameterParser() override { return &parser; }
    } input;
    input.parser.SetIgnoreWhiteSpace(true);
    first.input = &input;
    line->SetInputText(QString(), true);
    services.sent.clear();
    QTest::keyClicks(line, QStringLiteral("Wall lines"));
    EXPECT_TRUE(services.sent.isEmpty()) << services.sent.join('|').toStdString();
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(services.sent, QStringList({ "Wall lines\n" }));
    first.input = nullptr;
}

// A script's output reaches the history in batches, yet whole and in order: the lines the
// history keeps (its last 100) are there once the event loop turns or another document is
// shown, and output after the script follows them at once.
TEST_F(CommandWindow, AScriptsOutputIsShownInBatchesWithNothingLost)
{
    CFxCommandWindowImpl window(false);
    ShowScript(window, true);
    for (int i = 0; i < 150; ++i)
        window.OutputText(CFxString(QStringLiteral("line %1\n").arg(i)), &first);
    QCoreApplication::processEvents();
    QStringList history = window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(history.size(), 100);
    EXPECT_EQ(history.size(), 100);
    EXPECT_EQ(history.first(), "line 50");
    EXPECT_EQ(history.last(), "line 149");

    // Lines not shown yet go to their own document when another one is shown.
    window.OutputText(CFxString(QStringLiteral("last of the first\n")), &first);
    window.SetCurrentDocument(&second);
    window.SetCurrentDocument(&first);
    EXPECT_EQ(window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n')).last(), "last of the first");

    script.running = false;
    window.OutputText(CFxString(QStringLiteral("line 150\n")), &first);
    window.OutputText(CFxString(QStringLiteral("after the script\n")), &first);
    history = window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(history.mid(history.size() - 3), QStringList({ "last of the first", "line 150", "after the script" }));
}

// However many lines a script writes between two turns of the event loop, the history ends
// with its last 100 in order; a script's prompt and answer, written apart, make one line.
TEST_F(CommandWindow, AScriptsLastLinesAreKeptInOrderWhateverTheirNumber)
{
    CFxCommandWindowImpl window(false);
    ShowScript(window, true);
    for (const int count : { 201, 99, 1000 }) {
        for (int i = 0; i < count; ++i) {
            window.OutputText(CFxString(QStringLiteral("\nSpecify point <%1>: ").arg(i)), &first);
            window.OutputText(CFxString(QStringLiteral("%1,%1").arg(i)), &first);
            window.OutputText(CFxString(), &first);  // an empty answer's echo
        }
        window.OutputText(CFxString(QStringLiteral("\n")), &first);
        QCoreApplication::processEvents();
        const QStringList history = window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(history.size(), 100) << count;
        for (int k = 0; k < qMin(count, 100); ++k)
            EXPECT_EQ(history[history.size() - 1 - k], QStringLiteral("Specify point <%1>: %1,%1").arg(count - 1 - k)) << count;
    }
}

// While a script runs longer than a showing's interval the pane shows its newest lines before
// the event loop turns; once it turns, or another document is shown, the history holds the
// last 100 lines, each once and in order.
TEST_F(CommandWindow, ARunningScriptShowsItsNewestLinesAndLosesNone)
{
    CFxCommandWindowImpl window(false);
    ShowScript(window, true);
    int next = 0;
    const auto write = [&](int count) {
        for (const int end = next + count; next < end; ++next)
            window.OutputText(CFxString(QStringLiteral("step %1\n").arg(next)), &first);
    };
    const auto history = [&] { return window.GetOutputWindow()->toPlainText().split(QLatin1Char('\n')); };
    const auto expectLast100 = [&](const char* when) {
        const QStringList lines = history();
        ASSERT_EQ(lines.size(), 100) << when;
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ(lines[k], QStringLiteral("step %1").arg(next - 100 + k)) << when;
    };
    for (const bool switchDocuments : { false, true }) {
        write(300);
        QThread::msleep(250);
        write(1);
        EXPECT_EQ(history().last(), QStringLiteral("step %1").arg(next - 1)) << "shown while the script runs";
        write(99);
        if (switchDocuments) {
            window.SetCurrentDocument(&second);
            window.SetCurrentDocument(&first);
        } else {
            QCoreApplication::processEvents();
        }
        expectLast100(switchDocuments ? "after another document was shown" : "after the event loop turned");
    }
}

// A program printing piece by piece without ending the line grows the command line: the line
// is laid out afresh a bounded number of times, not once per piece, and afterwards shows every
// piece in order; the first piece shows at once, and the finished line goes whole to the history.
TEST_F(CommandWindow, APieceByPieceLineIsLaidOutInBatchesWithNothingLost)
{
    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Command: "));
    QCoreApplication::processEvents();
    CFxCommandLine* line = window.GetCommandLine();
    window.OutputText(CFxString(QStringLiteral("<")), &first);
    EXPECT_EQ(line->toPlainText(), "Command: <") << "the first piece shows at once";
    constexpr int kPieces = 5000;
    const int before = line->GetRebuildCount();
    for (int i = 0; i < kPieces; ++i)
        window.OutputText(CFxString(QString::number(i % 10)), &first);
    EXPECT_LT(line->GetRebuildCount() - before, kPieces / 100);
    QCoreApplication::processEvents();
    QString expected = QStringLiteral("Command: <");
    for (int i = 0; i < kPieces; ++i)
        expected += QString::number(i % 10);
    EXPECT_EQ(line->toPlainText(), expected);

    // Output that ends the line shows at once, with the pieces still waiting before it.
    window.OutputText(CFxString(QStringLiteral("a")), &first);
    window.OutputText(CFxString(QStringLiteral("b")), &first);
    window.OutputText(CFxString(QStringLiteral("\nSpecify point: ")), &first);
    EXPECT_EQ(line->toPlainText(), "Specify point: ");
    const QString history = CFxTranscriptText::PlainText(window.GetOutputWindow()->document());
    EXPECT_TRUE(history.split(QLatin1Char('\n')).last() == expected + "ab") << history.right(60).toStdString();
}

TEST_F(CommandWindow, ThePromptCannotBeEdited)
{
    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Specify point: "));
    CFxCommandLine* line = window.GetCommandLine();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Left);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->toPlainText(), "Specify point: ");
    QKeyEvent capital(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QCoreApplication::sendEvent(line, &capital);
    EXPECT_EQ(line->GetInputText(), "A");
    QTest::keyClick(line, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(line->textCursor().hasSelection());
}

// The cursor stays in the typed input: Right stops at its end, Home and End go to its ends
// also with a suffix shown after it, a click on the prompt goes to its end, and dragging with
// the left button selects nothing.
TEST_F(CommandWindow, KeysAndClicksKeepTheCursorInTheTypedInput)
{
    CFxCommandWindowImpl window(false);
    const QString prompt = QStringLiteral("Specify point: ");
    ShowPrompt(window, prompt);
    CFxCommandLine* line = window.GetCommandLine();
    line->setFocus();
    window.CurrentState()->suffix = QStringLiteral(" [suffix]");
    line->SetInputText(QStringLiteral("ab"), true);
    ASSERT_EQ(line->toPlainText(), prompt + QStringLiteral("ab [suffix]"));
    const int promptEnd = int(prompt.size());
    const int inputEnd = promptEnd + 2;
    const struct { Qt::Key key; int from; int to; } keys[] = {
        { Qt::Key_Right, inputEnd, inputEnd },
        { Qt::Key_Right, promptEnd, promptEnd + 1 },
        { Qt::Key_End, promptEnd, inputEnd },
        { Qt::Key_Home, inputEnd, promptEnd },
        { Qt::Key_Left, promptEnd, promptEnd },
        { Qt::Key_Backspace, promptEnd, promptEnd },
    };
    for (const auto& k : keys) {
        QTextCursor at = line->textCursor();
        at.setPosition(k.from);
        line->setTextCursor(at);
        QTest::keyClick(line, k.key);
        EXPECT_EQ(line->textCursor().position(), k.to) << k.key << " from " << k.from;
    }
    EXPECT_EQ(line->GetInputText(), "ab");

    // A click on the prompt puts the cursor at the end of the typed input.
    QTextCursor start = line->textCursor();
    start.setPosition(promptEnd);
    line->setTextCursor(start);
    const QPoint onPrompt = line->cursorRect(QTextCursor(line->document())).center();
    QTest::mouseClick(line->viewport(), Qt::LeftButton, Qt::NoModifier, onPrompt);
    EXPECT_EQ(line->textCursor().position(), inputEnd);

    // Pressing on the prompt and dragging over the typed input selects nothing.
    QTextCursor end = line->textCursor();
    end.setPosition(inputEnd);
    const QPoint overInput = line->cursorRect(end).center();
    QTest::mousePress(line->viewport(), Qt::LeftButton, Qt::NoModifier, onPrompt);
    QMouseEvent drag(QEvent::MouseMove, QPointF(overInput), line->viewport()->mapToGlobal(QPointF(overInput)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(line->viewport(), &drag);
    QTest::mouseRelease(line->viewport(), Qt::LeftButton, Qt::NoModifier, overInput);
    EXPECT_FALSE(line->textCursor().hasSelection());
}

// Paste and Delete go to the line only when it has something to do with them: Ctrl+V pastes
// clipboard text (with none the application's paste runs), Shift+Insert always stays in the
// line, and Delete with nothing typed is the application's.
TEST_F(CommandWindow, PasteAndDeleteAreTheLinesOnlyWhenItCanUseThem)
{
    CFxCommandWindowImpl window(false);
    CFxCommandLine* line = ActiveCommandLine(window);
    if (!line)
        GTEST_SKIP() << "the window does not become active on this platform";
    int pasted = 0, deleted = 0, shiftInserted = 0;
    QShortcut paste(QKeySequence(Qt::CTRL | Qt::Key_V), &window);
    QObject::connect(&paste, &QShortcut::activated, [&pasted] { ++pasted; });
    QShortcut erase(QKeySequence(Qt::Key_Delete), &window);
    QObject::connect(&erase, &QShortcut::activated, [&deleted] { ++deleted; });
    QShortcut insert(QKeySequence(Qt::SHIFT | Qt::Key_Insert), &window);
    QObject::connect(&insert, &QShortcut::activated, [&shiftInserted] { ++shiftInserted; });

    QApplication::clipboard()->clear();
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, 1) << "no text to paste";
    QApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(line->GetInputText(), "12");
    QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(shiftInserted, 0);
    EXPECT_EQ(line->GetInputText(), "1212");

    QTextCursor at = line->textCursor();
    at.setPosition(at.position() - 1);
    line->setTextCursor(at);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(line->GetInputText(), "121");
    line->SetInputText(QString(), true);
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(deleted, 1) << "nothing typed";
    QApplication::clipboard()->clear();
}

TEST_F(CommandWindow, UpAndDownRecallEarlierInputWithoutSendingIt)
{
    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Specify next point: "));
    CFxCommandLine* line = window.GetCommandLine();
    QTest::keyClicks(line, QStringLiteral("1,"));
    services.sent.clear();

    // Without a drawing the histories are not asked and the typed text stays.
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(line->GetInputText(), "1,");
    EXPECT_TRUE(first.recallDirections.isEmpty());

    first.hasDrawing = true;
    first.recallValues = { QStringLiteral("10,20,0"), QStringLiteral("5,5,0"), QString() };
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(line->GetInputText(), "10,20,0");
    EXPECT_EQ(line->toPlainText(), "Specify next point: 10,20,0");
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(line->GetInputText(), "5,5,0");
    // Past the newest value the line is empty again.
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(line->GetInputText(), "");
    EXPECT_EQ(line->toPlainText(), "Specify next point: ");
    EXPECT_EQ(first.recallDirections, (QList<bool>{ true, true, false }));
    EXPECT_TRUE(services.sent.isEmpty()) << services.sent.join(" / ").toStdString();

    // A recalled value is sent as typed input once Enter is pressed.
    first.recallValues = { QStringLiteral("7,8,0") };
    QTest::keyClick(line, Qt::Key_Up);
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(services.sent.size(), 1);
    EXPECT_EQ(services.sent[0], "7,8,0\n");
}

// The active document's trackers see each key before the line: a key a tracker takes is
// neither typed nor acted on (Escape sends no cancel); the keys no tracker takes reach the line,
// and the trackers see them as pressed, Shift included.
TEST_F(CommandWindow, AKeyATrackerTakesNeverReachesTheLine)
{
    struct KeyTracker : CFxTracker
    {
        QList<int> takes;
        QList<QPair<int, bool>> offered;   // key, Shift held
        QString Name() const override { return QStringLiteral("KeyTracker"); }
        void Draw(QPainter&, const QTransform&) const override {}
        bool DoAction(const QKeyEvent& key) override
        {
            offered.append({ key.key(), key.modifiers().testFlag(Qt::ShiftModifier) });
            return takes.contains(key.key());
        }
    };
    FakeInput input;
    KeyTracker watcher;      // takes nothing, sees every key first
    KeyTracker taker;
    taker.takes = { Qt::Key_Escape, Qt::Key_X, Qt::Key_Return };
    input.AddTracker(&watcher);
    input.AddTracker(&taker);
    first.input = &input;

    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Specify point: "));
    CFxCommandLine* line = window.GetCommandLine();
    services.sent.clear();

    QTest::keyClicks(line, QStringLiteral("1x2"));
    EXPECT_EQ(line->GetInputText(), "12");
    QTest::keyClick(line, Qt::Key_Escape);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(services.sent.isEmpty()) << services.sent.join(" / ").toStdString();
    QKeyEvent capital(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QCoreApplication::sendEvent(line, &capital);
    EXPECT_EQ(line->GetInputText(), "12A");
    const QList<QPair<int, bool>> expected = { { Qt::Key_1, false }, { Qt::Key_X, false }, { Qt::Key_2, false },
                                               { Qt::Key_Escape, false }, { Qt::Key_Return, false },
                                               { Qt::Key_A, true } };
    EXPECT_EQ(watcher.offered, expected);
    EXPECT_EQ(taker.offered, expected);

    // Once the tracker is gone the same keys work as always.
    input.RemoveTracker(&taker);
    QTest::keyClick(line, Qt::Key_X);
    EXPECT_EQ(line->GetInputText(), "12Ax");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(services.sent, QStringList({ "^C" }));

    // Only the active document's trackers are asked.
    input.AddTracker(&taker);
    services.documents.active = &second;
    taker.offered.clear();
    QTest::keyClick(line, Qt::Key_X);
    EXPECT_TRUE(taker.offered.isEmpty());
    EXPECT_EQ(line->GetInputText(), "12Axx");
    first.input = nullptr;
}

TEST_F(CommandWindow, TheContextMenuOffersWhatTheSelectionAndClipboardAllow)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    first.idle = false;
    window.OutputText(CFxString(QStringLiteral("\nLayer made.\nSpecify point: ")), &first);
    QApplication::clipboard()->clear();
    auto enabled = [&] {
        std::unique_ptr<QMenu> menu(window.MakeContextMenu());
        std::map<QString, bool> states;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                states[a->text()] = a->isEnabled();
        return states;
    };
    EXPECT_EQ(enabled(), (std::map<QString, bool>{ { "Copy", false }, { "Copy History", true }, { "Paste", false },
                                                   { "Paste into command", false }, { "Options...", false },
                                                   { "Drafting Options...", false } }));

    // A selection in the history and text on the clipboard enable the rest; pasting the
    // selection into the command line puts it after the typed input.
    QTextCursor cursor = window.GetOutputWindow()->document()->find(QStringLiteral("made"));
    ASSERT_FALSE(cursor.isNull());
    window.GetOutputWindow()->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("12,5"));
    const auto states = enabled();
    EXPECT_TRUE(states.at("Copy"));
    EXPECT_TRUE(states.at("Paste"));
    EXPECT_TRUE(states.at("Paste into command"));
    window.OnPasteToCmd();
    EXPECT_EQ(window.GetCommandLine()->GetInputText(), "made");
    EXPECT_EQ(QApplication::clipboard()->text(), "made");
}

// The settings entries are enabled only while their commands are registered, so that no entry
// answers "Unrecognized command".
TEST_F(CommandWindow, TheSettingsEntriesFollowTheRegisteredCommands)
{
    class Named : public OdEdCommand
    {
    public:
        QString name;
        const OdString groupName() const override { return OdString(QStringLiteral("COMMAND_WINDOW_TESTS")); }
        const OdString globalName() const override { return OdString(name); }
        void execute(OdEdCommandContext*) override {}
    };
    EngineDatabaseScope engine;
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    auto states = [&] {
        std::unique_ptr<QMenu> menu(window.MakeContextMenu());
        QStringList enabled;
        for (QAction* a : menu->actions())
            if (a->isEnabled() && a->text().endsWith(QStringLiteral("...")))
                enabled << a->text();
        return enabled;
    };
    EXPECT_EQ(states(), QStringList());

    OdStaticRxObject<Named> options;
    options.name = QStringLiteral("OPTIONS");
    odedRegCmds()->addCommand(&options);
    EXPECT_EQ(states(), QStringList({ "Options..." }));

    OdStaticRxObject<Named> drafting;
    drafting.name = QStringLiteral("DRAFTINGOPTIONS");
    odedRegCmds()->addCommand(&drafting);
    EXPECT_EQ(states(), QStringList({ "Options...", "Drafting Options..." }));

    odedRegCmds()->removeGroup(OdString(QStringLiteral("COMMAND_WINDOW_TESTS")));
    EXPECT_EQ(states(), QStringList());
}

} // namespace

namespace {
// A customisation manager that records the windows it is asked to put the accelerators on.
struct ShortcutHosts : CFxUI
{
    bool IsWindowGeometryEmpty() const override { return true; }
    void InstallShortcuts(QWidget* host) override { hosts.push_back(host); }
    std::vector<QWidget*> hosts;
};
} // namespace

namespace {
// A customisation manager with one definition, "ID_Line" of the group "ACAD", that records what
// it is asked to run.
struct DefinitionRunner : CFxUI
{
    bool IsWindowGeometryEmpty() const override { return true; }
    CFxUIItemDefinition* FindDefinition(const CFxString& group, const CFxString& uid) const override
    {
        return group.toQString() == "ACAD" && uid.toQString() == "ID_Line" ? static_cast<CFxUIItemDefinition*>(&line)
                                                                             : nullptr;
    }
    bool RunDefinition(const CFxUIItemDefinition* definition) override
    {
        ran.push_back(definition);
        return definition != nullptr;
    }
    mutable VxFakeUIItem<CFxUIItemDefinition> line{ QStringLiteral("ID_Line") };
    std::vector<const CFxUIItemDefinition*> ran;
};
} // namespace

// An action connected to the command window runs the definition that its data names, looked
// up when it fires; a definition gone since runs nothing, and other data or a sender that is
// no action do not reach the customisation.
TEST_F(CommandWindow, AnAcceleratorActionRunsTheDefinitionItNames)
{
    DefinitionRunner ui;
    services.ui = &ui;
    CFxCommandWindowImpl window(false);
    const auto fire = [&](const QVariant& data) {
        QAction action;
        action.setData(data);
        QObject::connect(&action, &QAction::triggered, &window, &CFxCommandWindowImpl::OnAcceleratorAction);
        action.trigger();
    };
    fire(QStringList{ "ACAD", "ID_Line" });
    ASSERT_EQ(ui.ran.size(), 1u);
    EXPECT_EQ(ui.ran[0], &ui.line);
    fire(QStringList{ "ACAD", "ID_Gone" });
    ASSERT_EQ(ui.ran.size(), 2u);
    EXPECT_EQ(ui.ran[1], nullptr) << "a definition no longer there runs nothing";
    fire(QVariant(qulonglong(quintptr(&ui.line))));
    fire(QStringList{ "ID_Line" });
    fire(QVariant());
    window.OnAcceleratorAction();  // no sender
    EXPECT_EQ(ui.ran.size(), 2u);
    services.ui = nullptr;
}

TEST_F(CommandWindow, HidingTheTextWindowBeforeItWasShownMakesNothing)
{
    CFxCommandWindowImpl window(false);
    window.ShowTextWindow(false);
    EXPECT_EQ(window.GetTextWindow(), nullptr);
    EXPECT_FALSE(window.IsTextWindowFocused());
}

// The text window shows the docked window's history (the document's transcript) at its own,
// narrower width, while the docked window's lines keep filling the docked window's width: after
// TEXTSCR, while both show, and once the text window is hidden again. Lines written meanwhile,
// a script's preview taken back and replaced included, show alike in both.
TEST_F(CommandWindow, WhileAndAfterTheTextWindowTheDockedLinesFillTheirOwnWidth)
{
    class TranscriptDocument : public FakeDocument
    {
    public:
        QTextDocument* GetTranscript() override { return &transcript; }
        QTextDocument transcript;
    } drawing;
    services.documents.documents = { &drawing };
    services.documents.active = &drawing;
    CFxCommandWindowImpl window(false);
    window.resize(1400, 200);
    window.show();
    window.SetCurrentDocument(&drawing);
    const QString longLine = QString(60, QLatin1Char('w')) + QStringLiteral(" ") + QString(60, QLatin1Char('v'));
    window.OutputText(CFxString(QStringLiteral("\n") + longLine + QStringLiteral("\n")), &drawing);
    QTextDocument* history = window.GetOutputWindow()->document();
    ASSERT_EQ(history, &drawing.transcript);
    const int own = window.GetOutputWindow()->viewport()->width();
    EXPECT_NEAR(history->textWidth(), own, 1);
    window.ShowTextWindow(true);
    CFxCommandWindowImpl* text = window.GetTextWindow();
    text->resize(400, 300);
    QCoreApplication::processEvents();
    QTextDocument* shown = text->GetOutputWindow()->document();
    EXPECT_NEAR(history->textWidth(), own, 1) << "the docked lines were wrapped at the text window's width";
    EXPECT_NEAR(shown->textWidth(), text->GetOutputWindow()->viewport()->width(), 1);
    EXPECT_LT(shown->textWidth(), own - 100);
    EXPECT_EQ(shown->toPlainText(), history->toPlainText());
    // Lines written while both show, and a script's lines, whose preview is replaced.
    window.OutputText(CFxString(QStringLiteral("Second line.\n") + longLine + QStringLiteral("\n")), &drawing);
    script.running = true;
    drawing.script = &script;
    drawing.idle = false;
    for (int round = 0; round < 2; ++round) {
        // Each round past the repaint interval shows a preview of its last lines first.
        QTest::qWait(250);
        for (int i = 0; i < 40; ++i)
            window.OutputText(CFxString(QStringLiteral("Script line %1.%2\n").arg(round).arg(i)), &drawing);
        EXPECT_EQ(shown->toPlainText(), history->toPlainText()) << "round " << round;
    }
    window.OutputText(CFxString(QStringLiteral("Last script line\n")), &drawing);
    QCoreApplication::processEvents();
    script.running = false;
    drawing.script = nullptr;
    EXPECT_EQ(shown->toPlainText(), history->toPlainText());
    EXPECT_TRUE(history->toPlainText().contains(QStringLiteral("Last script line")));
    // (Its scroll bar shows now: the docked pane's width is what is left beside it.)
    const int docked = window.GetOutputWindow()->viewport()->width();
    EXPECT_GT(docked, own - 100);
    EXPECT_NEAR(history->textWidth(), docked, 1);
    window.ShowTextWindow(false);
    EXPECT_NEAR(history->textWidth(), docked, 1);
    window.SetCurrentDocument(nullptr);
}

// Typing in the text window, after prompts written since it was made, lands after the prompt
// as in the docked line: the two lines show one text, and where its prompt ends is the docked
// line's. (Each key used to land at the text's start and send the prompt's last blank: an
// empty Enter, which repeated the last command.)
TEST_F(CommandWindow, TypingInTheTextWindowGoesAfterTheCurrentPrompt)
{
    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Command: "));
    window.ShowTextWindow(true);
    CFxCommandWindowImpl* text = window.GetTextWindow();
    ASSERT_NE(text, nullptr);
    window.OutputText(CFxString(QStringLiteral("\nSpecify first point: ")), &first);
    CFxCommandLine* line = text->GetCommandLine();
    line->setFocus();
    services.sent.clear();
    QTest::keyClicks(line, QStringLiteral("0,0"));
    EXPECT_EQ(line->toPlainText(), QStringLiteral("Specify first point: 0,0"));
    EXPECT_EQ(window.GetCommandLine()->GetInputText(), QStringLiteral("0,0"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(services.sent, QStringList{ QStringLiteral("0,0\n") });
}

// The two command lines edit one text, which the text window lays out at its width too: a long
// prompt fills the docked line's width again once the text window is hidden.
TEST_F(CommandWindow, AfterTheTextWindowTheDockedPromptFillsItsOwnWidthAgain)
{
    CFxCommandWindowImpl window(false);
    window.resize(1400, 200);
    ShowPrompt(window, QStringLiteral("Specify a point ") + QString(60, QLatin1Char('w')) + QStringLiteral(" ")
                           + QString(60, QLatin1Char('v')) + QStringLiteral(":"));
    QCoreApplication::processEvents();
    QTextDocument* line = window.GetCommandLine()->document();
    const int own = window.GetCommandLine()->viewport()->width();
    ASSERT_NEAR(line->textWidth(), own, 1);
    window.ShowTextWindow(true);
    window.GetTextWindow()->resize(400, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.GetTextWindow()->GetCommandLine()->document(), line);
    ASSERT_LT(line->textWidth(), own - 100) << "the text window lays the shared line out at its width";
    window.ShowTextWindow(false);
    EXPECT_NEAR(line->textWidth(), own, 1);
    window.SetCurrentDocument(nullptr);
}

TEST_F(CommandWindow, HidingTheTextWindowGivesTheKeyboardBackToTheMainWindow)
{
    QWidget main;
    auto* window = new CFxCommandWindowImpl(false, &main);
    window->SetCurrentDocument(&first);
    main.show();
    main.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);

    window->ShowTextWindow(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window->GetTextWindow());
    window->ShowTextWindow(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    window->SetCurrentDocument(nullptr);
}

TEST_F(CommandWindow, TheTextWindowIsATopLevelWindowWithTheSameTextAndTheAccelerators)
{
    ShortcutHosts ui;
    services.ui = &ui;
    CFxCommandWindowImpl window(false);
    ShowPrompt(window, QStringLiteral("Command:"));
    window.OutputText(CFxString(QStringLiteral("\nLine one.\n")), &first);
    window.GetCommandLine()->setEnabled(false);

    window.ShowTextWindow(true);
    CFxCommandWindowImpl* text = window.GetTextWindow();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isWindow());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->size(), QSize(607, 335));   // its first showing, without a stored place
    // Both lines edit one text; the docked line's disabled state is mirrored.
    EXPECT_EQ(text->GetCommandLine()->document(), window.GetCommandLine()->document());
    EXPECT_FALSE(text->GetCommandLine()->isEnabled());
    EXPECT_EQ(text->GetCurrentDocument(), &first);
    // The accelerators are put on it once, when it is made, and the built-in function keys.
    EXPECT_EQ(ui.hosts, (std::vector<QWidget*>{ text }));
    EXPECT_EQ(text->findChildren<CFxPredefinedShortcut*>(QString(), Qt::FindDirectChildrenOnly).size(), 10);
    EXPECT_TRUE(text->findChild<CFxPredefinedShortcut*>(QStringLiteral("F2"), Qt::FindDirectChildrenOnly));

    // Switching documents switches the text window too.
    window.SetCurrentDocument(&second);
    EXPECT_EQ(text->GetCurrentDocument(), &second);

    // Hidden and shown again it is the same window, at the place it had.
    text->move(40, 50);
    text->resize(500, 300);
    window.ShowTextWindow(false);
    EXPECT_FALSE(text->isVisible());
    window.ShowTextWindow(true);
    EXPECT_EQ(window.GetTextWindow(), text);
    EXPECT_EQ(text->size(), QSize(500, 300));
    EXPECT_EQ(ui.hosts.size(), 1u);
    services.ui = nullptr;
}

// When the last drawing closes, the history shown in its place keeps the window's font (the
// fixed-width one of the profile) instead of the application's.
TEST_F(CommandWindow, TheHistoryWithoutADocumentKeepsTheWindowsFont)
{
    CFxCommandWindowImpl window(false);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"), 17);
    fixed.setFixedPitch(true);
    window.setFont(fixed);
    window.SetCurrentDocument(&first);
    EXPECT_EQ(window.GetOutputWindow()->document()->defaultFont().pointSize(), 17);
    services.documents.documents = {};
    services.documents.active = nullptr;
    window.DocumentDestroyed(&first, CFxString());
    ASSERT_EQ(window.GetCurrentDocument(), nullptr);
    const QFont shown = window.GetOutputWindow()->document()->defaultFont();
    EXPECT_EQ(shown.family(), window.font().family());
    EXPECT_EQ(shown.pointSize(), 17);
}

namespace {

// A main window with the command window docked, its separate text window shown, and a dock
// beside it.
struct LockedWindow
{
    LockedWindow()
    {
        commandDock->setObjectName(QStringLiteral("CommandWindow"));
        commandDock->setWidget(command);
        other->setObjectName(QStringLiteral("Properties"));
        window.addDockWidget(Qt::BottomDockWidgetArea, commandDock);
        window.addDockWidget(Qt::LeftDockWidgetArea, other);
        window.setCentralWidget(new QWidget);
        command->SetCurrentDocument(nullptr);
        window.show();
    }
    // Whether keys typed into the text window's command line reach it.
    bool TextWindowTakesTyping()
    {
        CFxCommandWindowImpl* text = command->GetTextWindow();
        if (!text)
            return false;
        CFxCommandLine* line = text->GetCommandLine();
        const QString before = line->toPlainText();
        QTest::keyClicks(line, QStringLiteral("zq"));
        const bool typed = line->toPlainText() != before;
        for (int i = 0; typed && i < 2; ++i)
            QTest::keyClick(line, Qt::Key_Backspace);
        return typed;
    }
    QMainWindow window;
    QDockWidget* commandDock = new QDockWidget;
    CFxCommandWindowImpl* command = new CFxCommandWindowImpl(false);
    QDockWidget* other = new QDockWidget;
};

} // namespace

// Locking the user interface with the command window locks its separate text window too: calls
// nest, so only the last unlock lets typing in again; a lock that leaves the command window out
// leaves the text window usable; a text window opened while locked opens locked.
TEST_F(CommandWindow, LockingTheUserInterfaceLocksTheTextWindowWithTheCommandWindow)
{
    services.documents.documents.clear();
    services.documents.active = nullptr;
    CFxUserInterfaceLock& lock = CFxUserInterfaceLock::instance();
    ASSERT_EQ(lock.Depth(), 0);
    {
        LockedWindow w;
        w.command->ShowTextWindow(true);
        ASSERT_NE(w.command->GetTextWindow(), nullptr);
        ASSERT_TRUE(w.TextWindowTakesTyping());
        lock.Set(true, true, &w.window, nullptr);
        lock.Set(true, true, &w.window, nullptr);
        EXPECT_FALSE(w.command->GetTextWindow()->isEnabled());
        EXPECT_FALSE(w.TextWindowTakesTyping());
        lock.Set(false, true, &w.window, nullptr);
        EXPECT_FALSE(w.TextWindowTakesTyping()) << "unlocked once of twice";
        lock.Set(false, true, &w.window, nullptr);
        EXPECT_TRUE(w.TextWindowTakesTyping());

        lock.Set(true, false, &w.window, nullptr);
        EXPECT_FALSE(w.other->isEnabled());
        EXPECT_TRUE(w.TextWindowTakesTyping()) << "the command window was left out of the lock";
        lock.Set(false, false, &w.window, nullptr);
        w.command->ShowTextWindow(false);
    }
    {
        LockedWindow w;
        lock.Set(true, true, &w.window, nullptr);
        w.command->ShowTextWindow(true);   // F2 while locked
        EXPECT_FALSE(w.TextWindowTakesTyping());
        lock.Set(false, true, &w.window, nullptr);
        EXPECT_TRUE(w.TextWindowTakesTyping());
        w.command->ShowTextWindow(false);
    }
    EXPECT_EQ(lock.Depth(), 0);
}
