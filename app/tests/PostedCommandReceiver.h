#pragma once
// A stand-in main window that counts the "run posted command" events it receives.
#include "CFxCustomEventType.h"

#include <QEvent>
#include <QObject>

class PostedCommandReceiver : public QObject
{
public:
    int events = 0;
    bool event(QEvent* e) override
    {
        if (int(e->type()) == EVENT_RUN_POSTED_COMMAND) {
            ++events;
            return true;
        }
        return QObject::event(e);
    }
};
