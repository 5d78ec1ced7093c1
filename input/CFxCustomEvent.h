#pragma once
// CFxCustomEvent: a program event addressed to one document. Type 1264 (resume input) tells a
// waiting prompt of the document that its input queue has a new answer.
#include <QEvent>

class CFxUserIOSite;

class CFxCustomEvent : public QEvent
{
public:
  enum { kResumeInput = 1264 };
  CFxCustomEvent(int type, CFxUserIOSite* document, int value = 0)
    : QEvent(QEvent::Type(type)), m_document(document), m_value(value) {}
  CFxUserIOSite* Document() const { return m_document; }
  int Value() const { return m_value; }
  static bool IsProgramEvent(const QEvent* e) { return e->type() >= 1257 && e->type() <= 1283; }

private:
  CFxUserIOSite* m_document;
  int m_value;
};
