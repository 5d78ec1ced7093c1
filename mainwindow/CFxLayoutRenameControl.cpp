/*
 * Renames a sheet in a line edit laid over its tab. Typing changes the tab's text and refits the
 * edit and the bar; Enter or a loss of focus leads to Commit, which sends the rename as a command,
 * and Escape restores m_name. These paths end in close(), and WA_DeleteOnClose then deletes the
 * control, so nothing may keep a plain pointer to it.
 */
#include "CFxLayoutRenameControl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxLayouts.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxTabBar.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {
bool displayScrollBars()
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences && preferences->GetDisplay()->GetDisplayScrollBars();
}
} // namespace

CFxLayoutRenameControl::CFxLayoutRenameControl(const QString& name, int tabIndex, QWidget* parent)
    : QLineEdit(parent), m_name(name), m_tab(tabIndex)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* bar = qobject_cast<CFxTabBar*>(parent))
        connect(bar, &QTabBar::currentChanged, this, &CFxLayoutRenameControl::Destroy);
    connect(this, &QLineEdit::textChanged, this, &CFxLayoutRenameControl::OnTextChanged);
}

void CFxLayoutRenameControl::Destroy(int)
{
    close();
}

void CFxLayoutRenameControl::OnTextChanged(const QString& text)
{
    auto* bar = qobject_cast<QTabBar*>(parentWidget());
    // A longer text leaves the tab and the geometry as they were, while the edit itself keeps it.
    if (!bar || text.size() > 30 || m_tab >= bar->count())
        return;
    bar->setTabText(m_tab, text);
    UpdateGeometry();
}

void CFxLayoutRenameControl::UpdateGeometry()
{
    auto* bar = qobject_cast<CFxTabBar*>(parentWidget());
    if (!bar || m_tab >= bar->count())
        return;
    int x = 0;
    for (int i = 0; i < m_tab; ++i)
        x += bar->TabWidthHint(i);
    QRect r = bar->tabRect(m_tab);
    r.setLeft(x);
    r.setWidth(bar->TabWidthHint(m_tab));
    // Keeps the edit inside the tab's sides: a tab 24 high gives 24 / 3 + 2 = 10 pixels on each
    // side.
    const int shrink = r.height() / 3 + 2;
    r.adjust(shrink, 0, -shrink, -1);
    setGeometry(r);
    int w = 0;
    for (int i = 0; i < bar->count(); ++i)
        w += bar->TabWidthHint(i);
    CFxDocument* document = bar->GetDocument();
    // Above a view 900 wide the bar gets at most 900, or 600 when scroll bars show, the same two
    // thirds that CFxDocumentWindowLayout uses.
    if (QWidget* view = document ? document->GetViewWidget() : nullptr) {
        w = std::min(w, view->width());
        if (displayScrollBars())
            w = std::min(w, 2 * view->width() / 3);
    }
    const int h = bar->count() > 0 ? bar->tabRect(bar->count() - 1).height() : bar->height();
    bar->resize(w, h);
}

void CFxLayoutRenameControl::RestoreTabText()
{
    if (auto* bar = qobject_cast<QTabBar*>(parentWidget()); bar && m_tab < bar->count())
        bar->setTabText(m_tab, m_name);
    UpdateGeometry();
}

bool CFxLayoutRenameControl::Commit()
{
    auto* bar = qobject_cast<CFxTabBar*>(parentWidget());
    CFxDocument* document = bar ? bar->GetDocument() : nullptr;
    // A tab whose object is not a layout renames nothing.
    OdDbLayoutPtr layout = bar && document ? CFxLayouts::Open(bar->LayoutOf(m_tab)) : OdDbLayoutPtr();
    const QString edited = text();
    // The null test must come first, as the last one reads the layout. The comparison uses the
    // layout's present name, not m_name.
    if (layout.isNull() || edited.isEmpty() || edited == layout->getLayoutName().qstr()) {
        RestoreTabText();
        return false;
    }
    const QString old = layout->getLayoutName().qstr();
    // Keeps focusOutEvent from committing a second time if the focus is lost while the command is
    // sent.
    m_committing = true;
    CFxLayouts::SendSheetControl({ QStringLiteral("_RENAME"), old, edited }, nullptr);
    m_committing = false;
    return true;
}

void CFxLayoutRenameControl::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) {
        RestoreTabText();
        clearFocus();
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Commit();
        event->accept();
        clearFocus();
        close();
    }
}

void CFxLayoutRenameControl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_menu || m_committing)
        return;
    // clearFocus, called after Enter and Escape, arrives with OtherFocusReason, so Enter does not
    // send twice and Escape does not send the discarded text.
    if (event->reason() != Qt::OtherFocusReason)
        Commit();
    close();
}

void CFxLayoutRenameControl::contextMenuEvent(QContextMenuEvent* event)
{
    // Opening the menu can take the focus from the edit; the flag keeps that from ending the
    // rename.
    m_menu = true;
    QLineEdit::contextMenuEvent(event);
    m_menu = false;
}
