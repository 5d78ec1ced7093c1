#pragma once
// CFxCommandWindowImpl: the command window, a history pane above the input line. Everything the
// program prints for a document arrives through OutputText; the window keeps each document's
// prompt and half-typed input, shows the current document's history, holds output back while a
// drawing loads, restores the default prompt when no command runs and keeps LASTPROMPT equal
// to the last line written. A second instance without a parent serves as the separate text
// window, sharing the docked one's history and input line.
#include "CFxCommandLineState.h"
#include "CFxCommandWindow.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

class CFxCommandLine;
class CFxOutputWindow;
class CFxTextMirror;
class QMenu;
class QTextDocument;

class CFxCommandWindowImpl : public QWidget, public CFxCommandWindow, public CFxDocumentManagerReactor
{
    Q_OBJECT
public:
    CFxCommandWindowImpl(bool isTextWindow, QWidget* parent = nullptr);
    ~CFxCommandWindowImpl() override;

    // CFxCommandWindow
    CFxDocument* GetCurrentDocument() override { return m_currentDocument; }
    void OutputText(const CFxString& text, CFxDocument* document) override;

    // CFxDocumentManagerReactor
    void DocumentCreateStarted(CFxDocument* document) override { SetCurrentDocument(document); }
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
    void DocumentActivated(CFxDocument* document) override { SetCurrentDocument(document); }

    void SetCurrentDocument(CFxDocument* document);
    CFxCommandLine* GetCommandLine() const { return m_input; }
    CFxOutputWindow* GetOutputWindow() const { return m_output; }
    void ClearHistory();
    void ApplyDisplayOptions();
    int GetState(CFxMainFrame::CommandWindowState* state);
    // Sends typed text as soon as it holds a complete token.
    // False when nothing was sent: the typed text holds no whole token yet.
    bool SendInput(const QString& text);
    // Escape on the command line: cancels the running command, or drops what is typed when no
    // drawing is open.
    void CancelInput();
    // The state of the current document (made empty on first use); without one the line keeps
    // a state of its own.
    CFxCommandLineState* CurrentState();
    CFxCommandLineState& StateOf(CFxDocument* document);
    // The history lines of a document: its transcript, or one kept here when it has none.
    QTextDocument* HistoryOf(CFxDocument* document);
    // What the pane shows of that history: the history itself in the docked window, a copy that
    // follows it in the text window.
    QTextDocument* ShownHistory(QTextDocument* history);
    void UpdateLayout();

    // Holding output while a drawing loads: the command's global name decides.
    void CommandWillStart(const QString& globalName);
    void CommandFinished();
    void FlushPendingLines();

    // The separate text window.
    void ShowTextWindow(bool show);
    CFxCommandWindowImpl* GetTextWindow() const { return m_textWindow; }
    bool IsTextWindowFocused() const;
    bool IsTextWindow() const { return m_isTextWindow; }

