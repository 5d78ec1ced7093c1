/*
 * Shows the drafting modes as toggle buttons, with a text on the left and coordinates on the
 * right, and lets the user switch them. A toggled button calls its On...Button slot, which writes
 * a variable. A change made elsewhere comes back through Listener to OnVariableChanged, or through
 * DocumentListener to UpdateFromDocument, and both set the buttons with signals blocked, so that
 * showing a state does not switch it again. The mode macro fills the left text and decides which
 * variables the bar hears of. A Model/Sheet pair of buttons, used while the layout tabs are
 * hidden, follows the active layout and activates another.
 */
#include "CFxStatusBarImpl.h"
#include "CFxCurrentProfile.h"

#include "CFxCommandChain.h"
#include "CFxCoordinateLabel.h"
#include "CFxDIESELProvider.h"
#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxGridTracker.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxLayouts.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRefEditSettings.h"
#include "CFxRepaint.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "CFxVariables.h"

#include "OdDbBlockTableRecord.h"
#include "OdEditor.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdGePoint3d.h"
#include "OdStaticRxObject.h"

#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <cmath>

namespace {

// This and the next two helpers pass a null along: without services there is no manager, without a
// manager no document, without a document no database. Callers need to test only the last result.
CFxDocumentManager* documentManager()
{
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

CFxDocument* activeDocument()
{
    CFxDocumentManager* documents = documentManager();
    return documents ? documents->GetActiveDocument() : nullptr;
}

CFxDatabase* activeDatabase()
{
    CFxDocument* document = activeDocument();
    return document ? document->GetFxDatabase() : nullptr;
}

// A drawing's ORTHOMODE set by a toggle: the editor's reactors hear of it as of a typed change
// (a prompt that waits sets its rubber band by the new setting at once).
void tellOrthoChanged(CFxDatabase* db)
{
    if (OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor()); !editor.isNull())
        editor->fire_sysVarChanged(db, OdString(u"ORTHOMODE"));
}

int documentCount()
{
    CFxDocumentManager* documents = documentManager();
    return documents ? documents->GetDocumentCount() : 0;
}

bool displayLayoutTabs()
{
    // Without display preferences the tabs count as shown, so the bar starts with the MODEL button
    // and not with the Model/Sheet pair.
    CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
    return display ? display->GetDisplayLayoutTabs() : true;
}

// A state message of the drafting toggles, in angle brackets, on the active document's
// command window (the window escapes it, so the user reads the brackets).
void printState(const QString& text)
{
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(QLatin1Char('<') + text + QLatin1Char('>')), activeDocument());
}

// Bits of DYNASNAP, independent of each other: 24 has polar tracking and ETrack both on, and
// clearing 8 from it leaves 16.
const int kPolarBit = 8;
const int kTrackBit = 16;

// The mark in OSMODE that turns object snaps off while the chosen ones stay stored beside it, so
// that turning them on again brings back the same choice.
int osnapOffBit()
{
    return CFxUtils::ConvertToOSMODE(15);
}

} // namespace

// The status bar's ear on the editor: every changed variable reaches OnVariableChanged.
class CFxStatusBarImpl::Listener : public OdStaticRxObject<OdEditorReactor>
{
public:
    explicit Listener(CFxStatusBarImpl* bar) : m_bar(bar) {}
    void sysVarChanged(OdDbDatabase* db, const OdString& name) override
    {
        // Null once the bar's destructor has begun; a variable changed after that is ignored.
        if (m_bar)
            m_bar->OnVariableChanged(db, name.qstr());
    }
    CFxStatusBarImpl* m_bar;
};

// Documents made, given a drawing or activated show in the toggles.
class CFxStatusBarImpl::DocumentListener : public CFxDocumentManagerReactor
{
public:
    explicit DocumentListener(CFxStatusBarImpl* bar) : m_bar(bar) {}
    void DocumentCreated(CFxDocument* document) override { m_bar->UpdateFromDocument(document); }
    void DatabaseAttached(CFxDocument* document) override { m_bar->UpdateFromDocument(document); }
    void DocumentActivated(CFxDocument* document) override { m_bar->UpdateFromDocument(document); }
    void DocumentBecameCurrent(CFxDocument* document) override { m_bar->UpdateFromDocument(document); }
    CFxStatusBarImpl* m_bar;
    // The manager this listener joined. The destructor compares it with the current one before it
    // leaves, since a reactor may only be taken from the manager it was added to.
    CFxDocumentManager* m_manager = nullptr;
};

