/*
 * Fills combo boxes with the values a drawing property can take, shows the value the selected
 * objects share and applies the one the user picks. Update rebuilds the list and picks the row;
 * Choose takes the picked row, applies it to the objects or makes it the drawing's current value,
 * then runs Update again. Change notices only mark a box out of date, and the next paint posts the
 * event that refreshes it. Derived boxes supply the choices, texts and current value for colors,
 * layers, linetypes, lineweights, plot styles and named styles. The last one also draws layer
 * states in its list and switches them by mouse.
 */
#include "CFxQtPropertyComboBoxes.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <functional>

#include "CFxDatabase.h"
#include "CFxPropertyApply.h"
#include "CFxPropertyBase.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdDbDictionary.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTable.h"

namespace {
// Gives the free functions below, which have no QObject::tr to call, a translation context.
QString tr(const char* text) { return QCoreApplication::translate("CFxQtPropertyComboBox", text); }
// The update the box posts to itself when it is painted out of date.
constexpr QEvent::Type kUpdateEvent = QEvent::Type(1268);

// Collects the table's records in iterator order. An id that does not open as a symbol table gives
// an empty list, so callers can loop over the result without a check.
std::vector<OdDbSymbolTableRecordPtr> Records(const OdDbObjectId& tableId)
{
  std::vector<OdDbSymbolTableRecordPtr> records;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
  if (table.isNull())
    return records;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    if (OdDbSymbolTableRecordPtr record = it->getRecord(); !record.isNull())
      records.push_back(record);
  return records;
}

// Makes the record of that name in the table current through the drawing's setter (which may
// refuse it and say why); false when the table has no such record or the setter refused.
bool MakeIdCurrent(const OdDbObjectId& id, const CFxVariant& name, const QString& what,
                   const std::function<void(const OdDbObjectId&)>& set, const std::function<OdDbObjectId()>& current);

bool MakeRecordCurrent(const OdDbObjectId& tableId, const CFxVariant& name, const QString& what,
                       const std::function<void(const OdDbObjectId&)>& set,
                       const std::function<OdDbObjectId()>& current)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
  // A missing table, a value that is not text and an empty name all end as a null id, so the
  // refusal is handled in one place, MakeIdCurrent.
  const OdDbObjectId id = table.isNull() || name.GetType() != CFxVariant::kString || name.GetString().isEmpty()
                            ? OdDbObjectId()
                            : table->getAt(OdString(name.GetString()));
  return MakeIdCurrent(id, name, what, set, current);
}

// Makes the object current through the drawing's setter; a null id is the name the drawing
// has no such object of (said on the command line).
bool MakeIdCurrent(const OdDbObjectId& id, const CFxVariant& name, const QString& what,
                   const std::function<void(const OdDbObjectId&)>& set, const std::function<OdDbObjectId()>& current)
{
  if (id.isNull()) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(tr("The drawing has no %1 named %2.").arg(what, name.GetString())));
    return false;
  }
  try {
    set(id);
  } catch (const OdError&) {
    return false;
  }
  // Reading the current id back catches a setter that left the old object in place without
  // throwing.
  return current() == id;
}
}  // namespace

CFxQtPropertyComboBoxBase::CFxQtPropertyComboBoxBase(const QString& guid, const CFxPropertyDescription* description,
                                                     QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtComboBox(parent), CFxUIControl(db, watchIds), m_guid(guid), m_description(description)
{
  setObjectName(guid);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so Update
  // can move the row without applying anything to the drawing.
  connect(this, qOverload<int>(&QComboBox::activated), this, &CFxQtPropertyComboBoxBase::OnActivated);
}

// Without a fixed description the first selected object decides. Null when nothing is selected,
// the object does not open or it has no such property; Choose then only refreshes the box.
const CFxPropertyDescription* CFxQtPropertyComboBoxBase::Description() const
{
  if (m_description)
    return m_description;
  const std::vector<OdDbObjectId> ids = GetIdArray();
  if (ids.empty())
    return nullptr;
  OdDbObjectPtr first = ids.front().openObject();
  return first.isNull() ? nullptr : DescriptionOf(first.get());
}

// Finds the property by its GUID among those the object's class offers, because the same property
// can have a different description in another class. A description given to the constructor wins
// over the search.
const CFxPropertyDescription* CFxQtPropertyComboBoxBase::DescriptionOf(const OdDbObject* object) const
{
  if (m_description)
    return m_description;
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object);
  if (!pe)
    return nullptr;
  for (const CFxPropertyDescription* d : pe->Descriptions())
    if (d->GetType().GetGUID() == m_guid)
      return d;
  return nullptr;
}

