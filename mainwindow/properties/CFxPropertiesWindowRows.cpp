// The palette's class list, rows and common values.
#include "CFxPropertiesWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxHistoryStack.h"
#include "CFxPLineVertexInfo.h"
#include "CFxPropertiesWindowLineEdit.h"
#include "CFxPropertyBase.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "OdDbObject.h"
#include "OdError.h"
#include "OdRxClass.h"

namespace {
// The classes of a selection in the order they first come, with their members.
struct ClassGroups
{
  // The map below orders its keys by pointer address, so this vector alone keeps the order in
  // which the classes came; the combo box is filled from it.
  std::vector<const OdRxClass*> classes;
  std::map<const OdRxClass*, std::vector<OdDbObjectId>> members;

  explicit ClassGroups(const std::vector<OdDbObjectId>& ids)
  {
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject();
      // An id that yields no object joins no group and does not affect the common base.
      if (object.isNull())
        continue;
      const OdRxClass* cls = object->isA();
      // One lookup serves both cases: for line, circle, line the third id finds the existing
      // entry, added is false, and classes stays at two while the line's list grows to two ids.
      auto [it, added] = members.try_emplace(cls);
      if (added)
        classes.push_back(cls);
      it->second.push_back(id);
    }
  }
  // The nearest class every member derives from.
  const OdRxClass* CommonBase() const
  {
    if (classes.empty())
      return nullptr;
    // Climbs from the first class towards the root and stops at the first ancestor shared by the
    // rest. A line and a circle climb from OdDbLine to OdDbCurve; a selection of one class stops
    // at once at that class.
    for (const OdRxClass* base = classes.front(); base; base = base->myParent())
      if (std::all_of(classes.begin(), classes.end(), [&](const OdRxClass* c) { return c->isDerivedFrom(base); }))
        return base;
    return nullptr;
  }
};

// No document or no input gives an empty list, which the callers treat just like an empty
// selection.
std::vector<OdDbObjectId> Pickfirst(CFxDocument* document)
{
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  return input ? input->GetPickfirstIds() : std::vector<OdDbObjectId>();
}

// ValueText compares with this using ==, so only an angle stored as exactly this double counts as
// a full turn.
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

// Rebuilds the class list and the rows once after an invalidation. The selection is grouped by
// class and narrowed to the class chosen in the list; with nothing selected the active viewport is
// shown instead. The early returns before SetValid leave the palette invalid, so a later call
// tries again.
void CFxPropertiesWindow::Update()
{
  if (QApplication::activeModalWidget() || IsValid())
    return;
  if (!isVisible())
    return;  // rebuilt when shown and painted
  CFxDocument* document = ActiveDocument();
  if (!isEnabled() || !m_form.frame_properties->isEnabled() || !document)
    return;
  // Set before the viewport check further down, so when that check returns early the palette
  // counts as valid until the next invalidation.
  SetValid(true);
  // Must be read before the list is cleared. Index 0 is either the "All" entry or the only entry,
  // so it never counts as a choice of class. With two lines and a circle, 0 is "All (3)", 1 the
  // lines and 2 the circle.
  const int remembered = m_form.comboBox->currentIndex();
  const auto* chosen =
    remembered >= 1 ? static_cast<const OdRxClass*>(m_form.comboBox->currentData().value<const void*>()) : nullptr;
  const std::vector<OdDbObjectId> pickfirst = Pickfirst(document);
  const int n = int(pickfirst.size());
  m_shownIds.clear();
  m_wholeSelection = true;
  const OdRxClass* cls = nullptr;
  // Stays null when nothing is selected; the filling of the list tells the two cases apart by it.
  std::unique_ptr<ClassGroups> groups;
  if (n > 0) {
    groups = std::make_unique<ClassGroups>(pickfirst);
    cls = groups->CommonBase();
    // The class chosen in the list, while the selection still has entities of it.
    if (chosen && groups->members.count(chosen)) {
      cls = chosen;
      m_shownIds = groups->members[chosen];
      m_wholeSelection = false;
    } else {
      // The remembered class has left the selection: forgetting it makes the list fall back to its
      // first entry.
      chosen = nullptr;
      m_shownIds = pickfirst;
    }
  } else {
    chosen = nullptr;
    CFxDatabase* db = document->GetFxDatabase();
    const OdDbObjectId viewport = db ? db->GetActiveViewportId(OdDbObjectId::kNull) : OdDbObjectId();
    OdDbObjectPtr object = viewport.isNull() ? OdDbObjectPtr() : viewport.openObject();
    if (object.isNull())
      return;  // the palette keeps what it showed
    m_shownIds = { viewport };
    cls = object->isA();
  }

  {
    // Clearing and refilling changes the current index, which would otherwise be signalled as if
    // the user had picked another class.
    const QSignalBlocker blocker(m_form.comboBox);
    m_form.comboBox->clear();
    if (groups) {
      // A single class needs no "All" entry, as its own entry already stands for the whole
      // selection.
      if (groups->classes.size() >= 2)
        m_form.comboBox->addItem(tr("All (%1)").arg(n), QVariant::fromValue<const void*>(nullptr));
      for (const OdRxClass* c : groups->classes) {
        const std::vector<OdDbObjectId>& members = groups->members[c];
        // The display name is asked of an object, not of a class, so the first member speaks for
        // its group. Without a property extension the class name itself is shown.
        OdDbObjectPtr first = members.front().openObject();
        CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(first.get());
        const QString name = pe ? pe->GetClassDisplayName(first.get()) : c->name().qstr();
        m_form.comboBox->addItem(tr("%1 (%2)").arg(name).arg(members.size()), QVariant::fromValue<const void*>(c));
        if (c == chosen)
          m_form.comboBox->setCurrentIndex(m_form.comboBox->count() - 1);
      }
    } else {
      m_form.comboBox->addItem(tr("No Selection"), QVariant::fromValue<const void*>(nullptr));
    }
    if (!chosen)
      m_form.comboBox->setCurrentIndex(0);
  }
  // One class shown alone: the combo boxes of the rows show its entities.
  BuildRows(cls, m_shownIds);
  UpdatePickAddButton();
}

