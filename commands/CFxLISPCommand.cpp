#include "CFxLISPCommand.h"

#include "CFxLISPKernelImpl.h"
#include "OdEdException.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void CFxLISPCommand::Init(const CFxString& name, int value, CFxLISPKernelImpl* kernel)
{
  m_name = name;
  m_value = value;
  m_kernel = kernel;
}

const OdString CFxLISPCommand::groupName() const
{
  return m_kernel ? m_kernel->GetLISPGroupName().toOdString() : OdString();
}

const OdString CFxLISPCommand::globalName() const { return m_name.toOdString(); }
const OdString CFxLISPCommand::localName() const { return m_name.toOdString(); }

OdInt32 CFxLISPCommand::flags() const
{
  return kFlags | (m_undefined ? kUndefined : 0);
}

int CFxLISPCommand::Run()
{
  if (!m_kernel)
    return -5001;
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  m_kernel->Evaluate(CFxString("(C:") + m_name + CFxString(") "), result, false);
  const int type = result.isNull() ? OdResBuf::kRtNone : result->restype();
  if (type == -5001)
    return -5001;
  if (type == -5002)
    return -5002;
  return 5100;
}

void CFxLISPCommand::execute(OdEdCommandContext*)
{
  switch (Run()) {
  case -5002:
    throw OdEdCancel();
  case -5001:
    throw OdError(eInvalidInput, OdString(m_name.toOdString()));
  default:
    break;
  }
}

void CFxLISPCommand::Help()
{
  if (!m_helpFile.isEmpty() && QFileInfo::exists(m_helpFile.toQString()))
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpFile.toQString()));
}

void CFxLISPCommand::SetHelp(const CFxString& file, const CFxString& topic)
{
  m_helpFile = file;
  m_helpTopic = topic;
}