// Adds the text and its value together so that row n of the list always matches m_values[n]. Rows
// without a value have to come after all of these, which is why AppendExtras runs last.
void CFxQtPropertyComboBoxBase::AddChoice(const QString& text, const CFxVariant& value)
{
  addItem(text);
  m_values.push_back(value);
}

// Rebuilds the list from the drawing and selects the row of the value to show: the drawing's
// current one when the box follows it and no usable selection exists, otherwise the one the
// selected objects have in common.
void CFxQtPropertyComboBoxBase::Update()
{
  // Set before the drawing is read, not after, so that a change notice arriving during the refill
  // can still mark the box out of date.
  SetValid(true);
  // Clearing and refilling would otherwise emit index changes for every step of the rebuild.
  const QSignalBlocker blocker(this);
  clear();
  m_values.clear();
  CFxDatabase* db = GetFxDatabase();
  if (db)
    FillChoices(db);
  const std::vector<OdDbObjectId> ids = GetIdArray();
  CFxVariant common;
  bool varies = false;
  // A box that follows the current value still shows the objects' value while there is a selection
  // and ShowsEntities allows it.
  if (m_followsCurrent && (ids.empty() || !ShowsEntities())) {
    if (db)
      common = CurrentValue(db);
  } else {
    bool first = true;
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject();
      // Objects that do not open or lack the property are passed over, so they neither set the
      // common value nor make it vary.
      const CFxPropertyDescription* description = object.isNull() ? nullptr : DescriptionOf(object.get());
      if (!description)
        continue;
      const CFxVariant value = description->GetValue(object.get(), CFxVariant());
      // A separate flag is needed because the first object's value may itself be empty, so an
      // empty common value cannot stand for "none read yet". With layers A, A, B the first sets A,
      // the second agrees, and the third ends the loop as varying.
      if (first) {
        common = value;
        first = false;
      } else if (value != common) {
        varies = true;
        break;
      }
    }
  }
  if (varies) {
    // This row carries an empty value, which Choose takes as "apply nothing".
    AddChoice(GetVARIESString(), CFxVariant());
    setCurrentIndex(count() - 1);
  } else if (!common.IsEmpty()) {
    // The search compares values, not texts: a layer listed as "Walls (off)" is found by its value
    // "Walls". A value outside the list, such as an RGB color, gets a row of its own for this
    // refill, with its text from TextOf.
    const auto it = std::find(m_values.begin(), m_values.end(), common);
    if (it == m_values.end()) {
      AddChoice(TextOf(common), common);
      setCurrentIndex(count() - 1);
    } else {
      setCurrentIndex(int(it - m_values.begin()));
    }
  } else {
    // No value could be read, so no row is selected and the box appears blank.
    setCurrentIndex(-1);
  }
  AppendExtras();
}

void CFxQtPropertyComboBoxBase::OnActivated(int index)
{
  Choose(index);
}

// Marks the box out of date rather than refilling it, since the flag changes which value Update
// shows; the next paint brings the refresh.
void CFxQtPropertyComboBoxBase::SetFollowsCurrent(bool follows)
{
  m_followsCurrent = follows;
  Invalidate();
}

// Applies the row the user picked. A box following the current value goes through ApplyAsToolbar,
// the others set the property on the selected objects directly. Apart from an empty selection in
// the direct case, each path ends in Update, so the box shows what the drawing really holds even
// after a refusal.
void CFxQtPropertyComboBoxBase::Choose(int index)
{
  if (index < 0 || index >= count()) {
    Update();
    return;
  }
  // A virtual step that may run a modal dialog, as the color box does, so it can take long and can
  // come back empty.
  const CFxVariant value = ValueToApply(index);
  if (value.IsEmpty()) {
    // "*VARIES*", or a dialog given up: the shown value comes back, nothing changes.
    Update();
    return;
  }
  // Read after the dialog has closed, so the value goes to the objects selected at that moment. It
  // is a copy, because RemoveOnLockedLayer shortens it.
  std::vector<OdDbObjectId> ids = GetIdArray();
  if (m_followsCurrent) {
    ApplyAsToolbar(value, std::move(ids));
    Update();
    return;
  }
  const CFxPropertyDescription* description = Description();
  if (!description) {
    Update();
    return;
  }
  if (ids.empty())
    return;
  CFxPropertyApplyResult result;
  int locked = 0;
  {
    // Lives for the inner block only, so the operation is closed before the skipped objects are
    // reported and the box is read again.
    const CFxPropertyValueOperation operation;
    ValueModified();
    // Has to come before ApplyPropertyValue: it takes the objects on locked layers out of ids and
    // returns how many there were, for the report.
    locked = RemoveOnLockedLayer(ids);
    result = ApplyPropertyValue(ids, description, value, CFxVariant());
  }
  ReportPropertySkips(locked, result.refused);
  Update();
}

