#include "CFxCommandWindowImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxInputPointManager.h"
#include "CFxAutoUpdateManager.h"
#include "CFxCachedCast.h"
#include "CFxCoarseClock.h"
#include "CFxCurrentProfile.h"
#include "CFxMainWindowImpl.h"
#include "CFxOptionToolBar.h"

#include "CFxConsoleCommandWindow.h"
#include "CFxCommandChain.h"
#include "CFxCommandLine.h"
#include "CFxCommandLineOutput.h"
#include "CFxCommandContext.h"
#include "CFxCustomEventType.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParser.h"
#include "CFxHostAppServices.h"
#include "CFxTranscriptText.h"
#include "CFxOutputWindow.h"
#include "CFxPreferences.h"
#include "CFxRepaint.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxScriptEngine.h"
#include "CFxSelectionSet.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxTextMirror.h"
#include "CFxUI.h"
#include "CFxVariables.h"

#include "OdEdCommandStack.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxSystemRegistry.h"
#include <QPointer>
#include "OdSysVarInfo.h"
#include "OdStaticRxObject.h"

#include <atomic>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The least time between two synchronous paints of the command window (25 per second), and
// between two showings of a running script's output (each paints the whole window, the view
// too, which may have to regenerate the drawing).
constexpr qint64 kRepaintInterval = 40;
constexpr qint64 kScriptRepaintInterval = 200;
// A line that a program grows is shown again after at least this many times what showing it
// last cost.
constexpr qint64 kLineShowingShare = 5;

// CMDLNTEXT's changes, counted by the reactor below.
std::atomic<unsigned> g_promptTextChanges{ 0 };

// Hears of CMDLNTEXT alone: the default prompt's text is read again only once it changed.
class PromptTextListener : public OdStaticRxObject<OdEditorReactor>
{
public:
    void sysVarChanged(OdDbDatabase*, const OdString&) override
    {
        g_promptTextChanges.fetch_add(1, std::memory_order_relaxed);
    }
};

// The default prompt's text (CMDLNTEXT), asked for by every command of a script: kept until the
// variable changes, and its entry looked up again only once a dictionary changed (a new editor
// or variable table; until then the dictionary holds it). Without an editor to tell of changes
// the text is read every time.
const QString& defaultPromptText()
{
    struct Cache
    {
        OdUInt32 dictionary = ~OdUInt32(0);
        unsigned changes = ~0u;
        OdSysVarInfo* info = nullptr;
        bool listening = false;
        QString text;
    };
    thread_local Cache cache;
    const OdUInt32 dictionary = odrxDictionaryChanges();
    const unsigned changes = g_promptTextChanges.load(std::memory_order_relaxed);
    if (cache.listening && dictionary == cache.dictionary && changes == cache.changes)
        return cache.text;
    try {
        if (dictionary != cache.dictionary) {
            cache.info = odSysVarInfo(OdString(u"CMDLNTEXT")).get();
            // Made once and never freed: an editor may hold it until the very end.
            static PromptTextListener* const listener = new PromptTextListener;
            OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor());
            if (editor)
                editor->addReactor(listener, { QStringLiteral("CMDLNTEXT") });
            cache.listening = editor != nullptr;
            cache.dictionary = dictionary;
        }
        cache.changes = changes;
        cache.text.clear();
        if (cache.info && cache.info->getFunc()) {
            const OdResBufPtr value = cache.info->getValue(nullptr);
            if (value && value->restype() == OdResBuf::kRtString)
                cache.text = value->getString().toQString();
        }
    } catch (const OdError&) {
        // Read again next time.
        cache.dictionary = ~OdUInt32(0);
        cache.listening = false;
        cache.text.clear();
    }
    return cache.text;
}

} // namespace

const QString& CFxCommandWindowImpl::DefaultPrompt::operator()()
{
    const QString& now = defaultPromptText();
    if (output.isNull() || now != text) {
        output = CFxCommandLineOutput::DefaultPrompt(now);
        text = now;
    }
    return output;
}

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CFxCommandWindow", text);
}

const CFxString kGeometryGroup(QStringLiteral("window"));
const CFxString kGeometryKey(QStringLiteral("second_cmdwnd_geometry"));

QColor colourOf(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

void appendParagraph(QTextDocument* history, const QString& line)
{
    QTextCursor cursor(history);
    cursor.movePosition(QTextCursor::End);
    if (!history->isEmpty())
        cursor.insertBlock();
    // Lines without markup go in as their text: reading them as HTML would give the same. A
    // long line with markup is taken as its text, so that it can show folded.
    QString text;
    if (CFxHtmlText::Unescaped(line, text)) {
        CFxTranscriptText::InsertPlain(cursor, text);
    } else if (line.size() > CFxTranscriptText::kShownCharacters) {
        CFxTranscriptText::InsertPlain(cursor, QTextDocumentFragment::fromHtml(line).toPlainText());
    } else {
        CFxTranscriptText::ForgetWhole(cursor);
        QString shown = line;
        shown.removeIf([](QChar c) { return CFxTranscriptText::IsBidiControl(c.unicode()); });
        cursor.insertHtml(QStringLiteral("<span style=\"white-space:pre-wrap\">") + shown
                          + QStringLiteral("</span>"));
    }
}

} // namespace

