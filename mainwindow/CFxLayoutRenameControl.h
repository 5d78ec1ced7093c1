#pragma once
// CFxLayoutRenameControl: the line edit over a sheet's tab in which the user renames it in
// place. While the user types, the tab shows the text (up to 30 characters); Enter or leaving
// the control sends the rename to the active document; Escape puts the tab text back. The
// control then closes and deletes itself; a change of the tab bar's current tab ends it too.
#include <QLineEdit>

class CFxLayoutRenameControl : public QLineEdit
{
    Q_OBJECT
public:
    CFxLayoutRenameControl(const QString& name, int tabIndex, QWidget* parent);

    void UpdateGeometry();
    // Sends the rename when the text is a new, non-empty name for the tab's layout; otherwise
    // the tab text goes back. False when nothing was sent.
    bool Commit();

public Q_SLOTS:
    void Destroy(int);
    void OnTextChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RestoreTabText();

    QString m_name;
    int m_tab;
    bool m_menu = false;
    bool m_committing = false;
};
