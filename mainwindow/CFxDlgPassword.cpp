/*
 * Builds a small password prompt in code: a label, the drawing's name, a masked edit field and the
 * OK and Cancel buttons. The constructor does all the wiring, and the buttons end the dialog
 * through QDialog's own accept and reject. The password is stored nowhere else: GetPassword reads
 * it from the edit field each time.
 */
#include "CFxDlgPassword.h"

#include "CFxQtDialogButtonBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CFxDlgPasswordClass", text); }
} // namespace

CFxDlgPassword::CFxDlgPassword(const QString& drawingName, QWidget* parent)
    : CFxDialog(parent, true, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
  setObjectName(QStringLiteral("CFxDlgPasswordClass"));
  setWindowTitle(tr("Password"));
  resize(285, 109);
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(6);
  grid->setContentsMargins(11, 11, 11, 11);
  auto* label = new QLabel(tr("Enter password to open drawing:"), this);
  label->setObjectName(QStringLiteral("label"));
  grid->addWidget(label, 0, 0, 1, 1);
  m_drawingName = new QLabel(drawingName, this);
  m_drawingName->setObjectName(QStringLiteral("label_drawingName"));
  m_drawingName->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  // A long drawing name may break over several lines.
  m_drawingName->setWordWrap(true);
  grid->addWidget(m_drawingName, 1, 0, 1, 1);
  m_password = new QLineEdit(this);
  m_password->setObjectName(QStringLiteral("lePassword"));
  m_password->setEchoMode(QLineEdit::Password);
  grid->addWidget(m_password, 2, 0, 1, 1);
  auto* buttons = new CFxQtDialogButtonBox(this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  grid->addWidget(buttons, 3, 0, 1, 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The field takes the focus so that the user can type at once.
  m_password->setFocus();
}

// The field keeps its text after Cancel too, so a caller has to look at the dialog's result before
// using it.
QString CFxDlgPassword::GetPassword() const { return m_password->text(); }
