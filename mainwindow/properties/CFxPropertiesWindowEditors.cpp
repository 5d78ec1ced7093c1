// The editor of each row and the application of edited values.
#include "CFxPropertiesWindow.h"

#include <QComboBox>
#include <QFontMetrics>

#include "CFxDatabase.h"
#include "CFxDlgDimStyleUserArrow.h"
#include "CFxDocument.h"
#include <QCoreApplication>
#include "CFxPropertiesWindowLineEdit.h"
#include "CFxPropertyApply.h"
#include "CFxPropertyBase.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxUnitsFormatter.h"
#include "OdDbObject.h"

// Uses the widget's width at the time of the call, so after a resize the text has to be elided
// again from the full string.
QString ElideToWidth(const QWidget* widget, const QString& text)
{
  return QFontMetrics(widget->font()).elidedText(text, Qt::ElideMiddle, widget->width(), 0);
}

const QMetaObject* CFxPropertiesWindow::ChooseEditorType(const CFxPropertyDescription* description, const CFxVariant& value)
{
  if (!description)
    return nullptr;
  // The GUID is tested before the value type, because these properties need their own editor
  // whatever type their value has. A hyperlink, for example, gets a line edit even if its type
  // would lead to a combo box or to none.
  const QString g = description->GetType().GetGUID();
  if (g == CFxPropertyType::kBackgroundColorGUID)
    return &CFxQtPropertyBackgroundColorComboBox::staticMetaObject;
  if (g == CFxPropertyType::kLayerGUID)
    return &CFxQtLayerComboBox::staticMetaObject;
  if (g == CFxPropertyType::kLinetypeGUID)
    return &CFxQtLineTypeComboBox::staticMetaObject;
  if (g == CFxPropertyType::kPlotStyleGUID)
    return &CFxQtPlotStylePropertiesComboBox::staticMetaObject;
  if (g == CFxPropertyType::kLineweightGUID)
    return &CFxQtStandardLineWeightCombobox::staticMetaObject;
  if (g == CFxPropertyType::kHyperlinkGUID)
    return &CFxPropertiesWindowLineEdit::staticMetaObject;
  int t = description->GetType().GetValueType();
  // A property that declares no type is judged by its present value: declared 0 with a colour
  // value (5) gives the colour combo box, while 0 with an empty value stays 0 and gives a line
  // edit.
  if (t == 0)
    t = value.GetType();
  switch (t) {
    case 0:
    case 2:
    case 3:
    case 4:
      return &CFxPropertiesWindowLineEdit::staticMetaObject;
    case 5:
      return &CFxQtPropertyColorComboBox::staticMetaObject;
    case 6:
      return &QComboBox::staticMetaObject;
    // Null means no editor, and CreateEditor() passes it on as a null widget.
    default:
      return nullptr;
  }
}

namespace {
// A combo box of a row may be narrower than its longest item.
QWidget* Narrowable(QComboBox* combo)
{
  // The size hint now comes from four characters and an icon, not from the longest item.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(4);
  return combo;
}
}  // namespace

QWidget* CFxPropertiesWindow::CreateEditor(const QMetaObject* type, const CFxPropertyDescription* description)
{
  // Types are compared by the address of their meta object, so only the exact classes match. A
  // type newly returned by ChooseEditorType() needs a branch here too, or the property gets no
  // editor.
  if (!type)
    return nullptr;
  if (type == &CFxQtPropertyBackgroundColorComboBox::staticMetaObject)
    return Narrowable(new CFxQtPropertyBackgroundColorComboBox(description, this, nullptr, true));
  if (type == &CFxQtPropertyColorComboBox::staticMetaObject)
    return Narrowable(new CFxQtPropertyColorComboBox(description, this, nullptr, true));
  if (type == &CFxQtLayerComboBox::staticMetaObject)
    return Narrowable(new CFxQtLayerComboBox(nullptr, nullptr, true));
  if (type == &CFxQtPlotStylePropertiesComboBox::staticMetaObject)
    return Narrowable(new CFxQtPlotStylePropertiesComboBox(true, true, nullptr, nullptr, true));
  if (type == &CFxQtLineTypeComboBox::staticMetaObject)
    return Narrowable(new CFxQtLineTypeComboBox(nullptr, nullptr, true));
  if (type == &CFxQtStandardLineWeightCombobox::staticMetaObject)
    return Narrowable(new CFxQtStandardLineWeightCombobox(nullptr, nullptr));
  if (type == &CFxPropertiesWindowLineEdit::staticMetaObject) {
    auto* edit = new CFxPropertiesWindowLineEdit;
    // Qt emits this on Enter and also when the focus is lost; LineEditChanged() ignores the call
    // if the text equals the stored one.
    connect(edit, &QLineEdit::editingFinished, this, &CFxPropertiesWindow::LineEditChanged);
    connect(edit, &CFxPropertiesWindowLineEdit::Committed, this, &CFxPropertiesWindow::ReturnKeyboardToCommandLine);
    // The tooltip follows the text, so a value too long for a narrow field can still be read.
    connect(edit, &QLineEdit::textChanged, edit, &CFxPropertiesWindowLineEdit::setToolTip);
    edit->setPalette(m_editablePalette);
    return edit;
  }
  if (type == &QComboBox::staticMetaObject) {
    // The object is a CFxQtComboBox although the type asked for is QComboBox. Of the combo boxes
    // made here, only this kind is connected to ComboBoxChanged().
    auto* combo = new CFxQtComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFxPropertiesWindow::ComboBoxChanged);
    return combo;
  }
  return nullptr;
}