// Builds the widgets first, then connects them, then joins the editor and the document manager, so
// that a notice from either finds the buttons in place. The listener has to exist before
// HearVariables, which hands its pointer to the editor. The progress bar is made without a parent
// and gets one from addWidget.
CFxStatusBarImpl::CFxStatusBarImpl(QWidget* parent)
    : QStatusBar(parent), m_left(new QLabel(this)), m_progress(new QProgressBar()), m_right(new CFxCoordinateLabel(this))
{
    setObjectName(QStringLiteral("statusBar"));
    setFocusPolicy(Qt::NoFocus);
    m_left->setObjectName(QStringLiteral("left_label"));
    m_left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_left, 1);

    m_group1 = new QGroupBox(this);
    auto* hbox1 = new QHBoxLayout(m_group1);
    hbox1->setObjectName(QStringLiteral("hbox_1"));
    hbox1->setContentsMargins(0, 0, 0, 0);
    addWidget(m_group1, 0);
    m_snap = AddButton("SNAP", tr("Snap"));
    m_grid = AddButton("GRID", tr("Grid"));
    m_ortho = AddButton("ORTHO", tr("Ortho"));
    for (QToolButton* b : { m_snap, m_grid, m_ortho })
        hbox1->addWidget(b, 0);

    m_group2 = new QGroupBox(this);
    auto* hbox2 = new QHBoxLayout(m_group2);
    hbox2->setObjectName(QStringLiteral("hbox_2"));
    hbox2->setContentsMargins(0, 0, 0, 0);
    addWidget(m_group2, 0);
    m_polar = AddButton("POLAR", tr("Polar"));
    m_esnap = AddButton("ESNAP", tr("ESnap"));
    m_etrack = AddButton("ETRACK", tr("ETrack"));
    m_lwt = AddButton("LWT", tr("LWeight"));
    m_model = AddButton("MODEL", tr("MODEL"));
    for (QToolButton* b : { m_polar, m_esnap, m_etrack, m_lwt, m_model })
        hbox2->addWidget(b, 0);

    m_pair = new QWidget(this);
    auto* hbox3 = new QHBoxLayout(m_pair);
    hbox3->setObjectName(QStringLiteral("hbox_3"));
    hbox3->setContentsMargins(0, 0, 0, 0);
    addWidget(m_pair, 0);
    // These names differ from that of the MODEL button only in case or word, and findChild
    // compares names exactly, so "Model" and "MODEL" are two different buttons.
    m_modelLayout = AddButton("Model", tr("Model"));
    m_sheetLayout = AddButton("Sheet", tr("Sheet"));
    // The arrow part opens the layout menu, while a click on the rest of the button toggles it and
    // so activates the sheet.
    m_sheetLayout->setPopupMode(QToolButton::MenuButtonPopup);
    hbox3->addWidget(m_modelLayout, 0);
    hbox3->addWidget(m_sheetLayout, 0);

    m_right->setObjectName(QStringLiteral("right_label"));
    m_right->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Room for a typical long coordinate from the start, so that the neighbours do not shift with
    // ordinary cursor moves.
    m_right->setMinimumWidth(m_right->WidthFor(QStringLiteral("10000.0000, 10000.0000, 0.0000")));
    m_right->setContextMenuPolicy(Qt::CustomContextMenu);
    addPermanentWidget(m_right, 1);
    m_progress->setRange(0, 100);
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_progress, 1);
    m_progress->hide();

    // toggled is sent for a change made by code as well as for a click. Code that only shows a
    // state therefore has to block the button's signals, as SetButtonChecked does.
    connect(m_snap, &QToolButton::toggled, this, &CFxStatusBarImpl::OnSNAPButton);
    connect(m_grid, &QToolButton::toggled, this, &CFxStatusBarImpl::OnGRIDButton);
    connect(m_ortho, &QToolButton::toggled, this, &CFxStatusBarImpl::OnORTHOButton);
    connect(m_polar, &QToolButton::toggled, this, &CFxStatusBarImpl::OnPOLARButton);
    connect(m_esnap, &QToolButton::toggled, this, &CFxStatusBarImpl::OnENTSNAPButton);
    connect(m_etrack, &QToolButton::toggled, this, &CFxStatusBarImpl::OnENTTRACKButton);
    connect(m_lwt, &QToolButton::toggled, this, &CFxStatusBarImpl::OnLWTButton);
    connect(m_model, &QToolButton::toggled, this, &CFxStatusBarImpl::OnMODELButton);
    connect(m_modelLayout, &QToolButton::toggled, this, &CFxStatusBarImpl::OnMODELLAYOUTButton);
    connect(m_sheetLayout, &QToolButton::toggled, this, &CFxStatusBarImpl::OnMODELLAYOUTButton);
    // The MODEL button is not in this list, so a right click on it opens no menu. OnAction looks
    // through the same widgets to find the one a menu belonged to.
    for (QWidget* w : std::initializer_list<QWidget*>{ m_snap, m_grid, m_ortho, m_polar, m_esnap, m_etrack, m_lwt,
                                                       m_modelLayout, m_sheetLayout, m_right })
        connect(w, &QWidget::customContextMenuRequested, this, &CFxStatusBarImpl::DisplayContextMenu);

    // Either the MODEL button or the Model/Sheet pair is visible, depending on whether the layout
    // tabs are shown.
    const bool tabs = displayLayoutTabs();
    m_pair->setVisible(!tabs);
    m_model->setVisible(tabs);

    m_listener = std::make_unique<Listener>(this);
    if (OdEditor* editor = odedEditor())
        editor->addReactor(m_listener.get());
    // Asks whether the flag has been set at all, not whether it is true; HearVariables looks at
    // its value.
    if (m_hasModeMacro)
        HearVariables();
    m_documentListener = std::make_unique<DocumentListener>(this);
    if (CFxDocumentManager* documents = documentManager()) {
        m_documentListener->m_manager = documents;
        documents->AddReactor(m_documentListener.get());
    }
}

CFxStatusBarImpl::~CFxStatusBarImpl()
{
    // Cut first, so that a notice that still arrives while the reactor is being removed does not
    // reach a half destroyed bar.
    m_listener->m_bar = nullptr;
    if (OdEditor* editor = odedEditor())
        editor->removeReactor(m_listener.get());
    // Only while the manager it joined is still the service object's.
    if (CFxDocumentManager* documents = documentManager(); documents && documents == m_documentListener->m_manager)
        documents->RemoveReactor(m_documentListener.get());
}

// The name is the key by which GetButton finds the button later. Without a focus policy of its own
// the button leaves the keyboard where it was, and it must be checkable for toggled to be sent.
QToolButton* CFxStatusBarImpl::AddButton(const char* name, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    return button;
}

QToolButton* CFxStatusBarImpl::GetButton(const QString& objectName) const
{
    // The buttons sit in the frames of their groups.
    return findChild<QToolButton*>(objectName);
}

QMenu* CFxStatusBarImpl::GetLayoutMenu() const
{
    // Null until UpdateLayoutButtons has built the first menu.
    return m_sheetLayout->menu();
}

// ---- The kernel's interface ------------------------------------------------------------------

