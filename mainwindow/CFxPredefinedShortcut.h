#pragma once
// CFxPredefinedShortcut: one of the function keys F2 to F11, whose meanings do not come from
// the customisation: text window, object snaps, tablet, isometric plane, coordinate display,
// grid, ortho, snap, polar tracking and object-snap tracking. Most go through the status bar's
// toggles, so that a key and a click do the same and print the same message. Its object name
// is the key's text ("F7"), by which a window's shortcut for a key is found.
#include <QShortcut>

class CFxPredefinedShortcut : public QShortcut
{
    Q_OBJECT
public:
    CFxPredefinedShortcut(int key, QWidget* parent, const char* member = nullptr, const char* ambiguousMember = nullptr,
                          Qt::ShortcutContext context = Qt::WindowShortcut);
    int GetKey() const { return m_key; }

    // The ten keys F2 to F11 on the window (once per window).
    static void CreateAll(QWidget* window);

public Q_SLOTS:
    void OnPredefinedShortcut();

private:
    int m_key;
};
