/*
 * Turns a press of one of the keys F2 to F11 into a change of a drafting mode on the active
 * document. CreateAll puts the shortcuts on a window, and their activation ends in
 * OnPredefinedShortcut, which chooses by key. The keys for object snaps, grid, ortho, snap and the
 * two kinds of tracking work out the wanted state and hand it to the status bar's slots, which
 * write the variables; the others act directly. A key that has done its work then has the
 * document's view repainted.
 */
#include "CFxPredefinedShortcut.h"

#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "CFxStatusBarImpl.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "CFxVariables.h"
#include "OdResBuf.h"

#include <QKeySequence>
#include <QWidget>

namespace {

// 0 becomes 1 and 1 becomes 0; any other value stays.
int flip(int value)
{
    return value == 0 ? 1 : (value == 1 ? 0 : value);
}

} // namespace

CFxPredefinedShortcut::CFxPredefinedShortcut(int key, QWidget* parent, const char* member, const char* ambiguousMember,
                                             Qt::ShortcutContext context)
    : QShortcut(QKeySequence(key), parent, member, ambiguousMember, context), m_key(key)
{
    connect(this, &QShortcut::activated, this, &CFxPredefinedShortcut::OnPredefinedShortcut);
    // CreateAll looks shortcuts up by this name, so both places have to form it the same way.
    setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
}

void CFxPredefinedShortcut::CreateAll(QWidget* window)
{
    if (!window)
        return;
    // Only direct children count, and one found by its name is not made again, so a second call
    // adds no duplicates. The window owns the shortcuts as their parent.
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key)
        if (!window->findChild<CFxPredefinedShortcut*>(QKeySequence(key).toString(QKeySequence::PortableText),
                                                       Qt::FindDirectChildrenOnly))
            new CFxPredefinedShortcut(key, window);
}

void CFxPredefinedShortcut::OnPredefinedShortcut()
{
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    CFxDocumentManager* documents = services->GetDocumentManager();
    if (documents && documents->GetDocumentCount() == 0)
        return;
    CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
    if (!document)
        return;
    // While the document has an editor tracker object, the keys other than F2 do nothing.
    if (m_key != Qt::Key_F2 && NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(document))
        return;
    CFxDatabase* db = document->GetFxDatabase();
    if (!db)
        return;
    CFxMainFrame* frame = services->GetMainFrame();
    CFxStatusBarImpl* bar = frame ? dynamic_cast<CFxStatusBarImpl*>(frame->GetStatusBar()) : nullptr;
    switch (m_key) {
    case Qt::Key_F2:
        if (frame)
            frame->ShowTextWindow(!frame->IsTextWindowFocused());
        break;
    case Qt::Key_F3: {
        int osmode = CFxVariables::GetInt(u"OSMODE", 0);
        if (osmode == 0) {
            services->SendCommandString(false, CFxString(QStringLiteral("^P'_+DRAFTINGOPTIONS 0")), nullptr);
            return;
        }
        // Flips the off mark in a local copy alone, to learn the wanted state; OnENTSNAPButton
        // reads and writes OSMODE itself.
        osmode ^= CFxUtils::ConvertToOSMODE(15);
        if (bar)
            bar->OnENTSNAPButton(!(osmode & CFxUtils::ConvertToOSMODE(15)));
        break;
    }
    case Qt::Key_F4:
        CFxVariables::SetInt(u"TABMODE", flip(CFxVariables::GetInt(u"TABMODE", 0)));
        break;
    case Qt::Key_F5: {
        const int pair = CFxVariables::GetInt(db, u"SNAPISOPAIR", 0);
        // Indexed by the old value: from 0 the variable becomes 1 and planes[0], Top, is printed;
        // from 2 it becomes 0 and planes[2], Left, is printed.
        static const char* const planes[] = { QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Top"),
                                              QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Right"),
                                              QT_TRANSLATE_NOOP("CFxPredefinedShortcut", "IsometricPlane Left") };
        // Values outside 0 to 2 are kept as they are and must not reach planes as an index.
        if (pair < 0 || pair > 2) {
            CFxVariables::SetInt(db, u"SNAPISOPAIR", pair);
            break;
        }
        CFxVariables::SetInt(db, u"SNAPISOPAIR", (pair + 1) % 3);
        // A carriage return: during a command the message shows beside the prompt until the next
        // output replaces it, and never stands in the history in place of the prompt.
        services->Print(CFxString(QStringLiteral(" <") + tr(planes[pair]) + QStringLiteral(">\r")), document);
        break;
    }
    case Qt::Key_F6: {
        const int coords = CFxVariables::GetInt(u"COORDS", 1);
        // Steps from 0 to 1 to 2 and back to 0; another value stays.
        const int next = coords == 0 ? 1 : coords == 1 ? 2 : coords == 2 ? 0 : coords;
        CFxVariables::SetInt(u"COORDS", next);
        break;
    }
    case Qt::Key_F7:
        // 0 asks for on and 1 for off; any other value passes flip unchanged, is not 1 and so asks
        // for off.
        if (bar)
            bar->OnGRIDButton(flip(CFxVariables::GetInt(db, u"GRIDMODE", 0)) == 1);
        break;
    case Qt::Key_F8:
        if (bar)
            bar->OnORTHOButton(flip(CFxVariables::GetInt(db, u"ORTHOMODE", 0)) == 1);
        break;
    case Qt::Key_F9:
        if (bar)
            bar->OnSNAPButton(flip(CFxVariables::GetInt(db, u"SNAPMODE", 0)) == 1);
        break;
    case Qt::Key_F10:
        if (bar)
            bar->OnPOLARButton(!(CFxVariables::GetInt(u"DYNASNAP", 0) & 8));
        break;
    case Qt::Key_F11:
        if (bar)
            bar->OnENTTRACKButton(!(CFxVariables::GetInt(u"DYNASNAP", 0) & 16));
        break;
    default:
        return;
    }
    if (CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice())
        device->invalidate();
    if (QWidget* view = document->GetViewWidget())
        view->update();
}