void CFxStatusBarImpl::BeginProgress(const CFxString& text)
{
    {
        const QSignalBlocker blocker(this);
        // The progress bar takes the place of the coordinates until EndProgress swaps them back.
        m_right->hide();
        m_progress->reset();
        m_progress->show();
    }
    SetText(text, true);
}

void CFxStatusBarImpl::SetProgress(double value)
{
    // Values outside 0 to 100, infinities and NaN leave the bar as it stands. The fraction is cut
    // off, so 99.9 shows 99 and only 100 fills the bar.
    if (std::isfinite(value) && value >= 0 && value <= 100)
        m_progress->setValue(int(value));
}

void CFxStatusBarImpl::EndProgress()
{
    {
        const QSignalBlocker blocker(this);
        m_progress->hide();
        m_right->show();
        // Set directly, past the fallbacks of SetText: the blank stays until the next left text or
        // the next RefreshModeMacro.
        m_left->setText(QStringLiteral(" "));
    }
    SetText(CFxString(QStringLiteral(" ")), false);
}

CFxString CFxStatusBarImpl::GetText(bool left) const
{
    return CFxString(left ? m_left->text() : m_right->Text());
}

void CFxStatusBarImpl::SetText(const CFxString& text, bool left)
{
    QString shown = text.toQString();
    if (left) {
        // An empty left text is filled in steps: first the mode macro's value, when a document is
        // open, then the message of a running in-place edit, and only then is the label left
        // empty. A single space is not empty and so blanks the label.
        if (documentCount() > 0 && shown.isEmpty())
            shown = m_modeMacro.toQString();
        CFxDatabase* db = activeDatabase();
        if (shown.isEmpty() && db && !CFxVariables::GetText(u"REFEDITNAME").isEmpty()) {
            // An in-place edit runs: its record on the drawing's history tells what it edits.
            CFxDatabaseHistory* history = db->GetHistory();
            CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString(QStringLiteral("REFEDIT"))) : nullptr;
            if (auto* edit = dynamic_cast<CFxRefEditSettings*>(stack ? stack->Top() : nullptr)) {
                m_left->setText(edit->IsXref() ? tr("Editing Reference In-Place") : tr("Editing Block In-Place"));
                return;
            }
        }
        m_left->setText(shown);
        return;
    }
    ShowRightText(shown, true);
}

void CFxStatusBarImpl::ShowRightText(const QString& shown, bool paintNow)
{
    // The coordinate label grows to hold a longer text, and never shrinks.
    m_right->ShowText(shown);
    // Painting at once shows the text even while a long operation keeps the event loop from
    // running.
    if (paintNow)
        CFxRepaint::Now(m_right);
}

void CFxStatusBarImpl::SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base)
{
    CFxDatabase* database = activeDatabase();
    CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    if (!formatter)
        return;
    // The offset of the point from the base point (where the point lies as seen from the
    // base), when asked for and COORDS shows distances.
    const bool offset = relative && base && CFxVariables::GetInt(u"COORDS", 1) == 2;
    OdGePoint3d value = point;
    // With COORDS 2, a base of (10, 10, 0) and a point of (13, 14, 0) the value is (3, 4, 0), and
    // its text gets an @ in front.
    if (offset)
        value = OdGePoint3d(point.x - base->x, point.y - base->y, point.z - base->z);
    QString text;
    // With any result other than 5100 the label keeps its former text.
    if (formatter->PointToString(text, value, QLatin1Char(',')) != 5100)
        return;
    if (offset)
        text.prepend(QLatin1Char('@'));
    // The cursor's point follows the mouse, whose moves come through the event loop: the label
    // is painted with the next paint, so a burst of moves paints it once.
    ShowRightText(text, false);
}

void CFxStatusBarImpl::ShowCursorPoint(CFxStatusBar* bar, const OdGePoint3d& world, bool leftButtonDown,
                                       const OdGePoint3d* base)
{
    const int coords = CFxVariables::GetInt(u"COORDS", 1);
    // With COORDS 0 the display stands still and takes a point only while the left button is down;
    // 1 and 2 follow each move. A value outside 0 to 2 shows nothing new.
    if (!bar || coords < 0 || coords > 2 || (coords == 0 && !leftButtonDown))
        return;
    CFxDatabase* database = activeDatabase();
    CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    if (!formatter)
        return;
    // A coordinate system without axes leaves the world point as it is.
    OdGePoint3d point, from;
    formatter->PointToUCS(world, point);
    // The base goes through the same conversion as the point, because SetCoordinates subtracts one
    // from the other and both must be in one coordinate system.
    if (base)
        formatter->PointToUCS(*base, from);
    bar->SetCoordinates(point, base != nullptr, base ? &from : nullptr);
}

// ---- Following the drawing ---------------------------------------------------------------------

void CFxStatusBarImpl::ShowToggleButtons(bool show)
{
    const bool tabs = displayLayoutTabs();
    // The frames go before their buttons and come back after them, so the buttons change while
    // their frame is hidden.
    if (!show) {
        m_group1->hide();
        m_group2->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ m_snap, m_grid, m_ortho, m_polar, m_esnap, m_etrack, m_lwt, m_right })
        w->setVisible(show);
    m_model->setVisible(show && tabs);
    m_left->setText(QString());
    m_pair->setVisible(show && !tabs);
    if (show) {
        m_group1->show();
        m_group2->show();
    }
}

void CFxStatusBarImpl::SetLayoutTabsHidden(bool hidden)
{
    m_model->setVisible(!hidden);
    m_pair->setVisible(hidden);
    // Must follow the setVisible above: UpdateLayoutButtons returns at once while the pair is
    // hidden.
    if (hidden)
        UpdateLayoutButtons();
}

