#pragma once
// FakeUserIO: a document's prompt interface for tests of what listens to prompts (the action
// recorder and the like). It asks nobody: what a listener reads from it (the text typed for the
// last answer, the keywords of the waiting prompt) is set by the test, and every prompt answers
// with the status the test sets (an error, -5001, unless set otherwise) without a value. The
// engine's prompts refuse (OdError) and its output is collected.
#include <QStringList>

#include "CFxUserIO.h"
#include "OdError.h"
#include "OdStaticRxObject.h"

class FakeUserIOBase : public CFxUserIO
{
public:
  // What the test sets.
  QString lastInputText;                                // GetLastInputText
  const CFxKeywordsResolver* keywords = nullptr;        // GetPromptKeywords
  int promptStatus = -5001;                             // what every prompt answers
  // What the test reads.
  QStringList prompts;   // the prompt texts asked, in order
  QStringList output;    // the texts put out

  // ---- CFxUserIO
  void SetKeywords(int, const CFxKeywordArray&) override {}
  void SetKeywordLists(int, const QStringList&, const QStringList&) override {}
  void SetInitFlags(int) override {}
  const QString& GetLastInputText() const override { return lastInputText; }
  void SetLastInputText(const QString& text) override { lastInputText = text; }
  int GetInput(QString& text) const override
  {
    text = lastInputText;
    return promptStatus;
  }
  const QString& SetDefaultKeyword(const QString& keyword) override { return m_defaultKeyword = keyword; }
  CFxUnitsFormatter GetUnitsFormatter() const override { return CFxUnitsFormatter(); }
  bool IsPending() const override { return false; }
  const CFxKeywordsResolver* GetPromptKeywords() const override { return keywords; }

  int GetString(bool, const QString& prompt, const QString&, QString&, CFxEdInputTracker*,
                const std::vector<CFxTracker*>*) override
  {
    return Ask(prompt);
  }
  int GetKeyword(const QString& prompt, const QString&, QString&, CFxEdInputTracker*,
                 const std::vector<CFxTracker*>*) override
  {
    return Ask(prompt);
  }
  int GetReal(const QString& prompt, const double*, double&, const double*, const QString&, CFxEdInputTracker*,
              const std::vector<CFxTracker*>*) override
  {
    return Ask(prompt);
  }
  int GetInteger(const QString& prompt, const int*, int&, const int*, const QString&, CFxEdInputTracker*,
                 const std::vector<CFxTracker*>*) override
  {
    return Ask(prompt);
  }
  int GetPoint(const QString& prompt, const OdGePoint3d*, const OdGePoint3d*, OdGePoint3d&, const QString&) override
  {
    return Ask(prompt);
  }
  int GetCorner(const QString& prompt, const OdGePoint3d*, const OdGePoint3d&, OdGePoint3d&, const QString&) override
  {
    return Ask(prompt);
  }
  int GetDistance(const QString& prompt, const double*, const OdGePoint3d*, double&, const QString&) override
  {
    return Ask(prompt);
  }
  int GetAngle(const QString& prompt, const double*, const OdGePoint3d*, double&, const QString&) override
  {
    return Ask(prompt);
  }
  int GetOrientation(const QString& prompt, const double*, const OdGePoint3d*, double&, const QString&) override
  {
    return Ask(prompt);
  }

  QString FormatPrompt(const QString& prompt) const override { return prompt; }
  QString FormatPromptWithNote(const QString& prompt, const QString& note) const override
  {
    return prompt + QLatin1Char(' ') + note;
  }
  QString FormatPointPrompt(const QString& prompt, const OdGePoint3d*) const override { return prompt; }
  QString FormatStringPrompt(const QString& prompt, const QString*) const override { return prompt; }
  QString FormatDistancePrompt(const QString& prompt, const double*) const override { return prompt; }
  QString FormatRealPrompt(const QString& prompt, const double*) const override { return prompt; }
  QString FormatAnglePrompt(const QString& prompt, const double*) const override { return prompt; }
  QString FormatIntegerPrompt(const QString& prompt, const int*) const override { return prompt; }
  QString FormatKeywordPrompt(const QString*, const QString* prompt) const override
  {
    return prompt ? *prompt : QString();
  }
  QString FormatConfirmPrompt(const QString& message, const QString*) const override { return message; }

  // ---- The engine's prompts: refused.
  int getKeyword(const OdString&, const OdString&, int, int, OdEdIntegerTracker*) override { throw Refused(); }
  int getInt(const OdString&, int, int, const OdString&, OdEdIntegerTracker*) override { throw Refused(); }
  double getReal(const OdString&, int, double, const OdString&, OdEdRealTracker*) override { throw Refused(); }
  OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdStringTracker*) override
  {
    throw Refused();
  }
  OdString getFilePath(const OdString&, int, const OdString&, const OdString&, const OdString&, const OdString&,
                       const OdString&, OdEdStringTracker*) override
  {
    throw Refused();
  }
  void putString(const OdString& text) override { output << text.qstr(); }
  OdGePoint3d getPoint(const OdString&, int, const OdGePoint3d*, const OdString&, OdEdPointTracker*) override
  {
    throw Refused();
  }
  double getAngle(const OdString&, int, double, const OdString&, OdEdRealTracker*) override { throw Refused(); }
  double getDist(const OdString&, int, double, const OdString&, OdEdRealTracker*) override { throw Refused(); }
  OdDbSelectionSetPtr select(const OdString&, int, const OdDbSelectionSet*, const OdString&) override
  {
    throw Refused();
  }

private:
  int Ask(const QString& prompt)
  {
    prompts << prompt;
    return promptStatus;
  }
  static OdError Refused() { return OdError(OdString(u"FakeUserIO answers no engine prompt")); }

  QString m_defaultKeyword;
};

// One that lives on the stack or as a member (no reference counting).
using FakeUserIO = OdStaticRxObject<FakeUserIOBase>;
