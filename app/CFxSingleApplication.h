#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

class CFxInstanceChannel;

// Single-instance support: a process that has called initialize() is an instance of the id, and
// once it listens (listen(), after its window is shown) it answers later instances of the same
// id, which hand it their command line (sendMessage) instead of starting; a later instance that
// comes before it listens waits for it a little. The received text arrives as
// messageReceived(text, handled).
class CFxSingleApplication : public QApplication
{
    Q_OBJECT
public:
    CFxSingleApplication(const QString& id, int& argc, char** argv);
    ~CFxSingleApplication() override;

    QString id() const { return m_id; }
    // Makes this process the one that answers later instances; a second call does nothing.
    // Nothing is answered before listen().
    void initialize(bool activateOnMessage);
    // Starts answering (loads the network module); true when it listens.
    bool listen();
    // Whether it listens.
    bool isInitialized() const;
    void setActivationWindow(QWidget* window);
    QWidget* activationWindow() const { return m_activationWindow; }

Q_SIGNALS:
    void messageReceived(const QString& message, bool& handled);

public Q_SLOTS:
    // Delivers the text to a running instance of the same id. True when it was received
    // there and handled within the time-out.
    bool sendMessage(const QString& message, int timeoutMs = 5000);
    virtual void activateWindow();

protected:
    // An 8-bit command string from another program of this user; true when consumed.
    virtual bool commandStringReceived(const QByteArray& text);

private:
    bool dispatch(quint32 tag, const QByteArray& payload);

    QString m_id;
    CFxInstanceChannel* m_channel = nullptr;
    QPointer<QWidget> m_activationWindow;
};