// With no selection, or when ShowsEntities says no, the value becomes the drawing's current one;
// otherwise it goes to the objects. The ids come by value so the list can be shortened here.
void CFxQtPropertyComboBoxBase::ApplyAsToolbar(const CFxVariant& value, std::vector<OdDbObjectId> ids)
{
  CFxDatabase* db = GetFxDatabase();
  if (!db || ToolbarProperty().isEmpty())
    return;
  CFxPropertyApplyResult result;
  int locked = 0;
  {
    // The operation is named after the property: a ToolbarProperty of "COLOR" would give
    // "COLOR_VALUE". Both the current value and the object changes are made inside it.
    const CFxPropertyValueOperation operation(ToolbarProperty() + QStringLiteral("_VALUE"));
    if (ids.empty() || !ShowsEntities()) {
      SetCurrentValue(db, value);
      return;
    }
    locked = RemoveOnLockedLayer(ids);
    // The description is looked up for each object, since a selection may mix classes that
    // describe the property differently. Choose, by contrast, uses one description for all of
    // them.
    result = ApplyPropertyValue(ids, [this](const OdDbObject* object) { return DescriptionOf(object); }, value,
                                CFxVariant(), false);
  }
  ReportPropertySkips(locked, result.refused);
}

// Reads the variable named by CurrentVariable, and only if it holds text. A box without a
// variable, another value type or an error gives an empty value, which Update shows as no selected
// row. Boxes whose current value is a number or an object id override this.
CFxVariant CFxQtPropertyComboBoxBase::CurrentValue(CFxDatabase* db) const
{
  const char16_t* name = CurrentVariable();
  if (!name)
    return CFxVariant();
  try {
    OdResBufPtr value = db->getSysVar(OdString(name));
    if (!value.isNull() && value->restype() == OdResBuf::kRtString)
      return CFxVariant(value->getString().qstr());
  } catch (const OdError&) {
  }
  return CFxVariant();
}

// Handles text variables only; a value of another type is refused without a message. The color and
// lineweight boxes build a 16-bit integer instead, and all of them finish in SetVariable.
bool CFxQtPropertyComboBoxBase::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  if (value.GetType() != CFxVariant::kString)
    return false;
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString, OdString(value.GetString()));
  return SetVariable(db, rb.get());
}

// Sets the variable that CurrentVariable names. When the drawing rejects the value the reason goes
// to the command line and the result is false; the following Update then shows the old value
// again.
bool CFxQtPropertyComboBoxBase::SetVariable(CFxDatabase* db, const OdResBuf* value)
{
  const char16_t* name = CurrentVariable();
  if (!db || !name)
    return false;
  try {
    db->setSysVar(OdString(name), value);
    return true;
  } catch (const OdError& error) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(tr("%1 keeps its value: %2").arg(QString::fromUtf16(name), error.description().qstr())));
    return false;
  }
}

// Only a box that follows the current value reacts to table changes here. For the others, and for
// ordinary objects, the base class decides whether the change matters.
void CFxQtPropertyComboBoxBase::objectModified(const OdDbDatabase* db, const OdDbObject* object)
{
  // A table's record added, renamed or changed (a layer frozen) changes the list.
  if (m_followsCurrent && object && (object->isKindOf(OdDbSymbolTableRecord::desc()) || object->isKindOf(OdDbSymbolTable::desc())))
    Invalidate();
  else
    CFxUIControl::objectModified(db, object);
}

// A new table record means a possible new choice. New drawing objects are ignored, since they add
// nothing to the list.
void CFxQtPropertyComboBoxBase::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  if (m_followsCurrent && object && object->isKindOf(OdDbSymbolTableRecord::desc()))
    Invalidate();
}

// The name is compared without regard to case, and a null CurrentVariable is ruled out before it
// is turned into a string.
void CFxQtPropertyComboBoxBase::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
  if (m_followsCurrent && CurrentVariable() && name.iCompare(OdString(CurrentVariable())) == 0)
    Invalidate();
}

bool CFxQtPropertyComboBoxBase::event(QEvent* e)
{
  if (e->type() == kUpdateEvent) {
    // Cleared before Update, so that a paint coming after a new change can post the next event.
    m_updatePosted = false;
    // The box may have been refreshed between posting and delivery, for instance by Choose; a
    // second refill would then be wasted.
    if (!IsValid())
      Update();
    return true;
  }
  return QComboBox::event(e);
}

// Draws what the box holds now and leaves the refill to a posted event, because changing the items
// while the widget is being painted would re-enter the painting. The flag keeps repeated paints
// from queuing more than one such event.
void CFxQtPropertyComboBoxBase::paintEvent(QPaintEvent* e)
{
  QComboBox::paintEvent(e);
  EnsureListening();
  if (!IsValid() && !m_updatePosted) {
    m_updatePosted = true;
    QCoreApplication::postEvent(this, new QEvent(kUpdateEvent));
  }
}

