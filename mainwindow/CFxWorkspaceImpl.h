#pragma once
// CFxWorkspaceImpl: the workspace area of the document windows (area mode). Its filter turns a
// click on an inactive document's sub-window, Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 into
// command strings, and brings a minimised sub-window back in the state it had.
#include <QMdiArea>

class CFxDocumentWindowManagerImpl;
class CFxDocumentWindow;

class CFxWorkspaceImpl : public QMdiArea
{
    Q_OBJECT
public:
    CFxWorkspaceImpl(CFxDocumentWindowManagerImpl* manager, QWidget* parent);
    QMdiSubWindow* AddDocumentWindow(CFxDocumentWindow* window);
    void RemoveDocumentWindow(CFxDocumentWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFxDocumentWindowManagerImpl* m_manager;
};