// Listens to the engine's command stack: output is held while a drawing loads.
class CFxCommandWindowImpl::CommandListener : public OdStaticRxObject<OdEdCommandStackReactor>
{
public:
    explicit CommandListener(CFxCommandWindowImpl& window) : m_window(window) {}
    void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override
    {
        m_window.CommandWillStart(command ? command->globalName().toQString() : QString());
    }
    void commandEnded(OdEdCommand*, OdEdCommandContext*) override { m_window.CommandFinished(); }
    void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { m_window.CommandFinished(); }
    void commandFailed(OdEdCommand*, OdEdCommandContext*) override { m_window.CommandFinished(); }

private:
    CFxCommandWindowImpl& m_window;
};

CFxCommandWindowImpl::CFxCommandWindowImpl(bool isTextWindow, QWidget* parent)
    : QWidget(parent), m_isTextWindow(isTextWindow)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CFxCommandWindow"));
    resize(607, 335);
    setMinimumSize(320, 70);
    setWindowTitle(tr("Command Window"));
    m_output = new CFxOutputWindow(this);
    m_output->setObjectName(QStringLiteral("output"));
    m_output->setGeometry(10, 10, 581, 271);
    m_input = new CFxCommandLine(this);
    m_input->setGeometry(10, 293, 581, 31);
    m_emptyHistory = new QTextDocument(this);

    setEnabled(false);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_output->setAcceptRichText(false);
    m_output->setReadOnly(false);
    m_output->setUndoRedoEnabled(false);
    m_output->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_output->SetInputWidget(m_input);
    m_input->SetSharedDocument(isTextWindow);
    m_input->setContextMenuPolicy(Qt::CustomContextMenu);
    m_output->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_input, &QWidget::customContextMenuRequested, this, &CFxCommandWindowImpl::DisplayContextMenu);
    connect(m_output, &QWidget::customContextMenuRequested, this, &CFxCommandWindowImpl::DisplayContextMenu);

    if (isTextWindow) {
        setFocusProxy(m_input);
    } else {
        m_mainWindow = this;
        m_input->SetCommandWindow(this);
        connect(m_input->document(), &QTextDocument::contentsChanged, this, &CFxCommandWindowImpl::OnInputChanged);
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxDocumentManager* documents = services->GetDocumentManager())
                documents->AddReactor(this);
        if (OdEdCommandStack* stack = odedRegCmds()) {
            m_commandListener = std::make_unique<CommandListener>(*this);
            stack->addReactor(m_commandListener.get());
        }
        if (CFxSettings* settings = CFxCurrentProfile::Settings())
            if (settings->GetValueType(kGeometryGroup, kGeometryKey) == 5)
                m_textWindowGeometry = settings->GetResBufValue(kGeometryGroup, kGeometryKey, 5)->getBytes();
    }
    m_output->SetWordWrap();
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyDisplayOptions();
    m_inputHeight = 0;
}

CFxCommandWindowImpl::~CFxCommandWindowImpl()
{
    // The histories this window keeps itself go before its widgets do: the output must not
    // show one of them then (its focus-out on closing would read the deleted text).
    m_output->setDocument(m_emptyHistory);
    if (!m_isTextWindow) {
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxDocumentManager* documents = services->GetDocumentManager())
                documents->RemoveReactor(this);
        if (m_commandListener)
            if (OdEdCommandStack* stack = odedRegCmds())
                stack->removeReactor(m_commandListener.get());
        if (m_textWindow) {
            m_textWindowGeometry = m_textWindow->saveGeometry();
            m_textWindow->hide();
            delete m_textWindow.data();
        }
        if (CFxSettings* settings = CFxCurrentProfile::Settings()) {
            OdResBufPtr bytes = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
            bytes->setBytes(m_textWindowGeometry);
            settings->SetResBufValue(kGeometryGroup, kGeometryKey, bytes);
        }
    } else if (m_mainWindow) {
        m_mainWindow->m_textWindowGeometry = saveGeometry();
    }
}

CFxCommandLineState& CFxCommandWindowImpl::StateOf(CFxDocument* document)
{
    // Every output asks, nearly always for the same document: the state last found is kept
    // (a map's entries stay where they are until erased).
    if (!m_lastState || m_lastStateOf != document) {
        m_lastState = &m_states[document];
        m_lastStateOf = document;
    }
    return *m_lastState;
}

CFxCommandLineState* CFxCommandWindowImpl::CurrentState()
{
    // Without a document the line keeps a state of its own: it still takes NEW, OPEN and QUIT.
    CFxCommandWindowImpl* owner = m_mainWindow ? m_mainWindow : this;
    return &owner->StateOf(owner->m_currentDocument);
}

namespace {
// The lines a history keeps: the display options' count, at least one line (0 would keep every
// line without end); 100 without a current profile.
int historyLines()
{
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    return display ? std::clamp(display->GetHistoryLines(), 1, 65535) : 100;
}

QTextDocument* keeping(QTextDocument* history, int lines)
{
    if (history->maximumBlockCount() != lines)
        history->setMaximumBlockCount(lines);
    return history;
}
} // namespace

QTextDocument* CFxCommandWindowImpl::HistoryOf(CFxDocument* document)
{
    if (!document)
        return m_emptyHistory;
    if (QTextDocument* transcript = document->GetTranscript())
        return keeping(transcript, historyLines());
    std::unique_ptr<QTextDocument>& own = m_ownHistories[document];
    if (!own)
        own = std::make_unique<QTextDocument>();
    return keeping(own.get(), historyLines());
}

