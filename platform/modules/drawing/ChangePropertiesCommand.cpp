/*
 * Changes one property after another on a selection made once at the start of the command. Each
 * property is a row of a table that holds its keyword, its value prompt and a function that turns
 * the typed answer into a second function, which is then run on the entities one by one. The
 * answer is resolved before an entity is opened, so a refused answer leaves the drawing as it was.
 * The keyword's index is also the row's index, so the keyword lists in run and the order of the
 * rows must be changed together.
 */
#include "ChangePropertiesCommand.h"

#include <QCoreApplication>
#include <cmath>
#include <functional>
#include <iterator>

#include "OdDb.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbDimension.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbMText.h"
#include "OdDbMline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"
#include "OdError.h"

namespace {
// Also translates the texts marked with QT_TRANSLATE_NOOP in the tables below, which are found
// only if the context is the same in both places. The number n fills %n and picks the plural form;
// -1 means the text has no number.
QString tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("ChangePropertiesCommand", text, nullptr, n);
}

// A record of a symbol table by its name (case ignored, as the tables compare); null when the
// table has none.
OdDbObjectId recordOf(const OdDbObjectId& tableId, const QString& name)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  // An empty name gives the null id without a lookup, so callers have just one failure to test
  // for.
  return table.isNull() || name.isEmpty() ? OdDbObjectId() : table->getAt(OdString(name));
}

// The named plot style of the drawing; null when it has none of the name.
OdDbObjectId plotStyleOf(OdDbDatabase* db, const QString& name)
{
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  // A drawing without the plot style dictionary ends in the same null id as an unknown name.
  OdDbDictionaryPtr styles =
      named.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(named->getAt(OdString(u"ACAD_PLOTSTYLENAME"), OdDb::kForRead));
  return styles.isNull() || name.isEmpty() ? OdDbObjectId() : styles->getAt(OdString(name));
}

// What one option does to one entity: true when it took the value, false when the entity has
// no such property.
using Apply = std::function<bool(OdDbEntity*)>;

using MakeApply = std::function<Apply(OdDbDatabase*, const QString&, QString& why)>;

// An option whose answer names a record of one of the drawing's tables (missing: the message,
// marked for translation, when there is none); set gives the record to an entity, false when
// the entity has no such property.
MakeApply namedRecord(OdDbObjectId (OdDbDatabase::*table)() const, const char* missing,
                      std::function<bool(OdDbEntity*, const OdDbObjectId&)> set)
{
  // Only the pointer in missing is kept, so it must point to text that outlives the table, such as
  // a literal. The name is looked up once per answer and the function returned carries the id
  // alone.
  return [table, missing, set](OdDbDatabase* db, const QString& answer, QString& why) -> Apply {
    const OdDbObjectId id = recordOf((db->*table)(), answer);
    if (id.isNull()) {
      why = tr(missing).arg(answer);
      // An empty function is the sign of refusal that run tests for; why must be filled in before
      // it.
      return {};
    }
    return [id, set](OdDbEntity* e) { return set(e, id); };
  };
}

// One row of a property table. The position of a row matters, because run uses the index of the
// chosen keyword to find it.
struct Option
{
  const char* global;                 // the replayed keyword, without its underscore
  const char* prompt;                 // the value prompt
  // The change for the answer; an empty function (and the reason in why) when the drawing
  // cannot take the answer.
  MakeApply make;
};

// The rows stand in the order of the local keywords Color, LAyer, LType, LWeight, PStyle: LWeight
// is keyword 3 and so must be row 3, Lineweight.
const Option kChangeOptions[] = {
  {"Color", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new color [ByLayer/ByBlock]:"),
   [](OdDbDatabase*, const QString& answer, QString& why) -> Apply {
     int index = 0;
     if (!ChangePropertiesCommand::parseColor(answer, index)) {
       why = tr("Invalid color: \"%1\".").arg(answer);
       return {};
     }
     // parseColor lets through only 0 to 256, so the narrowing to 16 bits loses nothing.
     return [index](OdDbEntity* e) { e->setColorIndex(OdInt16(index)); return true; };
   }},
  {"Layer", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new layer name:"),
   namedRecord(&OdDbDatabase::getLayerTableId, QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Cannot find layer \"%1\"."),
               [](OdDbEntity* e, const OdDbObjectId& id) { e->setLayer(id); return true; })},
  {"Ltype", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new linetype name:"),
   namedRecord(&OdDbDatabase::getLinetypeTableId,
               QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Cannot find linetype \"%1\"."),
               [](OdDbEntity* e, const OdDbObjectId& id) { e->setLinetype(id); return true; })},
  {"Lineweight", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new lineweight [ByLayer/ByBlock/Default]:"),
   [](OdDbDatabase*, const QString& answer, QString& why) -> Apply {
     int weight = 0;
     if (!ChangePropertiesCommand::parseLineweight(answer, weight)) {
       why = tr("Invalid lineweight: \"%1\".").arg(answer);
       return {};
     }
     return [weight](OdDbEntity* e) { e->setLineWeight(OdDb::LineWeight(weight)); return true; };
   }},
  {"Plotstyle", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new plot style name [ByLayer]:"),
   [](OdDbDatabase* db, const QString& answer, QString& why) -> Apply {
     // ByLayer is no entry to look up: it is tested before the dictionary and set as a null id.
     if (answer.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0)
       return [](OdDbEntity* e) { e->setPlotStyleName(OdDbObjectId()); return true; };
     const OdDbObjectId id = plotStyleOf(db, answer);
     if (id.isNull()) {
       why = tr("Cannot find plot style \"%1\".").arg(answer);
       return {};
     }
     return [id](OdDbEntity* e) { e->setPlotStyleName(id); return true; };
   }},
};

