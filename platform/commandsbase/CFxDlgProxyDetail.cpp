/*
 * Builds all the widgets in the constructor and then uses them as the only storage: the setters
 * write into them and the getters read back whatever they hold. A caller fills the fields, runs
 * the dialog and reads the fields afterwards. Cancel restores nothing, so only the result of
 * exec() tells whether the values count.
 */
#include "CFxDlgProxyDetail.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxDlgProxyDetail", text);
}
} // namespace

CFxDlgProxyDetail::CFxDlgProxyDetail(bool credentialsOnly, QWidget* parent)
  : QDialog(parent),
    m_description(new QLabel(this)),
    m_host(new QLineEdit(this)),
    m_port(new QSpinBox(this)),
    m_type(new QComboBox(this)),
    m_user(new QLineEdit(this)),
    m_password(new QLineEdit(this))
{
  setModal(true);
  m_description->setWordWrap(true);
  // The range also limits SetPort: 70000 is stored as 65535 and -1 as 0.
  m_port->setRange(0, 65535);
  // The order is the numbering that SetProxyType and GetProxyType use, as both pass the list index
  // through unchanged; a new entry belongs at the end.
  m_type->addItems({tr("No proxy"), tr("SOCKS 5"), tr("HTTP"), tr("HTTP caching"), tr("FTP caching")});
  m_password->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout;
  if (!credentialsOnly) {
    form->addRow(tr("Proxy type:"), m_type);
    form->addRow(tr("Host:"), m_host);
    form->addRow(tr("Port:"), m_port);
  } else {
    // These widgets are already children of the dialog, so without a place in the form they would
    // show up in its corner unless hidden. Their setters and getters keep working.
    m_type->hide();
    m_host->hide();
    m_port->hide();
  }
  form->addRow(tr("User name:"), m_user);
  form->addRow(tr("Password:"), m_password);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_description);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CFxDlgProxyDetail::SetDescription(const QString& text) { m_description->setText(text); }
void CFxDlgProxyDetail::SetHost(const QString& host) { m_host->setText(host); }
QString CFxDlgProxyDetail::GetHost() const { return m_host->text(); }
void CFxDlgProxyDetail::SetPort(int port) { m_port->setValue(port); }
int CFxDlgProxyDetail::GetPort() const { return m_port->value(); }

void CFxDlgProxyDetail::SetProxyType(int type)
{
  // An index of -1 would clear the selection and leave no type chosen, so values out of range keep
  // the current one.
  if (type >= 0 && type < m_type->count())
    m_type->setCurrentIndex(type);
}

int CFxDlgProxyDetail::GetProxyType() const { return m_type->currentIndex(); }
void CFxDlgProxyDetail::SetUserName(const QString& user) { m_user->setText(user); }
QString CFxDlgProxyDetail::GetUserName() const { return m_user->text(); }
void CFxDlgProxyDetail::SetPassword(const QString& password) { m_password->setText(password); }
QString CFxDlgProxyDetail::GetPassword() const { return m_password->text(); }