void CFxStatusBarImpl::UpdateFromDocument(CFxDocument* document)
{
    // The toggles belong to the active document alone; a notice about another one, for example a
    // drawing attached in the background, changes nothing.
    if (!document || document != activeDocument())
        return;
    if (CFxDatabase* db = document->GetFxDatabase()) {
        // An active block other than the model space means that a sheet is being worked on.
        SetModelButtonChecked(db->GetActiveBlockId() != db->getModelSpaceId());
        const bool ortho = CFxVariables::GetInt(db, u"ORTHOMODE", 0) == 1;
        SetOrthoButtonChecked(ortho);
        // Ortho and polar tracking are never shown on together. The polar button is only cleared
        // here, not set from DYNASNAP, which is no variable of the drawing.
        if (ortho)
            SetPolarButtonChecked(false);
        SetGridButtonChecked(CFxVariables::GetInt(db, u"GRIDMODE", 0) == 1);
        SetSnapButtonChecked(CFxVariables::GetInt(db, u"SNAPMODE", 0) == 1);
        SetLwtButtonChecked(CFxVariables::GetInt(db, u"LWDISPLAY", 0) == 1);
    }
    UpdateLayoutButtons();
    RefreshModeMacro();
}

void CFxStatusBarImpl::RefreshModeMacro(OdDbDatabase*, const OdString*)
{
    const QString macro = CFxVariables::GetText(u"MODEMACRO");
    // An unset flag counts as true, as it does in HearVariables. A first call with an empty macro
    // is therefore a change from true to false and narrows what the bar hears, while a first call
    // with a macro needs no change.
    const bool hadModeMacro = m_hasModeMacro.value_or(true);
    m_hasModeMacro = !macro.isEmpty();
    if (hadModeMacro != *m_hasModeMacro)
        HearVariables();
    // Comes after HearVariables, so the choice of variables is right even while no document is
    // open.
    if (documentCount() == 0)
        return;
    if (macro.isEmpty()) {
        m_modeMacro = CFxString();
    } else {
        const std::optional<CFxString> value = EvaluateFxDIESEL(activeDocument(), CFxString(macro), false);
        // A macro that cannot be evaluated, or whose value is empty, is shown as it was written.
        m_modeMacro = value && !value->toQString().isEmpty() ? *value : CFxString(macro);
    }
    // An empty macro is passed on too, which lets SetText show the message of an in-place edit.
    SetText(m_modeMacro, true);
}

// Shows a state without causing one: with the signals blocked the toggled slot does not run, so no
// variable is written and no message printed. A name without a button changes nothing.
void CFxStatusBarImpl::SetButtonChecked(const char* name, bool checked)
{
    if (QToolButton* button = GetButton(QLatin1String(name))) {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    }
}

void CFxStatusBarImpl::SetSnapButtonChecked(bool checked) { SetButtonChecked("SNAP", checked); }
void CFxStatusBarImpl::SetGridButtonChecked(bool checked) { SetButtonChecked("GRID", checked); }
void CFxStatusBarImpl::SetOrthoButtonChecked(bool checked) { SetButtonChecked("ORTHO", checked); }
void CFxStatusBarImpl::SetPolarButtonChecked(bool checked) { SetButtonChecked("POLAR", checked); }
void CFxStatusBarImpl::SetESnapButtonChecked(bool checked) { SetButtonChecked("ESNAP", checked); }
void CFxStatusBarImpl::SetETrackButtonChecked(bool checked) { SetButtonChecked("ETRACK", checked); }
void CFxStatusBarImpl::SetDynButtonChecked(bool checked) { SetButtonChecked("DYN", checked); }
void CFxStatusBarImpl::SetLwtButtonChecked(bool checked) { SetButtonChecked("LWT", checked); }

void CFxStatusBarImpl::SetModelButtonChecked(bool sheet)
{
    // This button tells where the user is by its text, not by its check mark, so it is set checked
    // whatever the state.
    SetButtonChecked("MODEL", true);
    m_model->setText(sheet ? tr("SHEET") : tr("MODEL"));
}

