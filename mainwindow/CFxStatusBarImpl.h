#pragma once
// CFxStatusBarImpl: the strip at the bottom of the main window: on the left a label for status
// tips and progress texts, on the right the coordinate label with the cursor's position in the
// active drawing, which a progress bar replaces while a long operation reports progress. The
// rest of the system reaches it through the kernel's CFxStatusBar (the main frame hands it out).
#include "CFxStatusBar.h"

#include <QStatusBar>

class QLabel;
class QProgressBar;

class CFxStatusBarImpl : public QStatusBar, public CFxStatusBar
{
    Q_OBJECT
public:
    explicit CFxStatusBarImpl(QWidget* parent);

    void BeginProgress(const CFxString& text) override;
    void SetProgress(double value) override;
    void EndProgress() override;
    CFxString GetMessageText(bool message) const override;
    void SetMessageText(const CFxString& text, bool message) override;
    void SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base) override;

    QLabel* GetLeftLabel() const { return m_left; }
    QLabel* GetCoordinateLabel() const { return m_right; }
    QProgressBar* GetProgressBar() const { return m_progress; }

private:
    QLabel* m_left;
    QLabel* m_right;
    QProgressBar* m_progress;
};
