// The file-name prompts of the input engine: one name or several, typed on the command line or
// chosen in the file dialog, and the code page the files are read with.
#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>
#include "CFxInputQueue.h"
#include "CFxMainFrame.h"
#include "CFxPromptFrameScope.h"
#include "CFxSystemServices.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "OdCharMapper.h"

namespace {
// Gets file names from a queued answer, a typed line or the file dialog. AskFileName and
// AskFileNames hold a prompt frame and a FilePromptScope while they run. With useDialog set they
// try QueuedFileName first and open RunFileDialog when it returns 0, which means nothing was
// queued; otherwise they read a string, and a lone "~" switches to the dialog. 5100 accepts, -5002
// cancels, -5001 fails, and -5005 stands for an answer without a name or for a keyword. The code
// page chosen on the way is kept in one static variable that outlives the prompt.
QString Tr(const char* text, const char* comment = nullptr)
{
  return QCoreApplication::translate("CFxUserIOImpl", text, comment);
}

// A typed file name: the whole answer, a pair of double quotes around it taken off.
QString Unquoted(const QString& text)
{
  // The size test keeps a lone quote from counting as both the opening and the closing one. A
  // 9-character answer "a b.dwg" with its quotes gives mid(1, 7), the bare name with its blank
  // kept.
  if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
    return text.mid(1, text.size() - 2);
  return text;
}

// The dialog's owner: the caller's, else the main window.
void* DialogParent(void* parent)
{
  if (parent)
    return parent;
  // Ends as null without services or a main frame, so the dialog may be asked for with no owner.
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? static_cast<void*>(frame->GetMainWindow()) : nullptr;
}

// While a file prompt runs the engine is pending and blanks belong to a queued name; both are
// given back on every way out.
class FilePromptScope
{
public:
  // The earlier blank setting is read here, before the body overwrites it. A null queue is
  // accepted; then just the pending flag is handled.
  FilePromptScope(CFxInputPointManagerImpl& engine, CFxInputQueue* queue)
    : m_engine(engine), m_queue(queue), m_whiteSpace(queue && queue->IsWhiteSpaceIgnored())
  {
    if (m_queue)
      m_queue->SetIgnoreWhiteSpace(true);
    m_engine.SetPending(true);
  }
  ~FilePromptScope()
  {
    // Pending ends as false whatever it was before, while the blank setting goes back to its saved
    // value.
    m_engine.SetPending(false);
    if (m_queue)
      m_queue->SetIgnoreWhiteSpace(m_whiteSpace);
  }
  // A copy's destructor would clear the pending flag and reset the blanks while the prompt still
  // runs.
  FilePromptScope(const FilePromptScope&) = delete;
  FilePromptScope& operator=(const FilePromptScope&) = delete;

private:
  CFxInputPointManagerImpl& m_engine;
  CFxInputQueue* m_queue;
  bool m_whiteSpace;
};

// The engine's code pages offered by the CODEPAGE option.
constexpr int kFirstCodePage = 1;
// Both ends are included. AskCodePage offers the described ids in this range and takes the
// system's page as default if it lies within it.
constexpr int kLastCodePage = 43;
}  // namespace

// The variable is made on first use and shared by the engines of the process. AskCodePage hands
// out its address, so a later choice also changes what earlier receivers of the pointer read.
OdCodePageId& CFxUserIOImpl::ChosenCodePage()
{
  static OdCodePageId chosen = CP_UNDEFINED;
  return chosen;
}

// Whether one is null selects the call: with one set, many and codePage are ignored; without it,
// many is dereferenced and must not be null.
int CFxUserIOImpl::RunFileDialog(const FileDialogRequest& dialog, CFxString* one, std::vector<CFxString>* many,
                                 OdCodePageId** codePage)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return -5001;
  // A closing document opens no dialog.
  if (m_site->IsExiting())
    return -5002;
  void* parent = DialogParent(dialog.parent);
  if (one)
    return services->GetFileName(dialog.result, one, parent, dialog.type, dialog.caption, dialog.defaultExtension,
                                 dialog.filter, dialog.initialFile, dialog.filterIndex, dialog.extra, dialog.flags,
                                 nullptr);
  return services->GetFileNames(dialog.result, *many, parent, dialog.type, dialog.caption, dialog.defaultExtension,
                                dialog.filter, dialog.initialFile, dialog.filterIndex, dialog.extra, dialog.flags,
                                codePage);
}