// Reads the new value back and shows it in the button concerned. A null database stands for a
// variable that is not bound to one drawing and passes the test below. The slots for ortho and
// lineweight call this themselves after using the database's own setter.
void CFxStatusBarImpl::OnVariableChanged(OdDbDatabase* database, const QString& rawName)
{
    // Every variable a script sets comes here: the name is compared in place, not copied.
    struct Name
    {
        const QString& text;
        // Names of another length (LASTPROMPT, set with every line shown) end at the length.
        bool operator==(QLatin1String other) const
        {
            return text.size() == other.size() && text.compare(other, Qt::CaseInsensitive) == 0;
        }
    } name{ rawName };
    CFxDatabase* db = activeDatabase();
    // A drawing's variable of another drawing than the active one shows nothing here.
    if (database && database != db)
        return;
    if (name == QLatin1String("SNAPMODE")) {
        SetSnapButtonChecked(CFxVariables::GetInt(db, u"SNAPMODE", 0) == 1);
    } else if (name == QLatin1String("GRIDMODE")) {
        SetGridButtonChecked(CFxVariables::GetInt(db, u"GRIDMODE", 0) == 1);
    } else if (name == QLatin1String("ORTHOMODE")) {
        const bool ortho = CFxVariables::GetInt(db, u"ORTHOMODE", 0) == 1;
        SetOrthoButtonChecked(ortho);
        // Ortho and polar tracking exclude each other.
        const int dynasnap = CFxVariables::GetInt(u"DYNASNAP", 0);
        // This clears polar only while ortho is on, and the DYNASNAP branch clears ortho only
        // while polar is on. Each step removes the other's condition, so the two cannot set each
        // other off without end.
        if (ortho && (dynasnap & kPolarBit))
            CFxVariables::SetInt(u"DYNASNAP", dynasnap & ~kPolarBit);
    } else if (name == QLatin1String("LWDISPLAY")) {
        SetLwtButtonChecked(CFxVariables::GetInt(db, u"LWDISPLAY", 0) == 1);
    } else if (name == QLatin1String("OSMODE")) {
        const int osmode = CFxVariables::GetInt(u"OSMODE", 0);
        // The button is on only when some snap is chosen and the off mark is not set; 0 means that
        // nothing is chosen and shows as off.
        SetESnapButtonChecked(osmode != 0 && !(osmode & osnapOffBit()));
    } else if (name == QLatin1String("DYNASNAP")) {
        const int dynasnap = CFxVariables::GetInt(u"DYNASNAP", 0);
        SetPolarButtonChecked(dynasnap & kPolarBit);
        SetETrackButtonChecked(dynasnap & kTrackBit);
        if (dynasnap & kPolarBit) {
            // Polar tracking turns ortho off in every open drawing.
            if (CFxDocumentManager* documents = documentManager())
                for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
                    if (CFxDocument* d = documents->GetDocument(i))
                        if (CFxDatabase* other = d->GetFxDatabase(); other && CFxVariables::GetInt(other, u"ORTHOMODE", 0)) {
                            // Only drawings that have ortho on are written to and announced; the
                            // others hear nothing.
                            CFxVariables::SetInt(other, u"ORTHOMODE", 0);
                            tellOrthoChanged(other);
                        }
            SetOrthoButtonChecked(false);
        }
    } else if (name == QLatin1String("DYNMODE")) {
        SetDynButtonChecked(CFxVariables::GetInt(u"DYNMODE", 0) > 0);
    } else if (name == QLatin1String("TILEMODE") || name == QLatin1String("CVPORT") || name == QLatin1String("CTAB")) {
        if (db)
            SetModelButtonChecked(db->GetActiveBlockId() != db->getModelSpaceId());
        // Also reached without a database, where it returns without a change.
        UpdateLayoutButtons();
    }
    // A macro may show any variable, so while there is one each change evaluates it again. Without
    // one only a change of MODEMACRO itself does, since a macro may have been set just now.
    if (name == QLatin1String("MODEMACRO") || m_hasModeMacro.value_or(true))
        RefreshModeMacro();
}

void CFxStatusBarImpl::HearVariables()
{
    // A mode macro may show any variable; without one the bar hears of those its toggles show
    // and of MODEMACRO alone (a running script changes LASTPROMPT with every line it shows).
    static const QStringList toggles{ QStringLiteral("SNAPMODE"), QStringLiteral("GRIDMODE"),
                                      QStringLiteral("ORTHOMODE"), QStringLiteral("LWDISPLAY"),
                                      QStringLiteral("OSMODE"), QStringLiteral("DYNASNAP"),
                                      QStringLiteral("DYNMODE"), QStringLiteral("TILEMODE"),
                                      QStringLiteral("CVPORT"), QStringLiteral("CTAB"),
                                      QStringLiteral("MODEMACRO") };
    // No list at all asks for all variables. An unset flag does the same, so that nothing is
    // missed before the first RefreshModeMacro.
    if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
        editor->setSysVarsHeard(m_listener.get(),
                                m_hasModeMacro.value_or(true) ? std::nullopt : std::optional<QStringList>(toggles));
}

// ---- The toggles ---------------------------------------------------------------------------------

void CFxStatusBarImpl::OnSNAPButton(bool on)
{
    if (CFxDatabase* db = activeDatabase()) {
        CFxVariables::SetInt(db, u"SNAPMODE", on ? 1 : 0);
        // Read back instead of taking on for granted, so the button shows the value the variable
        // really has if it did not take the new one.
        SetSnapButtonChecked(CFxVariables::GetInt(db, u"SNAPMODE", 0) == 1);
    }
    printState(on ? tr("Snap On") : tr("Snap Off"));
}

void CFxStatusBarImpl::OnGRIDButton(bool on)
{
    printState(on ? tr("Grid On") : tr("Grid Off"));
    CFxDocument* document = activeDocument();
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db)
        return;
    // A grid too dense to show is still switched on: the variable and the button agree, and
    // the view leaves the grid out while it stays too dense.
    if (on && CFxGridTracker::IsGridTooDense(document))
        if (CFxSystemServices* services = GetFxSystemServices())
            services->Print(CFxString(tr("Grid too dense to display ")), document);
    // Written after the message about density, which therefore appears between the state message
    // and the change itself.
    CFxVariables::SetInt(db, u"GRIDMODE", on ? 1 : 0);
    SetGridButtonChecked(CFxVariables::GetInt(db, u"GRIDMODE", 0) == 1);
}

// Uses the database's own setter, then calls OnVariableChanged by hand to bring the button in line
// with the stored value and to clear polar tracking. If the setter throws, the value read back is
// the old one and the button returns to it. The editor's reactors are told last.
void CFxStatusBarImpl::OnORTHOButton(bool on)
{
    if (CFxDatabase* db = activeDatabase()) {
        try {
            db->setORTHOMODE(on ? 1 : 0);
        } catch (const OdError&) {
        }
        OnVariableChanged(db, QStringLiteral("ORTHOMODE"));
        tellOrthoChanged(db);
    }
    printState(on ? tr("Ortho On") : tr("Ortho Off"));
}

void CFxStatusBarImpl::OnPOLARButton(bool on)
{
    const int dynasnap = CFxVariables::GetInt(u"DYNASNAP", 0);
    // Touches bit 8 alone: 16 becomes 24 when turned on and 16 again when turned off, so ETrack
    // keeps its state.
    CFxVariables::SetInt(u"DYNASNAP", on ? dynasnap | kPolarBit : dynasnap & ~kPolarBit);
    SetPolarButtonChecked(CFxVariables::GetInt(u"DYNASNAP", 0) & kPolarBit);
    printState(on ? tr("Polar On") : tr("Polar Off"));
}