// ---- Colour ----------------------------------------------------------------------------------

CFxQtPropertyColorComboBox::CFxQtPropertyColorComboBox(const CFxPropertyDescription* description, QWidget* parent,
                                                       CFxDatabase* db, bool watchIds)
    : CFxQtPropertyComboBoxBase(QString(), description, parent, db, watchIds)
{
}

void CFxQtPropertyColorComboBox::FillChoices(CFxDatabase*)
{
  AddChoice(tr("ByLayer"), CFxVariant(OdCmColor(OdCmEntityColor::kByLayer)));
  AddChoice(tr("ByBlock"), CFxVariant(OdCmColor(OdCmEntityColor::kByBlock)));
  static const char* const kNames[] = { QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Red"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Yellow"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Green"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Cyan"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Blue"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "Magenta"),
                                        QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "White") };
  // The names follow the color index from 1: i = 0 gives Red with index 1, i = 6 gives White with
  // index 7.
  for (int i = 0; i < 7; ++i) {
    OdCmColor c;
    c.setColorIndex(OdInt16(i + 1));
    AddChoice(tr(kNames[i]), CFxVariant(c));
  }
}

// Names a color that has no row of its own: a true color reads like "RGB 10,20,30", an index color
// like "Color 30". SetCurrentValue uses the same text when it refuses a color.
QString CFxQtPropertyColorComboBox::TextOf(const CFxVariant& value) const
{
  const OdCmColor& c = value.GetColor();
  if (c.isByColor())
    return tr("RGB %1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
  return tr("Color %1").arg(c.colorIndex());
}

// The entry has no value in m_values, so its index is remembered instead. It is taken anew at each
// refill because it moves: 9 after the nine fixed rows, 10 when Update has added a row for an
// unlisted or varying color.
void CFxQtPropertyColorComboBox::AppendExtras()
{
  addItem(tr("Select Color..."));
  m_pickIndex = count() - 1;
}

CFxVariant CFxQtPropertyColorComboBox::ValueToApply(int index)
{
  if (index != m_pickIndex)
    return CFxQtPropertyComboBoxBase::ValueToApply(index);
  const QColor chosen = QColorDialog::getColor(Qt::white, this, tr("Select Color"));
  // Giving up the dialog yields an invalid color; the empty value returned makes Choose restore
  // the shown row.
  if (!chosen.isValid())
    return CFxVariant();
  OdCmColor c;
  // A picked color is stored as RGB even if it looks like a listed one: 255,0,0 is not the same
  // value as Red with index 1.
  c.setRGB(OdUInt8(chosen.red()), OdUInt8(chosen.green()), OdUInt8(chosen.blue()));
  return CFxVariant(c);
}

const CFxPropertyDescription* CFxQtPropertyColorComboBox::DescriptionOf(const OdDbObject* object) const
{
  if (const CFxPropertyDescription* own = CFxQtPropertyComboBoxBase::DescriptionOf(object); own || !object)
    return own;
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object);
  if (!pe)
    return nullptr;
  for (const CFxPropertyDescription* d : pe->Descriptions())
    if (d->GetType().GetGUID().isEmpty() && d->GetType().GetValueType() == CFxVariant::kColor)
      return d;
  return nullptr;
}

// Turns the index into the same values FillChoices stored, 256 being ByLayer and 0 ByBlock, so
// Update finds their rows. An index such as 30 has no row and gets one reading "Color 30".
CFxVariant CFxQtPropertyColorComboBox::CurrentValue(CFxDatabase* db) const
{
  const int index = db->getCECOLOR();
  if (index == 256)
    return CFxVariant(OdCmColor(OdCmEntityColor::kByLayer));
  if (index == 0)
    return CFxVariant(OdCmColor(OdCmEntityColor::kByBlock));
  OdCmColor c;
  c.setColorIndex(OdInt16(index));
  return CFxVariant(c);
}

bool CFxQtPropertyColorComboBox::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  if (value.GetType() != CFxVariant::kColor)
    return false;
  const OdCmColor& c = value.GetColor();
  // Stays -1 for a color that is neither ByLayer, ByBlock nor an index color. An RGB color
  // therefore fails the range check below and is refused with a message, while Red passes as 1.
  int index = -1;
  if (c.isByLayer())
    index = 256;
  else if (c.isByBlock())
    index = 0;
  else if (c.isByACI())
    index = c.colorIndex();
  if (index < 0 || index > 256) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(tr("The current color is ByLayer, ByBlock or an index color; %1 is none of them.")
                                        .arg(TextOf(value))));
    return false;
  }
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(index));
  return SetVariable(db, rb.get());
}

