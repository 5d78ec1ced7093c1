// The command window's history pane: keys that read or select stay in it, typing goes to the
// input line (which takes the focus), Ctrl+C copies the pane's selection, Ctrl+V pastes into
// the line, and the last line stays in view when the pane shrinks.
#include "CFxOutputWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Pane
{
    QWidget window;
    CFxOutputWindow* output = new CFxOutputWindow(&window);
    QLineEdit* input = new QLineEdit(&window);
    Pane()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(output);
        layout->addWidget(input);
        output->SetInputWidget(input);
        output->setPlainText(QStringLiteral("Command: LINE\nSpecify first point:"));
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        output->setFocus();
    }
};

} // namespace

TEST(CFxOutputWindow, TypingGoesToTheInputLineAndCopyingStaysInThePane)
{
    Pane pane;
    QTest::keyClicks(pane.output, QStringLiteral("ab"));
    EXPECT_EQ(pane.input->text(), QStringLiteral("ab"));
    EXPECT_EQ(pane.output->toPlainText(), QStringLiteral("Command: LINE\nSpecify first point:"));

    // Shift+Up selects in the pane; Ctrl+C copies it, also with an application shortcut on it.
    int shortcutRuns = 0;
    QShortcut copyShortcut(QKeySequence(QStringLiteral("Ctrl+C")), &pane.window);
    QObject::connect(&copyShortcut, &QShortcut::activated, [&] { ++shortcutRuns; });
    pane.output->setFocus();
    pane.output->moveCursor(QTextCursor::End);
    QTest::keyClick(pane.output, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(pane.output->textCursor().hasSelection());
    QApplication::clipboard()->clear();
    QTest::keyClick(pane.output, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(shortcutRuns, 0);
    // Without a selection Ctrl+C is the drawing's: the application's shortcut runs.
    pane.output->moveCursor(QTextCursor::End);
    QTest::keyClick(pane.output, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shortcutRuns, 1);
    pane.output->moveCursor(QTextCursor::End);
    QTest::keyClick(pane.output, Qt::Key_Up, Qt::ShiftModifier);

    // Ctrl+X copies too and never cuts the history.
    QTest::keyClick(pane.output, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pane.output->toPlainText(), QStringLiteral("Command: LINE\nSpecify first point:"));

    // Ctrl+V pastes into the input line.
    QApplication::clipboard()->setText(QStringLiteral("12,34"));
    pane.output->setFocus();
    pane.input->clear();
    QTest::keyClick(pane.output, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane.input->text(), QStringLiteral("12,34"));

    // With nothing to paste, an application shortcut on Ctrl+V runs instead.
    int pasteShortcutRuns = 0;
    QShortcut pasteShortcut(QKeySequence(QStringLiteral("Ctrl+V")), &pane.window);
    QObject::connect(&pasteShortcut, &QShortcut::activated, [&] { ++pasteShortcutRuns; });
    QApplication::clipboard()->setText(QStringLiteral("5,6"));
    pane.output->setFocus();
    pane.input->clear();
    QTest::keyClick(pane.output, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteShortcutRuns, 0) << "text to paste goes to the command line";
    EXPECT_EQ(pane.input->text(), QStringLiteral("5,6"));
    QApplication::clipboard()->clear();
    pane.output->setFocus();
    pane.input->clear();
    QTest::keyClick(pane.output, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasteShortcutRuns, 1);
    EXPECT_TRUE(pane.input->text().isEmpty());
}

// A real keyboard presses the modifier on its own first: Ctrl, Shift or Alt alone keeps the
// focus in the pane, so that the key after it still selects or copies there.
TEST(CFxOutputWindow, AModifierPressedAloneLeavesTheFocusInThePane)
{
    Pane pane;
    pane.output->moveCursor(QTextCursor::End);
    for (Qt::Key modifier : { Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta }) {
        pane.output->setFocus();
        QTest::keyPress(pane.output, modifier);
        QTest::keyRelease(pane.output, modifier);
        EXPECT_TRUE(pane.output->hasFocus()) << "after " << modifier;
    }
    EXPECT_TRUE(pane.input->text().isEmpty());
    QTest::keyPress(pane.output, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(pane.output, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyRelease(pane.output, Qt::Key_Shift);
    ASSERT_TRUE(pane.output->textCursor().hasSelection());
    QApplication::clipboard()->clear();
    QTest::keyPress(pane.output, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(pane.output, Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(pane.output, Qt::Key_Control);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\nSpecify first point:"));
    // A letter still goes to the command line.
    QTest::keyClick(pane.output, Qt::Key_L);
    EXPECT_EQ(pane.input->text(), QStringLiteral("l"));
}

TEST(CFxOutputWindow, ShrinkingKeepsTheLastLineInView)
{
    Pane pane;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    pane.output->setPlainText(lines.join(QLatin1Char('\n')));
    pane.output->verticalScrollBar()->setValue(0);
    pane.window.resize(400, 150);
    QApplication::processEvents();
    QScrollBar* bar = pane.output->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(pane.output->GetVisibleLineCount(), 0);
}
