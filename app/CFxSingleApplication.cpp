/*
 * Wraps the application object around an instance channel that carries messages between processes
 * sharing an id. initialize creates and holds the channel, listen then hands it dispatch as the
 * receiver, and dispatch sorts incoming data by tag into text messages and command strings.
 * sendMessage is the sending side and needs no channel of its own.
 */
#include "CFxSingleApplication.h"

#include "CFxInstanceChannel.h"

#include <QWidget>

CFxSingleApplication::CFxSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_id(id)
{
}

CFxSingleApplication::~CFxSingleApplication()
{
    delete m_channel;
}

void CFxSingleApplication::initialize(bool activateOnMessage)
{
    if (m_channel)
        return;
    m_channel = new CFxInstanceChannel(m_id);
    m_channel->hold();
    if (activateOnMessage)
        connect(this, &CFxSingleApplication::messageReceived, this, &CFxSingleApplication::activateWindow);
}

bool CFxSingleApplication::listen()
{
    if (!m_channel)
        return false;
    return m_channel->listen([this](quint32 tag, const QByteArray& payload) { return dispatch(tag, payload); });
}

bool CFxSingleApplication::isInitialized() const
{
    return m_channel && m_channel->isListening();
}

void CFxSingleApplication::setActivationWindow(QWidget* window)
{
    m_activationWindow = window;
}

bool CFxSingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    // The UTF-16 units travel as raw bytes without a terminator: "ab" is sent as 4 bytes, which
    // dispatch reads back as 2 characters.
    QByteArray payload(reinterpret_cast<const char*>(message.utf16()), message.size() * 2);
    return CFxInstanceChannel::send(m_id, CFxInstanceChannel::kInstanceTag, payload, timeoutMs)
        == CFxInstanceChannel::SendResult::Delivered;
}

void CFxSingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    // Clears only the minimized bit, so a window that was maximized before comes back maximized.
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->activateWindow();
    m_activationWindow->raise();
}

bool CFxSingleApplication::commandStringReceived(const QByteArray&)
{
    return false;
}

bool CFxSingleApplication::dispatch(quint32 tag, const QByteArray& payload)
{
    if (tag == CFxInstanceChannel::kInstanceTag) {
        if (payload.size() % 2 != 0)
            return false;
        QString text(reinterpret_cast<const QChar*>(payload.constData()), payload.size() / 2);
        // The text ends at its first NUL, as a NUL-terminated text would.
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
        // Slots receive this flag by reference and it is read as soon as the emit returns, so only
        // slots that run directly within the call can change the answer.
        bool handled = false;
        Q_EMIT messageReceived(text, handled);
        return handled;
    }
    if (tag == CFxInstanceChannel::kCommandTag)
        return commandStringReceived(payload);
    return false;
}