void CFxStatusBarImpl::OnENTSNAPButton(bool on)
{
    const int off = osnapOffBit();
    int osmode = CFxVariables::GetInt(u"OSMODE", 0);
    // Nothing can be turned on when OSMODE is 0, or when it holds the off mark and no snap beside
    // it. Turning off with the mark alone passes on to the ordinary path, which writes the same
    // value again.
    if (osmode == 0 || (osmode == off && on)) {
        // No object snap is chosen yet: the settings open on their object-snap page; without
        // them (a build whose command modules lack them) the user is told how to choose snaps.
        if (CFxSystemServices* services = GetFxSystemServices()) {
            if (CFxCommandChain::CommandExists(QStringLiteral("DRAFTINGOPTIONS")))
                services->SendCommandString(false, CFxString(QStringLiteral("^P'_+DRAFTINGOPTIONS 3")), nullptr);
            else
                services->PrintLine(CFxString(tr("No object snap is chosen yet: choose them with OSMODE, then turn ESnap on.")),
                                activeDocument());
        }
        // The click has already flipped the button; this puts it back, as the snaps did not
        // change.
        SetESnapButtonChecked(!on);
        return;
    }
    // Only the off mark changes and the chosen snaps stay stored, so the same ones return when the
    // button is turned on again.
    osmode = on ? osmode & ~off : osmode | off;
    CFxVariables::SetInt(u"OSMODE", osmode);
    SetESnapButtonChecked(on);
    printState(on ? tr("ESnaps On") : tr("ESnaps Off"));
}

void CFxStatusBarImpl::OnENTTRACKButton(bool on)
{
    const int dynasnap = CFxVariables::GetInt(u"DYNASNAP", 0);
    // Bit 16 alone changes; polar tracking in bit 8 is kept, so turning ETrack off makes 24 into
    // 8.
    CFxVariables::SetInt(u"DYNASNAP", on ? dynasnap | kTrackBit : dynasnap & ~kTrackBit);
    SetETrackButtonChecked(CFxVariables::GetInt(u"DYNASNAP", 0) & kTrackBit);
    printState(on ? tr("ETrack On") : tr("ETrack Off"));
}

void CFxStatusBarImpl::OnLWTButton(bool on)
{
    if (CFxDatabase* db = activeDatabase()) {
        try {
            db->setLWDISPLAY(on);
        } catch (const OdError&) {
        }
        // Sets the button from the stored value, which is still the old one if the setter threw.
        OnVariableChanged(db, QStringLiteral("LWDISPLAY"));
    }
}

void CFxStatusBarImpl::OnDYNButton(bool on)
{
    const int mode = CFxVariables::GetInt(u"DYNMODE", 0);
    int next = mode;
    // The sign holds on and off and the number keeps the chosen mode: off turns 3 into -3, and on
    // turns -3 back into 3. From 0 there is no earlier choice, so on takes 3, while off leaves 0.
    if (on)
        next = mode < 0 ? -mode : (mode == 0 ? 3 : mode);
    else
        next = mode > 0 ? -mode : mode;
    // An unchanged mode is not written, so no needless change is announced.
    if (next != mode)
        CFxVariables::SetInt(u"DYNMODE", next);
}

void CFxStatusBarImpl::OnMODELButton(bool)
{
    // The click has just unchecked the button; it is set again with its signals blocked, so this
    // slot does not call itself.
    SetButtonChecked("MODEL", true);
    CFxDatabase* db = activeDatabase();
    if (!db)
        return;
    CFxCommandChain chain;
    chain.Cancel().Cancel();
    // Three places to start from: the Model tab goes to a sheet by setting TILEMODE to 0, the
    // model space active within a sheet goes to the sheet by SHEETMODE, and the sheet itself goes
    // into the model space by MODELMODE.
    if (db->IsModelLayoutActive())
        chain.String(QStringLiteral("._TILEMODE")).Long(0);
    else if (db->GetActiveBlockId() == db->getModelSpaceId())
        chain.String(QStringLiteral("._SHEETMODE"));
    else
        chain.String(QStringLiteral("._MODELMODE"));
    CFxSystemServices::CFxExpressionParserData options;
    chain.Send(&options);
}

// ---- Context menus ---------------------------------------------------------------------------------

CFxMenu* CFxStatusBarImpl::BuildContextMenu(QWidget* requester)
{
    // Makes a new menu for the widget that asked, with entries that fit its present state, or
    // gives null for a widget without a menu. The caller has to see to its deletion. OnAction
    // recognises an entry by its translated text, so a text changed here must be changed there as
    // well.
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QWidget* parent = frame && frame->GetMainWindow() ? frame->GetMainWindow() : this;
    auto* menu = new CFxMenu(parent);
    auto add = [&](const QString& text, bool enabled) {
        QAction* action = new QAction(text, this);
        // The widget travels as a plain number. OnAction compares it with the addresses of the
        // bar's own widgets and never follows it as a pointer.
        action->setData(QVariant::fromValue<quint64>(quint64(reinterpret_cast<quintptr>(requester))));
        action->setToolTip(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, &CFxStatusBarImpl::OnAction);
        // The entry goes with the menu.
        connect(menu, &QObject::destroyed, action, &QObject::deleteLater);
        menu->addAction(action);
        return action;
    };
    auto* button = qobject_cast<QToolButton*>(requester);
    if (requester == m_snap) {
        const int snapType = CFxVariables::GetInt(u"SNAPTYPE", 0);
        // The entry for the state in force is disabled: with snap on and SNAPTYPE 0 the grid entry
        // is grey, while polar and Off can be chosen.
        add(tr("Grid Snap On"), !(m_snap->isChecked() && snapType == 0));
        add(tr("Polar Snap On"), !(m_snap->isChecked() && snapType == 1));
        add(tr("Off"), m_snap->isChecked());
        menu->addSeparator();
        add(tr("Settings..."), CFxCommandChain::CommandExists(QStringLiteral("DRAFTINGOPTIONS")));
    } else if (requester == m_modelLayout || requester == m_sheetLayout) {
        add(tr("Display Sheet and Model Tabs"), true);
    } else if (button && button != m_model && GetButton(button->objectName()) == button) {
        // Only the entry that would change the state is enabled, which is why OnAction can answer
        // both On and Off with a plain toggle.
        add(tr("On"), !button->isChecked());
        add(tr("Off"), button->isChecked());
        menu->addSeparator();
        // Ortho's settings entry stays disabled; for the other buttons it depends on whether the
        // command behind it exists.
        add(tr("Settings..."), button != m_ortho
                                   && CFxCommandChain::CommandExists(button == m_lwt ? QStringLiteral("LINEWEIGHT")
                                                                                    : QStringLiteral("DRAFTINGOPTIONS")));
    } else if (requester == m_right) {
        CFxDocument* document = activeDocument();
        const int coords = CFxVariables::GetInt(u"COORDS", 1);
        const bool command = document && document->IsCommandActive();
        auto* input = document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetInputPointManager()) : nullptr;
        const bool base = input && input->GetBasePoint().has_value();
        // Relative needs a running command with a base point to measure from. Absolute is offered
        // during a command unless it is set already, and otherwise only when the display is off.
        add(tr("Relative"), command && base && coords != 2);
        add(tr("Absolute"), command ? coords != 1 : coords == 0);
        add(tr("Off"), coords != 0);
    } else {
        // Reached for the MODEL button, for a null requester and for widgets that are not the
        // bar's own.
        delete menu;
        return nullptr;
    }
    return menu;
}