// Replaces the content of the scroll area with one group box per category. The first entity is the
// reference: it supplies the properties, their read-only state and the first value, and ShowValue
// then compares the others with it. Scroll position and focused row are noted before the old
// widgets are deleted and put back at the end.
void CFxPropertiesWindow::BuildRows(const OdRxClass* cls, const std::vector<OdDbObjectId>& ids)
{
  // The rows already on screen stay as they are.
  if (ids.empty())
    return;
  ++m_buildCount;
  setUpdatesEnabled(false);
  const QSignalBlocker blockSelf(this);
  // The focused editor is remembered by its row number, since the widget itself is about to be
  // deleted. A focus widget without the "index" property leaves -1, and no row gets the focus
  // back.
  int focusIndex = -1;
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
    const QVariant index = focus->property("index");
    if (index.isValid())
      focusIndex = index.toInt();
  }

  OdDbObjectPtr reference = ids.front().openObject();
  CFxDocument* document = ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  if (CFxDatabaseHistory* history = db ? db->GetHistory() : nullptr)
    if (CFxHistoryStack* stack = history->GetHistoryStack(CFxString(QStringLiteral("VERTEXMARKER"))); stack && !stack->IsEmpty())
      if (auto* top = dynamic_cast<CFxPLineVertexInfo*>(stack->Top()); top && top->shown) {
        // A vertex marker still flagged as shown is replaced on its stack by a hidden copy. The
        // copy is taken before Pop, so top is not read after its entry has left the stack.
        CFxPLineVertexInfo hidden = *top;
        hidden.shown = false;
        stack->Pop();
        stack->Push(hidden);
      }

  PropertyCollection* collection = nullptr;
  if (CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(reference.get()))
    pe->CreateProperties(reference.get(), collection, cls);
  // Takes ownership of what CreateProperties handed out. An empty collection stands in when there
  // is none, so the code below needs no null test.
  m_collection.reset(collection ? collection : new PropertyCollection());
  std::vector<std::pair<QString, int>> categories;
  m_collection->GetCategories(categories);

  // These pointers belong to the content widget deleted below, so they are dropped first.
  m_categoryBoxes.clear();
  const int slider = m_form.frame_properties->verticalScrollBar()->sliderPosition();
  // takeWidget hands ownership back to the caller, hence the delete.
  delete m_form.frame_properties->takeWidget();
  const int mode = DisplayMode();

  auto* content = new QWidget;
  m_content = content;
  auto* box = new QVBoxLayout(content);
  box->setObjectName(QStringLiteral("vboxLayoutScroll"));
  QWidget* focusEditor = nullptr;
  int row = 0;
  std::vector<std::pair<QGridLayout*, QLabel*>> labels;
  for (const auto& [category, count] : categories) {
    auto* group = new QGroupBox(category, content);
    group->setCheckable(false);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(0);
    grid->setColumnStretch(mode == 2 ? 2 : 1, 1);
    box->addWidget(group);
    m_categoryBoxes.push_back(group);

    // Editable rows first, then read-only ones, each by name.
    std::vector<const CFxPropertyDescription*> editable, readOnly;
    int taken = 0;
    // count is the category's number of properties, so the scan can end as soon as that many were
    // met.
    for (int i = 0; i < m_collection->GetCount() && taken < count; ++i) {
      const CFxPropertyDescription* d = m_collection->GetAt(i);
      if (d->GetCategory() != category)
        continue;
      ++taken;
      auto& list = d->IsReadOnly(reference.get()) ? readOnly : editable;
      // Within one list a name gets one row: a later property of the same name takes the place of
      // the earlier one. An editable and a read-only property may still share a name.
      const auto same = std::find_if(list.begin(), list.end(),
                                     [&](const CFxPropertyDescription* e) { return e->GetName() == d->GetName(); });
      if (same != list.end())
        *same = d;
      else
        list.push_back(d);
    }
    const auto byName = [](const CFxPropertyDescription* a, const CFxPropertyDescription* b) {
      // By character code, so "Zoom" comes before "angle".
      return QString::compare(a->GetName(), b->GetName(), Qt::CaseSensitive) < 0;
    };
    std::sort(editable.begin(), editable.end(), byName);
    std::sort(readOnly.begin(), readOnly.end(), byName);
    std::vector<const CFxPropertyDescription*> rows = editable;
    rows.insert(rows.end(), readOnly.begin(), readOnly.end());

    int position = 0;
    for (const CFxPropertyDescription* d : rows) {
      try {
        const CFxVariant value = d->GetValue(reference.get(), CFxVariant());
        // Vertex rows describe points of one particular entity, so they are dropped as soon as
        // several are shown.
        if (ids.size() > 1 && CFxPropertyType::IsVertexType(d->GetType().GetGUID()))
          continue;
        auto* label = new QLabel(d->GetName() + QLatin1Char(' '));
        label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        QWidget* editor = CreateEditor(ChooseEditorType(d, value), d);
        if (!editor) {
          // A property without an editor shows its value as read-only text.
          auto* text = new CFxPropertiesWindowLineEdit;
          text->setPalette(m_readOnlyPalette);
          editor = text;
        }
        // Counts on across the categories, unlike position, which restarts in each one; focusIndex
        // is compared with it after a rebuild.
        editor->setProperty("index", row);
        // FindEditor looks rows up by this name: the type GUID where there is one, else the
        // property name.
        editor->setObjectName(d->GetType().GetGUID().isEmpty() ? d->GetName() : d->GetType().GetGUID());
        auto* icon = new QLabel;
        icon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        icon->setMinimumWidth(30);
        const bool hasIcon = d->GetIcon() != nullptr;
        if (hasIcon) {
          icon->setPixmap(d->GetIcon()->pixmap(20, 20));
          if (mode != 2)
            icon->setToolTip(d->GetName());
        }
        const int r = position + 1;
        // Mode 0 has one leading column with the icon, or the name if there is no icon; mode 1
        // shows names only; mode 2 shows icon, name and editor in three columns. A label or icon
        // that is not placed has no parent to delete it, so it is deleted here.
        if (mode == 0) {
          if (hasIcon) {
            icon->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            grid->addWidget(icon, r, 0);
            delete label;
          } else {
            grid->addWidget(label, r, 0);
            delete icon;
          }
          grid->addWidget(editor, r, 1);
        } else if (mode == 1) {
          grid->addWidget(label, r, 0);
          grid->addWidget(editor, r, 1);
          delete icon;
          labels.emplace_back(grid, label);
        } else {
          grid->addWidget(icon, r, 0);
          grid->addWidget(label, r, 1);
          grid->addWidget(editor, r, 2);
          labels.emplace_back(grid, label);
        }
        ShowValue(editor, d, ids, value);
        editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (row == focusIndex)
          focusEditor = editor;
        ++position;
        ++row;
      } catch (const OdError&) {
        // A row that cannot be built is left out.
      }
    }
  }
  if (mode != 0) {
    // Each group has its own grid, so the widest name of all groups is set as minimum width in
    // each, which lines the editors up across groups. Names sit in column 0 in mode 1 and column 1
    // in mode 2.
    int widest = 0;
    for (const auto& entry : labels)
      widest = std::max(widest, entry.second->sizeHint().width());
    for (QGroupBox* group : m_categoryBoxes)
      if (auto* grid = qobject_cast<QGridLayout*>(group->layout()))
        grid->setColumnMinimumWidth(mode == 1 ? 0 : 1, widest);
  }
  // Takes up the spare height, so that few rows stay together at the top.
  box->addStretch();
  m_form.frame_properties->setWidget(content);
  m_form.frame_properties->setWidgetResizable(true);
  m_form.frame_properties->verticalScrollBar()->setSliderPosition(slider);
  setUpdatesEnabled(true);
  if (focusEditor)
    focusEditor->setFocus();
}

