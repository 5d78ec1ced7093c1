#include "LayerCommand.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "OdDbDatabase.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("LayerCommand", text);
}

OdDbLayerTablePtr layerTable(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
  return OdDbLayerTable::cast(db->getLayerTableId().safeOpenObject(mode));
}

QStringList splitList(const QString& list)
{
  QStringList names;
  for (const QString& part : list.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    if (!name.isEmpty())
      names << name;
  }
  return names;
}

// A name list answer of a prompt that may be given empty (then the default).
QString askList(OdEdCommandContext* context, OdEdUserIO* io, const QString& prompt, const QString& def = QString())
{
  Q_UNUSED(context);
  return io->getString(OdString(prompt), def.isEmpty() ? int(OdEdUserIO::kInpThrowEmpty) : int(OdEdUserIO::kInpDefault),
                       OdString(def)).qstr().trimmed();
}
} // namespace

bool LayerCommand::isValidName(const QString& name)
{
  static const QString forbidden = QStringLiteral("<>/\\\":;?*|,=`");
  if (name.isEmpty() || name.size() > 255 || name.trimmed() != name)
    return false;
  for (QChar c : name)
    if (forbidden.contains(c) || c.unicode() < 0x20)
      return false;
  return true;
}

QString LayerCommand::currentName(OdDbDatabase* db)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(db->getCLAYER().openObject());
  return layer.isNull() ? QStringLiteral("0") : layer->getName().qstr();
}

OdDbObjectId LayerCommand::findOrMake(OdEdCommandContext* context, const QString& name, bool* made)
{
  OdDbDatabase* db = database(context);
  if (made)
    *made = false;
  OdDbObjectId id = layerTable(db)->getAt(OdString(name));
  if (!id.isNull())
    return id;
  if (!isValidName(name)) {
    message(context, tr("Invalid layer name: \"%1\".").arg(name));
    return OdDbObjectId();
  }
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  layer->setLinetypeObjectId(db->getLinetypeContinuousId());
  id = layerTable(db, OdDb::kForWrite)->add(layer);
  if (made)
    *made = true;
  return id;
}

std::vector<OdDbObjectId> LayerCommand::matching(OdEdCommandContext* context, const QString& list)
{
  OdDbDatabase* db = database(context);
  OdDbLayerTablePtr table = layerTable(db);
  std::vector<OdDbObjectId> ids;
  for (const QString& name : splitList(list)) {
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(name),
                                     QRegularExpression::CaseInsensitiveOption);
    bool found = false;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      if (!pattern.match(record->getName().qstr()).hasMatch())
        continue;
      found = true;
      if (std::find(ids.begin(), ids.end(), it->getRecordId()) == ids.end())
        ids.push_back(it->getRecordId());
    }
    if (!found)
      message(context, tr("Cannot find layer \"%1\".").arg(name));
  }
  return ids;
}

void LayerCommand::run(OdEdCommandContext* context)
{
  database(context);
  OdEdUserIO* io = userIO(context);
  const OdString prompt(tr("Enter an option [Make/Set/New/Color/Freeze/Thaw/ON/OFF/LOck/Unlock]:"));
  const OdString keywords(u"Make Set New Color Freeze Thaw ON OFF LOck Unlock");
  for (;;) {
    int option = -1;
    try {
      option = io->getKeyword(prompt, keywords, -1, OdEdUserIO::kInpThrowEmpty);
    } catch (const OdEdEmptyInput&) {
      return;
    }
    switch (option) {
    case 0: make(context); break;
    case 1: setCurrent(context); break;
    case 2: makeNew(context); break;
    case 3: color(context); break;
    case 4: case 5: case 6: case 7: case 8: case 9: changeState(context, option - 4); break;
    default: return; // an empty answer
    }
  }
}

void LayerCommand::make(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const QString current = currentName(db);
  const QString name = askList(context, userIO(context), tr("Enter name for new layer (becomes the current layer) <%1>:").arg(current), current);
  const OdDbObjectId id = findOrMake(context, name);
  if (id.isNull())
    return;
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.safeOpenObject());
  if (layer->isFrozen()) {
    message(context, tr("Cannot make the frozen layer \"%1\" current.").arg(name));
    return;
  }
  db->setCLAYER(id);
}