void CFxStatusBarImpl::DisplayContextMenu(const QPoint&)
{
    // The sender tells which widget was clicked, so this works only as a slot; called directly it
    // has no sender, gets no menu and returns.
    CFxMenu* menu = BuildContextMenu(qobject_cast<QWidget*>(sender()));
    if (!menu)
        return;
    // Made for this one showing: it goes once it has closed.
    menu->SetDeleteWhenClosed(true);
    m_contextMenu = menu;
    // popup returns at once with the menu still open, so the menu cannot be deleted here.
    menu->popup(QCursor::pos());
}

// Leaves the signals on, unlike SetButtonChecked, so the button's slot runs as after a click and
// writes the variable.
void CFxStatusBarImpl::Toggle(QToolButton* button)
{
    button->toggle();
}

void CFxStatusBarImpl::OnAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const quint64 address = action->data().toULongLong();
    QWidget* requester = nullptr;
    // The requester must still be one of this bar's widgets.
    for (QWidget* w : std::initializer_list<QWidget*>{ m_snap, m_grid, m_ortho, m_polar, m_esnap, m_etrack, m_lwt,
                                                       m_modelLayout, m_sheetLayout, m_right })
        if (quint64(reinterpret_cast<quintptr>(w)) == address)
            requester = w;
    if (!requester)
        return;
    const QString text = action->text();
    auto* button = qobject_cast<QToolButton*>(requester);
    if (button && text == tr("Settings...")) {
        // The number after the command is the page to open, from 0 for snap to 4 for ETrack. Ortho
        // matches no branch and leaves the macro empty, so nothing is sent.
        QString macro;
        if (button == m_snap)
            macro = QStringLiteral("^P'_+DRAFTINGOPTIONS 0 ^P");
        else if (button == m_grid)
            macro = QStringLiteral("^P'_+DRAFTINGOPTIONS 1 ^P");
        else if (button == m_polar)
            macro = QStringLiteral("^P'_+DRAFTINGOPTIONS 2 ^P");
        else if (button == m_esnap)
            macro = QStringLiteral("^P'_+DRAFTINGOPTIONS 3 ^P");
        else if (button == m_etrack)
            macro = QStringLiteral("^P'_+DRAFTINGOPTIONS 4 ^P");
        else if (button == m_lwt)
            macro = QStringLiteral("^P'_LINEWEIGHT ^P");
        if (!macro.isEmpty())
            if (CFxSystemServices* services = GetFxSystemServices())
                services->SendCommandString(false, CFxString(macro), nullptr);
        return;
    }
    if (button == m_snap) {
        // Both kinds of snap need snap on, so it is switched on before its type is set. Off can be
        // chosen only while snap is on; this step is then skipped and the toggle below turns snap
        // off.
        if (!m_snap->isChecked())
            Toggle(m_snap);
        if (text == tr("Grid Snap On"))
            CFxVariables::SetInt(u"SNAPTYPE", 0);
        else if (text == tr("Polar Snap On"))
            CFxVariables::SetInt(u"SNAPTYPE", 1);
        else
            Toggle(m_snap);
        return;
    }
    // The pair's menu has a single entry, so its text is not compared. The choice is stored in the
    // profile when there is one, and the bar changes over in either case.
    if (button == m_modelLayout || button == m_sheetLayout) {
        if (CFxPreferencesDisplay* display = CFxCurrentProfile::Display())
            display->SetDisplayLayoutTabs(true);
        SetLayoutTabsHidden(false);
        return;
    }
    if (button) {
        Toggle(button);
        return;
    }
    if (requester == m_right) {
        if (text == tr("Relative"))
            CFxVariables::SetInt(u"COORDS", 2);
        else if (text == tr("Absolute"))
            CFxVariables::SetInt(u"COORDS", 1);
        else if (text == tr("Off"))
            CFxVariables::SetInt(u"COORDS", 0);
    }
}

// ---- The Model/Sheet pair ------------------------------------------------------------------------