CFxVariant CFxPropertiesWindow::ConvertText(const QString& text, const CFxPropertyDescription* description) const
{
  // An empty variant is the answer for each failure, and LineEditChanged() takes it as the sign to
  // restore the old text.
  if (!description || m_shownIds.empty())
    return CFxVariant();
  CFxDocument* document = ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  CFxUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr;
  if (!formatter)
    return CFxVariant();
  OdDbObjectPtr reference = m_shownIds.front().openObject();
  // The type comes from the first shown entity's present value, not from the declared type, which
  // may be 0.
  const int type = description->GetValue(reference.get(), CFxVariant()).GetType();
  const QString& guid = description->GetType().GetGUID();
  // Angles are tested by GUID before the switch on type, since their text has to be read in angle
  // units and not as an ordinary real. The formatter's result is used only with status 5100.
  if (guid == CFxPropertyType::kAngleGUID || guid == CFxPropertyType::kOrientGUID) {
    double a = 0.0;
    const int status = guid == CFxPropertyType::kAngleGUID ? formatter->StringToAngle(text, a)
                                                            : formatter->StringToOrient(text, a);
    return status == 5100 ? CFxVariant(a) : CFxVariant();
  }
  switch (type) {
    // A value without a type is read as a real, like type 2.
    case 0:
    case 2: {
      double v = 0.0;
      return formatter->StringToReal(text, v, true) == 5100 ? CFxVariant(v) : CFxVariant();
    }
    case 3:
      return CFxVariant(text);
    case 4: {
      int v = 0;
      return formatter->StringToInt(text, v) == 5100 ? CFxVariant(v) : CFxVariant();
    }
    case 5: {
      OdCmColor c;
      return formatter->StringToColor(text, c) == 5100 ? CFxVariant(c) : CFxVariant();
    }
    default:
      return CFxVariant();
  }
}

namespace {
// The vertex combo box whose current index is the sub-item of an edited vertex coordinate.
QString VertexFamily(const QString& guid)
{
  using namespace CFxPropertyType;
  // Start and end width belong to a vertex just as its coordinates do, so all five depend on the
  // same combo box.
  if (guid == kVertexXGUID || guid == kVertexYGUID || guid == kVertexZGUID || guid == kVertexStartWidthGUID ||
      guid == kVertexEndWidthGUID)
    return kVertexGUID;
  if (guid == kSplineControlPointXGUID || guid == kSplineControlPointYGUID || guid == kSplineControlPointZGUID)
    return kSplineControlPointGUID;
  if (guid == kSplineFitPointXGUID || guid == kSplineFitPointYGUID || guid == kSplineFitPointZGUID)
    return kSplineFitPointGUID;
  // Empty for other properties, which are then applied without a sub-item.
  return QString();
}
}  // namespace

void CFxPropertiesWindow::ValueModified()
{
  CFxUIControl::ValueModified();
  // Both edit handlers call this before ApplyPropertyValue(), so entities on locked layers are
  // dealt with and reported first. Refusals are counted later, in the second argument of
  // ReportPropertySkips().
  const int locked = RemoveOnLockedLayer(m_shownIds);
  ReportPropertySkips(locked, 0);
}