CFxQtPropertyBackgroundColorComboBox::CFxQtPropertyBackgroundColorComboBox(const CFxPropertyDescription* description,
                                                                           QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtPropertyColorComboBox(description, parent, db, watchIds)
{
}

// ---- Layer, linetype -------------------------------------------------------------------------

CFxQtLayerComboBox::CFxQtLayerComboBox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtPropertyComboBoxBase(CFxPropertyType::kLayerGUID, nullptr, parent, db, watchIds)
{
}

// The text shows the layer's state but the value is the bare name: a layer Walls that is off and
// locked reads "Walls (off, locked)" and is still applied and found as "Walls".
void CFxQtLayerComboBox::FillChoices(CFxDatabase* db)
{
  for (const OdDbSymbolTableRecordPtr& record : Records(db->getLayerTableId())) {
    const QString name = record->getName().qstr();
    QStringList state;
    if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(record.get()); !layer.isNull()) {
      if (layer->isOff())
        state << tr("off");
      if (layer->isFrozen())
        state << tr("frozen");
      if (layer->isLocked())
        state << tr("locked");
    }
    AddChoice(state.isEmpty() ? name : tr("%1 (%2)").arg(name, state.join(QStringLiteral(", "))), CFxVariant(name));
  }
}

bool CFxQtLayerComboBox::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  // The current layer is kept as an object id, so the name is looked up in the layer table first
  // and the result checked by reading the id back.
  return MakeRecordCurrent(
    db->getLayerTableId(), value, tr("layer"), [db](const OdDbObjectId& id) { db->setCLAYER(id); },
    [db] { return db->getCLAYER(); });
}

CFxQtLineTypeComboBox::CFxQtLineTypeComboBox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtPropertyComboBoxBase(CFxPropertyType::kLinetypeGUID, nullptr, parent, db, watchIds)
{
}

void CFxQtLineTypeComboBox::FillChoices(CFxDatabase* db)
{
  for (const OdDbSymbolTableRecordPtr& record : Records(db->getLinetypeTableId()))
    AddChoice(record->getName().qstr(), CFxVariant(record->getName().qstr()));
}

bool CFxQtLineTypeComboBox::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  return MakeRecordCurrent(
    db->getLinetypeTableId(), value, tr("linetype"), [db](const OdDbObjectId& id) { db->setCELTYPE(id); },
    [db] { return db->getCELTYPE(); });
}

// ---- Lineweight ------------------------------------------------------------------------------

CFxQtStandardLineWeightCombobox::CFxQtStandardLineWeightCombobox(QWidget* parent, CFxDatabase* db)
    : CFxQtPropertyComboBoxBase(CFxPropertyType::kLineweightGUID, nullptr, parent, db, true)
{
}

void CFxQtStandardLineWeightCombobox::FillChoices(CFxDatabase*)
{
  // Negative entries are the special settings TextOf names; the rest are hundredths of a
  // millimeter.
  static const int kWeights[] = { -1, -2, -3, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100,
                                  106, 120, 140, 158, 200, 211 };
  for (int w : kWeights)
    AddChoice(TextOf(CFxVariant(w)), CFxVariant(w));
}

QString CFxQtStandardLineWeightCombobox::TextOf(const CFxVariant& value) const
{
  switch (value.GetInt()) {
    case -1:
      return tr("ByLayer");
    case -2:
      return tr("ByBlock");
    case -3:
      return tr("Default");
    default:
      // Dividing by 100.0 keeps the fraction: 25 gives "0.25 mm" and 211 gives "2.11 mm".
      return tr("%1 mm").arg(QString::number(value.GetInt() / 100.0, 'f', 2));
  }
}

CFxVariant CFxQtStandardLineWeightCombobox::CurrentValue(CFxDatabase* db) const
{
  // Converted to int so that it compares equal to the integer values FillChoices stored.
  return CFxVariant(int(db->getCELWEIGHT()));
}

bool CFxQtStandardLineWeightCombobox::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  if (value.GetType() != CFxVariant::kInteger)
    return false;
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value.GetInt()));
  return SetVariable(db, rb.get());
}

// ---- Plot style ------------------------------------------------------------------------------

CFxQtPlotStylePropertiesComboBox::CFxQtPlotStylePropertiesComboBox(bool byLayer, bool byBlock, QWidget* parent,
                                                                   CFxDatabase* db, bool watchIds)
    : CFxQtPropertyComboBoxBase(CFxPropertyType::kPlotStyleGUID, nullptr, parent, db, watchIds), m_byLayer(byLayer),
      m_byBlock(byBlock)
{
}

// A request to enable the box succeeds only with a drawing whose PSTYLEMODE is off; disabling
// always works.
void CFxQtPlotStylePropertiesComboBox::SetEnabled(bool enabled)
{
  CFxDatabase* db = GetFxDatabase();
  setEnabled(enabled && db && !db->getPSTYLEMODE());
}