    // Whether the text holds a complete first token by the options' rules: one that a blank or
    // line feed ended, or that something follows.
    static bool HasCompleteToken(const QString& text, const CFxSystemServices::CFxExpressionParserData& options);
    // The context menu of the history pane and the input line, its entries enabled by the
    // pane's selection and the clipboard; the caller owns it.
    QMenu* MakeContextMenu();

public Q_SLOTS:
    void OnInputChanged();
    void DisplayContextMenu(const QPoint& position);
    // Runs the command definition that the sending action names in its data (a list of its
    // group's name and its identifier) through the customisation; nothing for another sender.
    void OnAcceleratorAction();
    void OnHorizontalScroll(int) {}
    void OnCopy();
    void OnCopyHistory();
    void OnPaste();
    void OnPasteToCmd();
    void OnOptions();
    void OnDSettings();

protected:
    void showEvent(QShowEvent* e) override;
    // The separate text window follows the docked window's enabled state: while the user
    // interface is locked with the command window, nothing can be typed there either.
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void WriteLine(const QString& line, CFxDocument* document);
    // While a script runs in the shown document its output comes faster than it can be laid
    // out and painted line by line: the lines are kept (only as many as the history holds) and
    // shown together at most every kScriptRepaintInterval ms, when the event loop turns, and
    // before anything else reaches the window.
    static bool IsScriptRunning(CFxDocument* document);
    // Refreshes the main window's options tool bar from the prompt that waits.
    void UpdateOptionToolBar();
    // Follows the lines an output added to the batch from index first on.
    void BatchLines(qsizetype first);
    void FlushBatch();
    // Shows the batch's last lines, as many as the pane shows, after the history.
    void PreviewBatch();
    // Takes the lines a preview put after the history away again.
    void DropPreview();
    // Takes the preview away and appends the lines in its place, in one edit of the history.
    void ReplacePreview(const QStringList& lines);
    // The most lines the shown history keeps (0: no limit).
    int HistoryLimit();
    void AppendLine(const QString& line);
    void AppendLines(const QStringList& lines);
    void SetLastPrompt(const QString& line);
    // Paints the widget at once, so that output shows while a long command runs. A script's
    // stream of lines (throttled true) is painted at most every kRepaintInterval ms, the rest on
    // the next turn of the event loop; output of a command the user runs always paints at once.
    void RepaintNow(QWidget* widget, bool throttled = false);
    void WriteHeldLines();
    // Text that only makes the unfinished line longer (a program printing piece by piece)
    // would lay the whole line out again for every piece: after one showing, further growth
    // within kScriptRepaintInterval ms (or a few times what the last showing cost, when
    // longer) is shown together when the event loop turns or the next other output comes.
    // True when the showing was put off.
    bool PutOffLineGrowth(const QString& text);
    void ScheduleGrownLine(qint64 delay);
    void ShowGrownLine();
    // Shows the current document's command line as output left it: the options tool bar, the
    // line's display and layout, and a paint (throttled as RepaintNow has it) of the line alone
    // when inputOnlyAtHeight is the line's height (it did not change), else of the whole window;
    // keeps what the showing cost.
    void ShowLine(int inputOnlyAtHeight, bool throttled);
    class CommandListener;

    CFxCommandLine* m_input = nullptr;
    CFxOutputWindow* m_output = nullptr;
    QPointer<CFxCommandWindowImpl> m_textWindow;
    CFxCommandWindowImpl* m_mainWindow = nullptr;
    bool m_isTextWindow = false;
    QByteArray m_textWindowGeometry;
    std::map<CFxDocument*, CFxCommandLineState> m_states;
    CFxCommandLineState* m_lastState = nullptr;   // the entry StateOf found last, for m_lastStateOf
    CFxDocument* m_lastStateOf = nullptr;
    std::map<CFxDocument*, std::unique_ptr<QTextDocument>> m_ownHistories;
    int m_inputHeight = 0;
    qint64 m_repaintedAt = -1;   // the last synchronous paint (coarse clock, ms); -1: none yet
    QStringList m_batch;
    int m_batchKeep = 0;   // the history's limit when the batch started (0: none)
    // The default prompt as output prints it ("\n" + CMDLNTEXT + ": "), made again only when
    // the variable's text changed.
    struct DefaultPrompt
    {
        QString text;
        QString output;
        const QString& operator()();
    } m_defaultPrompt;
    bool m_batchScheduled = false;
    int m_previewLines = 0;   // lines at the end of the shown history that preview the batch
    bool m_consoleFlushScheduled = false;
    qint64 m_lineGrownAt = -1;   // when growth of the unfinished line was last shown; -1: none
    bool m_lineGrowthPending = false;   // the line grew since it was last shown
    bool m_lineGrowthScheduled = false;
    qint64 m_lineShowingCost = 0;   // what the last showing of the line took (ms)
    CFxDocument* m_currentDocument = nullptr;
    // A line typed without a document is being run: its output comes before the next prompt.
    bool m_runningWithoutDocument = false;
    std::unique_ptr<CommandListener> m_commandListener;
    QTextDocument* m_emptyHistory = nullptr;
    // The text window's copy of the history it shows: the docked window's pane lays the
    // history out at its width, the text window's pane this copy at its own.
    std::unique_ptr<CFxTextMirror> m_historyCopy;
};
