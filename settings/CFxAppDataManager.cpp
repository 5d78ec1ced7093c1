#include "CFxAppDataManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplashScreen>
#include <QVBoxLayout>

#include <algorithm>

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
}

void CFxAppDataManager::MakeWidgets()
{
    if (m_progress)
        return;
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("Application data is being updated. This can take some time."), this);
    m_progress = new QProgressBar(this);
    m_progress->setMinimumWidth(400);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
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
    // A count below one would divide the bar by zero.
    m_stepCount = count < 1 ? 1 : count;
}

void CFxAppDataManager::Start()
{
    if (!m_enabled)
        return;
    MakeWidgets();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // Shown like the splash screen it accompanies, in the middle of the default screen's free area.
    setWindowFlags(Qt::SplashScreen);
    resize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        const QSize hint = sizeHint();
        move((free.width() - hint.width()) / 2, (free.height() - hint.height()) / 2);
    }
    show();
}

void CFxAppDataManager::Step()
{
    if (!m_enabled || !m_progress)
        return;
    m_progress->setValue(std::min(100 / m_stepCount * m_step, 100));
    ++m_step;
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CFxAppDataManager::Finish()
{
    close();
    if (m_splash)
        m_splash->repaint();
    m_splash = nullptr;
    m_step = 1;
    m_stepCount = 1;
    m_enabled = false;
}