// Full turns get fixed texts, other angles and orientations go through their own formatter calls,
// and remaining reals through RealToString. Whatever is not a real, or is not formatted, falls
// back to the value's own string.
QString CFxPropertiesWindow::ValueText(const CFxPropertyDescription* description, const CFxVariant& value) const
{
  CFxDocument* document = ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  CFxUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr;
  const QString& guid = description->GetType().GetGUID();
  const bool angle = guid == CFxPropertyType::kAngleGUID;
  const bool orient = guid == CFxPropertyType::kOrientGUID;
  if ((angle || orient) && value.GetType() == CFxVariant::kReal) {
    const double a = value.GetReal();
    if (a == kTwoPi && formatter) {
      // The notation follows aunits. For 3 the precision is held within 0 to 8 decimals: auprec 2
      // gives "6.28r", and 12 is cut to 8.
      switch (formatter->Settings().aunits) {
        case 0:
          return QStringLiteral("360");
        case 1:
          return QStringLiteral("360d");
        case 2:
          return QStringLiteral("400g");
        case 3:
          return QString::number(a, 'f', std::clamp(formatter->Settings().auprec, 0, 8)) + QLatin1Char('r');
        case 4:
          return QStringLiteral("N 90d E");
        default:
          return QString();
      }
    }
    QString text;
    // The formatted text is used only on result 5100; on any other result the value's own string
    // is returned.
    if (formatter && (angle ? formatter->AngleToString(text, a) : formatter->OrientToString(text, a)) == 5100)
      return text;
    return value.GetString();
  }
  if (value.GetType() == CFxVariant::kReal && formatter) {
    QString text;
    if (formatter->RealToString(text, value.GetReal()) == 5100)
      return text;
  }
  return value.GetString();
}

