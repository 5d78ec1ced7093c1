#pragma once
// CFxTabBar: the layout tabs along the bottom of a document window: Model, then the sheets of
// the drawing in tab order. A click makes that layout current; the context menu makes,
// deletes, renames, moves and copies sheets, goes back to the previous sheet or to Model, and
// hides the tabs; a double-click renames a sheet in place. It never edits the drawing: every
// change goes out as a "_.SHEET_CONTROL" command (or a menu macro) to its document.
#include "OdDbObjectId.h"

#include <QTabBar>

class CFxDocument;
class CFxMenu;
class OdDbDatabase;

class CFxTabBar : public QTabBar
{
    Q_OBJECT
public:
    CFxTabBar(CFxDocument* document, QWidget* parent);

    // Rebuilds the tabs from the drawing; never sends a command.
    void SyncTabs();
    // The name a new sheet gets: "Layout" or "Sheet" with the next number.
    static QString NewLayoutName(OdDbDatabase* database);
    // The texts of the tabs for the layouts in tab order (31 characters at most, then "...";
    // equal texts told apart by trailing blanks; the model layout named "Model" as the
    // translated "Model").
    static QStringList TabTexts(const QStringList& names, int modelIndex, const QString& modelText);

    // The context menu for a tab, built without being shown (null beside the tabs).
    CFxMenu* BuildContextMenu(int tab);
    int GetContextTab() const { return m_contextTab; }
    void SetContextTab(int tab) { m_contextTab = tab; }
    OdDbObjectId GetPreviousLayout() const { return m_previous; }
    CFxDocument* GetDocument() const { return m_document; }
    // The width a tab asks for.
    int TabWidthHint(int index) const { return tabSizeHint(index).width(); }
    // The layout of a tab (null for none).
    OdDbObjectId LayoutOf(int tab) const;

public Q_SLOTS:
    void OnTabChanged(int index);
    void OnNewLayout();
    void OnFromTemplate();
    void OnDelete();
    void OnRename();
    void OnMoveCopy();
    void OnActivatePrevious();
    void OnActivateModel();
    void OnPageSetupManager();
    void OnPlot();
    void OnHide();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    OdDbDatabase* Database() const;
    QString NameOf(const OdDbObjectId& id) const;
    void Send(const QStringList& words);

    CFxDocument* m_document;
    OdDbObjectId m_previous;
    int m_contextTab = 0;
};
