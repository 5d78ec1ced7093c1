#include "CFxActionRecorderImpl.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QStringList>

#include "CFxActionMacro.h"
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "CFxMessageBox.h"
#include "CFxPromptInput.h"
#include "CFxResources.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxKeywordsResolver.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxHitTestInfo.h"
#include "CFxTrackerContext.h"
#include "CFxUserIO.h"
#include "OdDbDimension.h"
#include "OdDbEntity.h"
#include "OdDbMline.h"
#include "OdDbText.h"
#include "OdDbObject.h"
#include "CFxPropertyBase.h"
#include "OdEdCommand.h"
#include "OdError.h"
#include "OdEdCommandStack.h"
#include "OdEditor.h"
#include "OdSysVarInfo.h"

#include <algorithm>

namespace {

// A variable typed as a command, as its record names it: the token without trailing blanks and
// line feeds, then without leading apostrophes, underscores and periods, in that order.
QString SetVarName(QString token)
{
  while (!token.isEmpty() && token.back() == QLatin1Char(' '))
    token.chop(1);
  while (!token.isEmpty() && token.back() == QLatin1Char('\n'))
    token.chop(1);
  for (const QChar c : {QLatin1Char('\''), QLatin1Char('_'), QLatin1Char('.')})
    while (token.startsWith(c))
      token.remove(0, 1);
  return token;
}

// The selection prompt's own options that replay as steps of their own or change nothing that
// playback needs ("_Window" is followed by its step; "_Multiple", "_Undo" and the like are kept
// out of the record).
bool IsSelectionOption(const QString& word)
{
  static const QStringList options = {
      QStringLiteral("_WINDOW"),   QStringLiteral("_CROSSING"), QStringLiteral("_CWINDOW"), QStringLiteral("_BOX"),
      QStringLiteral("_ALL"),      QStringLiteral("_LAST"),     QStringLiteral("_FENCE"),   QStringLiteral("_CROSSLINE"),
      QStringLiteral("_WPOLYGON"), QStringLiteral("_CPOLYGON"), QStringLiteral("_GROUP"),   QStringLiteral("_MULTIPLE"),
      QStringLiteral("_PREVIOUS"), QStringLiteral("_UNDO"),     QStringLiteral("_AUTO"),    QStringLiteral("_SINGLE")};
  return options.contains(word.toUpper());
}

} // namespace

// ---- Indicator ------------------------------------------------------------------------------

void CFxActionRecorderTracker::DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const
{
  if (!m_recorder.IsRecording() || !context)
    return;
  QPainter* painter = context->GetPainter();
  CFxInputPointManager* manager = context->GetInputPointManager();
  if (!painter || !manager || (event && event->IsCursorDisabled()))
    return;
  const OdGePoint3d point = manager->GetCursorPoint();
  const QPointF cursor = context->GetView().map(QPointF(point.x, point.y));
  if (!context->GetViewRect().contains(cursor))
    return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(Qt::red));
  painter->drawEllipse(cursor + QPointF(15, -15), 5, 5);
  painter->restore();
}

// ---- Life and states ------------------------------------------------------------------------

CFxActionRecorderImpl::CFxActionRecorderImpl(CFxDocument* document) : m_document(document) {}

CFxActionRecorderImpl::~CFxActionRecorderImpl()
{
  // Nothing may call a recorder that is gone: every registration goes first.
  if (m_recording) {
    CFxActionRecordArray dropped;
    StopRecording(dropped);
  }
  Listen(false);
  WatchDeferred(false);
  DropAttachments();
}

bool CFxActionRecorderImpl::AskEnterQuestion() const
{
  const auto tr = [](const char* text) { return QCoreApplication::translate("CFxActionRecordImpl", text); };
  CFxMessageBox box(QMessageBox::Warning, CFxResources().getProgramNamePretty().toQString(),
                    tr("No value was recorded when you pressed the Enter key. \nWhat do you want to do?"),
                    QMessageBox::NoButton, m_document ? m_document->GetDocumentWindow() : nullptr);
  QPushButton* atPlayback = box.addButton(tr("Use the value that is current at playback"), QMessageBox::ActionRole);
  box.addButton(tr("Use the current default value"), QMessageBox::ActionRole);
  // The two long texts stand one above the other across the box.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    buttons->setOrientation(Qt::Vertical);
  }
  box.exec();
  return box.clickedButton() != atPlayback;
}

CFxInputPointManagerImpl* CFxActionRecorderImpl::InputManager() const
{
  return m_document ? dynamic_cast<CFxInputPointManagerImpl*>(m_document->GetInputPointManager()) : nullptr;
}

OdDbDatabase* CFxActionRecorderImpl::Database() const
{
  return m_document ? m_document->GetFxDatabase() : nullptr;
}

