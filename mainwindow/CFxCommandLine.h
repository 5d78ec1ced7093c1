#pragma once
// CFxCommandLine: the input line under the command window's history: the prompt of the current
// document, what the user types, and an optional suffix. Only the typed part can be edited; the
// text is rebuilt from the document's CFxCommandLineState, so every document keeps its own
// prompt and half-typed input.
#include <QTextEdit>

class CFxCommandWindowImpl;
struct CFxCommandLineState;

class CFxCommandLine : public QTextEdit
{
    Q_OBJECT
public:
    explicit CFxCommandLine(QWidget* parent = nullptr);
    // A prompt or suffix longer than this (an answer of millions of characters echoed after
    // its prompt) shows its first characters this many and how many more there are, so that
    // laying the line out costs what shows; the history gets the whole line once it ends.
    static constexpr int kShownCharacters = 1 << 16;
    ~CFxCommandLine() override;

    // The command window whose document states the line shows (the docked one also for the
    // line of the separate text window).
    void SetCommandWindow(CFxCommandWindowImpl* window) { m_window = window; }
    void UpdateDisplay(bool blockInputSignals);
    const QString& GetInputText();
    void SetInputText(const QString& text, bool blockInputSignals);
    void UpdateInputEnd();
    void SetSharedDocument(bool shared) { m_sharedDocument = shared; }
    int GetContentHeight() const;
    int PromptEnd() const { return P().promptEnd; }
    int InputEnd() const { return P().inputEnd; }
    // How often the line was laid out afresh from its state (each time costs the whole line).
    int GetRebuildCount() const { return m_rebuilds; }
    // Shows the text document of another line (the docked line's, in the text window): where
    // the prompt and the typed text lie in it is that line's, whichever line rebuilt it last.
    void ShowDocumentOf(CFxCommandLine* owner);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Pasting takes text only, at the typing place; a clipboard without text pastes nothing
    // (the text edit's own handling fails on an empty clipboard).
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    CFxCommandLineState* State();
    // True when a tracker of the active document took the key (the line then ignores it).
    bool TakenByTracker(const QKeyEvent& e);
    void HandleKey(QKeyEvent* e);
    // Up (previous) and Down (next): earlier input in place of the typed input.
    void RecallInput(bool previous);
    bool ShortcutOverride(QKeyEvent* e);

    CFxCommandWindowImpl* m_window = nullptr;
    bool m_sharedDocument = false;
    // Where the prompt and the typed text lie in the text document; kept by the line that owns
    // the document and shared with a line that shows it.
    struct Positions
    {
        int promptEnd = 0;
        int inputEnd = 0;
        bool inputCached = false;
        int characterCount = 0;
    };
    Positions& P() { return m_documentOwner ? m_documentOwner->m_positions : m_positions; }
    const Positions& P() const { return m_documentOwner ? m_documentOwner->m_positions : m_positions; }
    Positions m_positions;
    CFxCommandLine* m_documentOwner = nullptr;
    QString m_empty;
    int m_rebuilds = 0;
};
