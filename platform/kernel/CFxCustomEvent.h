#pragma once
// CFxCustomEvent: an event of the program's own types (CFxCustomEventType) that names a
// document and carries one 32-bit value. Events whose payload is more than a number carry it
// as a member of their own class (CFxProgramEvents.h), never as an address in the value.
#include "CFxCustomEventType.h"

#include <QEvent>

class CFxDocument;

class CFxCustomEvent : public QEvent
{
public:
    enum { kResumeInput = 1264 };

    CFxCustomEvent(CFxDocument* document, int type, int value)
        : QEvent(QEvent::Type(type)), m_document(document), m_value(value) {}
    CFxDocument* GetDocument() const { return m_document; }
    int GetValue() const { return m_value; }

private:
    CFxDocument* m_document;
    int m_value;
};
