#pragma once
// The progress of completing a profile's file locations. One hidden dialog for the whole process;
// while it stays disabled only the splash screen's repaint at the end has an effect, and its
// label and progress bar are not made at all (they come with the first showing). The bar runs
// from 0 to 100 in equal whole steps; the end of a run switches the dialog off again.
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QSplashScreen;

class CFxAppDataManager : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(CFxAppDataManager)
public:
    static CFxAppDataManager* instance();
    // Releases the one dialog (at the end of the process or in tests).
    static void destroyInstance();

    void SetSplashScreen(QSplashScreen* splash);
    void SetEnabled(bool enabled);
    void SetStepCount(int count);
    void Start();
    void Step();
    void Finish();

    int stepCount() const { return m_stepCount; }
    int currentStep() const { return m_step; }
    bool isEnabled() const { return m_enabled; }

private:
    CFxAppDataManager();
    // Makes the label and the progress bar, showing the steps counted so far.
    void MakeWidgets();

    QProgressBar* m_progress = nullptr;
    QLabel* m_label = nullptr;
    QPointer<QSplashScreen> m_splash;
    int m_stepCount = 1;
    int m_step = 1;
    bool m_enabled = false;
};