void CFxActionRecorderImpl::Listen(bool on)
{
  if (on == m_listening)
    return;
  m_listening = on;
  if (on) {
    m_ownContext = m_document ? m_document->GetCommandContext() : nullptr;
    m_ownFxContext = m_ownContext ? dynamic_cast<CFxCommandContext*>(m_ownContext) : nullptr;
    m_listenedInput = InputManager();
    if (m_listenedInput)
      m_listenedInput->AddInputContextReactor(this);
    if (OdEditor* editor = odedEditor())
      editor->addReactor(&m_editorEvents);
    if (OdEdCommandStack* commands = odedRegCmds())
      commands->addReactor(&m_editorEvents);
    m_listenedDatabase = Database();
    if (m_listenedDatabase)
      m_listenedDatabase->addReactor(&m_databaseEvents);
    return;
  }
  if (m_listenedInput)
    m_listenedInput->RemoveInputContextReactor(this);
  m_listenedInput = nullptr;
  if (OdEditor* editor = odedEditor())
    editor->removeReactor(&m_editorEvents);
  if (OdEdCommandStack* commands = odedRegCmds())
    commands->removeReactor(&m_editorEvents);
  if (m_listenedDatabase)
    m_listenedDatabase->removeReactor(&m_databaseEvents);
  m_listenedDatabase = nullptr;
  m_ownContext = nullptr;
  m_ownFxContext = nullptr;
}

bool CFxActionRecorderImpl::IsOtherDocument(OdEdCommandContext* context, CFxCommandContext** fx) const
{
  if (context && context == m_ownContext) {
    if (fx)
      *fx = m_ownFxContext;
    return false;
  }
  if (fx)
    *fx = dynamic_cast<CFxCommandContext*>(context);
  auto* document = dynamic_cast<CFxDocument*>(context);
  return document && m_document && document != m_document;
}

void CFxActionRecorderImpl::StartRecording(bool recordChanges, void* context)
{
  if (m_recording)
    return;
  // Records left open by an earlier recording never take what this one files.
  DropOpenRecords();
  m_recordChanges = recordChanges;
  m_context = context;
  m_recording = true;
  m_lastResultType = 5100;
  m_variableInfos.clear();
  Listen(true);
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr)
    documents->AddReactor(this);
  if (CFxInputPointManagerImpl* input = InputManager())
    input->AddTracker(&m_tracker);
}

void CFxActionRecorderImpl::StopRecording(CFxActionRecordArray& records)
{
  if (CFxInputPointManagerImpl* input = InputManager())
    input->RemoveTracker(&m_tracker);
  m_recording = false;
  m_recordChanges = false;
  Listen(false);
  WatchDeferred(false);
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr)
    documents->RemoveReactor(this);
  DropAttachments();
  m_deferredAdded.Clear();
  m_twins.Clear();
  m_variableInfos.clear();
  records = std::move(m_records);
  m_records = CFxActionRecordArray();
  m_context = nullptr;
}

void CFxActionRecorderImpl::Pause()
{
  if (!m_recording || !m_listening)
    return;
  Listen(false);
  // The new objects may still change meanwhile (an add-on or the automation may change an
  // inactive drawing): each one's changes are taken before it is changed, not all of them now (a
  // long recording has tens of thousands, and the pause before a drawing closes would work out
  // every one's changes only to drop them).
  WatchDeferred(!m_deferredAdded.Empty());
}

void CFxActionRecorderImpl::Resume()
{
  if (!m_recording)
    return;
  WatchDeferred(false);
  Listen(true);
  // The commands open when the recording paused (the one that made or opened another drawing)
  // ended unheard when nothing runs in the drawing now: their records, without their end, are
  // dropped, and the next commands are recorded as commands of their own.
  if (!m_commands.empty() && m_ownFxContext && m_ownFxContext->GetCommandCount() == 0)
    DropOpenRecords();
}

void CFxActionRecorderImpl::WatchDeferred(bool on)
{
  if (m_watchedDatabase) {
    m_watchedDatabase->removeReactor(&m_deferredWatch);
    m_watchedDatabase = nullptr;
  }
  if (on && (m_watchedDatabase = Database()))
    m_watchedDatabase->addReactor(&m_deferredWatch);
}

void CFxActionRecorderImpl::objectOpenedForModifyPaused(const OdDbDatabase* db, const OdDbObject* object)
{
  if (object && db == m_watchedDatabase && !m_deferredAdded.Empty())
    TakeAddedChanges(object);
}

void CFxActionRecorderImpl::DocumentToBeDeactivated(CFxDocument* document)
{
  if (document == m_document)
    Pause();
}

void CFxActionRecorderImpl::DocumentActivated(CFxDocument* document)
{
  if (document == m_document)
    Resume();
}

