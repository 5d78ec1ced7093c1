#include <gtest/gtest.h>

#include "CFxMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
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

TEST(CFxMessageBox, TextIsShownAsPlainTextWithinAScreen)
{
  // A drawing name with markup shows its characters, not a rendering of them.
  CFxMessageBox named(QMessageBox::Warning, QStringLiteral("Alert"),
                      QStringLiteral("Cannot find drawing <img src=x><b>a</b>.dxf."));
  EXPECT_EQ(named.textFormat(), Qt::PlainText);
  EXPECT_EQ(named.text(), QStringLiteral("Cannot find drawing <img src=x><b>a</b>.dxf."));
  EXPECT_TRUE(named.detailedText().isEmpty());

  // Bidirectional controls cannot reorder the text.
  EXPECT_EQ(CFxMessageBox::Shown(QStringLiteral("a\u202Efdp.exe")), QStringLiteral("afdp.exe"));

  // Too many lines, or one endless line: the first part shows, the whole text is in the details.
  QStringList many;
  for (int i = 0; i < 500; ++i)
    many << QStringLiteral("line %1").arg(i);
  const QString tall = many.join(QLatin1Char('\n'));
  const QString wide(100000, QLatin1Char('w'));
  for (const QString& text : {tall, wide}) {
    CFxMessageBox box(QMessageBox::Warning, QStringLiteral("Alert"), text);
    EXPECT_LE(box.text().count(QLatin1Char('\n')), CFxMessageBox::kMaxShownLines);
    EXPECT_LE(box.text().size(), CFxMessageBox::kMaxShownCharacters + 2);
    EXPECT_EQ(box.detailedText(), text);
  }
}

TEST(CFxMessageBox, UnattendedBoxesAreNotShownButAnsweredAsEscapeWouldAndTold)
{
  Answer shown; // would answer a box that was shown, and say so
  shown.button = QMessageBox::Yes;
  shown.arm();
  {
    CFxMessageBox::Unattended outer;
    CFxMessageBox::Unattended boxes;
    EXPECT_EQ(CFxMessageBox::question(nullptr, "Open Drawing", "Recover?", QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes),
              QMessageBox::No);
    EXPECT_EQ(CFxMessageBox::warning(nullptr, "t", "Save?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::Cancel);
    EXPECT_EQ(CFxMessageBox::critical(nullptr, "t", "Unable to open file"), QMessageBox::Ok);
    CFxMessageBox none(QMessageBox::Information, "t", "No buttons");
    EXPECT_EQ(none.exec(), -1);
    EXPECT_EQ(boxes.Texts(), (QStringList{"Recover?", "Save?", "Unable to open file", "No buttons"}));
    EXPECT_TRUE(outer.Texts().isEmpty());
  }
  QApplication::processEvents();
  EXPECT_FALSE(shown.seen);
  // Outside the scope boxes are shown again.
  shown.arm();
  EXPECT_EQ(CFxMessageBox::question(nullptr, "t", "Shown?"), QMessageBox::Yes);
  EXPECT_TRUE(shown.seen);
}

// A dialog that asks for a password: a title, a question, the drawing's name and a field.
class PasswordLikeDialog : public QDialog
{
public:
  PasswordLikeDialog()
  {
    setWindowTitle("Password");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter password to open drawing:"));
    layout->addWidget(new QLabel("<b>plan.dxf</b>"));
    auto* named = new QLabel("Password:");
    auto* field = new QLineEdit;
    named->setBuddy(field);
    layout->addWidget(named);
    layout->addWidget(field);
  }
};

TEST(CFxMessageBox, UnattendedDialogsCloseAsCancelAndTellWhatTheyAsked)
{
  QStringList told;
  CFxMessageBox::Unattended::WatchDialogs([&told](const QString& title, const QString& asked) { told << title + " | " + asked; });
  {
    CFxMessageBox::Unattended scope;
    PasswordLikeDialog dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // A dialog shown without waiting for it (open) is closed too.
    PasswordLikeDialog opened;
    opened.open();
    QApplication::processEvents();
    EXPECT_FALSE(opened.isVisible());
    EXPECT_EQ(opened.result(), QDialog::Rejected);
    EXPECT_EQ(told, (QStringList{"Password | Enter password to open drawing: plan.dxf",
                                 "Password | Enter password to open drawing: plan.dxf"}));
    EXPECT_EQ(scope.Texts().value(0), QString("Password: Enter password to open drawing: plan.dxf"));
  }
  // With someone at the screen the dialog waits for its answer.
  told.clear();
  PasswordLikeDialog dialog;
  QTimer::singleShot(200, &dialog, &QDialog::accept);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(told.isEmpty());
  CFxMessageBox::Unattended::WatchDialogs({});
}
