#pragma once
// CFxStatusBarImpl: the strip at the bottom of the main window. From left to right: the label
// of the mode macro, status tips and progress texts; the drafting toggles SNAP, GRID, ORTHO,
// POLAR, ESNAP, ETRACK, LWT and the model/sheet button MODEL; the Model/Sheet pair shown while
// the document windows show no layout tabs; the coordinate label, which a progress bar
// replaces while a long operation reports progress. The toggles mirror the active drawing's
// variables (a change from the drawing never runs a toggle's slot); a click changes the
// variable or sends a command to the active document. The rest of the system reaches it
// through the kernel's CFxStatusBar (the main frame hands it out).
#include "CFxCoordinateLabel.h"
#include "CFxStatusBar.h"

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStatusBar>
#include <QVariant>
#include <memory>
#include <optional>

class CFxDocument;
class CFxMenu;
class OdDbDatabase;
class OdString;
class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;

class CFxStatusBarImpl : public QStatusBar, public CFxStatusBar
{
    Q_OBJECT
public:
    explicit CFxStatusBarImpl(QWidget* parent);
    ~CFxStatusBarImpl() override;

    // CFxStatusBar
    void BeginProgress(const CFxString& text) override;
    void EndProgress() override;
    void SetProgress(double value) override;
    CFxString GetText(bool left) const override;
    void SetText(const CFxString& text, bool left) override;
    void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base) override;
    QWidget* GetWidget() override { return this; }
    // Shows the cursor's point (world coordinates) on a status bar as COORDS asks: 0 only while
    // the left button is held, 1 always, 2 as the offset from the base point when one is given
    // (else as 1), any other value not at all. Point and base are shown in the active drawing's
    // current coordinate system.
    static void ShowCursorPoint(CFxStatusBar* bar, const OdGePoint3d& world, bool leftButtonDown,
                                const OdGePoint3d* base);

    // The toggles for drawings (true) or the state without drawings (false).
    Q_INVOKABLE void ShowToggleButtons(bool show);
    // While the drawing windows hide their layout tabs (true) the Model/Sheet pair stands in
    // place of MODEL, its buttons checked from the active drawing's layout; else MODEL alone.
    void SetLayoutTabsHidden(bool hidden);
    // The toggles, the MODEL button and the pair follow the document when it is the active one.
    void UpdateFromDocument(CFxDocument* document);
    // The mode macro is evaluated again and shown (the arguments are not read).
    void RefreshModeMacro(OdDbDatabase* database = nullptr, const OdString* name = nullptr);

    // Checked states set with the button's signals blocked, so that no toggle slot runs.
    void SetSnapButtonChecked(bool checked);
    void SetGridButtonChecked(bool checked);
    void SetOrthoButtonChecked(bool checked);
    void SetPolarButtonChecked(bool checked);
    void SetESnapButtonChecked(bool checked);
    void SetETrackButtonChecked(bool checked);
    void SetDynButtonChecked(bool checked);
    void SetLwtButtonChecked(bool checked);
    // MODEL is always checked; its text says whether a sheet's paper space is current.
    void SetModelButtonChecked(bool sheet);

    // A variable changed (the editor's notification): the buttons that mirror it follow.
    void OnVariableChanged(OdDbDatabase* database, const QString& name);

    QLabel* GetLeftLabel() const { return m_left; }
    CFxCoordinateLabel* GetCoordinateLabel() const { return m_right; }
    QProgressBar* GetProgressBar() const { return m_progress; }
    QToolButton* GetButton(const QString& objectName) const;
    QWidget* GetLayoutPair() const { return m_pair; }
    // The menu of the Sheet button (null before the first update).
    QMenu* GetLayoutMenu() const;
    // The context menu shown last (null once it closed and went).
    QMenu* GetContextMenu() const { return m_contextMenu; }
    // Builds the context menu of the requester without showing it (null when it has none).
    CFxMenu* BuildContextMenu(QWidget* requester);

public Q_SLOTS:
    void OnSNAPButton(bool on);
    void OnGRIDButton(bool on);
    void OnORTHOButton(bool on);
    void OnPOLARButton(bool on);
    void OnENTSNAPButton(bool on);
    void OnENTTRACKButton(bool on);
    void OnLWTButton(bool on);
    void OnMODELButton(bool on);
    void OnDYNButton(bool on);
    void OnMODELLAYOUTButton(bool on);
    void DisplayContextMenu(const QPoint& position);
    void OnAction();
    void OnSetCurrentLayout();

public:
    void UpdateLayoutButtons();
    CFxMenu* BuildLayoutMenu(QWidget* parent);
    void CheckActiveLayoutInMenu(QMenu* menu);

private:
    // The coordinate label shows the text, growing to fit; painted at once or with the next paint.
    void ShowRightText(const QString& shown, bool paintNow);
    class Listener;
    class DocumentListener;
    QToolButton* AddButton(const char* name, const QString& text);
    void SetButtonChecked(const char* name, bool checked);
    void Toggle(QToolButton* button);
    void ActivateLayout(const QString& name);

    // Members in the order the kernel's status bar lays them out, then the program's.
    QLabel* m_left;
    QProgressBar* m_progress;
    QToolButton* m_snap = nullptr;
    QToolButton* m_grid = nullptr;
    QToolButton* m_ortho = nullptr;
    QToolButton* m_polar = nullptr;
    QToolButton* m_esnap = nullptr;
    QToolButton* m_etrack = nullptr;
    QToolButton* m_dyn = nullptr;   // no such button is made
    QToolButton* m_lwt = nullptr;
    QToolButton* m_model = nullptr;
    QToolButton* m_modelLayout = nullptr;
    QToolButton* m_sheetLayout = nullptr;
    CFxCoordinateLabel* m_right;
    QVariant m_modelLayoutId;
    QRect m_sheetGeometry;
    CFxString m_modeMacro;
    // Whether MODEMACRO holds an expression, as last read (every variable change re-evaluates it
    // then); unknown until the first read.
    std::optional<bool> m_hasModeMacro;
    // Tells the editor which variables the bar hears of, as m_hasModeMacro says.
    void HearVariables();
    QGroupBox* m_group1 = nullptr;
    QGroupBox* m_group2 = nullptr;
    QWidget* m_pair = nullptr;
    bool m_rebuildMenu = true;
    QPointer<QMenu> m_contextMenu;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<DocumentListener> m_documentListener;
};