// Same rule of order as above, here for Dimstyle, Richlinestyle, TAblestyle, TExtstyle. These
// styles belong to certain kinds of entity, so the functions test the type and return false for
// the others, which run then counts.
const Option kStyleOptions[] = {
  {"Dimstyle", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new dimension style name:"),
   namedRecord(&OdDbDatabase::getDimStyleTableId,
               QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Cannot find dimension style \"%1\"."),
               [](OdDbEntity* e, const OdDbObjectId& id) {
                 auto* dimension = dynamic_cast<OdDbDimension*>(e);
                 if (dimension)
                   dimension->setDimensionStyle(id);
                 return dimension != nullptr;
               })},
  {"Richlinestyle", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new multiline style name:"),
   [](OdDbDatabase* db, const QString& answer, QString& why) -> Apply {
     const OdDbObjectId id = OdDbMline::styleOf(db, OdString(answer));
     if (id.isNull()) {
       why = tr("Cannot find multiline style \"%1\".").arg(answer);
       return {};
     }
     return [id](OdDbEntity* e) {
       auto* mline = dynamic_cast<OdDbMline*>(e);
       if (mline)
         mline->setStyle(id);
       return mline != nullptr;
     };
   }},
  // No entity of this drawing engine carries a table style: the answer is read and every object
  // counted as not having the property.
  {"Tablestyle", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new table style name:"),
   [](OdDbDatabase*, const QString&, QString&) -> Apply { return [](OdDbEntity*) { return false; }; }},
  {"Textstyle", QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Enter new text style name:"),
   namedRecord(&OdDbDatabase::getTextStyleTableId,
               QT_TRANSLATE_NOOP("ChangePropertiesCommand", "Cannot find text style \"%1\"."),
               [](OdDbEntity* e, const OdDbObjectId& id) {
                 // Two unrelated setters serve the one option, so each text class is tried in
                 // turn; an entity of neither is left alone.
                 if (auto* text = dynamic_cast<OdDbText*>(e))
                   text->setTextStyle(id);
                 else if (auto* mtext = dynamic_cast<OdDbMText*>(e))
                   mtext->setTextStyle(id);
                 else
                   return false;
                 return true;
               })},
};

} // namespace

// Tries the two words, then the colour names, then a number. index is written only on success, so
// a caller's value survives a refused answer.
bool ChangePropertiesCommand::parseColor(const QString& text, int& index)
{
  const QString t = text.trimmed();
  static const char* const kNames[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};
  if (t.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
    index = 256;
    return true;
  }
  if (t.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
    index = 0;
    return true;
  }
  for (int i = 0; i < 7; ++i)
    if (t.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) {
      // The names are listed in index order from 1: "green" is at position 2 and gives 3, the same
      // as typing 3.
      index = i + 1;
      return true;
    }
  bool ok = false;
  // toInt also fails on empty text, so an empty answer is refused here. The limits keep 0 and 256,
  // the numeric forms of ByBlock and ByLayer.
  const int value = t.toInt(&ok);
  if (!ok || value < 0 || value > 256)
    return false;
  index = value;
  return true;
}

