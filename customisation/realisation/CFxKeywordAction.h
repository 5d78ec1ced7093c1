#pragma once
// CFxKeywordAction: one keyword of the prompt that waits, as an entry of a context menu or a
// button of the options tool bar. Triggering it types the keyword and a blank on the command
// line, which answers the prompt as if the user had typed it.
#include <QAction>
#include "CFxString.h"

class CFxKeywordAction : public QAction
{
  Q_OBJECT
public:
  // Made without a parent: the list or menu that receives it owns it.
  CFxKeywordAction(const CFxString& text, const CFxString& keyword);
  const CFxString& GetKeyword() const { return m_keyword; }

public slots:
  void OnTriggered(bool checked);

private:
  CFxString m_text;
  CFxString m_keyword;
};
