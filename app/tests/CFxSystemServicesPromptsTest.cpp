// The service object's modal prompts and break test: message boxes answer with the Windows
// identifiers, the password prompt answers in upper case or leaves the password alone, and a
// requested break is reported once.
#include "CFxDlgPassword.h"
#include "CFxSystemServicesImpl.h"
#include "OdString.h"
#include "ServicesTestDoubles.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action on the next modal dialog of the given class once it is shown.
template <class Dialog>
void OnModal(std::function<void(Dialog*)> action)
{
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      action(dialog);
    }
  });
  timer->start(10);
}

TEST(ServicePrompts, MessageBoxMapsTheTypeAndTheAnswer)
{
  CFxSystemServicesImpl services;
  QString title;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  OnModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    buttons = box->standardButtons();
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(services.MessageBox(CFxString("Save changes?"), CFxString(), 0x24), 7);
  EXPECT_EQ(title, QStringLiteral("Alert"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(icon, QMessageBox::Question);

  // Type 5 offers Retry and Cancel, as the command line's question does.
  OnModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    buttons = box->standardButtons();
    box->button(QMessageBox::Retry)->click();
  });
  EXPECT_EQ(services.MessageBox(CFxString("Not ready."), CFxString("Vexil"), 5), 4);
  EXPECT_EQ(title, QStringLiteral("Vexil"));
  EXPECT_EQ(buttons, QMessageBox::Retry | QMessageBox::Cancel);

  // A type without a button set of its own shows OK alone.
  OnModal<QMessageBox>([&](QMessageBox* box) {
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(services.MessageBox(CFxString("Done."), CFxString("Vexil"), 6), 1);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The service object with a document manager of the test's choosing.
class ServicesWithDocuments : public CFxSystemServicesImpl
{
public:
  TestDocumentManager documents;
  CFxDocumentManager* GetDocumentManager() override { return &documents; }
};

TEST(ServicePrompts, BoxOverADocumentShowsTheArrowThereAndGivesTheCursorBack)
{
  ServicesWithDocuments services;
  TestDocument document;
  document.view.setCursor(Qt::CrossCursor);
  services.documents.active = &document;
  QWidget* parent = nullptr;
  Qt::CursorShape during = Qt::BlankCursor;
  OnModal<QMessageBox>([&](QMessageBox* box) {
    parent = box->parentWidget();
    during = document.view.cursor().shape();
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(services.MessageBox(CFxString("Regenerate?"), CFxString(), 4), 6);
  EXPECT_EQ(parent, &document.window);
  EXPECT_EQ(during, Qt::ArrowCursor);
  EXPECT_EQ(document.view.cursor().shape(), Qt::CrossCursor);
}

// The password is handed on as typed (the encryption service keys on it exactly), an empty one
// too; a cancelled dialog leaves the caller's text alone.
TEST(ServicePrompts, PasswordIsHandedOnAsTypedWhenAcceptedAndUntouchedWhenCancelled)
{
  CFxSystemServicesImpl services;
  OdString password(u"before");
  OnModal<CFxDlgPassword>([](CFxDlgPassword* dialog) {
    EXPECT_EQ(dialog->GetPasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("label_drawingName"))->text(), QStringLiteral("plan.dwg"));
    dialog->GetPasswordEdit()->setText(QStringLiteral("s3cRet"));
    dialog->accept();
  });
  EXPECT_TRUE(services.GetPassword(CFxString("plan.dwg"), false, password));
  EXPECT_EQ(password.qstr(), QStringLiteral("s3cRet"));

  OnModal<CFxDlgPassword>([](CFxDlgPassword* dialog) {
    dialog->GetPasswordEdit()->setText(QStringLiteral("other"));
    dialog->reject();
  });
  EXPECT_FALSE(services.GetPassword(CFxString("plan.dwg"), false, password));
  EXPECT_EQ(password.qstr(), QStringLiteral("s3cRet"));

  OnModal<CFxDlgPassword>([](CFxDlgPassword* dialog) { dialog->accept(); });
  EXPECT_TRUE(services.GetPassword(CFxString("plan.dwg"), false, password));
  EXPECT_TRUE(password.qstr().isEmpty());
}

TEST(ServicePrompts, RequestedBreakIsReportedOnce)
{
  CFxSystemServicesImpl services;
  services.SetUserBreak(true);
  EXPECT_TRUE(services.UserBreak());
  EXPECT_FALSE(services.UserBreak());
  services.SetUserBreak(true);
  services.SetUserBreak(false);
  EXPECT_FALSE(services.UserBreak());
}

TEST(ServicePrompts, FileDialogWithoutOutputIsAnError)
{
  CFxSystemServicesImpl services;
  int retVal = 0;
  int filterIndex = 0;
  EXPECT_EQ(services.GetFileName(&retVal, nullptr, nullptr, 0, CFxString(), CFxString(), CFxString(),
                                 CFxString(), &filterIndex, nullptr, 0, nullptr),
            -5001);
}

} // namespace