void CFxQtPlotStylePropertiesComboBox::FillChoices(CFxDatabase* db)
{
  if (m_byLayer)
    AddChoice(tr("ByLayer"), CFxVariant(tr("ByLayer")));
  if (m_byBlock)
    AddChoice(tr("ByBlock"), CFxVariant(tr("ByBlock")));
  // A refill can only switch the box off. Switching it on again goes through SetEnabled.
  if (db->getPSTYLEMODE())
    setEnabled(false);
}

// ---- Styles ------------------------------------------------------------------------------------

namespace {
std::vector<CFxQtStyleComboBoxBase::Style> TableStyles(const OdDbObjectId& tableId)
{
  std::vector<CFxQtStyleComboBoxBase::Style> styles;
  for (const OdDbSymbolTableRecordPtr& record : Records(tableId))
    styles.push_back({ record->getName().qstr(), record->objectId() });
  return styles;
}

// The counterpart of TableStyles for styles kept in a dictionary, where the name belongs to the
// entry and not to the object. An id that does not open as a dictionary gives an empty list.
std::vector<CFxQtStyleComboBoxBase::Style> DictionaryStyles(const OdDbObjectId& dictionaryId)
{
  std::vector<CFxQtStyleComboBoxBase::Style> styles;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject().get());
  if (dictionary.isNull())
    return styles;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    styles.push_back({ it->name().qstr(), it->objectId() });
  return styles;
}

// Multiline styles are reached through the named objects dictionary. If that does not open the
// result is a null id, which DictionaryStyles turns into an empty list.
OdDbObjectId MLineStyleDictionaryId(CFxDatabase* db)
{
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
  return named.isNull() ? OdDbObjectId() : named->getAt(OdString(u"ACAD_MLINESTYLE"));
}

// Each Kind bundles what tells one style box from another: a name, the noun for messages, and
// functions that list the styles, read the current id and set it. The noun is only marked for
// translation here and translated when a message needs it. A new style box needs a new Kind and a
// constructor passing it.
const CFxQtStyleComboBoxBase::Kind kTextStyles{
  "TEXTSTYLE", QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "text style"),
  [](CFxDatabase* db) { return TableStyles(db->getTextStyleTableId()); },
  [](CFxDatabase* db) { return db->getTEXTSTYLE(); }, [](CFxDatabase* db, const OdDbObjectId& id) { db->setTEXTSTYLE(id); }
};
const CFxQtStyleComboBoxBase::Kind kDimStyles{
  "DIMSTYLE", QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "dimension style"),
  [](CFxDatabase* db) { return TableStyles(db->getDimStyleTableId()); },
  [](CFxDatabase* db) { return db->getDIMSTYLE(); }, [](CFxDatabase* db, const OdDbObjectId& id) { db->setDIMSTYLE(id); }
};
const CFxQtStyleComboBoxBase::Kind kTableStyles{
  "TABLESTYLE", QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "table style"),
  [](CFxDatabase* db) { return DictionaryStyles(db->getTableStyleDictionaryId()); },
  [](CFxDatabase* db) { return db->getCTABLESTYLE(); },
  [](CFxDatabase* db, const OdDbObjectId& id) { db->setCTABLESTYLE(id); }
};
// The name in this Kind is RICHLINESTYLE, while the drawing keeps the current style as CMLSTYLE.
const CFxQtStyleComboBoxBase::Kind kMultilineStyles{
  "RICHLINESTYLE", QT_TRANSLATE_NOOP("CFxQtPropertyComboBox", "multiline style"),
  [](CFxDatabase* db) { return DictionaryStyles(MLineStyleDictionaryId(db)); },
  [](CFxDatabase* db) { return db->getCMLSTYLE(); }, [](CFxDatabase* db, const OdDbObjectId& id) { db->setCMLSTYLE(id); }
};
}  // namespace

