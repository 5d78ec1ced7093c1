#pragma once
// CFxDocumentWindowManagerImpl: where the document windows live, fixed for the run: in
// sub-windows of the workspace area, or each in a floating frame of its own (top-level mode).
// It adds, sizes, cascades, activates and removes the containers, keeps the geometry of the
// last floating frame between runs (settings group "window"), and turns window-system actions
// on documents into command strings.
#include "CFxDocumentWindowManager.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class CFxWorkspaceImpl;
class QKeyEvent;
class QMainWindow;
class QMdiSubWindow;

class CFxDocumentWindowManagerImpl : public QObject, public CFxDocumentWindowManager
{
    Q_OBJECT
public:
    CFxDocumentWindowManagerImpl(QMainWindow* mainWindow, bool topLevel);

    bool IsTopLevelMode() const override { return m_topLevel; }
    QWidget* AddDocumentWindow(CFxDocumentWindow* window) override;
    void RemoveDocumentWindow(CFxDocumentWindow* window) override;
    void ActivateDocumentWindow(CFxDocumentWindow* window) override;
    QWidget* GetActiveFrame() override;
    void ResetCascade() override { m_cascadeX = m_cascadeY = 0; }
    bool ActivateNextDocument(bool forward) override;
    QObject* GetObject() override { return this; }

    CFxWorkspaceImpl* GetWorkspace() const { return m_area; }
    // The number of the next (or previous) document after the active one, in the manager's
    // order, wrapping around.
    unsigned short GetNextDocumentNumber(bool forward) const;
    bool IsDocumentFrame(QWidget* widget) const;
    void SaveGeometry() override;
    void RestoreGeometry() override;
    QPoint CascadePosition() const { return QPoint(m_cascadeX, m_cascadeY); }

    // Ctrl+Tab, Ctrl+F6, Ctrl+Shift+Tab, Ctrl+Shift+F6 and Ctrl+F4 on a key press or release:
    // true when the key was one of them (it is then consumed whatever happened).
    bool HandleDocumentKey(QKeyEvent* event);

Q_SIGNALS:
    void subWindowActivated(QWidget* window);

public Q_SLOTS:
    void OnSubWindowActivated(QMdiSubWindow* subWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* m_mainWindow;
    bool m_topLevel;
    CFxWorkspaceImpl* m_area = nullptr;
    QList<QPointer<QMainWindow>> m_frames;
    QPointer<QMainWindow> m_activeFrame;
    int m_cascadeX = 0;
    int m_cascadeY = 0;
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    int m_lastX = 0;
    int m_lastY = 0;
};
