/*
 * Keeps a row of tabs in step with a drawing's layouts and turns clicks and menu choices into
 * commands. SyncTabs reads the layouts, stores each one's id as tab data and keeps signals blocked
 * meanwhile; a user's click does emit currentChanged and reaches OnTabChanged, which goes from tab
 * to id to layout name and sends that name. The slots that delete, rename, copy or print work on
 * m_contextTab, so BuildContextMenu or SetContextTab has to set it first. m_previous is the layout
 * to go back to, taken from the database before an activation is sent, while the old layout is
 * still current there.
 */
#include "CFxTabBar.h"
#include "CFxCurrentProfile.h"

#include "CFxCommandChain.h"
#include "CFxDatabase.h"
#include "CFxDlgLayoutMoveCopy.h"
#include "CFxDlgLayoutRename.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLayoutRenameControl.h"
#include "CFxLayouts.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxMessageBox.h"
#include "CFxPlotSettingsBase.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"

#include "OdDbBaseHostAppServices.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <map>

namespace {

// Parent for the menu, dialogs and message boxes here; null when the services or the main frame do
// not exist, which leaves them without a parent.
QWidget* mainWindow()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

QString productTitle()
{
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->product().qstr() : QCoreApplication::applicationName();
}

// The number after a prefix: blanks skipped, an optional sign, then digits (0 without any).
long long numberAfter(const QString& name, int prefixLength)
{
    int i = prefixLength;
    while (i < name.size() && name.at(i) == QLatin1Char(' '))
        ++i;
    // The sign is stepped over whether it is plus or minus, and only a minus negates: "Layout-3"
    // with prefix length 6 gives -3, "Layout 12b" gives 12.
    bool negative = false;
    if (i < name.size() && (name.at(i) == QLatin1Char('-') || name.at(i) == QLatin1Char('+')))
        negative = name.at(i++) == QLatin1Char('-');
    // The loop stops taking digits once the value reaches 10^12, so the result stays below 10^13:
    // it cannot overflow, and NewLayoutName can still add 1 to it.
    long long value = 0;
    while (i < name.size() && name.at(i).isDigit() && value < 1000000000000LL)
        value = value * 10 + name.at(i++).digitValue();
    return negative ? -value : value;
}

} // namespace

CFxTabBar::CFxTabBar(CFxDocument* document, QWidget* parent) : QTabBar(parent), m_document(document)
{
    setObjectName(QStringLiteral("layouts"));
    setAttribute(Qt::WA_DeleteOnClose);
    setUsesScrollButtons(true);
    setShape(QTabBar::TriangularSouth);
    setFocusPolicy(Qt::NoFocus);
    // Without display preferences the tabs are shown.
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    setVisible(display ? display->GetDisplayLayoutTabs() : true);
    connect(this, &QTabBar::currentChanged, this, &CFxTabBar::OnTabChanged);
    // The first tab added becomes current and would emit currentChanged; the blocker keeps
    // OnTabChanged from running before the bar is filled by SyncTabs.
    const QSignalBlocker blocker(this);
    addTab(tr("Model"));
}

