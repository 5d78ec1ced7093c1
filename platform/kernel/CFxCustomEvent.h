#pragma once
// CFxCustomEvent: an event about one document's input, sent or posted to the main window:
// the document and a 32-bit value. Type 1264 asks the waiting prompt of the document to take
// the next token of its parser chain.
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