void CFxPropertiesWindow::LineEditChanged()
{
  auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(sender());
  // Leaving a field without changing it ends here and applies nothing.
  if (!edit || edit->text() == edit->GetStoredText())
    return;
  const CFxPropertyDescription* description = edit->GetDescription();
  // With the vertex combo box at index 2, an edited X goes out with sub-item 2 and changes that
  // vertex only.
  CFxVariant subItem;
  if (description) {
    const QString family = VertexFamily(description->GetType().GetGUID());
    if (!family.isEmpty())
      if (auto* combo = qobject_cast<QComboBox*>(FindEditor(family)))
        subItem = CFxVariant(combo->currentIndex());
  }
  // Converted before the value operation is opened, so text that can't be read puts the old text
  // back without starting one.
  const CFxVariant value = ConvertText(edit->text(), description);
  if (!description || m_shownIds.empty() || value.IsEmpty()) {
    edit->RestoreStoredText();
    return;
  }
  CFxPropertyApplyResult result;
  {
    const CFxPropertyValueOperation operation;
    ValueModified();
    // Applying the value can disturb the field; the blocker keeps its signals from entering this
    // method again.
    const QSignalBlocker blocker(edit);
    result = ApplyPropertyValue(m_shownIds, description, value, subItem);
  }
  // An entity that refuses the value keeps its own; the others take it. The text shown is
  // brought up to date by the rebuild the changes lead to.
  if (result.changed > 0)
    edit->SetStoredText(edit->text());
  else
    edit->RestoreStoredText();
  ReportPropertySkips(0, result.refused);
  CFxUIControl::Invalidate();
}

void CFxPropertiesWindow::ComboBoxChanged(int)
{
  auto* combo = qobject_cast<QComboBox*>(sender());
  if (!combo || m_shownIds.empty())
    return;
  // Each item carries the property description as a bare pointer, so the descriptions must outlive
  // the combo box.
  const auto* description = static_cast<const CFxPropertyDescription*>(combo->currentData().value<const void*>());
  if (!description)
    return;
  // The choices are read again from the first shown entity, and the combo index is used to pick
  // from them. The items must therefore stand in the same order as the collection's elements.
  OdDbObjectPtr reference = m_shownIds.front().openObject();
  CFxVariant value = description->GetValue(reference.get(), CFxVariant());
  if (value.GetType() != CFxVariant::kCollection)
    return;
  const int index = combo->currentIndex();
  const QString name = combo->objectName();
  using namespace CFxPropertyType;
  if (name == kVertexGUID || name == kSplineControlPointGUID || name == kSplineFitPointGUID) {
    // Choosing a vertex changes nothing: its values are shown and it is marked.
    const std::vector<QString> coordinates =
      name == kVertexGUID ? std::vector<QString>{ kVertexXGUID, kVertexYGUID, kVertexZGUID, kVertexStartWidthGUID, kVertexEndWidthGUID }
      : name == kSplineControlPointGUID ? std::vector<QString>{ kSplineControlPointXGUID, kSplineControlPointYGUID, kSplineControlPointZGUID }
                                        : std::vector<QString>{ kSplineFitPointXGUID, kSplineFitPointYGUID, kSplineFitPointZGUID };
    for (const QString& g : coordinates)
      ShowVertexValue(index, g);
    // Control points are left out because MarkVertex() looks up a spline's fit points, where the
    // same index would mean another point.
    if (name != kSplineControlPointGUID)
      MarkVertex(reference, index);
    return;
  }
  CFxVariantCollection& collection = value.GetCollection();
  // With three elements the indexes 0 to 2 are real choices; an additional item at 3 falls outside
  // and only leads to a refresh.
  if (index < 0 || index >= collection.Count()) {
    // "*VARIES*" chosen again: nothing changes.
    CFxUIControl::Invalidate();
    return;
  }
  collection.current = index;
  CFxPropertyApplyResult result;
  {
    const CFxPropertyValueOperation operation;
    ValueModified();
    CFxVariantCollectionElement& element = collection.elements[size_t(index)];
    const bool arrow = name == QLatin1String("Arrow") || name == QLatin1String("Arrow 1") || name == QLatin1String("Arrow 2");
    // The item is recognised by its translated text, so context and source string must be those
    // used to fill the collection.
    if (arrow && element.text.compare(QCoreApplication::translate("property_values", "Custom arrow"), Qt::CaseInsensitive) == 0) {
      // A user arrowhead is a block of the drawing, chosen in its dialog; given up, nothing
      // changes and the shown item comes back.
      CFxDocument* document = ActiveDocument();
      QString block;
      CFxDlgDimStyleUserArrow dialog(document ? document->GetFxDatabase() : nullptr, &block, this);
      if (dialog.exec() != QDialog::Accepted) {
        CFxUIControl::Invalidate();
        return;
      }
      // The chosen block name takes the place of the item's own value, and the collection carries
      // it into ApplyPropertyValue().
      element.value = CFxVariant(block);
    }
    result = ApplyPropertyValue(m_shownIds, description, value, CFxVariant());
  }
  ReportPropertySkips(0, result.refused);
  // The refresh is asked for even if no entity took the value, so that the combo box shows the
  // real one again.
  CFxUIControl::Invalidate();
}
