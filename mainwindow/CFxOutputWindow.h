#pragma once
// CFxOutputWindow: the history pane of the command window: a text view of the current
// document's history lines, selectable but not editable by typing, with tab stops 20 pixels
// apart and no undo.
#include <QTextEdit>

class CFxCommandLine;

class CFxOutputWindow : public QTextEdit
{
    Q_OBJECT
public:
    explicit CFxOutputWindow(QWidget* parent = nullptr);
    void SetCommandLine(CFxCommandLine* line) { m_commandLine = line; }
    CFxCommandLine* GetCommandLine() const { return m_commandLine; }
    // The number of whole lines the pane can show.
    int VisibleLineCount() const;

protected:
    // A copy gives folded lines whole.
    QMimeData* createMimeDataFromSelection() const override;

private:
    CFxCommandLine* m_commandLine = nullptr;
    QTextDocument* m_ownDocument = nullptr;
};
