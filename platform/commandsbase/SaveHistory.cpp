#include "SaveHistory.h"

#include "CFxDocument.h"

#include <QSaveFile>

bool SaveHistory(CFxDocument* document, const CFxString& path)
{
  if (!document || path.isEmpty())
    return false;
  QSaveFile file(path.toQString());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  QString text = document->GetCommandLineText().toQString();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
    text += QLatin1Char('\n');
  file.write(text.toUtf8());
  return file.commit();
}