// Tries the words, then the stored hundredths, then millimetres. "25" is taken as stored weight
// 25; "0.25" skips that step and becomes 0.25 * 100 = 25; "1" is no stored weight, so it is read
// as 1 mm and gives 100.
bool ChangePropertiesCommand::parseLineweight(const QString& text, int& weight)
{
  const QString t = text.trimmed();
  static const struct { const char* name; int weight; } kWords[] = {
    {"ByLayer", OdDb::kLnWtByLayer}, {"ByBlock", OdDb::kLnWtByBlock}, {"Default", OdDb::kLnWtByLwDefault}};
  for (const auto& word : kWords)
    if (t.compare(QLatin1String(word.name), Qt::CaseInsensitive) == 0) {
      weight = word.weight;
      return true;
    }
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok || !std::isfinite(value))
    return false;
  // Hundredths of a millimetre as stored (and replayed), -3 to -1 included; else millimetres.
  const auto stored = [](double v, int& out) {
    // The range is tested before the conversion to int, as converting a double too large for an
    // int is undefined.
    if (v != std::floor(v) || v < -3 || v > 211)
      return false;
    // -100 lies outside the accepted range of -3 to 211, so as the fallback value it cannot be
    // mistaken for a real weight.
    const OdDb::LineWeight named = odDbLineWeight(int(v), OdDb::LineWeight(-100));
    if (named == OdDb::LineWeight(-100))
      return false;
    out = named;
    return true;
  };
  // A decimal point marks the answer as millimetres. Without one the stored reading goes first,
  // and a failed try leaves weight untouched for the second.
  if (!t.contains(QLatin1Char('.')) && stored(value, weight))
    return true;
  // 2.11 mm is the largest stored weight, 211. Rounding absorbs the inexact product and also
  // accepts near values: 0.254 gives 25.4 and is taken as 25.
  return value >= 0 && value <= 2.11 && stored(std::round(value * 100.0), weight);
}

// The ids are collected once and serve every round of the loop, while the entities are opened anew
// for each property. Enter at the property prompt ends the command; Enter at a value prompt only
// goes back to the property prompt.
void ChangePropertiesCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbUserIO* io = dbUserIO(context);
  OdDbSelectionSetPtr set = io->select(OdString(tr("Select objects:")), OdEdUserIO::kInpDefault, nullptr,
                                       OdString(u"Last All Previous"));
  const auto ids = set->objectIdArray();
  if (ids.empty())
    return;
  const Option* options = m_optional ? kStyleOptions : kChangeOptions;
  const size_t count = m_optional ? std::size(kStyleOptions) : std::size(kChangeOptions);
  // Local keywords to type, then the global ones that macros and programs send.
  const QString local = m_optional ? tr("Dimstyle Richlinestyle TAblestyle TExtstyle")
                                   : tr("Color LAyer LType LWeight PStyle");
  QString global;
  // Only the first global keyword gets the underscore, which starts the global list. The joined
  // text is "Color LAyer LType LWeight PStyle _Color Layer Ltype Lineweight Plotstyle", and the
  // two halves pair up by position, so both need the same number of words.
  for (size_t i = 0; i < count; ++i)
    global += (i ? QStringLiteral(" ") : QStringLiteral(" _")) + QLatin1String(options[i].global);
  const OdString prompt(m_optional ? tr("Enter property to change [Dimstyle/Richlinestyle/TAblestyle/TExtstyle]:")
                                   : tr("Enter property to change [Color/LAyer/LType/LWeight/PStyle]:"));
  for (;;) {
    int option = -1;
    try {
      option = io->getKeyword(prompt, OdString(local + global), -1, OdEdUserIO::kInpThrowEmpty);
    } catch (const OdEdEmptyInput&) {
      return;
    }
    // Keeps the default of -1, or an index beyond the table, from being used as a row.
    if (option < 0 || size_t(option) >= count)
      return;
    QString answer;
    try {
      answer = io->getString(OdString(tr(options[option].prompt)), OdEdUserIO::kInpThrowEmpty, OdString()).qstr().trimmed();
    } catch (const OdEdEmptyInput&) {
      continue;  // Enter alone: the property stays
    }
    QString why;
    // Made once per answer and then shared by all the objects.
    const Apply apply = options[option].make(db, answer, why);
    if (!apply) {
      message(context, why);
      continue;
    }
    // Counted afresh for each property, so the messages speak of the latest change only.
    int locked = 0;
    int without = 0;
    for (const OdDbObjectId& id : ids) {
      // An id that does not open as an entity is counted with those that lack the property.
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (entity.isNull()) {
        ++without;
        continue;
      }
      // Tested again in each round, because the Layer option may just have moved the object to a
      // locked layer; the next change then skips it.
      if (onLockedLayer(entity.get())) {
        ++locked;
        continue;
      }
      if (!apply(entity.get()))
        ++without;
    }
    if (locked > 0)
      message(context, tr("%n object(s) on a locked layer.", locked));
    if (without > 0)
      message(context, tr("%n object(s) do not have this property.", without));
  }
}
