/*
 * Passes Qt's saveGeometry bytes through the current profile as one binary chunk filed under the
 * object name, so that name must be set before the first show and stay the same until done.
 */
#include "CFxDialog.h"
#include "CFxCurrentProfile.h"

#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "OdResBuf.h"

namespace {
const CFxString kGeometryKey(QStringLiteral("geometry"));

} // namespace

CFxDialog::CFxDialog(QWidget* parent, bool keepGeometry, Qt::WindowFlags flags)
  : QDialog(parent, flags), m_keepGeometry(keepGeometry)
{
}

QString CFxDialog::GetGroupName()
{
  return QStringLiteral("dialog_data/");
}

void CFxDialog::showEvent(QShowEvent* event)
{
  // Only the first show restores, and the flag is set even when nothing is stored, so hiding and
  // showing again keeps the place the user gave the dialog.
  if (m_keepGeometry && !m_restored && !objectName().isEmpty()) {
    m_restored = true;
    const CFxString group(GetGroupName() + objectName());
    if (CFxSettings* settings = CFxCurrentProfile::Settings(); settings && settings->GetValueType(group, kGeometryKey) == 5)
      if (OdResBufPtr value = settings->GetResBufValue(group, kGeometryKey, 5); !value.isNull())
        restoreGeometry(value->getBytes());
  }
  QDialog::showEvent(event);
}

void CFxDialog::done(int result)
{
  // Both accept and reject come through here, so a cancelled dialog stores its geometry too.
  if (m_keepGeometry && !objectName().isEmpty())
    if (CFxSettings* settings = CFxCurrentProfile::Settings()) {
      OdResBufPtr bytes = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
      bytes->setBytes(saveGeometry());
      settings->SetResBufValue(CFxString(GetGroupName() + objectName()), kGeometryKey, bytes);
    }
  QDialog::done(result);
}