void CFxActionRecorderImpl::DocumentToBeDestroyed(CFxDocument* document)
{
  // A document that closes while it records: its recording ends with it.
  if (document == m_document && m_recording) {
    CFxActionRecordArray dropped;
    StopRecording(dropped);
  }
}

void CFxActionRecorderImpl::DropOpenRecords()
{
  m_commands.clear();
  m_variableCommand = nullptr;
  m_openStarts.clear();
  m_openActions.clear();
  m_interactions.clear();
  m_selections.clear();
}

void CFxActionRecorderImpl::DropAttachments()
{
  m_plainWaiting.clear();
  std::vector<CFxObjectAttachmentPtr> attachments;
  attachments.swap(m_attachments);
  for (const CFxObjectAttachmentPtr& attachment : attachments)
    attachment->Detach();
}

void CFxActionRecorderImpl::DeferredAdded::Add(quint64 handle, const OdSmartPtr<CFxObjectAddedImpl>& record)
{
  // A handle more than this far behind the last kept goes to the table: the vector never grows
  // by more than a few megabytes at once.
  constexpr quint64 kReach = 1u << 20;
  if (m_byHandle.empty() && m_others.empty())
    m_base = handle;
  OdSmartPtr<CFxObjectAddedImpl>* slot = nullptr;
  if (handle >= m_base && handle - m_base < m_byHandle.size() + kReach) {
    const std::size_t at = std::size_t(handle - m_base);
    if (at >= m_byHandle.size())
      m_byHandle.resize(at + 1);
    slot = &m_byHandle[at];
  } else {
    slot = &m_others[handle];
  }
  if (slot->isNull())
    ++m_count;
  *slot = record;
}

OdSmartPtr<CFxObjectAddedImpl> CFxActionRecorderImpl::DeferredAdded::Take(quint64 handle)
{
  OdSmartPtr<CFxObjectAddedImpl> record;
  if (handle >= m_base && handle - m_base < m_byHandle.size()) {
    record = std::move(m_byHandle[std::size_t(handle - m_base)]);
  } else if (!m_others.empty()) {
    const auto it = m_others.find(handle);
    if (it != m_others.end()) {
      record = std::move(it->second);
      m_others.erase(it);
    }
  }
  // None left: the next one starts the vector afresh (its room kept).
  if (!record.isNull() && --m_count == 0) {
    m_byHandle.clear();
    m_others.clear();
  }
  return record;
}

void CFxActionRecorderImpl::DeferredAdded::Clear()
{
  std::vector<OdSmartPtr<CFxObjectAddedImpl>>().swap(m_byHandle);
  m_others.clear();
  m_count = 0;
  m_base = 0;
}

void CFxActionRecorderImpl::TakeAddedChanges(const OdDbObject* object)
{
  if (const OdSmartPtr<CFxObjectAddedImpl> record = m_deferredAdded.Take(object->objectId().getHandle().value());
      !record.isNull())
    record->TakeChanges();
}

void CFxActionRecorderImpl::CancelPlayback()
{
  m_playing = false;
  // The answers still queued for the playing macro are dropped: none of them may run later
  // as input of another prompt or command.
  CFxCommandContext* context = m_document ? CFxCommandContext::Of(m_document) : nullptr;
  CFxExpressionParser* parser = context ? context->GetParameterParser() : nullptr;
  if (!parser)
    return;
  parser->ClearBuffer();
  // What is queued behind the macro (the rest of a script that played it) is not the macro's:
  // it is gathered into one chain and runs later, in order, as posted input.
  OdResBufPtr first;
  OdResBufPtr last;
  OdResBufPtr token;
  for (int taken = 0; taken < 1000000 && parser->GetChainToken(token) && !token.isNull(); ++taken) {
    if (first.isNull())
      first = token;
    else
      last->setNext(token.get());
    last = token;
    while (last->next())
      last = last->next();
    token.release();
  }
  if (!first.isNull())
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PostCommand(first);
}

void CFxActionRecorderImpl::AppendRecord(const CFxActionRecordPtr& record)
{
  if (record.isNull())
    return;
  if (!m_commands.empty())
    m_openActions.push_back(record);
  else
    m_records.append(record);
}

void CFxActionRecorderImpl::AppendRecord(CFxActionRecordPtr&& record)
{
  if (record.isNull())
    return;
  if (!m_commands.empty())
    m_openActions.push_back(std::move(record));
  else
    m_records.append(record);
}

void CFxActionRecorderImpl::OpenCommand(OdSmartPtr<CFxUserCommandImpl>&& command)
{
  m_commands.push_back(std::move(command));
  m_openStarts.push_back(m_openActions.size());
}