OdDbDatabase* CFxTabBar::Database() const
{
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

// Goes through the id kept as tab data, not through the tab's text, because TabTexts may have
// shortened, translated or padded that text.
OdDbObjectId CFxTabBar::LayoutOf(int tab) const
{
    if (tab < 0 || tab >= count())
        return OdDbObjectId();
    return CFxLayouts::IdOf(Database(), tabData(tab));
}

// An empty result means that the layout could not be opened; the slots take it as a reason to do
// nothing.
QString CFxTabBar::NameOf(const OdDbObjectId& id) const
{
    OdDbLayoutPtr layout = CFxLayouts::Open(id);
    return layout.isNull() ? QString() : layout->getLayoutName().qstr();
}

void CFxTabBar::Send(const QStringList& words)
{
    CFxLayouts::SendSheetControl(words, m_document);
}

// The result depends on the arguments alone, so SyncTabs can compare it with the texts on show to
// find out whether anything changed.
QStringList CFxTabBar::TabTexts(const QStringList& names, int modelIndex, const QString& modelText)
{
    QStringList texts;
    for (int i = 0; i < names.size(); ++i) {
        QString text = names.at(i);
        if (text.size() >= 31)
            text = text.left(31) + QStringLiteral("...");
        // Tests the full name, not the shortened text, and only at modelIndex, so a sheet is never
        // translated.
        if (i == modelIndex && names.at(i) == QLatin1String("Model"))
            text = modelText;
        // Runs last, since shortening and translating can both make texts equal. Three equal texts
        // end with no blank, one blank and two blanks.
        while (texts.contains(text))
            text += QLatin1Char(' ');
        texts << text;
    }
    return texts;
}

void CFxTabBar::SyncTabs()
{
    OdDbDatabase* db = Database();
    if (!db)
        return;
    // Removing, adding and selecting tabs all move the current index. Unblocked, each such move
    // would reach OnTabChanged and send an _ACTIVATE for a switch the user did not make.
    const QSignalBlocker blocker(this);
    const std::vector<CFxLayouts::Entry> layouts = CFxLayouts::InTabOrder(db);
    QStringList names;
    int modelIndex = -1;
    for (const CFxLayouts::Entry& e : layouts) {
        if (e.model && modelIndex < 0)
            modelIndex = int(names.size());
        names << e.name;
    }
    const QStringList texts = TabTexts(names, modelIndex, tr("Model"));
    // If the current layout cannot be read, the id stays null and tab 0 is selected below when no
    // layout matches.
    OdDbObjectId current;
    try {
        current = db->currentLayoutId();
    } catch (const OdError&) {
    }
    int currentIndex = -1;
    // Asked after every command: tabs that already show the drawing's layouts stay as they are.
    bool same = count() == int(layouts.size());
    // The equal count is tested first, so the indices used here are valid for the tabs as well as
    // for the layouts. Ids are compared too: a sheet replaced by another of the same name still
    // forces a rebuild.
    for (std::size_t i = 0; same && i < layouts.size(); ++i)
        same = tabText(int(i)) == texts.at(int(i)) && tabData(int(i)) == CFxLayouts::IdData(layouts[i].id);
    if (!same) {
        // All tabs are removed and added again rather than patched one by one; the ids are
        // attached in the next loop, once every tab exists.
        while (count() > 0)
            removeTab(0);
        for (std::size_t i = 0; i < layouts.size(); ++i)
            addTab(texts.at(int(i)));
    }
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (!same)
            setTabData(int(i), CFxLayouts::IdData(layouts[i].id));
        if (layouts[i].id == current)
            currentIndex = int(i);
    }
    // Set even when the tabs were left alone, because a command may have changed only which layout
    // is current.
    setCurrentIndex(currentIndex >= 0 ? currentIndex : 0);

    // Size: as wide as the tabs want, within the view, along the bottom of the window.
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += tabSizeHint(i).width();
    const int height = count() > 0 ? tabRect(count() - 1).height() : sizeHint().height();
    QWidget* view = m_document ? m_document->GetViewWidget() : nullptr;
    const int viewWidth = view ? view->width() : width;
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    // Tabs and horizontal scroll bar share the bottom edge, so the bar's width is taken off the
    // view's. With a view of 800, a bar of 500 and tabs wanting 420, the tabs get min(420, 800 -
    // 500) = 300.
    if (display && display->GetDisplayScrollBars())
        if (QWidget* window = parentWidget())
            if (auto* bar = window->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
                bar && bar->orientation() == Qt::Horizontal)
                width = std::min(width, viewWidth - bar->width());
    // A scroll bar wider than the view makes the difference negative; the width is then 0.
    width = std::max(0, std::min(width, viewWidth));
    if (QWidget* window = parentWidget())
        setGeometry(0, window->height() - height, width, height);
}

// Continues whichever series has the higher number, and "Sheet" on a tie. Layout1, Layout2 and
// Sheet1 give L = 2 and S = 1, hence "Layout3". The prefixes are matched with case, and other
// names do not count.
QString CFxTabBar::NewLayoutName(OdDbDatabase* db)
{
    long long L = -1, S = -1;
    for (const CFxLayouts::Entry& e : CFxLayouts::All(db)) {
        if (e.name.startsWith(QLatin1String("Layout")))
            L = std::max(L, numberAfter(e.name, 6));
        else if (e.name.startsWith(QLatin1String("Sheet")))
            S = std::max(S, numberAfter(e.name, 5));
    }
    if (L > S)
        return QStringLiteral("Layout%1").arg(L + 1);
    return QStringLiteral("Sheet%1").arg(S + 1);
}

// ---- Slots -------------------------------------------------------------------------------------

