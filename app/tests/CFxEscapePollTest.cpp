/*
 * Posts key presses to a line edit and polls: the poll delivers the pending keys itself, answers
 * whether Escape was among them, and lets the other typing reach the edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "CFxEscapePoll.h"

namespace {
// Qt's event queue takes ownership of a posted event and deletes it, hence the new.
void postKey(QWidget* w, int key, const QString& text = QString())
{
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}
} // namespace

TEST(CFxEscapePoll, EscapeIsTakenAndOtherTypingIsKept)
{
  QLineEdit edit;
  edit.show();
  postKey(&edit, Qt::Key_A, QStringLiteral("a"));
  postKey(&edit, Qt::Key_Escape);
  postKey(&edit, Qt::Key_B, QStringLiteral("b"));
  EXPECT_TRUE(CFxEscapePoll::Poll());
  EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST(CFxEscapePoll, NoEscapeNoBreakAndTheTypingArrives)
{
  QLineEdit edit;
  edit.show();
  postKey(&edit, Qt::Key_X, QStringLiteral("x"));
  EXPECT_FALSE(CFxEscapePoll::Poll());
  EXPECT_EQ(edit.text(), QStringLiteral("x"));
  EXPECT_FALSE(CFxEscapePoll::Poll()); // nothing pending
}
