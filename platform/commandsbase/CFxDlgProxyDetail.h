#pragma once
// CFxDlgProxyDetail: the modal prompt for the details of a proxy server (host, port, type)
// with a user name and password. Made for a server rather than a proxy, it asks only for the
// user name and password. exec() answers 1 when the user accepts.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class CFxDlgProxyDetail : public QDialog
{
public:
  CFxDlgProxyDetail(bool credentialsOnly, QWidget* parent);

  void SetDescription(const QString& text);
  void SetHost(const QString& host);
  QString GetHost() const;
  void SetPort(int port);
  int GetPort() const;
  // 0 none, 1 SOCKS 5, 2 HTTP, 3 HTTP caching, 4 FTP caching; other values are ignored.
  void SetProxyType(int type);
  int GetProxyType() const;
  void SetUserName(const QString& user);
  QString GetUserName() const;
  void SetPassword(const QString& password);
  QString GetPassword() const;

private:
  QLabel* m_description;
  QLineEdit* m_host;
  QSpinBox* m_port;
  QComboBox* m_type;
  QLineEdit* m_user;
  QLineEdit* m_password;
};