void CFxStatusBarImpl::UpdateLayoutButtons()
{
    // Brings the Model/Sheet pair in line with the active layout: check marks, tool tips, the
    // stored id of the model layout, and the sheet menu. An early return at a failed step leaves
    // the rest as it was, the menu included.
    CFxDatabase* db = activeDatabase();
    // isHidden asks whether a widget was hidden explicitly, so the pair is kept up to date even
    // while the window itself is not on the screen.
    if (m_modelLayout->isHidden() || m_sheetLayout->isHidden() || m_pair->isHidden() || !db)
        return;
    const bool model = db->IsModelLayoutActive();
    {
        // Without the blockers setChecked would call OnMODELLAYOUTButton, which would activate a
        // layout merely because its state is being shown.
        const QSignalBlocker b1(m_modelLayout);
        const QSignalBlocker b2(m_sheetLayout);
        m_modelLayout->setChecked(model);
        m_sheetLayout->setChecked(!model);
    }
    // Recorded once and used again on later calls, so the height is lowered by one a single time,
    // say from 20 to 19, and not anew at each update.
    if (!m_sheetGeometry.isValid()) {
        m_sheetGeometry = m_sheetLayout->geometry();
        m_sheetGeometry.setHeight(m_sheetGeometry.height() - 1);
    }
    m_sheetLayout->setGeometry(m_sheetGeometry);
    try {
        // With the Model tab active, the tool tip names the sheet layout of the current paper
        // space.
        if (model) {
            OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
            if (paper.isNull())
                return;
            m_sheetLayout->setText(tr("Sheet"));
            if (OdDbLayoutPtr layout = CFxLayouts::Open(paper->getLayoutId()); !layout.isNull())
                m_sheetLayout->setToolTip(layout->getLayoutName().qstr());
        }
        m_modelLayout->setToolTip(tr("Model"));
        OdDbBlockTableRecordPtr modelBlock = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        if (!modelBlock.isNull())
            m_modelLayoutId = CFxLayouts::IdData(modelBlock->getLayoutId());
    } catch (const OdError&) {
        return;
    }
    // Not while OnSetCurrentLayout is running: the action that called it belongs to the old menu,
    // which would be deleted under it. Then only the check marks are moved.
    if (m_rebuildMenu) {
        QMenu* old = m_sheetLayout->menu();
        m_sheetLayout->setMenu(BuildLayoutMenu(m_sheetLayout));
        delete old;
    } else if (QMenu* menu = m_sheetLayout->menu()) {
        CheckActiveLayoutInMenu(menu);
    }
}

// Gives a menu in each case, an empty one when there is no drawing or its ids cannot be read. The
// actions belong to the menu and go with it.
CFxMenu* CFxStatusBarImpl::BuildLayoutMenu(QWidget* parent)
{
    auto* menu = new CFxMenu(parent);
    CFxDatabase* db = activeDatabase();
    if (!db)
        return menu;
    OdDbObjectId active, paper, model;
    try {
        active = db->getActiveLayoutBTRId();
        paper = db->getPaperSpaceId();
        model = db->getModelSpaceId();
    } catch (const OdError&) {
        return menu;
    }
    for (const CFxLayouts::Entry& e : CFxLayouts::ByName(db)) {
        // The model space has a button of its own, so the menu lists sheets only.
        if (e.block == model)
            continue;
        QAction* action = menu->addAction(e.name);
        action->setToolTip(e.name);
        action->setData(CFxLayouts::IdData(e.id));
        action->setCheckable(true);
        action->setChecked(e.block == active);
        connect(action, &QAction::triggered, this, &CFxStatusBarImpl::OnSetCurrentLayout);
        // The paper space's layout is stored on the menu's own action; a click on the Sheet button
        // takes its target from there.
        if (e.block == paper)
            menu->menuAction()->setData(CFxLayouts::IdData(e.id));
    }
    return menu;
}

void CFxStatusBarImpl::CheckActiveLayoutInMenu(QMenu* menu)
{
    CFxDatabase* db = activeDatabase();
    if (!menu || !db)
        return;
    const QString name = db->findActiveLayout(false).qstr();
    for (QAction* action : menu->actions()) {
        // Layouts are matched by name. With an empty name nothing matches, and all the marks are
        // taken away.
        const bool match = !name.isEmpty() && action->text() == name;
        if (match)
            action->setCheckable(true);
        action->setChecked(match);
    }
}

void CFxStatusBarImpl::ActivateLayout(const QString& name)
{
    CFxLayouts::SendSheetControl({ QStringLiteral("_ACTIVATE"), name });
}

void CFxStatusBarImpl::OnSetCurrentLayout()
{
    auto* action = qobject_cast<QAction*>(sender());
    CFxDatabase* db = activeDatabase();
    if (!action || !db)
        return;
    // The action holds the layout's id as data; it is resolved against the drawing active now, and
    // without a layout for it nothing happens.
    OdDbLayoutPtr layout = CFxLayouts::Open(CFxLayouts::IdOf(db, action->data()));
    if (layout.isNull())
        return;
    const QString name = layout->getLayoutName().qstr();
    if (name.isEmpty())
        return;
    m_sheetLayout->setToolTip(name);
    // Holds off the rebuilding of the menu for the duration of the call, because this slot was
    // called by one of that menu's actions.
    m_rebuildMenu = false;
    ActivateLayout(name);
    m_rebuildMenu = true;
}

void CFxStatusBarImpl::OnMODELLAYOUTButton(bool)
{
    CFxDatabase* db = activeDatabase();
    if (!db)
        return;
    QVariant data;
    // The checked state is ignored and the sender chooses the target: the stored model layout, or
    // the sheet noted on the menu. Without a menu the Sheet button has no target yet and does
    // nothing.
    if (sender() == m_modelLayout)
        data = m_modelLayoutId;
    else if (sender() == m_sheetLayout && m_sheetLayout->menu())
        data = m_sheetLayout->menu()->menuAction()->data();
    else
        return;
    OdDbLayoutPtr layout = CFxLayouts::Open(CFxLayouts::IdOf(db, data));
    if (layout.isNull())
        return;
    ActivateLayout(layout->getLayoutName().qstr());
}
