#pragma once

#include "CFxConsoleCommandWindow.h"
#include "CFxMainFrame.h"

#include <QMainWindow>

class CFxMenuBarImpl;

// The program's main window. It registers itself with the application object while it
// exists and receives the program's posted events.
class CFxMainWindowImpl : public QMainWindow, public CFxMainFrame
{
    Q_OBJECT
public:
    explicit CFxMainWindowImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFxMainWindowImpl() override;

    QWidget* GetMainWindow() override { return this; }
    QMenuBar* GetMenuBar() override;
    CFxCommandWindow* GetCommandWindow() override { return &m_commandWindow; }

    void SetStartupShown(bool shown) { m_startupShown = shown; }
    bool IsStartupShown() const { return m_startupShown; }

    // The drawings handed over by later instances, in the order received.
    const QStringList& ReceivedDrawings() const { return m_receivedDrawings; }

Q_SIGNALS:
    void needToShow();

public Q_SLOTS:
    void handleMessage(const QString& message, bool& handled);

protected:
    bool event(QEvent* e) override;

private:
    CFxMenuBarImpl* m_menuBar = nullptr;
    bool m_startupShown = false;
    QStringList m_receivedDrawings;
    CFxConsoleCommandWindow m_commandWindow;
};
