#include "CFxAppDataManager.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSplashScreen>
#include <QVBoxLayout>

namespace {
CFxAppDataManager* g_instance = nullptr;
}

CFxAppDataManager* CFxAppDataManager::instance()
{
    // The dialog is a widget: without a GUI application (tools, tests of the store) there is
    // nothing to show and nothing to repaint.
    if (!g_instance && qobject_cast<QApplication*>(QCoreApplication::instance()))
        g_instance = new CFxAppDataManager();
    return g_instance;
}

void CFxAppDataManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

CFxAppDataManager::CFxAppDataManager()
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Preparing your files"));
}

void CFxAppDataManager::MakeWidgets()
{
    if (m_progress)
        return;
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("Copying the default files into your user folder..."), this);
    m_progress = new QProgressBar(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    m_progress->setRange(0, m_stepCount);
    m_progress->setValue(m_step);
}

void CFxAppDataManager::SetSplashScreen(QSplashScreen* splash)
{
    m_splash = splash;
}

void CFxAppDataManager::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

void CFxAppDataManager::SetStepCount(int count)
{
    m_stepCount = count < 1 ? 1 : count;
}

void CFxAppDataManager::Start()
{
    m_step = 1;
    if (!m_enabled)
        return;
    MakeWidgets();
    m_progress->setRange(0, m_stepCount);
    m_progress->setValue(0);
    show();
    raise();
}

void CFxAppDataManager::Step()
{
    if (m_step < m_stepCount)
        ++m_step;
    if (m_progress)
        m_progress->setValue(m_step);
    if (m_enabled && isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CFxAppDataManager::Finish()
{
    if (m_progress)
        m_progress->setValue(m_stepCount);
    hide();
    if (m_splash && m_splash->isVisible())
        m_splash->repaint();
}
