#include <gtest/gtest.h>

#include "CFxMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Answers the next modal box with the button, or closes it without one (NoButton), and
// records what the box showed.
struct Answer
{
  QMessageBox::StandardButton button = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QString title;
  bool seen = false;

  void arm()
  {
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<CFxMessageBox*>(QApplication::activeModalWidget());
      if (!box)
        return;
      seen = true;
      icon = box->icon();
      buttons = box->standardButtons();
      title = box->windowTitle();
      if (QPushButton* d = box->defaultButton())
        defaultButton = box->standardButton(d);
      if (button == QMessageBox::NoButton)
        box->done(-1);
      else
        box->button(button)->click();
    });
  }
};

} // namespace

TEST(CFxMessageBox, StaticBoxesShowTheirIconButtonsAndAnswer)
{
  Answer a;
  a.button = QMessageBox::No;
  a.arm();
  EXPECT_EQ(CFxMessageBox::question(nullptr, "Delete Macro", "Remove?", QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No),
            QMessageBox::No);
  ASSERT_TRUE(a.seen);
  EXPECT_EQ(a.icon, QMessageBox::Question);
  EXPECT_EQ(a.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(a.defaultButton, QMessageBox::No);
  EXPECT_EQ(a.title, QString("Delete Macro"));

  Answer w;
  w.button = QMessageBox::Cancel;
  w.arm();
  EXPECT_EQ(CFxMessageBox::warning(nullptr, "t", "x", QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::Cancel);
  EXPECT_EQ(w.icon, QMessageBox::Warning);

  Answer c;
  c.button = QMessageBox::Ok;
  c.arm();
  EXPECT_EQ(CFxMessageBox::critical(nullptr, "t", "x"), QMessageBox::Ok);
  EXPECT_EQ(c.icon, QMessageBox::Critical);
  EXPECT_EQ(c.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(CFxMessageBox, ClosedWithoutAButtonAnswersNoButton)
{
  Answer a; // closes the box
  a.arm();
  EXPECT_EQ(CFxMessageBox::information(nullptr, "t", "x", QMessageBox::Yes | QMessageBox::No),
            QMessageBox::NoButton);
  EXPECT_TRUE(a.seen);
}
