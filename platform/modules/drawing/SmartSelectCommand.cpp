/*
 * Selects entities by the value of one property, chosen in a dialog. run gathers the entities of
 * the active layout and their classes, fills the dialog from the property protocol, and packs the
 * answers into a Criteria. Match then goes through the candidates, finds the property with
 * Describe and weighs its value against the typed text with Compare. The outcome goes to the
 * document's pickfirst set, which is touched only after the dialog is accepted and the typed value
 * could be read.
 */
#include "SmartSelectCommand.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <set>

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxMainFrame.h"
#include "CFxPropertyBase.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CommandDocument.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdRxClass.h"

namespace {
QString tr(const char* text) { return QCoreApplication::translate("SmartSelectCommand", text); }

const CFxPropertyDescription* Describe(const OdDbObject* object, const QString& name)
{
  // Null means either that the object has no property protocol or that it lacks a property of
  // exactly this name; Match passes over the entity in both cases.
  CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object);
  if (!pe)
    return nullptr;
  for (const CFxPropertyDescription* d : pe->Descriptions())
    if (d->GetName() == name)
      return d;
  return nullptr;
}

// -1, 0 or 1 as the entity's value compares with the typed one; 2 when they do not compare.
int Compare(const CFxVariant& value, const QString& typed, const CFxUnitsFormatter& units, bool& readable)
{
  readable = true;
  switch (value.GetType()) {
    case CFxVariant::kReal: {
      double v = 0.0;
      // The text is read by the kind of the entity's value, not by its own look. Any result but
      // 5100 counts as unreadable.
      if (units.StringToReal(typed, v, true) != 5100) {
        readable = false;
        return 2;
      }
      const double d = value.GetReal() - v;
      // The tolerance grows with the typed number but never drops below 1e-10. For 2500 it is
      // 2.5e-7, so a stored 2500.0000001 still counts as equal.
      const double tol = 1e-10 * std::max(1.0, std::fabs(v));
      return std::fabs(d) <= tol ? 0 : d < 0 ? -1 : 1;
    }
    case CFxVariant::kInteger: {
      int v = 0;
      if (units.StringToInt(typed, v) != 5100) {
        readable = false;
        return 2;
      }
      return value.GetInt() == v ? 0 : value.GetInt() < v ? -1 : 1;
    }
    case CFxVariant::kColor: {
      OdCmColor c;
      if (units.StringToColor(typed, c) != 5100) {
        readable = false;
        return 2;
      }
      // Colours have no order. Different ones give 2, which satisfies <> but neither < nor >.
      return value.GetColor() == c ? 0 : 2;
    }
    default: {
      // Case and the typed text's outer blanks are ignored: " walls " equals "Walls". The result
      // is brought to -1, 0 or 1 because Match tests for exactly these.
      const int c = QString::compare(value.GetString(), typed.trimmed(), Qt::CaseInsensitive);
      return c == 0 ? 0 : c < 0 ? -1 : 1;
    }
  }
}
}  // namespace

std::vector<OdDbObjectId> SmartSelectCommand::SpaceEntities(OdDbDatabase* db)
{
  std::vector<OdDbObjectId> ids;
  // Only one block is walked, that of the active layout, with model space in its place when it
  // cannot be opened.
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject().get());
  if (space.isNull())
    space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
  if (space.isNull())
    return ids;
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

std::vector<OdDbObjectId> SmartSelectCommand::Match(OdDbDatabase* db, const std::vector<OdDbObjectId>& candidates,
                                                     const Criteria& criteria, QString* error)
{
  std::vector<OdDbObjectId> found;
  CFxDatabase* fx = dynamic_cast<CFxDatabase*>(db);
  // Typed numbers are read with the drawing's own formatter where it has one, else with a default
  // one.
  const CFxUnitsFormatter units = fx && fx->GetUnitsFormatter() ? *fx->GetUnitsFormatter() : CFxUnitsFormatter();
  for (const OdDbObjectId& id : candidates) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull() || !OdDbEntity::cast(object.get()).get())
      continue;
    // A null class takes every entity. A chosen class also takes those derived from it, though the
    // dialog lists exact classes.
    if (criteria.cls && !object->isA()->isDerivedFrom(criteria.cls))
      continue;
    // An entity without the property is left out under every operator, so "<> 5" on a radius does
    // not pick up lines.
    const CFxPropertyDescription* d = Describe(object.get(), criteria.property);
    if (!d)
      continue;
    bool readable = true;
    const int c = Compare(d->GetValue(object.get(), CFxVariant()), criteria.value, units, readable);
    // One unreadable value ends the search and drops what was found so far. If no candidate has
    // the property, the text is never read and no error arises.
    if (!readable) {
      if (error)
        *error = tr("\"%1\" is no value of %2.").arg(criteria.value, criteria.property);
      return {};
    }
    // Not equal also accepts 2, the result for values that do not compare; the last branch is
    // greater than.
    const bool match = criteria.op == kEqual      ? c == 0
                       : criteria.op == kNotEqual ? c != 0
                       : criteria.op == kLess     ? c == -1
                                                  : c == 1;
    if (match)
      found.push_back(id);
  }
  return found;
}

void SmartSelectCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  CFxDocument* document = CommandDocument::of(context);
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  if (!input)
    fail(tr("The drawing has no pickfirst set here."), eNotApplicable);
  const std::vector<OdDbObjectId> pickfirst = input->GetPickfirstIds();
  const std::vector<OdDbObjectId> space = SpaceEntities(db);

  // The classes of the drawing's entities that the protocol describes, in the order found.
  std::vector<const OdRxClass*> classes;
  // Each exact class is listed once, and classes without a property protocol are left out since
  // they would offer nothing to choose.
  for (const OdDbObjectId& id : space) {
    OdDbObjectPtr object = id.openObject();
    if (!object.isNull() && CFxPropertyBase::GetPropertyPE(object.get()) &&
        std::find(classes.begin(), classes.end(), object->isA()) == classes.end())
      classes.push_back(object->isA());
  }

  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QDialog dialog(frame ? frame->GetMainWindow() : nullptr);
  dialog.setWindowTitle(tr("Quick Select"));
  auto* form = new QFormLayout(&dialog);
  // The widgets are made without a parent; adding them to the form hands them to the dialog, which
  // destroys them when run ends.
  auto* scope = new QComboBox;
  scope->addItem(tr("Entire drawing"));
  if (!pickfirst.empty())
    scope->addItem(tr("Current selection"));
  auto* type = new QComboBox;
  // The null pointer stored with this entry becomes the null class that Match reads as no
  // restriction.
  type->addItem(tr("Multiple"), QVariant::fromValue<const void*>(nullptr));
  for (const OdRxClass* cls : classes) {
    OdDbObjectPtr sample;
    // The display name is asked for with an object at hand, so the first entity of exactly this
    // class serves as the sample.
    for (const OdDbObjectId& id : space)
      if (OdDbObjectPtr o = id.openObject(); !o.isNull() && o->isA() == cls) {
        sample = o;
        break;
      }
    type->addItem(CFxPropertyBase::GetPropertyPE(cls)->GetClassDisplayName(sample.get()), QVariant::fromValue<const void*>(cls));
  }
  auto* property = new QComboBox;
  const auto fillProperties = [&] {
    property->clear();
    const auto* cls = static_cast<const OdRxClass*>(type->currentData().value<const void*>());
    // With Multiple chosen, the properties of OdDbEntity itself are offered.
    CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(cls ? cls : OdDbEntity::desc());
    if (pe)
      for (const CFxPropertyDescription* d : pe->Descriptions())
        if (!CFxPropertyType::IsVertexType(d->GetType().GetGUID()))
          property->addItem(d->GetName());
  };
  // Called once by hand, because the signal is connected only afterwards and reports later changes
  // alone.
  fillProperties();
  QObject::connect(type, qOverload<int>(&QComboBox::currentIndexChanged), &dialog, [&](int) { fillProperties(); });
  auto* op = new QComboBox;
  op->addItems({ QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">") });
  auto* value = new QLineEdit;
  auto* replace = new QRadioButton(tr("Replace the selection"));
  auto* add = new QRadioButton(tr("Add to the selection"));
  replace->setChecked(true);
  form->addRow(tr("Apply to:"), scope);
  form->addRow(tr("Object type:"), type);
  form->addRow(tr("Properties:"), property);
  form->addRow(tr("Operator:"), op);
  form->addRow(tr("Value:"), value);
  form->addRow(replace);
  form->addRow(add);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted)
    return;

  Criteria criteria;
  criteria.cls = static_cast<const OdRxClass*>(type->currentData().value<const void*>());
  criteria.property = property->currentText();
  // The index is cast directly, so the four signs in the list must keep the order of the Operator
  // values.
  criteria.op = Operator(op->currentIndex());
  criteria.value = value->text();
  // The second entry exists only when something was selected beforehand, so index 1 implies a
  // pickfirst set that is not empty.
  criteria.inSelection = scope->currentIndex() == 1;
  criteria.append = add->isChecked();
  QString error;
  std::vector<OdDbObjectId> found = Match(db, criteria.inSelection ? pickfirst : space, criteria, &error);
  // Leaving here keeps the earlier selection as it was.
  if (!error.isEmpty())
    fail(error);
  if (criteria.append) {
    std::vector<OdDbObjectId> all = pickfirst;
    all.insert(all.end(), found.begin(), found.end());
    found = all;
  }
  // When nothing matched and the selection is to be replaced, an empty list is passed on and the
  // message reports 0.
  input->SetPickfirst(found);
  message(context, tr("%1 object(s) selected.").arg(found.size()));
}