// Fills an editor according to its kind. Property combo boxes get the ids and read the entities
// themselves; line edits and plain combo boxes are filled from value, which must be that of the
// first id.
void CFxPropertiesWindow::ShowValue(QWidget* editor, const CFxPropertyDescription* description,
                                    const std::vector<OdDbObjectId>& ids, const CFxVariant& value)
{
  if (!editor || !description || ids.empty())
    return;
  OdDbObjectPtr reference = ids.front().openObject();
  const bool readOnly = description->IsReadOnly(reference.get());
  if (auto* control = qobject_cast<CFxQtPropertyComboBoxBase*>(editor)) {
    control->setEnabled(!readOnly);
    if (qobject_cast<CFxQtPropertyColorComboBox*>(editor))
      control->SetDescription(description);
    // The box shows the entities of the rows: one class of the selection, or the viewport
    // when nothing is selected.
    control->SetIdsOverride(ids);
    control->Update();
    return;
  }
  bool varies = false;
  // Starts at 1 because value already stands for entity 0, and stops at the first difference: if
  // the second of 500 entities differs, only that one is compared.
  for (size_t i = 1; i < ids.size() && !varies; ++i) {
    OdDbObjectPtr other = ids[i].openObject();
    varies = description->GetValue(other.get(), CFxVariant()) != value;
  }
  if (auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(editor)) {
    const QString text = varies ? CFxUtils::quoteString(CFxString(tr("Varies")), false).toQString() : ValueText(description, value);
    const QSignalBlocker blocker(edit);
    // An unchanged text is not set again, since setText would move the cursor and drop the
    // selection. Stored text and tool tip change along with the text, so Escape returns to what is
    // shown here.
    if (text != edit->text()) {
      edit->setText(text);
      edit->SetStoredText(text);
      edit->setToolTip(text);
    }
    edit->setReadOnly(readOnly);
    edit->setPalette(readOnly ? m_readOnlyPalette : m_editablePalette);
    edit->SetDescription(description);
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    const CFxVariantCollection& collection = value.GetCollection();
    const QString& guid = description->GetType().GetGUID();
    const bool numbered = guid == CFxPropertyType::kVertexGUID || guid == CFxPropertyType::kSplineControlPointGUID ||
                          guid == CFxPropertyType::kSplineFitPointGUID;
    const QVariant datum = QVariant::fromValue<const void*>(description);
    for (int i = 0; i < collection.Count(); ++i) {
      // Points are numbered from 1, so element 0 reads "1"; other collections show their own
      // texts.
      const QString text = numbered ? QString::asprintf("%i", i + 1) : collection.elements[size_t(i)].text;
      combo->addItem(ElideToWidth(this, text), datum);
    }
    if (const CFxVariantCollectionElement* current = collection.Current())
      combo->setToolTip(current->text);
    if (varies) {
      // The extra entry goes behind the real ones, so their indexes still match the collection:
      // with four elements it gets index 4.
      combo->addItem(tr("*VARIES*"), datum);
      combo->setToolTip(tr("*VARIES*"));
      combo->setCurrentIndex(combo->count() - 1);
    } else {
      // A negative current index, meaning no current element, selects the first entry.
      combo->setCurrentIndex(std::max(collection.current, 0));
    }
    combo->setEnabled(!readOnly);
  }
}

