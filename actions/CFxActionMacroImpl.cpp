/*
 * Keeps a macro's actions, reads them from its file when they are first needed, and plays them
 * back. SetPendingFile notes a path; Actions, and through it the accessors and the saving methods,
 * calls LoadPending on first use, while Run calls it directly to show the problems at once. Run
 * opens records of nested macros into a flat list of steps, sends command input through the system
 * services, applies property changes to the current selection and judges each reply by its status
 * code.
 */
#include "CFxActionMacroImpl.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QScopeGuard>

#include <functional>

#include "CFxActionRecorderImpl.h"
#include "CFxBoundedFile.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxPropertyBase.h"
#include "CFxResources.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxSystemServices.h"
#include "OdDbObject.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

namespace {

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxActionMacroImpl", text);
}

// How deep records of macros played inside a recording are opened into their commands.
constexpr int kMaxPlayedMacroDepth = 16;

} // namespace

CFxActionMacroImplPtr CFxActionMacroImpl::Create()
{
  return CFxActionMacroImplPtr(static_cast<CFxActionMacroImpl*>(new OdRxObjectImpl<CFxActionMacroImpl>()),
                               kOdRxObjAttach);
}

// Const, yet it may read the file. Problems found this way go to m_loadNotes, to be fetched with
// TakeLoadNotes; after a refused file the array has nothing from it.
const CFxActionRecordArray& CFxActionMacroImpl::Actions() const
{
  if (!IsLoaded())
    LoadPending();
  return m_actions;
}

const CFxActionRecord* CFxActionMacroImpl::GetAction(unsigned index) const
{
  // The call to Actions in this test also loads the file, so m_actions is filled before it is
  // indexed. The pointer returned stays owned by the array.
  if (index >= Actions().size())
    throw OdError_InvalidIndex();
  return m_actions[index].get();
}

CFxActionRecord* CFxActionMacroImpl::GetAction(unsigned index)
{
  if (index >= Actions().size())
    throw OdError_InvalidIndex();
  return m_actions[index].get();
}

void CFxActionMacroImpl::SetPendingFile(const QString& path)
{
  m_actions.clear();
  m_pendingFile = path;
}

// Returns whether the actions could be had. A further call repeats the first outcome without
// reading or adding notes.
bool CFxActionMacroImpl::LoadPending(QStringList* problems) const
{
  if (IsLoaded())
    return !m_refused;
  const QString file = m_pendingFile;
  // Given up before the read, so a file that fails is not kept for another try; m_refused
  // remembers the failure.
  m_pendingFile.clear();
  // The records of the file; the name stays the one the macro is known (and registered) by.
  CFxActionMacroImplPtr read = Create();
  QString error;
  QStringList notes;
  const bool ok = read->ReadMacroFile(CFxString(file), &error, &notes);
  if (ok)
    m_actions = read->m_actions;
  else
    notes << error;
  m_refused = !ok;
  (problems ? *problems : m_loadNotes) << notes;
  return ok;
}

QStringList CFxActionMacroImpl::TakeLoadNotes() const
{
  QStringList notes;
  notes.swap(m_loadNotes);
  return notes;
}

void CFxActionMacroImpl::SetNames(const CFxString& name, const CFxString& localName)
{
  m_name = name;
  m_localName = localName;
}

void CFxActionMacroImpl::CopyActions(const CFxActionRecordArray& source)
{
  for (const CFxActionRecordPtr& record : source)
    if (CFxActionRecordPtr copy = CopyMacroRecord(record.get()); !copy.isNull())
      m_actions.append(copy);
}