OdSmartPtr<CFxUserCommandImpl> CFxActionRecorderImpl::CloseCommand(bool keep)
{
  OdSmartPtr<CFxUserCommandImpl> command = std::move(m_commands.back());
  m_commands.pop_back();
  if (command.get() == m_variableCommand)
    m_variableCommand = nullptr;
  const std::size_t start = m_openStarts.back();
  m_openStarts.pop_back();
  // The command's records go to it at once, into a block of the record pool.
  if (keep && start < m_openActions.size())
    command->TakeActions(m_openActions.data() + start, m_openActions.size() - start);
  m_openActions.resize(start);
  return command;
}

// ---- Commands -------------------------------------------------------------------------------

void CFxActionRecorderImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  if (!command)
    return;
  // Only commands of the recorder's own document.
  CFxCommandContext* fx = nullptr;
  if (IsOtherDocument(context, &fx))
    return;
  const CFxCommandToken* token = fx ? fx->GetTopCommand() : nullptr;
  const bool variable = token && token->IsSetVarCommand();
  const bool macro = command->groupName() == CFxActionMacro::GroupName();
  if (variable) {
    QString name = SetVarName(token->GetToken().toQString());
    QString local = name;
    OpenCommand(NewRecord<CFxUserCommandImpl>(std::move(name), std::move(local), macro));
  } else {
    OpenCommand(
        NewRecord<CFxUserCommandImpl>(QString(command->globalName().qstr()), QString(command->localName().qstr()), macro));
  }
  // A variable's name typed as a command answers its command's first question itself (the
  // command line puts the name there): that answer is not the user's, and the record's name
  // gives it again when the record plays.
  if (variable)
    m_variableCommand = m_commands.back().get();
}

void CFxActionRecorderImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  if (IsOtherDocument(context))
    return;
  if (m_commands.empty())
    return;
  // Commands that manage the recording itself leave no record.
  const bool keep = !command || !(command->flags() & 0x1000);
  OdSmartPtr<CFxUserCommandImpl> record = CloseCommand(keep);
  if (!keep)
    return;
  AppendRecord(Handed(std::move(record)));
}

void CFxActionRecorderImpl::commandFailed(OdEdCommand*, OdEdCommandContext* context)
{
  if (IsOtherDocument(context))
    return;
  if (!m_commands.empty())
    CloseCommand(false);
}

// ---- Prompts --------------------------------------------------------------------------------

void CFxActionRecorderImpl::BeginInteraction(int mode)
{
  m_interactions.push_back(NewRecord<CFxUserInteractionImpl>(mode));
}

template <class Value>
void CFxActionRecorderImpl::RecordAnswer(int status, CFxUserIO* io, const Value& value)
{
  if (m_interactions.empty() || m_interactions.back().isNull())
    return;
  OdSmartPtr<CFxUserInteractionImpl> record = std::move(m_interactions.back());
  m_interactions.pop_back();
  if (m_variableCommand && !m_commands.empty() && m_commands.back().get() == m_variableCommand) {
    m_variableCommand = nullptr;
    if (status == 5100)
      return;
  }
  record->SetReturnStatus(status);
  if (status == 5100) {
    const QStringView raw = io ? QStringView(io->GetLastInputText()) : QStringView();
    bool keep = true;
    // Enter alone took the prompt's default: no text was typed and the prompt's answer was a
    // string (a pick leaves no text either, but answers with a point).
    if (raw.isEmpty() && io && !m_playing && m_lastResultType == 5005)
      keep = AskEnterQuestion();
    if (keep) {
      value(record->Result());
      // A short text is copied into the record (a long one shared).
      if (!raw.isEmpty()) {
        if (raw.size() <= CFxShortText::kInline)
          record->SetRawInput(raw);
        else
          record->SetRawInput(CFxString(io->GetLastInputText()));
      }
    } else {
      record->Result().SetText(QString());
    }
  } else if (status == -5005) {
    // A keyword the prompt knows is kept as its abbreviation, which replays in any language;
    // a word it does not know, or that names several keywords, as typed.
    QString word = io ? io->GetLastInputText() : QString();
    // Enter alone (no word) names no keyword.
    if (const CFxKeywordsResolver* keywords = io && !word.isEmpty() ? io->GetPromptKeywords() : nullptr) {
      QString global;
      std::vector<int> indices;
      keywords->FindKeyword(word, global, indices);
      const QStringList abbreviations = indices.size() == 1 ? keywords->GetAbbreviations() : QStringList();
      if (indices.size() == 1 && indices.front() < abbreviations.size())
        word = abbreviations[indices.front()];
    }
    record->Result().SetText(word);
  }
  AppendRecord(Handed(std::move(record)));
  m_lastResultType = 5100;
}