QTextDocument* CFxCommandWindowImpl::ShownHistory(QTextDocument* history)
{
    if (!m_isTextWindow)
        return history;
    // A document has one layout, at the width of the pane that laid it out last: shared, the
    // docked window's lines would be wrapped at the text window's width while both show.
    if (!m_historyCopy)
        m_historyCopy = std::make_unique<CFxTextMirror>();
    m_historyCopy->Follow(history);
    return m_historyCopy->Copy();
}

void CFxCommandWindowImpl::OutputText(const CFxString& text, CFxDocument* document)
{
    // Everything printed also goes to the standard error stream, as the program's log; a
    // running script's lines in pieces, written at the latest when the event loop turns.
    const bool scripted = IsScriptRunning(document);
    if (!m_isTextWindow) {
        if (scripted) {
            CFxConsoleCommandWindow::OutputTextHeld(text);
            if (!m_consoleFlushScheduled) {
                m_consoleFlushScheduled = true;
                QTimer::singleShot(0, this, [this] {
                    m_consoleFlushScheduled = false;
                    CFxConsoleCommandWindow::Flush();
                });
            }
        } else {
            CFxConsoleCommandWindow().OutputText(text, document);
        }
    }
    // Output of no document shows only while no document is shown.
    if (!document && m_currentDocument)
        return;
    CFxCommandLineState& state = StateOf(document);
    const int heightBefore = m_inputHeight;
    // The default prompt's text is read only when it is shown: while no command runs, on an
    // empty command line or after output.
    const bool idle = document ? !document->IsCommandActive() : !m_runningWithoutDocument;
    // Nothing written while a command runs (the echo of an empty answer) changes no line.
    if (text.isEmpty() && !idle && document == m_currentDocument && scripted)
        return;
    // A running script's finished lines go straight to the end of the batch.
    if (document == m_currentDocument && !state.outputHeld && !m_isTextWindow && scripted) {
        const qsizetype first = m_batch.size();
        CFxCommandLineOutput::WriteAsking(state, text.toQString(), idle, m_defaultPrompt, m_batch);
        BatchLines(first);
        return;
    }
    QStringList lines;
    const QString promptBefore = state.prompt;
    CFxCommandLineOutput::WriteAsking(state, text.toQString(), idle, m_defaultPrompt, lines);
    FlushBatch();
    // A loading command that asks the user (OPEN's file name with no drawing open) ends the
    // hold on its output: what it held and its question show, as nobody answers a question
    // that is not shown.
    if (state.outputHeld && document == m_currentDocument && !m_isTextWindow && !idle && !state.prompt.isEmpty()
        && state.prompt != promptBefore) {
        state.outputHeld = false;
        WriteHeldLines();
    }
    for (const QString& line : lines)
        WriteLine(line, document);
    if (document != m_currentDocument)
        return;
    if (lines.isEmpty() && !state.outputHeld && !m_isTextWindow && PutOffLineGrowth(text.toQString()))
        return;
    // Output of a command the user runs shows at once; text that only grew the command line
    // repaints the line alone while its height stays.
    ShowLine(lines.isEmpty() ? heightBefore : -1, false);
}

void CFxCommandWindowImpl::ShowLine(int inputOnlyAtHeight, bool throttled)
{
    m_lineGrowthPending = false;
    QElapsedTimer cost;
    cost.start();
    UpdateOptionToolBar();
    m_input->UpdateDisplay(true);
    if (!StateOf(m_currentDocument).outputHeld) {
        UpdateLayout();
        if (inputOnlyAtHeight >= 0 && inputOnlyAtHeight == m_inputHeight)
            RepaintNow(m_input, throttled);
        else
            RepaintNow(this, throttled);
    }
    m_lineShowingCost = cost.elapsed();
}

bool CFxCommandWindowImpl::PutOffLineGrowth(const QString& text)
{
    const CFxCommandLineState& state = StateOf(m_currentDocument);
    if (text.isEmpty() || state.carriageReturnPending || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        m_lineGrownAt = -1;
        return false;
    }
    const qint64 now = CFxCoarseClock::Milliseconds();
    if (m_lineGrownAt < 0 || now - m_lineGrownAt >= qMax(kScriptRepaintInterval, kLineShowingShare * m_lineShowingCost)) {
        m_lineGrownAt = now;
        return false;
    }
    m_lineGrowthPending = true;
    ScheduleGrownLine(0);
    return true;
}

void CFxCommandWindowImpl::ScheduleGrownLine(qint64 delay)
{
    if (m_lineGrowthScheduled)
        return;
    m_lineGrowthScheduled = true;
    QTimer::singleShot(int(delay), this, [this] {
        m_lineGrowthScheduled = false;
        ShowGrownLine();
    });
}

void CFxCommandWindowImpl::ShowGrownLine()
{
    if (!m_lineGrowthPending || !m_currentDocument)
        return;
    // A running program lets events through while it polls for Escape: the line it grows is
    // shown again only once the program has had time to grow it by much more than one showing
    // costs, so that showing stays a small share of the work however long the line gets.
    const qint64 wait = kLineShowingShare * m_lineShowingCost - (CFxCoarseClock::Milliseconds() - m_lineGrownAt);
    if (m_lineGrownAt >= 0 && wait > 0) {
        ScheduleGrownLine(wait);
        return;
    }
    ShowLine(-1, true);
    m_lineGrownAt = CFxCoarseClock::Milliseconds();
}