// Returns 5100 when the steps were gone through, even if some failed and the user went on; -5001
// when the file is refused or the user stops; -5002 when a step reports it and the recorder is no
// longer playing.
int CFxActionMacroImpl::Run(OdEdCommandContext* context)
{
  if (!IsLoaded() || m_refused) {
    QStringList problems;
    if (!LoadPending(&problems)) {
      if (CFxSystemServices* services = GetFxSystemServices())
        services->WriteToCommandWindow(
            CFxString(Tr("\nThe macro \"%1\" cannot be played: %2").arg(m_name.toQString(), problems.join(QStringLiteral("; ")))),
            ACTIVE_DOCUMENT());
      return -5001;
    }
    // What the file could not give is told before the rest plays, not left to be guessed from
    // prompts that find no answer.
    if (!problems.isEmpty())
      if (CFxSystemServices* services = GetFxSystemServices())
        services->WriteToCommandWindow(
            CFxString(Tr("\nThe macro \"%1\" is played without what its file could not give: %2")
                          .arg(m_name.toQString(), problems.join(QStringLiteral("; ")))),
            ACTIVE_DOCUMENT());
  }
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocument* document = ACTIVE_DOCUMENT();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  auto* recorder = document ? dynamic_cast<CFxActionRecorderImpl*>(document->GetActionRecorder()) : nullptr;
  // The whole playback is one undo step under the macro's name: the step its command opened
  // (or one it opens when run otherwise), which every replayed command joins.
  if (db) {
    db->blockUndoRecording(true);
    db->BeginUndoGroup(m_name);
  }
  // Released on every way out, an exception's too: undo unblocked, the playing mark cleared.
  const auto guard = qScopeGuard([db, recorder] {
    if (recorder)
      recorder->ClearPlaying();
    if (db) {
      db->startUndoRecord();
      db->blockUndoRecording(false);
    }
  });
  int result = 5100;
  bool played = false;
  bool aborted = false;
  // The echo's prompt (CMDLNTEXT) is read before each step: a step may change it. Its
  // description is looked up once.
  OdSysVarInfoPtr promptInfo;
  try {
    promptInfo = odSysVarInfo(OdString(u"CMDLNTEXT"));
  } catch (const OdError&) {
  }
  const auto promptText = [&promptInfo]() -> QString {
    try {
      if (promptInfo.isNull() || !promptInfo->getFunc())
        return QString();
      const OdResBufPtr value = promptInfo->getValue(nullptr);
      return value && value->restype() == OdResBuf::kRtString ? value->getString().qstr() : QString();
    } catch (const OdError&) {
      return QString();
    }
  };
  // Set after the guard exists, so that an exception from here on still clears it.
  if (recorder)
    recorder->SetPlaying();

  // A record of another macro played while this one was recorded stands for that macro's
  // commands: each plays as a step of its own, since the command line drops what a command
  // leaves unread while a macro plays.
  std::vector<CFxActionRecordPtr> steps;
  steps.reserve(m_actions.size());
  // Actions A, M(B, C), D become the steps A, B, C, D. Macro records at depths 0 to 15 are opened;
  // one met at depth 16 becomes a step itself, which bounds the recursion.
  const std::function<void(const CFxActionRecordPtr&, int)> addStep = [&](const CFxActionRecordPtr& action, int depth) {
    const auto* macro = dynamic_cast<const CFxUserCommandImpl*>(action.get());
    if (macro && macro->IsActionMacro() && depth < kMaxPlayedMacroDepth)
      for (unsigned i = 0, n = macro->ActionCount(); i < n; ++i)
        addStep(macro->Action(i), depth + 1);
    else
      steps.push_back(action);
  };
  for (const CFxActionRecordPtr& action : m_actions)
    addStep(action, 0);
  for (const CFxActionRecordPtr& action : steps) {
    OdResBufPtr reply;
    if (action->HasInput()) {
      try {
        const OdResBufPtr chain = action->GetInput();
        if (chain.isNull())
          continue;
        auto* command = dynamic_cast<CFxUserCommandImpl*>(action.get());
        CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
        CFxSelectionSet* pickfirst = document ? ss_impl(document->GetMainSelectionSet()) : nullptr;
        const bool restore = command && command->GetRestoreSelection() && input && pickfirst;
        // Copied before the command is sent, because the command may change the selection that is
        // put back below.
        const std::vector<OdDbObjectId> saved = restore ? pickfirst->GetIdArray() : std::vector<OdDbObjectId>();
        CFxSystemServices::CFxExpressionParserData options;
        options.m_bUserInput = false;
        if (services) {
          services->WriteToCommandWindow(CFxString(QStringLiteral("\n%1: ").arg(promptText())), document);
          reply = services->SendCommand(&options, chain);
        }
        played = true;
        if (restore)
          input->SetPickfirst(saved);
      } catch (const OdError&) {
        // An exception becomes the status of a failed step, so the user gets the same choice to go
        // on.
        reply = OdResBuf::newRb(-5001);
      }
    } else if (auto* property = dynamic_cast<CFxPropertyChanged*>(action.get())) {
      reply = PlayPropertyChange(context, CFxPropertyChangedPtr(property));
      played = true;
    } else {
      continue;
    }
    const int status = reply.isNull() ? -5001 : reply->restype();
    if (status == -5001) {
      const QString text =
          Tr("An error occurred with '%1' action during playing.\n Would you like to continue playing anyway?")
              .arg(m_name.toQString());
      // Without services nobody can be asked, and 7 stands for the answer that stops. Any other
      // answer goes on with the next step and leaves result at 5100.
      const int answer = services ? services->MessageBox(CFxString(text), CFxResources().getProgramNamePretty(), 0x44) : 7;
      if (answer == 7) {
        result = -5001;
        aborted = true;
        break;
      }
    } else if (status == -5002) {
      // As long as the recorder still counts as playing, this status ends only the step;
      // otherwise, or with no recorder, it ends the whole playback without a closing message, and
      // the guard still runs.
      if (recorder && recorder->IsPlaying())
        continue;
      return -5002;
    }
  }
  if (services) {
    if (aborted)
      services->WriteToCommandWindow(
          CFxString(Tr("\n** Play of \"%1\" macro aborted. **").arg(m_name.toQString())), document);
    else if (played)
      services->WriteToCommandWindow(
          CFxString(Tr("\n** Play of \"%1\" macro completed. **").arg(m_name.toQString())), document);
  }
  return result;
}