QWidget* CFxPropertiesWindow::FindEditor(const QString& name) const
{
  for (QGroupBox* group : m_categoryBoxes)
    if (QWidget* found = group->findChild<QWidget*>(name))
      return found;
  return nullptr;
}

// Refreshes one vertex row for another vertex without rebuilding the palette. The editor is found
// by the GUID that BuildRows gave it as object name; a missing row is skipped.
void CFxPropertiesWindow::ShowVertexValue(int index, const QString& guid)
{
  auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(FindEditor(guid));
  if (!edit || m_shownIds.empty())
    return;
  OdDbObjectPtr reference = m_shownIds.front().openObject();
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(reference.get());
  if (!pe)
    return;
  const CFxVariant value = pe->GetValueByType(reference.get(), guid, CFxVariant(index));
  const QString text = value.GetType() == CFxVariant::kReal && edit->GetDescription()
                         ? ValueText(edit->GetDescription(), value)
                         : value.GetString();
  const QSignalBlocker blocker(edit);
  edit->setText(text);
  edit->SetStoredText(text);
  edit->setToolTip(text);
}

// Refreshes the size and centre rows in place from the modified object, which spares a rebuild on
// each change of the view.
void CFxPropertiesWindow::UpdateViewRows(const OdDbObject* object)
{
  if (!m_collection || !object)
    return;
  for (int i = 0; i < m_collection->GetCount(); ++i) {
    const CFxPropertyDescription* d = m_collection->GetAt(i);
    const QString& guid = d->GetType().GetGUID();
    for (const QString* g : { &CFxPropertyType::kWidthGUID, &CFxPropertyType::kHeightGUID, &CFxPropertyType::kCoordinateXGUID,
                              &CFxPropertyType::kCoordinateYGUID, &CFxPropertyType::kCoordinateZGUID })
      if (guid.compare(*g, Qt::CaseInsensitive) == 0)
        ShowValue(FindEditor(guid), d, m_shownIds, d->GetValue(object, CFxVariant()));
  }
}

// Decides whether a change makes the rows stale. Once the palette is invalid nothing more needs
// doing, as Update rebuilds everything.
void CFxPropertiesWindow::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (!IsValid() || !object)
    return;
  const OdDbObjectId id = object->objectId();
  // When there are watched ids, they alone decide, and the selection is not consulted.
  if (!WatchedIds().empty()) {
    if (WatchedIds().count(id.stub()))
      CFxUIControl::Invalidate();
    return;
  }
  CFxDocument* document = ActiveDocument();
  const std::vector<OdDbObjectId> pickfirst = Pickfirst(document);
  if (std::find(pickfirst.begin(), pickfirst.end(), id) != pickfirst.end()) {
    CFxUIControl::Invalidate();
    return;
  }
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  if (db && id == db->GetActiveViewportId(OdDbObjectId::kNull)) {
    // With entities selected the viewport's values are not on show, so its changes are ignored.
    // With nothing selected its rows are updated in place, unless another viewport was shown
    // before, which calls for a rebuild.
    if (!pickfirst.empty())
      return;
    if (!m_shownIds.empty() && m_shownIds.front() == id)
      UpdateViewRows(object);
    else
      CFxUIControl::Invalidate();
    return;
  }
  CFxUIControl::Invalidate();
}
