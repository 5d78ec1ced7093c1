/*
 * Runs a prompt loop that creates layers and changes or lists their properties until an empty
 * answer ends it. Each option asks for its value first, if it has one, and then for layer names.
 * Options that take a list turn it into record ids through one wildcard search, while making a
 * layer or setting the current one looks up a single exact name. Changes go straight to the layer
 * records or to the database's current layer, so the next option already sees them.
 */
#include "LayerCommand.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "OdDbDatabase.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("LayerCommand", text);
}

// Opens the table afresh at each call, for reading unless told otherwise, so that write access is
// asked for only where a layer is added.
OdDbLayerTablePtr layerTable(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
  return OdDbLayerTable::cast(db->getLayerTableId().safeOpenObject(mode));
}

// Spaces around names and empty parts are dropped: " A, ,B " gives "A" and "B", and a list of
// commas alone gives no names.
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
  // Without a default an empty answer is thrown as an exception instead of being returned, so
  // callers need no check for it. With a default, that text is what an empty answer gives.
  return io->getString(OdString(prompt), def.isEmpty() ? int(OdEdUserIO::kInpThrowEmpty) : int(OdEdUserIO::kInpDefault),
                       OdString(def)).qstr().trimmed();
}
} // namespace

// Accepts 1 to 255 characters with no space at either end, no control character and none of the
// forbidden ones. The comma, * and ? must stay forbidden because name lists are split at commas
// and read as wildcards: a layer named "A,B" could not be given by its full name in a list.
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

// Falls back to "0" when the current layer's record cannot be opened, so prompts have a name to
// offer as the default.
QString LayerCommand::currentName(OdDbDatabase* db)
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(db->getCLAYER().openObject());
  return layer.isNull() ? QStringLiteral("0") : layer->getName().qstr();
}

// Returns the id of the layer with this name, adding it when there is none. A null id means the
// name was refused and the user has been told. The flag made, which may be null, is true only when
// a layer was added, which lets makeNew tell a new layer from an old one.
OdDbObjectId LayerCommand::findOrMake(OdEdCommandContext* context, const QString& name, bool* made)
{
  OdDbDatabase* db = database(context);
  if (made)
    *made = false;
  // The lookup comes before the name check, so a layer already in the table is found even if its
  // name would be refused for a new one.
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

// Collects the layers that the names of a list match, ignoring case, in the order of the list and
// each id once. With layers Wall, Walls and Door, "wall*,DOOR,Wall" gives the first two for its
// first part, then Door, and nothing more for its last. A part that matches nothing is told and
// the others still count, so the result may be empty.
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
      // Set before the test for duplicates: a name whose layers were all collected by an earlier
      // part has still been found and must not be reported missing.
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
  const OdString prompt(tr("Enter an option [?/Make/Set/New/Color/Ltype/LWeight/Freeze/Thaw/ON/OFF/LOck/Unlock]:"));
  // The position of a keyword here is the number the switch below receives, from Make as 0 to ? as
  // 12. The prompt shows them in another order, which does not matter, but a keyword inserted here
  // shifts the cases after it.
  const OdString keywords(u"Make Set New Color Freeze Thaw ON OFF LOck Unlock Ltype LWeight ?");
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
    // Freeze to Unlock are keywords 4 to 9, passed on as 0 to 5: OFF is 7 and becomes 3.
    case 4: case 5: case 6: case 7: case 8: case 9: changeState(context, option - 4); break;
    case 10: linetype(context); break;
    case 11: lineweight(context); break;
    case 12: list(context); break;
    default: return; // an empty answer
    }
  }
}

// An existing name is accepted as well and simply becomes current, unless that layer is frozen. An
// empty answer takes the current layer.
void LayerCommand::make(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const QString current = currentName(db);
  const QString name = askList(context, userIO(context), tr("Enter name for new layer (becomes the current layer) <%1>:").arg(current), current);
  const OdDbObjectId id = findOrMake(context, name);
  // findOrMake has already told why the name was refused.
  if (id.isNull())
    return;
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.safeOpenObject());
  if (layer->isFrozen()) {
    message(context, tr("Cannot make the frozen layer \"%1\" current.").arg(name));
    return;
  }
  db->setCLAYER(id);
}