CFxQtStyleComboBoxBase::CFxQtStyleComboBoxBase(const Kind& kind, QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtPropertyComboBoxBase(QString(), nullptr, parent, db, watchIds), m_kind(kind)
{
}

void CFxQtStyleComboBoxBase::FillChoices(CFxDatabase* db)
{
  for (const Style& style : m_kind.styles(db))
    AddChoice(style.name, CFxVariant(style.name));
}

// The drawing knows its current style by id, so the list is searched for the name that goes with
// it. An id not in the list, or an error, gives an empty value and a blank box.
CFxVariant CFxQtStyleComboBoxBase::CurrentValue(CFxDatabase* db) const
{
  try {
    const OdDbObjectId current = m_kind.current(db);
    for (const Style& style : m_kind.styles(db))
      if (style.id == current)
        return CFxVariant(style.name);
  } catch (const OdError&) {
  }
  return CFxVariant();
}

// Names are matched without regard to case. If none matches, the id stays null and MakeIdCurrent
// reports that the drawing has no such style.
bool CFxQtStyleComboBoxBase::SetCurrentValue(CFxDatabase* db, const CFxVariant& value)
{
  OdDbObjectId id;
  if (value.GetType() == CFxVariant::kString)
    for (const Style& style : m_kind.styles(db))
      if (style.name.compare(value.GetString(), Qt::CaseInsensitive) == 0)
        id = style.id;
  return MakeIdCurrent(
    id, value, QCoreApplication::translate("CFxQtPropertyComboBox", m_kind.what), [this, db](const OdDbObjectId& style) { m_kind.makeCurrent(db, style); },
    [this, db] { return m_kind.current(db); });
}

CFxQtTextStyleCombobox::CFxQtTextStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtStyleComboBoxBase(kTextStyles, parent, db, watchIds)
{
}

CFxQtDimStyleCombobox::CFxQtDimStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtStyleComboBoxBase(kDimStyles, parent, db, watchIds)
{
}

CFxQtTableStyleCombobox::CFxQtTableStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtStyleComboBoxBase(kTableStyles, parent, db, watchIds)
{
}

CFxQtRichLineStyleCombobox::CFxQtRichLineStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtStyleComboBoxBase(kMultilineStyles, parent, db, watchIds)
{
}

// ---- The tool bar's layer box ----------------------------------------------------------------

namespace {
// The item role that holds a layer's state in the list: bit 1 off, 2 frozen, 4 locked.
constexpr int kLayerStateRole = Qt::UserRole + 7;
constexpr int kLayerOff = 1, kLayerFrozen = 2, kLayerLocked = 4;

// Paints the three state icons of a row, then its name after them.
class LayerStateDelegate : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A row without a state, such as "*VARIES*", is drawn the standard way. Otherwise the three
  // icons take one kIconWidth each from the left edge, in the order on, freeze, lock that IconAt
  // expects.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const QVariant stateData = index.data(kLayerStateRole);
    if (!stateData.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const int state = stateData.toInt();
    const int w = CFxQtDetailedLayerComboBox::kIconWidth;
    QStyleOptionViewItem text = option;
    // Only the copy is narrowed, so the name starts after the icons while option.rect still gives
    // the icons their place.
    text.rect.setLeft(option.rect.left() + 3 * w);
    QStyledItemDelegate::paint(painter, text, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int cy = option.rect.center().y();
    // On: a yellow bulb; off: a dark one.
    QRectF bulb(option.rect.left() + 5, cy - 5, 10, 10);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush((state & kLayerOff) ? QColor(60, 60, 90) : QColor(250, 220, 40));
    painter->drawEllipse(bulb);
    // Thawed: an orange sun; frozen: a pale blue flake.
    const QPointF c(option.rect.left() + w + 10, cy);
    if (state & kLayerFrozen) {
      painter->setPen(QPen(QColor(90, 160, 230), 2));
      // Three strokes at 30, 90 and 150 degrees make a six-armed flake; each runs from the arm's
      // tip through the center to the mirrored point.
      for (int i = 0; i < 3; ++i) {
        QLineF arm(c, c + QPointF(6, 0));
        arm.setAngle(30 + 60 * i);
        painter->drawLine(QLineF(arm.p2(), c - (arm.p2() - c)));
      }
    } else {
      painter->setPen(QPen(QColor(240, 140, 20), 1));
      painter->setBrush(QColor(250, 170, 30));
      painter->drawEllipse(c, 4, 4);
      // Eight rays, 45 degrees apart, run from 0.7 of their length to the tip: from 4.9 to 7
      // pixels, just clear of the disc of radius 4.
      for (int i = 0; i < 8; ++i) {
        QLineF ray(c, c + QPointF(7, 0));
        ray.setAngle(45 * i);
        painter->drawLine(QLineF(ray.pointAt(0.7), ray.p2()));
      }
    }
    // Unlocked: an open padlock; locked: a closed one.
    const int lx = option.rect.left() + 2 * w + 5;
    painter->setPen(QPen(QColor(120, 120, 120), 1.5));
    painter->setBrush(Qt::NoBrush);
    const QRectF shackle(lx + 2, cy - 7, 6, 8);
    // Qt measures arcs in sixteenths of a degree, so 180 * 16 is the upper half circle. The closed
    // shackle ends at cy - 3, where the body begins; the open one is moved 4 right and 2 up, so it
    // stands clear of it.
    if (state & kLayerLocked)
      painter->drawArc(shackle, 0, 180 * 16);
    else
      painter->drawArc(shackle.translated(4, -2), 0, 180 * 16);
    painter->setBrush((state & kLayerLocked) ? QColor(200, 160, 40) : QColor(210, 210, 210));
    painter->drawRect(QRectF(lx, cy - 3, 10, 8));
    painter->restore();
  }

  // Adds the width of the icons that paint puts before the name, and at least 18 pixels of height
  // so that they fit. Rows without a state keep their standard size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(kLayerStateRole).isValid())
      size = QSize(size.width() + 3 * CFxQtDetailedLayerComboBox::kIconWidth, std::max(size.height(), 18));
    return size;
  }
};
} // namespace

