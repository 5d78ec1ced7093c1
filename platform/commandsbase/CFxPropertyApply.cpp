/*
 * Writes one value to many objects and counts how each attempt ended, while the operation object
 * around the call announces its start and end to the editor's reactors. Both forms of
 * ApplyPropertyValue end in the same loop, which silences the action recorder, does the work and
 * then restores it. The counts can then go to ReportPropertySkips for the command line.
 */
#include "CFxPropertyApply.h"

#include <QCoreApplication>

#include "CFxActionRecorder.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxPropertyBase.h"
#include "CFxSystemServices.h"
#include "OdDbObject.h"
#include "OdEditorImpl.h"

namespace {
OdEditorImpl* Editor()
{
  // Null when the editor is of another kind, in which case the notifications are left out.
  return dynamic_cast<OdEditorImpl*>(odedEditor());
}

CFxDocument* ActiveDocument()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  return manager ? manager->GetActiveDocument() : nullptr;
}
}  // namespace

void NotifyModelessOperationWillStart(const QString& operation)
{
  if (OdEditorImpl* editor = Editor())
    editor->fire_modelessOperationWillStart(OdString(operation));
}

void NotifyModelessOperationEnded(const QString& operation)
{
  if (OdEditorImpl* editor = Editor())
    editor->fire_modelessOperationEnded(OdString(operation));
}

const QString& CFxPropertyValueOperation::Name()
{
  // A local static is built on first use, so the default argument of the constructor works even
  // during static initialisation.
  static const QString name = QStringLiteral("PROPERTY_VALUE");
  return name;
}

CFxPropertyValueOperation::CFxPropertyValueOperation(const QString& name) : m_name(name)
{
  NotifyModelessOperationWillStart(m_name);
}

CFxPropertyValueOperation::~CFxPropertyValueOperation()
{
  // Sent from the destructor, so an early return or an exception in the caller still ends the
  // operation. It uses the stored name, so start and end match.
  NotifyModelessOperationEnded(m_name);
}

CFxPropertyApplyResult ApplyPropertyValue(const std::vector<OdDbObjectId>& ids, const CFxPropertyDescription* description,
                                          const CFxVariant& value, const CFxVariant& subItem)
{
  if (!description)
    return CFxPropertyApplyResult();
  // One description serves all objects, so the function ignores the object it is given.
  return ApplyPropertyValue(ids, [description](const OdDbObject*) { return description; }, value, subItem, true);
}

CFxPropertyApplyResult ApplyPropertyValue(const std::vector<OdDbObjectId>& ids, const CFxDescriptionOf& describe,
                                          const CFxVariant& value, const CFxVariant& subItem, bool recordEach)
{
  CFxPropertyApplyResult result;
  CFxDocument* document = ActiveDocument();
  CFxActionRecorder* recorder = document ? document->GetActionRecorder() : nullptr;
  // Changes are recorded as property changes, not as the object changes they cause.
  bool* flag = recorder ? recorder->RecordingFlag() : nullptr;
  // The earlier state is remembered because the flag is cleared next; it decides below whether to
  // record, and it can be true only when there is a recorder.
  const bool recording = flag && *flag;
  if (flag)
    *flag = false;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    // The pointer lives for one pass of the loop, so each object is released before the next is
    // opened.
    if (fxOpenObject(object, id, OdDb::kForWrite, false) != 0 || object.isNull()) {
      ++result.skipped;
      continue;
    }
    const CFxPropertyDescription* description = describe(object.get());
    // An object without a description is counted as refused, not skipped, and the loop carries on.
    if (!description || description->SetValue(object.get(), value, subItem) != 5100) {
      ++result.refused;
      continue;
    }
    ++result.changed;
    // Done while the object is still open and only after the value was taken, so refused values
    // never reach the recording.
    if (recording && recordEach)
      recorder->RecordPropertyChange(object.get(), description, value, subItem);
  }
  // Puts back the earlier state rather than true, so a recorder that was idle stays idle. A new
  // return inside the loop would leave recording switched off.
  if (flag)
    *flag = recording;
  return result;
}

void ReportPropertySkips(int lockedLayer, int refused)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return;
  // Each count has its own line: 0 locked and 2 refused print only the second. The number also
  // picks the plural form in the translation.
  if (lockedLayer > 0)
    services->PrintLine(CFxString(QCoreApplication::translate("CFxUIControl", "%n object(s) on a locked layer kept their values.",
                                                              nullptr, lockedLayer)));
  if (refused > 0)
    services->PrintLine(CFxString(QCoreApplication::translate("CFxUIControl", "%n object(s) could not take the value.",
                                                              nullptr, refused)));
}