// Unlike make, this never adds a layer: an unknown name is told and the current layer stays. The
// name is looked up as it stands, not as a list or pattern.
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
    // A null id has had its message from findOrMake, so only a valid name that was there before is
    // told here. The remaining names are still handled.
    if (!findOrMake(context, name, &made).isNull() && !made)
      message(context, tr("Layer \"%1\" already exists.").arg(name));
  }
}

// A colour by its number or by the name of one of the seven standard colours, in English or in
// the user's language; anything else is asked again.
int LayerCommand::askColor(OdEdCommandContext* context, OdEdUserIO* io)
{
  // The order matters: the position plus one is the color number returned, so red gives 1, cyan 4
  // and white 7.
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
    // Any whole number is returned, even 0 or 300; the caller checks the range. Only text that is
    // no number and no known name is asked again.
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
  // An out-of-range number ends this option before any layers are asked for, and the option prompt
  // comes back.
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

// The number change picks both the prompt and the case below, so the two must keep the same order:
// freeze, thaw, on, off, lock, unlock.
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
      // The current layer must not become frozen, the same rule make and setCurrent keep from the
      // other side. Only this layer is passed over: freezing "*" freezes the others.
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

namespace {
// In hundredths of a millimetre, ascending: 25 is 0.25 mm, and the last, 211, is the upper limit
// lineWeightOf accepts.
constexpr int kStandardWeights[] = { 0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                     53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211 };

QString linetypeName(const OdDbObjectId& id)
{
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
  return record.isNull() ? QStringLiteral("Continuous") : record->getName().qstr();
}
} // namespace

// Turns a width in millimetres into the nearest standard weight. "0.22" is 22 hundredths, 2 away
// from 20 and 3 from 25, so it gives 20. An exact tie keeps the smaller weight, as the table
// ascends and only a strictly closer one replaces the best. On false, weight is left untouched.
bool LayerCommand::lineWeightOf(const QString& millimetres, int* weight)
{
  bool number = false;
  const double mm = millimetres.trimmed().toDouble(&number);
  // Qt also reads "inf" and "nan" as numbers, hence the test for finite values. The small margin
  // keeps rounding in the parsed number from refusing 2.11 itself.
  if (!number || !std::isfinite(mm) || mm < 0 || mm > 2.11 + 1e-9)
    return false;
  const double hundredths = mm * 100.0;
  int best = kStandardWeights[0];
  for (int w : kStandardWeights)
    if (std::fabs(w - hundredths) < std::fabs(best - hundredths))
      best = w;
  *weight = best;
  return true;
}

// Negative weights stand for no width and are shown as Default; others are hundredths, so 25
// becomes "0.25mm".
QString LayerCommand::lineWeightText(int weight)
{
  if (weight < 0)
    return tr("Default");
  return tr("%1mm").arg(weight / 100.0, 0, 'f', 2);
}

void LayerCommand::linetype(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  OdDbSymbolTablePtr linetypes = OdDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject());
  OdDbObjectId linetypeId;
  QString name;
  // Repeats until the name is that of a loaded linetype; "?" lists the loaded ones and asks again.
  // Nothing is changed on a layer before this is settled.
  for (;;) {
    name = askList(context, io, tr("Enter a loaded linetype name or [?] <Continuous>:"), QStringLiteral("Continuous"));
    if (name == QLatin1String("?")) {
      QStringList names;
      for (OdDbSymbolTableIteratorPtr it = linetypes->newIterator(); !it->done(); it->step())
        names << it->getRecord()->getName().qstr();
      message(context, tr("Loaded linetypes: %1").arg(names.join(QStringLiteral(", "))));
      continue;
    }
    linetypeId = linetypes->getAt(OdString(name));
    if (!linetypeId.isNull())
      break;
    message(context, tr("Linetype \"%1\" is not loaded.").arg(name));
  }
  // Read back from the record, so the next prompt shows the name as the table holds it, not as it
  // was typed.
  name = linetypeName(linetypeId);
  const QString current = currentName(db);
  const QString list =
    askList(context, io, tr("Enter name list of layer(s) for linetype \"%1\" <%2>:").arg(name, current), current);
  for (const OdDbObjectId& id : matching(context, list))
    OdDbLayerTableRecord::cast(id.safeOpenObject(OdDb::kForWrite))->setLinetypeObjectId(linetypeId);
}

