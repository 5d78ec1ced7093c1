#include "CFxCommandLine.h"
#include "CFxCommandWindowImpl.h"
#include "CFxOutputWindow.h"
#include "MainWindowTestServices.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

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

    // The window shows the first document while a command waits at the prompt; the line is
    // shown, so that keys reach it.
    void ShowPrompt(CFxCommandWindowImpl& window, const QString& prompt)
    {
        window.SetCurrentDocument(&first);
        first.idle = false;
        window.OutputText(CFxString(QStringLiteral("\n") + prompt), &first);
        window.show();
    }
};

TEST_F(CommandWindow, PrintedMarkupShowsAsTypedInTheHistory)
{
    CFxCommandWindowImpl window(false);
    window.SetCurrentDocument(&first);
    window.OutputText(CFxString(QStringLiteral("\nLayer <A & B> made.\n")), &first);
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().contains("Layer <A & B> made."));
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
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(window.GetOutputWindow()->toPlainText().isEmpty());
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
                                                   { "Paste into command", false }, { "Options...", true },
                                                   { "Drafting Options...", true } }));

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

} // namespace