// Applies the change to what is selected now, not to the objects it was recorded on. The status
// travels as the type of a result buffer, so Run reads it like a command's reply.
OdResBufPtr CFxActionMacroImpl::PlayPropertyChange(OdEdCommandContext*, const CFxPropertyChangedPtr& record)
{
  CFxDocument* document = ACTIVE_DOCUMENT();
  CFxSelectionSet* set = document ? document->GetMainSelectionSet() : nullptr;
  // Kept when there is nothing to change: an empty selection counts as success, and so does one
  // whose objects cannot be opened or have no property access.
  int status = 5100;
  if (set && !record.isNull()) {
    const CFxVariant value = record->GetValue(document);
    const CFxVariant tag = record->GetTag(document);
    const std::vector<OdDbObjectId> ids = set->GetIdArray();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object;
      if (fxOpenObject(object, id, OdDb::kForWrite) != 0 || object.isNull())
        continue;
      CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object.get());
      if (!pe)
        continue;
      status = pe->SetPropertyValue(value, object.get(), record->GetName().toQString(),
                                    record->GetCategory().toQString(), tag, OdDbObjectId::kNull);
      // The first failure ends the loop. With three objects and the second refusing, the first
      // keeps its new value, the third is untouched and the second's status is returned.
      if (status != 5100)
        break;
    }
  }
  return OdResBuf::newRb(status);
}

// ---- The file ---------------------------------------------------------------------------------

bool CFxActionMacroImpl::SaveMacro(QDomElement& root) const
{
  root.setAttribute(QStringLiteral("name"), m_name.toQString());
  SaveActionRecords(root, Actions());
  return true;
}

QByteArray CFxActionMacroImpl::ToBytes() const
{
  return ToBytes(m_name, Actions());
}

bool CFxActionMacroImpl::WriteMacroFile(const CFxString& path, QString* error) const
{
  return WriteMacroFile(path, m_name, Actions(), error);
}

bool CFxActionMacroImpl::ReadMacroFile(const CFxString& path, QString* error, QStringList* skipped)
{
  const QString file = path.toQString();
  // Read into locals, so a failure at either step leaves the name and actions of this macro as
  // they were.
  QByteArray bytes;
  QString name;
  CFxActionRecordArray records;
  if (!CFxBoundedFile::Read(file, kFileCap, bytes, error) ||
      !ReadMacro(bytes, file, &name, records, error, skipped))
    return false;
  SetNames(CFxString(name), CFxString(name));
  m_actions = records;
  return true;
}

bool CFxActionMacroImpl::LoadMacro(const QDomElement& root, QStringList* skipped)
{
  const QString name = root.attribute(QStringLiteral("name"));
  SetNames(CFxString(name), CFxString(name));
  CFxActionLoadNotes notes;
  // The DOM is copied into the element tree that the record loaders take. The return value is true
  // in any case; skipped records show only in the notes, here without a file name.
  CFxActionElementTree tree;
  tree.FromDom(root);
  LoadActionRecords(tree.Root(), m_actions, notes, 0);
  if (skipped)
    *skipped << notes.skipped;
  return true;
}