void CFxActionRecorderImpl::EndGetPoint(int status, CFxUserIO* io, const OdGePoint3d& point)
{
  RecordAnswer(status, io, [&](CFxAnswerValue& v) { v.SetPoint(point); });
}

void CFxActionRecorderImpl::EndGetCorner(int status, CFxUserIO* io, const OdGePoint3d& point)
{
  RecordAnswer(status, io, [&](CFxAnswerValue& v) { v.SetPoint(point); });
}

void CFxActionRecorderImpl::RecordRealAnswer(int status, CFxUserIO* io, double value, int type)
{
  RecordAnswer(status, io, [&](CFxAnswerValue& v) { v.SetReal(type, value); });
}

void CFxActionRecorderImpl::RecordIntegerAnswer(int status, CFxUserIO* io, int value)
{
  RecordAnswer(status, io, [&](CFxAnswerValue& v) { v.SetInteger(value); });
}

void CFxActionRecorderImpl::RecordStringAnswer(int status, CFxUserIO* io, const CFxString& text)
{
  RecordAnswer(status, io, [&](CFxAnswerValue& v) { v.SetText(text.toQString()); });
}

// ---- Selections -----------------------------------------------------------------------------

void CFxActionRecorderImpl::BeginSelection(int mode, CFxUserIO*)
{
  m_selections.push_back(NewRecord<CFxUserSelectionImpl>(mode));
}

void CFxActionRecorderImpl::RecordSelectionMode(CFxSelectionSet* set, int mode, const OdArray<OdGePoint3d>& points,
                                                void*)
{
  if (m_selections.empty() || m_selections.back().isNull())
    return;
  CFxUserSelectionImpl* record = m_selections.back().get();
  // The first step names the set the prompt fills; steps of other sets (a nested prompt's) are
  // not this prompt's, plain picks excepted.
  if (!record->GetSelectionSet())
    record->SetSelectionSet(set);
  if (record->GetSelectionSet() == set || mode == 0)
    record->AddStep(mode, points);
}

void CFxActionRecorderImpl::SelectionStep(CFxUserIO*, CFxSelectionSet* set, int mode,
                                          const std::vector<OdGePoint3d>& points)
{
  OdArray<OdGePoint3d> taken;
  for (const OdGePoint3d& p : points)
    taken.append(p);
  RecordSelectionMode(set, mode, taken, nullptr);
}

void CFxActionRecorderImpl::SelectionAnswer(int status, CFxUserIO*, const QString& typed)
{
  RecordSelectionWord(status, typed);
}

void CFxActionRecorderImpl::RecordSelectionResult(int status, CFxUserIO* io)
{
  RecordSelectionWord(status, io ? io->GetLastInputText() : QString());
}

void CFxActionRecorderImpl::RecordSelectionWord(int status, const QString& word)
{
  if (m_selections.empty() || m_selections.back().isNull())
    return;
  CFxUserSelectionImpl* record = m_selections.back().get();
  if (status == -5005 && word.isEmpty()) {
    // Enter ended the selection. The replay of a window, crossing, polygon or fence already
    // ends with Enter; after anything else (a pick, a box, All) it is kept as the answer that
    // ends the prompt, which replays as Enter.
    const unsigned steps = record->GetStepCount();
    const int last = steps > 0 ? record->GetStepMode(steps - 1) : 0;
    if (steps > 0 && last >= 2 && last <= 6)
      return;
    record->SetResult(OdResBuf::newRb(OdResBuf::kRtString, OdString()));
    record->SetReturnStatus(-5005);
  } else if (status == -5005) {
    if (IsSelectionModeKeyword(OdString(word))) {
      const QString upper = word.toUpper();
      if (upper == QLatin1String("_ADD"))
        record->AddStep(11, OdArray<OdGePoint3d>());
      else if (upper == QLatin1String("_REMOVE"))
        record->AddStep(12, OdArray<OdGePoint3d>());
    } else if (!IsSelectionOption(word)) {
      record->SetResult(OdResBuf::newRb(OdResBuf::kRtString, OdString(word)));
      record->SetReturnStatus(-5005);
    }
  } else if (status != 5100) {
    record->SetReturnStatus(status);
  }
}

void CFxActionRecorderImpl::EndSelection(const std::vector<OdDbObjectId>& ids)
{
  if (m_selections.empty() || m_selections.back().isNull())
    return;
  const OdSmartPtr<CFxUserSelectionImpl> record = m_selections.back();
  m_selections.pop_back();
  if (record->GetSelectionSet())
    record->CaptureSelection();
  else
    record->CaptureIds(ids);
  AppendRecord(CFxActionRecordPtr(record.get()));
}

void CFxActionRecorderImpl::EndEntsel(int status, CFxUserIO* io, const std::vector<OdDbObjectId>& ids)
{
  RecordSelectionResult(status, io);
  EndSelection(ids);
}