int CFxUserIOImpl::QueuedFileName(const QString& shown, const QString& defaultName, QString& name)
{
  m_lastInput.clear();
  m_prompt = shown;
  CFxInputAnswer a;
  // 0 sends the caller on to the dialog. A running script gets a cancel instead, so it does not
  // stop at a dialog.
  if (!TakeQueuedAnswer(a))
    return m_site->IsScriptRunning() ? -5002 : 0;
  // The command's history keeps the queued name as it keeps a typed one.
  RecordAnswer(a);
  EchoAnswer(a);
  // A queued cancel ends the prompt as a cancel, as the dialog's own Cancel does; a queued error
  // stays an error.
  if (a.type == CFxInputAnswer::kCancel)
    return -5002;
  if (a.type == CFxInputAnswer::kError)
    return -5001;
  // Blanks go before the quotes, as Unquoted looks at the outermost characters only; blanks inside
  // the quotes survive. An answer that is not text counts as empty, so it takes the default name,
  // or gives -5005 without one.
  const QString text = a.type == CFxInputAnswer::kText ? Unquoted(Trimmed(a.text)) : QString();
  if (!text.isEmpty()) {
    name = m_lastInput = text;
    return 5100;
  }
  if (!defaultName.isEmpty()) {
    name = m_lastInput = defaultName;
    return 5100;
  }
  return -5005;
}

int CFxUserIOImpl::GetFileName(bool& useDialog, const QString& prompt, const QString& defaultName,
                               int* dialogResult, CFxString* result, void* parent, int type,
                               const CFxString& caption, const CFxString& defaultExtension, const CFxString& filter,
                               const CFxString& initialFile, int* filterIndex, CFxString* extra, int flags, void*)
{
  // Tested before AskFileName opens a frame or tells a listener, so this failure sends no begin or
  // end.
  if (!result)
    return -5001;
  const FileDialogRequest dialog{ dialogResult, parent, type, caption, defaultExtension, filter, initialFile,
                                  filterIndex, extra, flags };
  return AskFileName(useDialog, FormatStringPrompt(prompt, &defaultName), defaultName, dialog, *result);
}

int CFxUserIOImpl::AskFileName(bool& useDialog, const QString& shown, const QString& defaultName,
                               const FileDialogRequest& dialog, CFxString& result, CFxEdInputTracker* tracker)
{
  CFxPromptFrameScope frame(*this);
  FireBeginGetFileName();
  // The guard below captures status and result by reference, so listeners hear their final values.
  // It is declared before filePrompt and after frame: on the way out pending is cleared first,
  // then the end is sent, and the frame closes last.
  int status = -5001;
  const auto end = qScopeGuard([&] { FireEndGetFileName(status, result); });
  const FilePromptScope filePrompt(*this, m_site->InputQueue());
  const auto runDialog = [&] { return RunFileDialog(dialog, &result, nullptr, nullptr); };
  if (useDialog) {
    QString name;
    status = QueuedFileName(shown, defaultName, name);
    if (status == 0)
      status = runDialog();
    else if (status == 5100)
      result = CFxString(name);
    return status;
  }
  QString typed;
  status = GetString(true, shown, defaultName, typed, tracker);
  // Compared before the quotes are taken off, so a "~" typed in quotes is a file name. useDialog
  // is the caller's variable, which tells it that the user changed to the dialog.
  if (status == 5100 && typed == QLatin1String("~")) {
    useDialog = true;
    status = runDialog();
  } else if (status == 5100) {
    result = CFxString(Unquoted(typed));
  }
  return status;
}