void CFxTabBar::OnTabChanged(int)
{
    OdDbDatabase* db = Database();
    if (!db)
        return;
    const QString name = NameOf(LayoutOf(currentIndex()));
    if (name.isEmpty())
        return;
    // Only a sheet is remembered, never the model layout: going from Sheet1 to Model and on to
    // Sheet2 leaves Sheet1 as the previous one. If the database throws, m_previous keeps its value
    // and the activation is sent all the same.
    try {
        const OdDbObjectId current = db->currentLayoutId();
        OdDbLayoutPtr layout = CFxLayouts::Open(current);
        if (!layout.isNull() && layout->getBlockTableRecordId() != db->getModelSpaceId())
            m_previous = current;
    } catch (const OdError&) {
    }
    Send({ QStringLiteral("_ACTIVATE"), name });
}

void CFxTabBar::OnNewLayout()
{
    if (OdDbDatabase* db = Database())
        Send({ QStringLiteral("_NEW"), NewLayoutName(db) });
}

void CFxTabBar::OnFromTemplate()
{
    if (OdDbDatabase* db = Database())
        Send({ QStringLiteral("_TEMPLATE"), NewLayoutName(db) });
}

void CFxTabBar::OnDelete()
{
    const QString name = NameOf(LayoutOf(m_contextTab));
    if (name.isEmpty())
        return;
    // Cancel is the preselected button, so pressing Enter by reflex does not delete the sheet.
    const QMessageBox::StandardButton answer = CFxMessageBox::warning(
        mainWindow(), productTitle(),
        tr("This action will permanently delete sheet: %1. Do you want to continue?").arg(name),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Cancel)
        Send({ QStringLiteral("_DELETE"), name });
}

void CFxTabBar::OnRename()
{
    const QString name = NameOf(LayoutOf(m_contextTab));
    if (name.isEmpty())
        return;
    CFxDlgLayoutRename dialog(name, mainWindow());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    dialog.SetName(name);
    // Results 0 and 1 end the dialog. Result 2 has its name checked against the other tabs, and
    // any further result just shows the dialog again. The dialog object lives through all rounds.
    for (;;) {
        const int result = dialog.exec();
        if (result == 0 || result == 1)
            break;
        if (result != 2)
            continue;
        // A name another tab shows already is refused, and the dialog runs again.
        const QString wanted = dialog.GetName();
        bool taken = false;
        // The sheet's own tab is skipped, so leaving the name unchanged is not reported as taken.
        for (int i = 0; i < count(); ++i)
            if (i != m_contextTab && tabText(i) == wanted)
                taken = true;
        if (!taken)
            break;
        if (CFxSystemServices* services = GetFxSystemServices())
            services->MessageBox(CFxString(tr("Name %1 already in use.").arg(wanted)), CFxString(productTitle()), 0x30);
    }
}

void CFxTabBar::OnMoveCopy()
{
    const QString name = NameOf(LayoutOf(m_contextTab));
    if (name.isEmpty())
        return;
    CFxDlgLayoutMoveCopy dialog(name, mainWindow());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    dialog.exec();
}

void CFxTabBar::OnActivatePrevious()
{
    OdDbDatabase* db = Database();
    const QString previous = NameOf(m_previous);
    if (!db || previous.isEmpty())
        return;
    try {
        // The name to activate was read above, before m_previous is overwritten here. Using the
        // command repeatedly therefore swaps between the same two sheets.
        m_previous = db->currentLayoutId();
    } catch (const OdError&) {
    }
    Send({ QStringLiteral("_ACTIVATE"), previous });
}

void CFxTabBar::OnActivateModel()
{
    OdDbDatabase* db = Database();
    if (!db)
        return;
    // _ACTIVATE works by name, so the model layout's name is looked up by its flag instead of
    // being assumed to be "Model".
    QString model;
    for (const CFxLayouts::Entry& e : CFxLayouts::All(db))
        if (e.model)
            model = e.name;
    if (model.isEmpty())
        return;
    try {
        m_previous = db->currentLayoutId();
    } catch (const OdError&) {
    }
    Send({ QStringLiteral("_ACTIVATE"), model });
}

void CFxTabBar::OnPageSetupManager()
{
    // The choice by storage type 4 has to match the one in BuildContextMenu, which picks the
    // entry's text and checks that the command exists.
    CFxLayouts::SendMacro(CFxPlotSettingsBase::defaultStorageType() == 4 ? QStringLiteral("^P_.PRINTCONFIGURATION")
                                                                         : QStringLiteral("^P_.PAGELAYOUT"));
}