void CFxActionRecorderImpl::EndNentsel(int status, CFxUserIO* io, const OdDbObjectId& id)
{
  RecordSelectionResult(status, io);
  EndSelection(id.isNull() ? std::vector<OdDbObjectId>() : std::vector<OdDbObjectId>{id});
}

void CFxActionRecorderImpl::EndSSGet(int status, CFxUserIO*, const std::vector<OdDbObjectId>& ids)
{
  // Its answers were heard one by one (SelectionAnswer); a failure says itself at the end.
  if (status == -5001 || status == -5002)
    RecordSelectionWord(status, QString());
  EndSelection(ids);
}

// ---- Changes --------------------------------------------------------------------------------

void CFxActionRecorderImpl::RecordVariableChange(const OdDbDatabase* db, const OdString& name)
{
  if (!m_recordChanges || !db || db != Database())
    return;
  const KnownVariable* known = VariableInfo(name);
  if (!known || !known->info->getFunc())
    return;
  // The record names the variable with the name kept for it (the name each notice brings is
  // let go with the notice).
  auto record = NewRecord<CFxSysVarChangedImpl>(known->text);
  try {
    auto* database = const_cast<OdDbDatabase*>(db);
    OdResBufPtr value = known->info->getValue(database);
    // The value as the user sees it (CTAB: the layout's name, not the id of its object).
    if (const OdSysVarInfo::MapFunc map = known->info->mapFunc(); map && !value.isNull())
      map(database, value.get(), 0);
    record->TakeValue(std::move(value));
  } catch (const OdError&) {
    return;
  }
  AppendRecord(Handed(std::move(record)));
}

const CFxActionRecorderImpl::KnownVariable* CFxActionRecorderImpl::VariableInfo(const OdString& name)
{
  // The last one found first: changes of one variable come in runs.
  if (m_lastVariable < m_variableInfos.size() && m_variableInfos[m_lastVariable].name == name)
    return &m_variableInfos[m_lastVariable];
  for (std::size_t i = 0; i < m_variableInfos.size(); ++i)
    if (m_variableInfos[i].name == name) {
      m_lastVariable = i;
      return &m_variableInfos[i];
    }
  OdSysVarInfoPtr info;
  try {
    info = odSysVarInfo(name);
  } catch (const OdError&) {
    return nullptr;
  }
  if (info.isNull())
    return nullptr;
  // Only variables that exist are kept (one made later is looked up again), and only a few.
  if (m_variableInfos.size() >= 64)
    m_variableInfos.erase(m_variableInfos.begin());
  m_variableInfos.push_back(KnownVariable{name, info, CFxString(name.qstr())});
  m_lastVariable = m_variableInfos.size() - 1;
  return &m_variableInfos.back();
}

void CFxActionRecorderImpl::objectAppended(const OdDbDatabase* db, const OdDbObject* object)
{
  if (!m_recordChanges || !object || db != Database())
    return;
  // The new object's changes are taken when first read, or before it is opened for change.
  const OdSmartPtr<CFxObjectAddedImpl> record = CFxObjectAddedImpl::Deferred(const_cast<OdDbObject*>(object), &m_twins);
  if (record->IsDeferred())
    m_deferredAdded.Add(object->objectId().getHandle().value(), record);
  AppendRecord(CFxActionRecordPtr(record.get()));
}

void CFxActionRecorderImpl::objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* object)
{
  // Also while changes are not recorded (the palette clears the flag while it changes objects):
  // an object-added record describes its object as it was added.
  if (object && db == Database() && !m_deferredAdded.Empty())
    TakeAddedChanges(object);
  if (!m_recordChanges || !object || object->isNewObject() || db != Database())
    return;
  // An object of a class without properties (a block's record that an entity is added to)
  // changes none: its record waits in the recorder, without a snapshot or an attachment.
  if (!CFxPropertyBase::GetPropertyPE(object)) {
    for (const PlainWaiting& waiting : m_plainWaiting)
      if (waiting.object == object && waiting.id == object->objectId())
        return;
    m_plainWaiting.push_back(
        PlainWaiting{object, object->objectId(), NewRecord<CFxObjectModifiedImpl>(const_cast<OdDbObject*>(object))});
    return;
  }
  // One attachment per object: a second opening before the change is reported keeps the first.
  if (CFxObjectAttachment::Find(object))
    return;
  auto record = NewRecord<CFxObjectModifiedImpl>(const_cast<OdDbObject*>(object));
  record->TakeSnapshot(object);
  const CFxObjectAttachmentPtr attachment =
    CFxObjectAttachment::Attach(const_cast<OdDbObject*>(object), OdSmartPtr<CFxObjectModified>(record.get()));
  if (!attachment.isNull())
    m_attachments.push_back(attachment);
}

