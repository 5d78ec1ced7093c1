/*
 * Hands changed display options on to the widgets that show them and keeps no copy of the values.
 * Options of the drawings reach every open document through two walkers, the one for windows built
 * on the one for documents. The others go through the main window or the customisation interface.
 * A missing service, document, window or device is skipped, so a call with no drawing open simply
 * changes less.
 */
#include "CFxDisplayOptionsTargetImpl.h"

#include "CFxCommandWindowImpl.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxMainWindowImpl.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

namespace {
template <class Call> void forEachDocument(Call call)
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    if (!documents)
        return;
    // A null entry is passed over, so the callbacks can use their document without a test.
    for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
        if (CFxDocument* document = documents->GetDocument(i))
            call(document);
}

template <class Call> void forEachDocumentWindow(Call call)
{
    forEachDocument([&call](CFxDocument* document) {
        if (CFxDocumentWindow* window = document->GetFxDocumentWindow())
            call(window);
    });
}
} // namespace

void CFxDisplayOptionsTargetImpl::SetScrollBarsVisible(bool visible)
{
    forEachDocumentWindow([visible](CFxDocumentWindow* w) { w->SetScrollBarsVisible(visible); });
}

void CFxDisplayOptionsTargetImpl::SetLayoutTabsVisible(bool visible)
{
    forEachDocumentWindow([visible](CFxDocumentWindow* w) { w->SetTabBarVisible(visible); });
    // The meaning turns round here: visible false reaches the status bar as hidden true.
    if (CFxStatusBarImpl* bar = m_window ? m_window->GetStatusBarWidget() : nullptr)
        bar->SetLayoutTabsHidden(!visible);
}

void CFxDisplayOptionsTargetImpl::ApplyCommandWindowDisplayOptions()
{
    if (CFxCommandWindowImpl* window = m_window ? m_window->GetCommandWindowImpl() : nullptr) {
        window->ApplyDisplayOptions();
        // Another font changes the height the docked lines need.
        m_window->ApplyDockedVisibleLines();
    }
}

void CFxDisplayOptionsTargetImpl::RebuildToolbars()
{
    CFxSystemServices* services = GetFxSystemServices();
    // The condition groups as (m_window && services) ? ... : nullptr, so nothing is rebuilt
    // without a main window.
    if (CFxUI* ui = m_window && services ? services->GetUI() : nullptr)
        ui->RebuildToolbars();
}

void CFxDisplayOptionsTargetImpl::RepaintViews()
{
    forEachDocument([](CFxDocument* document) {
        if (CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice())
            device->OptionsChanged();
    });
}

void CFxDisplayOptionsTargetImpl::ApplyDockedVisibleLines()
{
    if (m_window)
        m_window->ApplyDockedVisibleLines();
}
