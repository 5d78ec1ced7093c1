/*
 * Builds the whole history as text in memory, then writes it as UTF-8 in one go.
 */
#include "SaveHistory.h"

#include "CFxCommandHistoryProvider.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHistoryCommand.h"

#include <QSaveFile>

bool SaveHistory(CFxDocument* document, const CFxString& path)
{
  if (path.isEmpty())
    return false;
  CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
  const CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
  QString text;
  // Without a provider the text stays empty, and an empty file is still written.
  if (CFxCommandHistoryProvider* provider = GetFxCommandHistoryProvider())
    for (const CFxHistoryCommand* record : provider->GetApplicationHistory()) {
      record->AppendText(text, formatter);
      text += QLatin1Char('\n');
    }
  QSaveFile file(path.toQString());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  // A failed write needs no check here: QSaveFile remembers it and commit then returns false,
  // leaving the old file.
  file.write(text.toUtf8());
  return file.commit();
}