void LayerCommand::lineweight(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  int weight = 0;
  for (;;) {
    const QString answer = askList(context, io, tr("Enter lineweight (0.0mm - 2.11mm) or Default:"));
    if (answer.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0
        || answer.compare(tr("Default"), Qt::CaseInsensitive) == 0) {
      // A negative value, not a width, which lineWeightText shows as Default in the next prompt.
      weight = OdDb::kLnWtByLwDefault;
      break;
    }
    if (lineWeightOf(answer, &weight)) {
      // Tells the user only when the weight differs from what was typed: "0.22" is told as 0.20mm,
      // "0.25" passes silently. The margin absorbs floating-point error in the multiplication.
      if (std::fabs(answer.trimmed().toDouble() * 100.0 - weight) > 1e-6)
        message(context, tr("Lineweight rounded to the nearest valid one: %1.").arg(lineWeightText(weight)));
      break;
    }
    message(context, tr("\"%1\" is no lineweight: give a width from 0.0 to 2.11 millimetres, or Default.").arg(answer));
  }
  const QString current = currentName(db);
  const QString list =
    askList(context, io, tr("Enter name list of layer(s) for lineweight %1 <%2>:").arg(lineWeightText(weight), current), current);
  for (const OdDbObjectId& id : matching(context, list))
    OdDbLayerTableRecord::cast(id.safeOpenObject(OdDb::kForWrite))->setLineWeight(OdDb::LineWeight(weight));
}

// Opens the layers for reading only. An empty answer lists all of them through "*"; a list of
// names prints in the order matching returns.
void LayerCommand::list(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  const QString pattern = askList(context, userIO(context), tr("Enter layer name(s) to list <*>:"), QStringLiteral("*"));
  const OdDbObjectId current = db->getCLAYER();
  const std::vector<OdDbObjectId> ids = matching(context, pattern);
  message(context, tr("Layer name                       State         Color  Linetype          Lineweight"));
  for (const OdDbObjectId& id : ids) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.safeOpenObject());
    QString state = layer->isOff() ? tr("Off") : tr("On");
    state += QLatin1Char(' ') + (layer->isFrozen() ? tr("Frozen") : tr("Thawed"));
    if (layer->isLocked())
      state += QLatin1Char(' ') + tr("Locked");
    QString name = layer->getName().qstr();
    // The mark is added before the name is padded to 32 characters, so it counts towards that
    // width. Padding does not cut: a longer name pushes the columns after it to the right.
    if (id == current)
      name += QLatin1Char(' ') + tr("(current)");
    // Joined, not filled in: a layer name may hold "%1".
    message(context, name.leftJustified(32) + QLatin1Char(' ') + state.leftJustified(13) + QLatin1Char(' ')
                       + QString::number(layer->colorIndex()).leftJustified(6) + QLatin1Char(' ')
                       + linetypeName(layer->linetypeObjectId()).leftJustified(17) + QLatin1Char(' ')
                       + lineWeightText(layer->lineWeight()));
  }
  // Counts the layers listed, not those in the drawing: a pattern that matches 3 of 10 gives 3.
  message(context, tr("Total layers: %1").arg(ids.size()));
}