void CFxActionRecorderImpl::objectModified(const OdDbDatabase* db, const OdDbObject* object)
{
  if (!m_recordChanges || !object || object->isNewObject() || db != Database())
    return;
  for (auto it = m_plainWaiting.begin(); it != m_plainWaiting.end(); ++it) {
    if (it->object == object && it->id == object->objectId()) {
      // An object without properties has no changes to compare: its record goes as it is.
      CFxActionRecordPtr record = Handed(std::move(it->record));
      m_plainWaiting.erase(it);
      AppendRecord(std::move(record));
      return;
    }
  }
  const CFxObjectAttachmentPtr attachment(CFxObjectAttachment::Find(object));
  if (attachment.isNull())
    return;
  attachment->Detach();
  m_attachments.erase(std::remove(m_attachments.begin(), m_attachments.end(), attachment), m_attachments.end());
  auto* record = static_cast<CFxObjectModifiedImpl*>(attachment->Record().get());
  if (!record)
    return;
  record->CompareWithSnapshot(const_cast<OdDbObject*>(object));
  AppendRecord(CFxActionRecordPtr(record));
}

void CFxActionRecorderImpl::RecordPropertyChange(OdDbObject* object, const CFxPropertyDescription* description,
                                                 const CFxVariant& value, const CFxVariant& tag)
{
  AppendRecord(CFxActionRecordPtr(NewRecord<CFxPropertyChangedImpl>(object, description, value, tag).get()));
}

void CFxActionRecorderImpl::RecordCustomAction(void* owner, const std::vector<CFxCustomActionData>& data)
{
  AppendRecord(CFxActionRecordPtr(NewRecord<CFxCustomActionImpl>(owner, data).get()));
}

void CFxActionRecorderImpl::RecordLayerCommandStart(const CFxString& layer, const CFxString& option)
{
  OdEdCommandStack* commands = odedRegCmds();
  const OdEdCommandPtr command = commands ? commands->lookupCmd(OdString(u"_-LAYER"), 1) : OdEdCommandPtr();
  if (command.isNull())
    return;
  commandWillStart(command.get(), m_document ? m_document->GetCommandContext() : nullptr);
  BeginGetKeyword(nullptr);
  EndGetKeyword(5100, nullptr, option);
  BeginGetString(nullptr);
  EndGetString(5100, nullptr, layer);
}

void CFxActionRecorderImpl::RecordLayerCommandEnd(void*, void*)
{
  OdEdCommandStack* commands = odedRegCmds();
  const OdEdCommandPtr command = commands ? commands->lookupCmd(OdString(u"_-LAYER"), 1) : OdEdCommandPtr();
  // Without the command its start recorded nothing: the closing answer would stand alone and
  // replay as an Enter at the command prompt (the last command again).
  if (command.isNull())
    return;
  BeginGetKeyword(nullptr);
  EndGetKeyword(-5005, m_document ? m_document->GetFxUserIO() : nullptr, CFxString());
  commandEnded(command.get(), m_document ? m_document->GetCommandContext() : nullptr);
}

// ---- Tool-bar style and layer controls ----------------------------------------------------

const CFxToolbarProperty* MapToolbarProperty(const QString& property)
{
  static const CFxToolbarProperty kTable[] = {
      {"LINEWEIGHT", "CELWEIGHT", "_CHPROP", "_LINEWEIGHT", 9},
      {"COLOR", "CECOLOR", "_CHPROP", "_COLOR", 6},
      {"DIMSTYLE", "DIMSTYLE", "_OPTCHPROP", "_DIMSTYLE", 6},
      {"LAYER", "CLAYER", "_CHPROP", "_LAYER", 6},
      {"LINETYPE", "CELTYPE", "_CHPROP", "_LTYPE", 6},
      {"PLOTSTYLE", "CPLOTSTYLE", "_CHPROP", "_PLOTSTYLE", 6},
      {"RICHLINESTYLE", "CMLSTYLE", "_OPTCHPROP", "_RICHLINESTYLE", 6},
      {"TABLESTYLE", "CTABLESTYLE", "_OPTCHPROP", "_TABLESTYLE", 6},
      {"TEXTSTYLE", "TEXTSTYLE", "_OPTCHPROP", "_TEXTSTYLE", 6},
  };
  for (const CFxToolbarProperty& row : kTable)
    if (property == QLatin1String(row.property))
      return &row;
  return nullptr;
}

namespace {

// The property of a control's modeless-operation text ("LAYER_VALUE"), or null.
const CFxToolbarProperty* ControlProperty(const OdString& context)
{
  const QStringList parts = context.qstr().split(QLatin1Char('_'));
  if (parts.size() != 2 || parts[1] != QLatin1String("VALUE"))
    return nullptr;
  return MapToolbarProperty(parts[0]);
}

} // namespace

