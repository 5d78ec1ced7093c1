#pragma once
// CFxLISPCommand: the command that a LISP function "C:NAME" defines. Running it hands
// "(C:NAME) " to the command parser of the document that defined it, as a LISP expression; found while another drawing runs commands, it
// hands over to that drawing's own command of the name, or refuses. It may run transparently
// and opens no undo group of its own.
#include "CFxCommand.h"
#include "CFxString.h"

class CFxLISPKernelImpl;

class CFxLISPCommand : public CFxCommand
{
public:
  static constexpr OdInt32 kFlags = 0x1000803;

  CFxLISPCommand() = default;
  void Init(const CFxString& name, int value, CFxLISPKernelImpl* kernel);

  const OdString groupName() const override;
  const OdString globalName() const override;
  const OdString localName() const override;
  OdInt32 flags() const override;
  void undefine(bool undefIt) override { m_undefined = undefIt; }
  // Runs the command; a cancel raises OdEdCancel and a failure an OdError, so that the
  // command stack and the parser see how it ended.
  void execute(OdEdCommandContext* context) override;
  // Runs the command in the drawing of the context: the status of Run().
  int Run(OdEdCommandContext* context) override;

  // Gives "(C:NAME) " to the document's parameter parser (one of its own when none is at work)
  // with the LISP-result option off: 5100 when the expression ran, -5001 when it failed,
  // -5002 when it was cancelled.
  int Run();
  // Opens the command's help file, when it has one and it exists, with the desktop's viewer, at
  // its topic (the fragment of the file's address); false otherwise.
  bool OpenHelp() override;
  void SetHelp(const CFxString& file, const CFxString& topic);
  const CFxString& GetHelpFile() const { return m_helpFile; }
  const CFxString& GetHelpTopic() const { return m_helpTopic; }
  int GetValue() const { return m_value; }

private:
  CFxString m_name;
  int m_value = 0;
  CFxString m_helpFile;
  CFxString m_helpTopic;
  CFxLISPKernelImpl* m_kernel = nullptr;
  bool m_undefined = false;
};