int CFxUserIOImpl::GetFileNames(bool& useDialog, const QString& prompt, const QString& defaultName,
                                int* dialogResult, std::vector<CFxString>* results, void* parent, int type,
                                const CFxString& caption, const CFxString& defaultExtension, const CFxString& filter,
                                const CFxString& initialFile, int* filterIndex, CFxString* extra, int flags,
                                OdCodePageId** codePage)
{
  if (!results)
    return -5001;
  const FileDialogRequest dialog{ dialogResult, parent, type, caption, defaultExtension, filter, initialFile,
                                  filterIndex, extra, flags };
  return AskFileNames(useDialog, prompt, defaultName, dialog, *results, codePage);
}

int CFxUserIOImpl::AskFileNames(bool& useDialog, const QString& prompt, const QString& defaultName,
                                const FileDialogRequest& dialog, std::vector<CFxString>& results,
                                OdCodePageId** codePage)
{
  CFxPromptFrameScope frame(*this);
  const FilePromptScope filePrompt(*this, m_site->InputQueue());
  const auto runDialog = [&] { return RunFileDialog(dialog, nullptr, &results, codePage); };
  // Appends to what the caller's list already holds. An equal name is not added again, yet the
  // prompt still ends with 5100.
  const auto add = [&results](const QString& name) {
    const CFxString file(name);
    if (std::find(results.begin(), results.end(), file) == results.end())
      results.push_back(file);
  };
  const QString shown = FormatStringPrompt(prompt, &defaultName);
  if (useDialog) {
    QString name;
    const int status = QueuedFileName(shown, defaultName, name);
    if (status == 0)
      return runDialog();
    if (status == 5100)
      add(name);
    return status;
  }
  CFxKeywordArray codePageKeyword;
  codePageKeyword.push_back(QStringLiteral("_CODEPAGE"), Tr("CODEPAGE", "Command Option: Codepage conversion."));
  for (;;) {
    // Set again on each turn, as AskCodePage puts keyword lists of its own in place in between.
    SetKeywords(0, codePageKeyword);
    QString typed;
    const int status = GetString(true, shown, defaultName, typed);
    // Each -5005 asks for the file again, an empty answer included; just the code page keyword
    // runs AskCodePage first.
    if (status == -5005) {
      if (m_lastInput.compare(QLatin1String("_CODEPAGE"), Qt::CaseInsensitive) == 0)
        AskCodePage(codePage);
      continue;
    }
    if (status != 5100)
      return status;
    if (typed == QLatin1String("~")) {
      useDialog = true;
      return runDialog();
    }
    add(Unquoted(typed));
    return status;
  }
}

void CFxUserIOImpl::AskCodePage(OdCodePageId** codePage)
{
  // Each description is its own keyword (its global name with the leading "_" of every global).
  QStringList globals, names;
  // An id without a description is skipped in both lists together, so a global name and its shown
  // name keep the same index.
  for (int id = kFirstCodePage; id <= kLastCodePage; ++id) {
    OdString desc;
    if (OdCharMapper::codepageIdToDesc(OdCodePageId(id), desc) == eOk) {
      names << desc.qstr();
      globals << QLatin1Char('_') + desc.qstr();
    }
  }
  QString def;
  if (CFxSystemServices* services = GetFxSystemServices()) {
    const int system = int(services->GetSystemCodePage());
    OdString desc;
    if (system >= kFirstCodePage && system <= kLastCodePage
        && OdCharMapper::codepageIdToDesc(OdCodePageId(system), desc) == eOk)
      def = desc.qstr();
  }
  SetKeywordLists(0, globals, names);
  QString answer;
  GetString(true, FormatStringPrompt(Tr("Input codepage"), &def), def, answer);
  // The answer may be a global name, and the descriptions looked up below carry no leading "_".
  if (answer.startsWith(QLatin1Char('_')))
    answer.remove(0, 1);
  OdCodePageId id = CP_UNDEFINED;
  // An answer that names no code page leaves both the earlier choice and the caller's pointer as
  // they were.
  if (OdCharMapper::codepageDescToId(OdString(answer), id) != eOk)
    return;
  ChosenCodePage() = id;
  if (codePage)
    *codePage = &ChosenCodePage();
}