bool CFxActionRecorderImpl::HasPickfirst() const
{
  CFxSelectionSet* set = m_document ? m_document->GetMainSelectionSet() : nullptr;
  return set && set->GetLength() > 0;
}

OdResBufPtr CFxActionRecorderImpl::GetPropertyValue(const QString& variable) const
{
  CFxSelectionSet* set = m_document ? m_document->GetMainSelectionSet() : nullptr;
  if (!set || set->GetLength() == 0) {
    try {
      OdSysVarInfoPtr info = odSysVarInfo(OdString(variable));
      return info && info->getFunc() ? CopyResBuf(info->getValue(Database()).get()) : OdResBufPtr();
    } catch (const OdError&) {
      return OdResBufPtr();
    }
  }
  OdDbObjectPtr object;
  if (fxOpenObject(object, set->GetIdArray().front(), OdDb::kForRead) != 0 || object.isNull())
    return OdResBufPtr();
  const auto* entity = dynamic_cast<const OdDbEntity*>(object.get());
  if (!entity)
    return OdResBufPtr();
  const auto id = [](const OdDbObjectId& value) {
    OdResBufPtr node = OdResBuf::newRb(OdResBuf::kDxfSoftPointerId);
    node->setObjectId(value);
    return node;
  };
  if (variable == QLatin1String("CLAYER"))
    return id(entity->layerId());
  if (variable == QLatin1String("CELTYPE"))
    return id(entity->linetypeId());
  if (variable == QLatin1String("CELWEIGHT"))
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(entity->lineWeight()));
  if (variable == QLatin1String("CECOLOR"))
    return OdResBuf::newRb(5011, OdInt64(entity->colorIndex()));
  if (variable == QLatin1String("CPLOTSTYLE")) {
    // Its plot style's name; without one of its own it takes its layer's.
    QString name = QStringLiteral("ByLayer");
    if (const OdDbObjectId style = entity->plotStyleNameId(); !style.isNull())
      CFxPromptInput::NamedValueText(id(style).get(), name);
    return OdResBuf::newRb(OdResBuf::kRtString, OdString(name));
  }
  // The styles: only objects of the classes that carry them give one (the engine has no table
  // entity, so a table style is never read from an object).
  if (variable == QLatin1String("DIMSTYLE"))
    if (const auto* dimension = dynamic_cast<const OdDbDimension*>(entity))
      return id(dimension->dimensionStyle());
  if (variable == QLatin1String("TEXTSTYLE"))
    if (const auto* text = dynamic_cast<const OdDbText*>(entity))
      return id(text->textStyle());
  if (variable == QLatin1String("CMLSTYLE"))
    if (const auto* mline = dynamic_cast<const OdDbMline*>(entity))
      return id(mline->style());
  return OdResBufPtr();
}

void CFxActionRecorderImpl::modelessOperationWillStart(const OdString& context)
{
  const CFxToolbarProperty* row = ControlProperty(context);
  if (!row)
    return;
  const bool selection = HasPickfirst();
  const QString command = QString::fromLatin1(selection ? row->command : row->variable);
  OpenCommand(NewRecord<CFxUserCommandImpl>(CFxString(command), CFxString(command), false));
  if (selection) {
    auto option = NewRecord<CFxUserInteractionImpl>(7);
    option->SetReturnStatus(5100);
    option->SetResult(OdResBuf::newRb(OdResBuf::kRtString, OdString(QString::fromLatin1(row->option))));
    AppendRecord(CFxActionRecordPtr(option.get()));
  }
  m_interactions.push_back(NewRecord<CFxUserInteractionImpl>(row->valueMode));
}

void CFxActionRecorderImpl::modelessOperationEnded(const OdString& context)
{
  const bool selection = HasPickfirst();
  const CFxToolbarProperty* row = ControlProperty(context);
  if (!row || m_commands.empty() || m_interactions.empty())
    return;
  m_commands.back()->SetRestoreSelection(selection);
  const OdResBufPtr value = GetPropertyValue(QString::fromLatin1(row->variable));
  const OdSmartPtr<CFxUserInteractionImpl> interaction = m_interactions.back();
  m_interactions.pop_back();
  if (value.isNull()) {
    CloseCommand(false);
    return;
  }
  interaction->SetReturnStatus(5100);
  interaction->SetResult(value);
  AppendRecord(CFxActionRecordPtr(interaction.get()));
  if (selection) {
    BeginGetKeyword(nullptr);
    EndGetKeyword(5100, nullptr, CFxString());
  }
  const OdSmartPtr<CFxUserCommandImpl> command = CloseCommand(true);
  AppendRecord(CFxActionRecordPtr(command.get()));
}