void CFxTabBar::OnPlot()
{
    // The tab's sheet is made current (its activation is sent first), then printed.
    if (m_contextTab >= 0 && m_contextTab < count() && m_contextTab != currentIndex())
        setCurrentIndex(m_contextTab);
    CFxLayouts::SendMacro(QStringLiteral("^P_.PRINT"));
}

void CFxTabBar::OnHide()
{
    if (CFxPreferencesDisplay* display = CFxCurrentProfile::Display())
        display->SetDisplayLayoutTabs(false);
}

// ---- Mouse -------------------------------------------------------------------------------------------

CFxMenu* CFxTabBar::BuildContextMenu(int tab)
{
    if (tab < 0 || tab >= count())
        return nullptr;
    // Stored before the menu is shown because the slots take no argument and read the tab from
    // here. A tab out of range returns earlier and leaves the old value.
    m_contextTab = tab;
    auto* menu = new CFxMenu(mainWindow());
    // The lambda captures locals by reference but runs only while the menu is built; the
    // connection itself keeps just this and the slot pointer.
    auto add = [&](const QString& text, void (CFxTabBar::*slot)(), bool enabled) {
        QAction* action = menu->addAction(text);
        action->setToolTip(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Tab 0 is taken to be the model layout, which cannot be deleted, renamed or moved from this
    // menu.
    const bool first = tab == 0;
    add(tr("New"), &CFxTabBar::OnNewLayout, true);
    add(tr("From Template..."), &CFxTabBar::OnFromTemplate, true);
    add(tr("Delete"), &CFxTabBar::OnDelete, !first);
    add(tr("Rename"), &CFxTabBar::OnRename, !first);
    add(tr("Move or Copy..."), &CFxTabBar::OnMoveCopy, !first);
    menu->addSeparator();
    // Enabled only while the remembered layout still opens and is a sheet, so the entry turns grey
    // once that sheet is gone.
    bool previous = false;
    if (OdDbLayoutPtr layout = CFxLayouts::Open(m_previous); !layout.isNull() && Database())
        previous = layout->getBlockTableRecordId() != Database()->getModelSpaceId();
    add(tr("Activate Previous Sheet"), &CFxTabBar::OnActivatePrevious, previous);
    if (currentIndex() != 0)
        add(tr("Activate Model Tab"), &CFxTabBar::OnActivateModel, true);
    menu->addSeparator();
    // The page setup entry is enabled only on the current tab, since its macro names no sheet.
    const bool current = tab == currentIndex();
    const bool configurations = CFxPlotSettingsBase::defaultStorageType() == 4;
    add(configurations ? tr("Print Configuration Manager...") : tr("Page Layout Manager..."),
        &CFxTabBar::OnPageSetupManager,
        current && CFxCommandChain::CommandExists(configurations ? QStringLiteral("PRINTCONFIGURATION")
                                                                 : QStringLiteral("PAGELAYOUT")));
    // Any sheet's own Print... prints that sheet: it becomes the current one first.
    add(tr("Print..."), &CFxTabBar::OnPlot, CFxCommandChain::CommandExists(QStringLiteral("PRINT")));
    menu->addSeparator();
    add(tr("Hide Sheet and Model Tabs"), &CFxTabBar::OnHide, true);
    return menu;
}

void CFxTabBar::contextMenuEvent(QContextMenuEvent* event)
{
    // A click beside the tabs gives -1, for which BuildContextMenu returns null and no menu
    // appears.
    CFxMenu* menu = BuildContextMenu(count() > 0 ? tabAt(event->pos()) : -1);
    if (!menu)
        return;
    // Made for this one showing: it goes once it has closed.
    menu->SetDeleteWhenClosed(true);
    // popup returns at once, so the menu has to outlive this method and cannot be a local object.
    menu->popup(event->globalPos());
}

void CFxTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int tab = tabAt(event->position().toPoint());
    // Leaves out both the space beside the tabs (-1) and the model tab (0).
    if (tab <= 0)
        return;
    auto* editor = new CFxLayoutRenameControl(tabText(tab), tab, this);
    QRect r = tabRect(tab);
    // Keeps the editor clear of the slanted tab ends: a tab 24 high gives 24 / 3 + 2 = 10 pixels
    // off each side.
    const int shrink = r.height() / 3 + 2;
    r.adjust(shrink, 0, -shrink, -1);
    editor->setGeometry(r);
    editor->setFrame(false);
    editor->setText(tabText(tab));
    editor->selectAll();
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
}