void LayerCommand::setCurrent(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const QString current = currentName(db);
  const QString name = askList(context, userIO(context), tr("Enter layer name to make current <%1>:").arg(current), current);
  const OdDbObjectId id = layerTable(db)->getAt(OdString(name));
  if (id.isNull()) {
    message(context, tr("Cannot find layer \"%1\".").arg(name));
    return;
  }
  if (OdDbLayerTableRecord::cast(id.safeOpenObject())->isFrozen()) {
    message(context, tr("Cannot make the frozen layer \"%1\" current.").arg(name));
    return;
  }
  db->setCLAYER(id);
}

void LayerCommand::makeNew(OdEdCommandContext* context)
{
  const QString list = askList(context, userIO(context), tr("Enter name list for new layer(s):"));
  for (const QString& name : splitList(list)) {
    bool made = false;
    if (!findOrMake(context, name, &made).isNull() && !made)
      message(context, tr("Layer \"%1\" already exists.").arg(name));
  }
}

// A colour by its number or by the name of one of the seven standard colours, in English or in
// the user's language; anything else is asked again.
int LayerCommand::askColor(OdEdCommandContext* context, OdEdUserIO* io)
{
  static const char* const names[] = {
    QT_TRANSLATE_NOOP("LayerCommand", "red"),  QT_TRANSLATE_NOOP("LayerCommand", "yellow"),
    QT_TRANSLATE_NOOP("LayerCommand", "green"), QT_TRANSLATE_NOOP("LayerCommand", "cyan"),
    QT_TRANSLATE_NOOP("LayerCommand", "blue"), QT_TRANSLATE_NOOP("LayerCommand", "magenta"),
    QT_TRANSLATE_NOOP("LayerCommand", "white"),
  };
  for (;;) {
    const QString answer =
      io->getString(OdString(tr("Enter color name or number (1-255):")), OdEdUserIO::kInpThrowEmpty).qstr().trimmed();
    bool number = false;
    const int value = answer.toInt(&number);
    if (number)
      return value;
    for (int i = 0; i < int(std::size(names)); ++i)
      if (answer.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0
          || answer.compare(tr(names[i]), Qt::CaseInsensitive) == 0)
        return i + 1;
    message(context, tr("\"%1\" is no color: give a number from 1 to 255 or red, yellow, green, cyan, blue, magenta or white.")
                       .arg(answer));
  }
}

void LayerCommand::color(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  const int color = askColor(context, io);
  if (color < 1 || color > 255) {
    message(context, tr("The color number must be from 1 to 255."));
    return;
  }
  const QString current = currentName(db);
  const QString list =
    askList(context, io, tr("Enter name list of layer(s) for color %1 <%2>:").arg(color).arg(current), current);
  for (const OdDbObjectId& id : matching(context, list))
    OdDbLayerTableRecord::cast(id.safeOpenObject(OdDb::kForWrite))->setColorIndex(OdInt16(color));
}

void LayerCommand::changeState(OdEdCommandContext* context, int change)
{
  static const char* const prompts[] = {
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to freeze:"),
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to thaw:"),
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to turn on:"),
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to turn off:"),
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to lock:"),
    QT_TRANSLATE_NOOP("LayerCommand", "Enter name list of layer(s) to unlock:"),
  };
  OdDbDatabase* db = database(context);
  const QString list = askList(context, userIO(context), tr(prompts[change]));
  for (const OdDbObjectId& id : matching(context, list)) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.safeOpenObject(OdDb::kForWrite));
    switch (change) {
    case 0:
      if (id == db->getCLAYER())
        message(context, tr("Cannot freeze the current layer \"%1\".").arg(layer->getName().qstr()));
      else
        layer->setIsFrozen(true);
      break;
    case 1: layer->setIsFrozen(false); break;
    case 2: layer->setIsOff(false); break;
    case 3: layer->setIsOff(true); break;
    case 4: layer->setIsLocked(true); break;
    default: layer->setIsLocked(false); break;
    }
  }
}
