#pragma once
// CFxDocumentWindowImpl: the window of one document: the drawing view, the layout tabs along
// the bottom, a horizontal scroll bar beside the tabs and a vertical one on the right. It shows
// the drawing's file name in its title, forwards arrow keys to the command line, turns its
// close button into command strings and runs files dropped onto it. It never changes the
// drawing itself: everything goes out as command strings.
#include "CFxDocumentWindow.h"

#include <QWidget>

class QMimeData;
class QScrollBar;
class CFxTabBar;

class CFxDocumentWindowImpl : public QWidget, public CFxDocumentWindow
{
    Q_OBJECT
public:
    explicit CFxDocumentWindowImpl(CFxDocument* document);
    ~CFxDocumentWindowImpl() override;

    // CFxDocumentWindow
    QWidget* GetWidget() override { return this; }
    CFxDocument* GetDocument() override { return m_document; }
    QWidget* GetViewWidget() override { return m_view; }
    void UpdateLayout() override;
    void SetTabBarVisible(bool visible) override;
    void SetScrollBarsVisible(bool visible) override;
    void UpdateWindowTitle(const CFxString& path, bool readOnly) override;
    void RefreshFromDatabase() override;
    Qt::WindowStates GetStateBeforeMinimize() const override { return m_stateBeforeMinimize; }
    void SetStateBeforeMinimize(Qt::WindowStates state) override { m_stateBeforeMinimize = state; }

    CFxTabBar* GetTabBar() const { return m_tabBar; }
    QScrollBar* GetHorizontalScrollBar() const { return m_horizontal; }
    QScrollBar* GetVerticalScrollBar() const { return m_vertical; }
    const QString& GetFilePath() const { return m_filePath; }

    // Whether the drag can be used here: no command runs and some URL names a file of a
    // kind that can be dropped.
    bool CanAcceptDrop(const QMimeData* mime) const;
    // A dropped file that is not an image: loaded (LISP), run (script) or inserted as a block.
    void DropFile(const QString& path);
    void DropImage(const QString& path);
    // A geometry drag: the drop command gets the drawing file, the point, the kind of drop and
    // a token for the drag data, valid while the drop is handled.
    void DropGeometry(const QMimeData* mime, Qt::DropAction action);

public Q_SLOTS:
    void DisplayScrollBarContextMenu(const QPoint& position);
    void OnHorizontalScrollBarMoved(int value);
    void OnVerticalScrollBarMoved(int value);

protected:
    bool event(QEvent* e) override;
    // The view's wheel follows ZOOMFACTOR and ZOOMWHEEL; the cursor's place over it goes to
    // the status bar.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void ScrollBarMoved(QScrollBar* bar, int value, int& last);

    QString m_filePath;
    CFxDocument* m_document;
    CFxTabBar* m_tabBar = nullptr;
    QWidget* m_view = nullptr;
    QScrollBar* m_horizontal = nullptr;
    int m_lastHorizontal = 500;
    QScrollBar* m_vertical = nullptr;
    int m_lastVertical = 500;
    Qt::WindowStates m_stateBeforeMinimize = Qt::WindowMaximized;
};