void CFxCommandWindowImpl::UpdateOptionToolBar()
{
    // The main window's options tool bar shows the keywords of the prompt just written.
    if (m_isTextWindow)
        return;
    CFxSystemServices* services = GetFxSystemServices();
    auto* window = services ? dynamic_cast<CFxMainWindowImpl*>(services->GetMainFrame()) : nullptr;
    if (CFxOptionToolBar* bar = window ? window->GetOptionToolBar() : nullptr)
        bar->UpdateOptions();
}

bool CFxCommandWindowImpl::IsScriptRunning(CFxDocument* document)
{
    CFxScriptEngine* script = document ? document->GetScriptEngine() : nullptr;
    return script && script->IsRunning();
}

void CFxCommandWindowImpl::BatchLines(qsizetype first)
{
    // LASTPROMPT follows the output at once: the script may read it. The lines of one output
    // come together, so the last of them is the one that can be read.
    if (m_batch.size() > first) {
        SetLastPrompt(m_batch.last());
        // Lines the history would drop at once are not laid out at all; they are let go
        // a history's worth at a time, not one by one from the front. The history's limit is
        // asked when a batch starts.
        if (first == 0)
            m_batchKeep = HistoryLimit();
        if (m_batchKeep > 0 && m_batch.size() > 2 * qsizetype(m_batchKeep))
            m_batch.erase(m_batch.begin(), m_batch.end() - m_batchKeep);
    }
    if (!m_batchScheduled) {
        m_batchScheduled = true;
        QTimer::singleShot(0, this, [this] { FlushBatch(); });
    }
    if (m_repaintedAt < 0 || CFxCoarseClock::Milliseconds() - m_repaintedAt >= kScriptRepaintInterval)
        PreviewBatch();
}

void CFxCommandWindowImpl::PreviewBatch()
{
    // While the script runs only what the pane can show is laid out: its last lines stand at
    // the end of the history until the whole batch goes in (when the event loop turns, or
    // before anything else reaches the window). The batch is kept whole meanwhile.
    const QTextDocument* history = m_currentDocument ? HistoryOf(m_currentDocument) : nullptr;
    const qsizetype shown = qMax(1, m_output->GetVisibleLineCount());
    const int keep = HistoryLimit();
    if (!history || m_batch.size() <= shown || (keep > 0 && shown >= keep)) {
        FlushBatch();
        return;
    }
    if (!m_isTextWindow)
        CFxConsoleCommandWindow::Flush();
    const QStringList lines = m_batch.mid(m_batch.size() - shown);
    ReplacePreview(lines);
    m_previewLines = int(lines.size());
    if (m_textWindow)
        m_textWindow->AppendLines(lines);
    m_input->UpdateDisplay(true);
    UpdateLayout();
    RepaintNow(this, true);
}