CFxQtDetailedLayerComboBox::CFxQtDetailedLayerComboBox(QWidget* parent, CFxDatabase* db, bool watchIds)
    : CFxQtLayerComboBox(parent, db, watchIds)
{
  // The view does not take ownership of a delegate set on it; making the view its parent is what
  // deletes it in time.
  view()->setItemDelegate(new LayerStateDelegate(view()));
  // After the list's own filter (which closes the list on a release): a click on an icon
  // never reaches it.
  view()->viewport()->installEventFilter(this);
}

// Maps a position to one of the three icon columns, left being the row's left edge.
CFxQtDetailedLayerComboBox::StateIcon CFxQtDetailedLayerComboBox::IconAt(int x, int left)
{
  const int column = (x - left) / kIconWidth;
  // The test on x is needed besides the column: integer division rounds toward zero, so a point 3
  // pixels left of the row would otherwise count as column 0.
  if (x < left || column > 2)
    return kNoIcon;
  return StateIcon(column);
}

// Replaces the parent's texts with bare names and puts the state into an item role for the
// delegate. SwitchState relies on this, since it looks the layer up by the displayed text.
void CFxQtDetailedLayerComboBox::FillChoices(CFxDatabase* db)
{
  for (const OdDbSymbolTableRecordPtr& record : Records(db->getLayerTableId())) {
    const QString name = record->getName().qstr();
    AddChoice(name, CFxVariant(name));
    if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(record.get()); !layer.isNull())
      setItemData(count() - 1, (layer->isOff() ? kLayerOff : 0) | (layer->isFrozen() ? kLayerFrozen : 0)
                                 | (layer->isLocked() ? kLayerLocked : 0),
                  kLayerStateRole);
  }
}

// Flips one state of the named layer and returns false if nothing was changed. The list is not
// refilled here; in a box that follows the current value, the changed record comes back through
// objectModified and marks it out of date.
bool CFxQtDetailedLayerComboBox::SwitchState(const QString& name, StateIcon icon)
{
  CFxDatabase* db = GetFxDatabase();
  if (!db || icon == kNoIcon)
    return false;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().openObject().get());
  const OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(OdString(name));
  if (id.isNull())
    return false;
  const auto say = [](const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(text));
  };
  // Only freezing is refused: a current layer that is already frozen can still be thawed.
  if (icon == kFreezeIcon && id == db->getCLAYER()) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject().get());
    if (!layer.isNull() && !layer->isFrozen()) {
      say(tr("The current layer %1 cannot be frozen.").arg(name));
      return false;
    }
  }
  try {
    // One undo step, told to the editor as a value of a tool bar's control.
    const CFxPropertyValueOperation operation(QStringLiteral("LAYERSTATE_VALUE"));
    // Declared after the operation, so the layer is released first and its change is complete when
    // the operation ends.
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite).get());
    if (layer.isNull())
      return false;
    switch (icon) {
    case kOnIcon: layer->setIsOff(!layer->isOff()); break;
    case kFreezeIcon: layer->setIsFrozen(!layer->isFrozen()); break;
    // Stands for the lock icon, as kNoIcon has already been turned away above.
    default: layer->setIsLocked(!layer->isLocked()); break;
    }
  } catch (const OdError& error) {
    say(tr("Layer %1 keeps its state: %2").arg(name, error.description().qstr()));
    return false;
  }
  return true;
}

// Catches mouse events on the state icons before the list can treat them as a choice. Clicks on
// the name, or on a row without a state, pass through and pick the layer as usual.
bool CFxQtDetailedLayerComboBox::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == view()->viewport()
      && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
          || event->type() == QEvent::MouseButtonDblClick)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = view()->indexAt(at);
    if (index.isValid() && index.data(kLayerStateRole).isValid()) {
      // The row's own rectangle is the same origin the delegate paints from, so the clickable
      // columns stay under the drawn icons.
      const StateIcon icon = IconAt(at.x(), view()->visualRect(index).left());
      if (icon != kNoIcon) {
        // Only the release of the left button switches the state; press and double click are just
        // swallowed. A double click brings two releases and so switches the state twice, back to
        // where it was.
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
          SwitchState(index.data(Qt::DisplayRole).toString(), icon);
        return true;
      }
    }
  }
  return CFxQtLayerComboBox::eventFilter(watched, event);
}
