#pragma once
// CFxOutputWindow: the history pane of the command window: a text view of the current
// document's history lines, with tab stops 20 pixels apart and no undo. Keys that read or
// select text stay in the pane; everything else (typing, Enter, Escape, pasting) goes to the
// input widget, the command line, which takes the focus, so the user can type while the pane
// has it. The last line stays in view when the pane is resized.
#include <QTextEdit>

class CFxOutputWindow : public QTextEdit
{
    Q_OBJECT
public:
    explicit CFxOutputWindow(QWidget* parent = nullptr);
    // The widget that gets the keys the pane does not keep (not owned).
    void SetInputWidget(QWidget* widget) { m_input = widget; }
    QWidget* GetInputWidget() const { return m_input; }
    // Lines wrap at the widget's width.
    void SetWordWrap();
    // Lays the text out again at this window's own width: another window showing the same text
    // (the text window) lays it out at its width.
    void WrapToOwnWidth();
    // The number of whole lines the pane can show.
    int GetVisibleLineCount() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

protected:
    // A copy gives folded lines whole.
    QMimeData* createMimeDataFromSelection() const override;

private:
    QWidget* m_input = nullptr;
    QTextDocument* m_ownDocument = nullptr;
};