void CFxCommandWindowImpl::DropPreview()
{
    const int count = std::exchange(m_previewLines, 0);
    QTextDocument* history = m_currentDocument ? HistoryOf(m_currentDocument) : nullptr;
    if (count <= 0 || !history)
        return;
    QTextCursor cursor(history);
    cursor.beginEditBlock();
    const int remaining = history->blockCount() - count;
    if (remaining > 0) {
        // From the end of the last line before the preview, its line break included.
        const QTextBlock last = history->findBlockByNumber(remaining - 1);
        cursor.setPosition(last.position() + last.length() - 1);
    }
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

void CFxCommandWindowImpl::FlushBatch()
{
    m_batchScheduled = false;
    // The log shows no later than the window.
    if (!m_isTextWindow)
        CFxConsoleCommandWindow::Flush();
    if (m_batch.isEmpty() || !m_currentDocument)
        return;
    const int keep = HistoryLimit();
    if (keep > 0 && m_batch.size() > keep)
        m_batch.erase(m_batch.begin(), m_batch.end() - keep);
    const QStringList lines = std::exchange(m_batch, QStringList());
    ReplacePreview(lines);
    if (m_textWindow)
        m_textWindow->AppendLines(lines);
    m_input->UpdateDisplay(true);
    UpdateLayout();
    RepaintNow(this, true);
}

void CFxCommandWindowImpl::ReplacePreview(const QStringList& lines)
{
    // One edit: the history is laid out once, for the lines that changed. Taking the preview
    // away alone could leave the history shorter than the pane, which would hide the scroll bar
    // and lay every line out again at the wider width, and again when the lines came back.
    QTextDocument* history = m_currentDocument ? HistoryOf(m_currentDocument) : nullptr;
    if (!history) {
        AppendLines(lines);
        return;
    }
    QTextCursor edit(history);
    edit.beginEditBlock();
    DropPreview();
    AppendLines(lines);
    edit.endEditBlock();
    QScrollBar* bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

int CFxCommandWindowImpl::HistoryLimit()
{
    const QTextDocument* history = HistoryOf(m_currentDocument);
    return history ? history->maximumBlockCount() : 0;
}

void CFxCommandWindowImpl::WriteLine(const QString& line, CFxDocument* document)
{
    if (line.isEmpty())
        return;
    CFxCommandLineState& state = StateOf(document);
    if (state.outputHeld) {
        state.heldLines << line;
        update();
        return;
    }
    if (document != m_currentDocument) {
        appendParagraph(HistoryOf(document), line);
        return;
    }
    AppendLine(line);
    if (m_textWindow)
        m_textWindow->AppendLine(line);
}

void CFxCommandWindowImpl::SetLastPrompt(const QString& line)
{
    // The variable is read-only to users: the host services that keep it store it, and work
    // its text out from the line when it is read.
    CFxSystemServices* services = GetFxSystemServices();
    if (auto* host = CFxCachedCast<CFxHostAppServices>(services ? services->GetHostAppServices() : nullptr))
        host->SetLastPromptLine(line);
}

void CFxCommandWindowImpl::AppendLine(const QString& line)
{
    CFxDocument* document = m_currentDocument;
    CFxCommandWindowImpl* owner = m_mainWindow ? m_mainWindow : this;
    if (!owner->StateOf(document).outputHeld)
        SetLastPrompt(line);
    if (!m_isTextWindow) {
        appendParagraph(HistoryOf(document), line);
        QTextCursor cursor = m_output->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_output->setTextCursor(cursor);
        m_output->ensureCursorVisible();
    }
    QScrollBar* bar = m_output->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}

void CFxCommandWindowImpl::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (!StateOf(m_currentDocument).outputHeld)
        SetLastPrompt(lines.last());
    if (!m_isTextWindow) {
        QTextDocument* history = HistoryOf(m_currentDocument);
        QTextCursor cursor(history);
        cursor.beginEditBlock();
        for (const QString& line : lines)
            appendParagraph(history, line);
        cursor.endEditBlock();
    }
    QScrollBar* bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void CFxCommandWindowImpl::CommandWillStart(const QString& globalName)
{
    // Every command starts here: the names are compared in place.
    static const QLatin1String loading[] = { QLatin1String("_CHECK"), QLatin1String("_ROPEN"),
                                             QLatin1String("_REPLACERECOVER"), QLatin1String("_DOCINIT") };
    const bool loads = std::any_of(std::begin(loading), std::end(loading),
                                   [&](QLatin1String name) { return globalName == name; });
    if (m_currentDocument && loads) {
        // What a script wrote before shows before what the loading holds back.
        FlushBatch();
        StateOf(m_currentDocument).outputHeld = true;
    }
}

void CFxCommandWindowImpl::CommandFinished()
{
    if (!m_currentDocument)
        return;
    StateOf(m_currentDocument).outputHeld = false;
    FlushPendingLines();
}

void CFxCommandWindowImpl::FlushPendingLines()
{
    if (!m_currentDocument)
        return;
    CFxCommandLineState& state = StateOf(m_currentDocument);
    // Between the commands of a script nothing was held: the next batch shows the input line.
    if (state.heldLines.isEmpty() && IsScriptRunning(m_currentDocument))
        return;
    FlushBatch();
    const bool held = state.outputHeld;
    struct Restore {
        CFxCommandLineState& s;
        bool held;
        ~Restore() { s.outputHeld = held; }
    } restore{ state, held };
    state.outputHeld = false;
    const QStringList lines = state.heldLines;
    state.heldLines.clear();
    AppendLines(lines);
    if (m_textWindow)
        m_textWindow->AppendLines(lines);
    m_input->UpdateDisplay(true);
    UpdateLayout();
}

void CFxCommandWindowImpl::WriteHeldLines()
{
    if (!m_currentDocument)
        return;
    CFxCommandLineState& state = StateOf(m_currentDocument);
    if (state.heldLines.isEmpty())
        return;
    DropPreview();
    const QStringList lines = state.heldLines;
    state.heldLines.clear();
    for (const QString& line : lines) {
        AppendLine(line);
        if (m_textWindow)
            m_textWindow->AppendLine(line);
    }
}

void CFxCommandWindowImpl::DocumentDestroyed(CFxDocument* document, const CFxString&)
{
    if (document == m_currentDocument) {
        FlushBatch();
        m_currentDocument = nullptr;
        // The manager may still name the closing document as active (the next one is activated
        // after this): only another listed document is shown, else none until the activation.
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
        bool listed = false;
        for (unsigned short i = 0; documents && active && active != document && i < documents->GetDocumentCount(); ++i)
            listed = listed || documents->GetDocument(i) == active;
        SetCurrentDocument(listed ? active : nullptr);
    }
    // Its history goes only once no pane shows it any more.
    if (m_lastStateOf == document)
        m_lastState = nullptr;
    m_states.erase(document);
    m_ownHistories.erase(document);
}

void CFxCommandWindowImpl::SetCurrentDocument(CFxDocument* document)
{
    // The lines of a script's output not shown yet belong to the document shown until now.
    FlushBatch();
    m_currentDocument = document;
    if (document && StateOf(document).outputHeld)
        WriteHeldLines();
    if (m_textWindow)
        m_textWindow->SetCurrentDocument(document);
    if (document) {
        QTextDocument* history = HistoryOf(document);
        history->setDefaultFont(font());
        m_output->setDocument(ShownHistory(history));
        QScrollBar* bar = m_output->verticalScrollBar();
        bar->setValue(bar->maximum());
        if (m_mainWindow == this)
            m_input->UpdateDisplay(true);
        UpdateLayout();
        setEnabled(true);
    } else {
        // With no drawing open the window stays usable: its line takes NEW, OPEN and QUIT, in
        // the window's own font as a drawing's history shows it.
        m_emptyHistory->setDefaultFont(font());
        m_output->setDocument(m_emptyHistory);
        if (m_historyCopy)
            m_historyCopy->Follow(nullptr);
        if (m_mainWindow == this) {
            CFxCommandLineState& state = StateOf(nullptr);
            if (state.prompt.isEmpty() && state.input.isEmpty())
                CFxCommandLineOutput::Write(state, QString(), true, CFxVariables::GetText(u"CMDLNTEXT"));
            m_input->UpdateDisplay(true);
        }
        UpdateLayout();
        setEnabled(true);
    }
}

void CFxCommandWindowImpl::ClearHistory()
{
    m_previewLines = 0;
    if (QTextDocument* history = HistoryOf(m_currentDocument))
        history->clear();
}

void CFxCommandWindowImpl::UpdateLayout()
{
    const int h = qMin(height(), m_input->GetContentHeight() + 2 * m_input->frameWidth() + 4);
    if (h != m_inputHeight) {
        m_inputHeight = h;
        m_input->setGeometry(0, height() - h, width(), h);
        m_output->setGeometry(0, 0, width(), height() - h);
        m_input->ensureCursorVisible();
    }
    if (m_textWindow)
        m_textWindow->UpdateLayout();
}

void CFxCommandWindowImpl::RepaintNow(QWidget* widget, bool throttled)
{
    // Faster than the eye can follow, a synchronous paint per batch only slows a script down.
    if (throttled && m_repaintedAt >= 0 && CFxCoarseClock::Milliseconds() - m_repaintedAt < kRepaintInterval) {
        widget->update();
        return;
    }
    if (CFxRepaint::Now(widget))
        m_repaintedAt = CFxCoarseClock::Milliseconds();
}

void CFxCommandWindowImpl::ApplyDisplayOptions()
{
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    if (!display)
        return;
    const int background = display->GetTextWinBackgrndColor();
    const int text = display->GetTextWinTextColor();
    QPalette palette = this->palette();
    // A profile that gives both colours the same value would make the text invisible.
    if (background != text) {
        palette.setColor(QPalette::Base, colourOf(background));
        palette.setColor(QPalette::Text, colourOf(text));
    }
    // The style: 1 italic, 2 bold, 3 both; anything else is regular.
    const int style = display->GetTextFontStyle();
    const bool known = style >= 0 && style <= 3;
    QFont font(display->GetTextFont().toQString(), qMax(1, int(display->GetTextFontSize())));
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setWeight(known && (style & 2) ? QFont::Bold : QFont::Normal);
    font.setItalic(known && (style & 1));
    // The history shown keeps the count of lines the options give.
    if (m_currentDocument)
        HistoryOf(m_currentDocument);
    setFont(font);
    m_emptyHistory->setDefaultFont(font);
    setPalette(palette);
    if (m_isTextWindow) {
        m_input->setPalette(palette);
        m_output->setPalette(palette);
    }
    if (m_textWindow)
        m_textWindow->ApplyDisplayOptions();
}

int CFxCommandWindowImpl::GetState(CFxMainFrame::CommandWindowState* state)
{
    if (!state)
        return 5100;
    state->commandWindowVisible = isVisible();
    state->textWindowVisible = m_textWindow && m_textWindow->isVisible();
    state->commandWindowLines = m_output->GetVisibleLineCount();
    state->textWindowLines = m_textWindow ? m_textWindow->m_output->GetVisibleLineCount() : -1;
    return 5100;
}

bool CFxCommandWindowImpl::HasCompleteToken(const QString& text,
                                            const CFxSystemServices::CFxExpressionParserData& options)
{
    const auto extract = [&](const QString& from, int& consumed) {
        return CFxExpressionParser::ExtractToken(from, options.m_bIgnoreWhiteSpace, true, options.m_bIgnoreDoubleQuotes,
                                                 true, options.m_bIgnoreLISP, &consumed)
            .toQString();
    };
    int consumed = 0;
    const QString token = extract(text, consumed);
    if (token.isEmpty())
        return false;
    // A token that more typing would still lengthen (an open double quote or parenthesis, a
    // word without its blank) is being typed: it is cut alike with a letter more.
    int withMore = 0;
    extract(text + QLatin1Char('x'), withMore);
    if (withMore > text.size())
        return false;
    // A token that the end of the text ends must end with its blank or line feed.
    const QChar last = token.back();
    return consumed < text.size() || last == QLatin1Char(' ') || last == QLatin1Char('\n')
           || last == QLatin1Char('\r');
}

bool CFxCommandWindowImpl::SendInput(const QString& text)
{
    CFxCommandWindowImpl* owner = m_mainWindow ? m_mainWindow : this;
    // Without a document the text goes to the command-string entry all the same: it runs the
    // commands that need no drawing (NEW, OPEN, QUIT).
    CFxDocument* document = owner->m_currentDocument;
    QString sent = text;
    sent.replace(QChar(0x2029), QLatin1Char('\n'));
    // The typed text is cut by the rules of the parser that will read it.
    CFxSystemServices::CFxExpressionParserData options;
    if (auto* parser = dynamic_cast<CFxExpressionParser*>(CFxCommandContext::ActiveParserOf(document))) {
        options.m_bSuppressSystemOutput = parser->IsSystemOutputSuppressed();
        options.m_bSuppressCommandOutput = parser->IsCommandOutputSuppressed();
        options.m_bSuppressCommandNames = parser->IsCommandNamesSuppressed();
        options.m_bIgnoreLISP = parser->IsLISPIgnored();
        options.m_bIgnoreDoubleQuotes = parser->IsDoubleQuotesIgnored();
        options.m_bIgnoreWhiteSpace = parser->IsWhiteSpaceIgnored();
    }
    // A prompt that takes blanks (a file name) takes the whole typed line.
    if (CFxInputPointManager* input = document ? document->GetInputPointManager() : nullptr)
        options.m_bIgnoreWhiteSpace = options.m_bIgnoreWhiteSpace || input->IsWhiteSpaceAccepted();
    options.m_bUserInput = sent != QLatin1String("\n") && sent != QLatin1String(" ");
    if (!HasCompleteToken(sent, options))
        return false;
    // With a drawing its next prompt moves the typed line into the history; without one the
    // line goes there now, and the prompt comes back once what the line ran has printed.
    if (document) {
        CFxCommandChain().Typed(sent).Send(&options);
        return true;
    }
    QPointer<CFxCommandWindowImpl> guard(owner);
    owner->m_runningWithoutDocument = true;
    owner->OutputText(CFxString(QStringLiteral("\n")), nullptr);
    struct Done {
        QPointer<CFxCommandWindowImpl>& window;
        ~Done()
        {
            if (!window)
                return;
            // The prompt ends what the line printed (or stands alone when it printed nothing).
            if (!window->m_currentDocument && !window->StateOf(nullptr).prompt.isEmpty())
                window->OutputText(CFxString(window->m_defaultPrompt()), nullptr);
            window->m_runningWithoutDocument = false;
            if (!window->m_currentDocument)
                window->OutputText(CFxString(), nullptr);
        }
    } done{ guard };
    CFxCommandChain().Typed(sent).Send(&options);
    return true;
}

void CFxCommandWindowImpl::CancelInput()
{
    CFxCommandWindowImpl* owner = m_mainWindow ? m_mainWindow : this;
    if (CFxDocument* document = owner->m_currentDocument) {
        CFxCommandChain().Cancel().Send();
        // At the command prompt the cancel finds nothing to stop: what is typed there is
        // dropped all the same, as a cancelled prompt drops it, so that the next typing starts
        // afresh.
        if (owner->m_currentDocument == document && !document->IsCommandActive() && !m_input->GetInputText().isEmpty())
            owner->OutputText(CFxString(QCoreApplication::translate("CODASystemServices", "*Cancel*") + QStringLiteral("\n")),
                              document);
        // Between commands Escape lets go of the selection and its grips, as it does in the
        // view (the keyboard is here after a palette field took a value, for one).
        if (owner->m_currentDocument == document && !document->IsCommandActive())
            if (CFxSelectionSet* pickfirst = document->GetMainSelectionSet(); pickfirst && !pickfirst->IsEmpty()) {
                pickfirst->Clear();
                pickfirst->OnSelectionEnded();
            }
        return;
    }
    // No command runs without a drawing: Escape drops what is typed.
    owner->OutputText(CFxString(QCoreApplication::translate("CODASystemServices", "*Cancel*") + QStringLiteral("\n")),
                      nullptr);
}

void CFxCommandWindowImpl::OnInputChanged()
{
    UpdateLayout();
    m_input->UpdateInputEnd();
    SendInput(m_input->GetInputText());
}

void CFxCommandWindowImpl::DisplayContextMenu(const QPoint& position)
{
    QWidget* source = qobject_cast<QWidget*>(sender());
    if (!source)
        return;
    QMenu* menu = MakeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(source->mapToGlobal(position));
}

QMenu* CFxCommandWindowImpl::MakeContextMenu()
{
    auto* menu = new QMenu(window());
    auto add = [&](const QString& text, bool enabled, void (CFxCommandWindowImpl::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setToolTip(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool selection = m_output->textCursor().hasSelection();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    add(tr("Copy"), selection, &CFxCommandWindowImpl::OnCopy);
    add(tr("Copy History"), !m_output->toPlainText().isEmpty(), &CFxCommandWindowImpl::OnCopyHistory);
    add(tr("Paste"), clip && clip->hasText() && !clip->text().isEmpty(), &CFxCommandWindowImpl::OnPaste);
    add(tr("Paste into command"), selection, &CFxCommandWindowImpl::OnPasteToCmd);
    menu->addSeparator();
    // The two settings entries run commands that an add-on may or may not have registered: an
    // entry whose command is missing is shown greyed rather than answering "Unrecognized command".
    add(tr("Options..."), CFxCommandChain::CommandExists(QStringLiteral("OPTIONS")), &CFxCommandWindowImpl::OnOptions);
    add(tr("Drafting Options..."), CFxCommandChain::CommandExists(QStringLiteral("DRAFTINGOPTIONS")),
        &CFxCommandWindowImpl::OnDSettings);
    return menu;
}

void CFxCommandWindowImpl::OnAcceleratorAction()
{
    // The action that fired names its command definition by group and identifier (its data:
    // those two texts). The definition is looked up now, never kept: an action that outlived
    // a reload of the customisation runs the definition as it is now, or nothing.
    const auto* action = qobject_cast<const QAction*>(sender());
    if (!action)
        return;
    const QStringList key = action->data().toStringList();
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    if (key.size() != 2 || !ui)
        return;
    ui->RunDefinition(ui->FindDefinition(CFxString(key[0]), CFxString(key[1])));
}

void CFxCommandWindowImpl::OnCopy()
{
    m_output->copy();
}

void CFxCommandWindowImpl::OnCopyHistory()
{
    QApplication::clipboard()->setText(m_output->toPlainText());
}

void CFxCommandWindowImpl::OnPaste()
{
    const QString text = QApplication::clipboard()->text();
    m_input->SetInputText(m_input->GetInputText() + text, false);
}

void CFxCommandWindowImpl::OnPasteToCmd()
{
    const QString text = m_output->textCursor().selectedText();
    QApplication::clipboard()->setText(text);
    m_input->SetInputText(m_input->GetInputText() + text, false);
}

void CFxCommandWindowImpl::OnOptions()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (documents && documents->GetActiveDocument())
        CFxCommandChain().Cancel().Cancel().String(QStringLiteral("'_OPTIONS")).Send();
}

void CFxCommandWindowImpl::OnDSettings()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (documents && documents->GetActiveDocument())
        CFxCommandChain().Cancel().Cancel().String(QStringLiteral("'_DRAFTINGOPTIONS")).Send();
}

void CFxCommandWindowImpl::ShowTextWindow(bool show)
{
    if (!m_textWindow) {
        if (!show)
            return;
        m_textWindow = new CFxCommandWindowImpl(true, nullptr);
        m_textWindow->m_mainWindow = this;
        m_textWindow->m_input->SetCommandWindow(this);
        m_textWindow->m_input->ShowDocumentOf(m_input);
        m_textWindow->SetCurrentDocument(m_currentDocument);
        QTextCursor cursor = m_textWindow->m_input->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_textWindow->m_input->setTextCursor(cursor);
        m_textWindow->UpdateLayout();
        // The accelerators and the built-in function keys work in the text window as in the
        // main window.
        CFxPredefinedShortcut::CreateAll(m_textWindow);
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxUI* ui = services->GetUI())
                ui->InstallShortcuts(m_textWindow);
    }
    if (!show) {
        m_textWindowGeometry = m_textWindow->saveGeometry();
        const bool hadKeyboard = m_textWindow->isActiveWindow();
        m_textWindow->hide();
        // The keyboard goes back to the window of the docked command line, whose function keys
        // and accelerators would otherwise stay dead until the user clicks into it (nothing
        // else need give it back, a window manager may not).
        QWidget* main = window();
        if (hadKeyboard && main != m_textWindow && main->isVisible())
            main->activateWindow();
        return;
    }
    if (!m_textWindowGeometry.isEmpty() && m_textWindow->isHidden())
        m_textWindow->restoreGeometry(m_textWindowGeometry);
    if (m_textWindow->windowState() & Qt::WindowMaximized)
        m_textWindow->showMaximized();
    else
        m_textWindow->show();
    m_textWindow->activateWindow();
    // Shown while the user interface is locked with the command window, it is locked too.
    m_textWindow->setEnabled(isEnabled());
    // Its line as the docked line is set, whatever a lock of the window around that does.
    m_textWindow->m_input->setEnabled(!m_input->testAttribute(Qt::WA_ForceDisabled));
    m_textWindow->setFocus();
    QScrollBar* bar = m_textWindow->m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool CFxCommandWindowImpl::IsTextWindowFocused() const
{
    return m_textWindow && m_textWindow->isActiveWindow() && m_textWindow->m_input->hasFocus();
}

void CFxCommandWindowImpl::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange && !m_isTextWindow && m_textWindow)
        m_textWindow->setEnabled(isEnabled());
    QWidget::changeEvent(e);
}

void CFxCommandWindowImpl::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A notice of the update check waits until there is a command window to show it.
    QCoreApplication::postEvent(GetFxAutoUpdateManager(), new QEvent(QEvent::Type(EVENT_AUTO_UPDATE)));
}

void CFxCommandWindowImpl::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The text window shows the docked window's history and command line and laid both out at
    // its own width: once it is gone the docked window's lines fill its width again.
    if (m_isTextWindow && m_mainWindow) {
        if (m_mainWindow->m_output->isVisible())
            m_mainWindow->m_output->WrapToOwnWidth();
        CFxCommandLine* line = m_mainWindow->m_input;
        if (line->isVisible() && line->lineWrapMode() == QTextEdit::WidgetWidth) {
            // Setting the mode again is what has the editor lay its text out at its width.
            line->setLineWrapMode(QTextEdit::NoWrap);
            line->setLineWrapMode(QTextEdit::WidgetWidth);
        }
    }
}

void CFxCommandWindowImpl::paintEvent(QPaintEvent* e)
{
    WriteHeldLines();
    QWidget::paintEvent(e);
}

void CFxCommandWindowImpl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_inputHeight = -1;
    UpdateLayout();
}
