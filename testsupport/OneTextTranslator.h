#pragma once
// A translator that knows one text of one context: installed for a test, it shows that a
// text the user reads goes through Qt's translation.
#include <QByteArray>
#include <QString>
#include <QTranslator>

class OneTextTranslator : public QTranslator
{
public:
  OneTextTranslator(const char* context, const char* source, QString translation)
    : m_context(context), m_source(source), m_translation(std::move(translation)) {}
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override
  {
    if (m_context == context && m_source == sourceText)
      return m_translation;
    return QString();
  }

private:
  QByteArray m_context;
  QByteArray m_source;
  QString m_translation;
};
