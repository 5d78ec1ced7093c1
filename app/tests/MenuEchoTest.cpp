// A menu entry's macro on its whole road: the customisation's context, the service object's
// command submission, the command-string entry with the menu-macro parser, the command and the
// command window. MENUECHO's bit of value 2 quiets what the macro and its command print; the
// command's name is still shown; typed input is never quieted by it.
#include "CFxCommandLanguages.h"
#include "CFxCommandOutput.h"
#include "CFxCommandSubmission.h"
#include "CommandContextDocument.h"
#include "MenuEchoVariable.h"
#include "OdEdCommandStack.h"
#include "OdRxObjectImpl.h"
#include "ServicesTestDoubles.h"
#include "realisation/CFxUIContextImpl.h"

#include <gtest/gtest.h>

namespace {

// A command that reports itself through the service object's Print, as modules do.
class HelloCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(u"MENUECHOTEST"); }
  const OdString globalName() const override { return OdString(u"_HELLO"); }
  const OdString localName() const override { return OdString(u"HELLO"); }
  void execute(OdEdCommandContext*) override { GetFxSystemServices()->PrintLine(CFxString("Hello from HELLO")); }
};

// The service object's output and command submission over a test main frame and one document.
class MacroServices : public CFxSystemServicesFake
{
public:
  MacroServices() : m_previous(GetFxSystemServices())
  {
    documents.active = &document;
    frame.commandWindow.current = &document;
    SetFxSystemServices(this);
  }
  ~MacroServices() override { SetFxSystemServices(m_previous); }

  CFxMainFrame* GetMainFrame() override { return &frame; }
  CFxDocumentManager* GetDocumentManager() override { return &documents; }
  void Print(const CFxString& text, CFxDocument* d) override { m_output.Print(text, d); }
  void PrintLine(const CFxString& text, CFxDocument* d) override { m_output.PrintLine(text, d); }
  void WriteToCommandWindow(const CFxString& text, CFxDocument* d) override { m_output.Write(text, d); }
  void WriteLineToCommandWindow(const CFxString& text, CFxDocument* d) override { m_output.WriteLine(text, d); }
  OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData* options) override
  {
    return m_submission.SendString(text, options);
  }
  OdResBufPtr SendCommandString(bool typedInput, const CFxString& text, const CFxExpressionParserData* options) override
  {
    return m_submission.SendString(typedInput, text, options);
  }

  // What the command window was given, in one text.
  QString Shown() const
  {
    QString all;
    for (const auto& [text, d] : frame.commandWindow.output)
      all += text;
    return all;
  }

  CommandContextDocument document;
  TestDocumentManager documents;
  TestMainFrame frame;

private:
  CFxSystemServices* m_previous;
  CFxCommandOutput m_output{*this};
  CFxCommandSubmission m_submission{*this};
};

class MenuEcho : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odedRegCmds()->addCommand(m_hello.get());
    CFxCommandLanguages::Install();
  }
  void TearDown() override
  {
    CFxCommandLanguages::Uninstall();
    odedRegCmds()->removeCmd(m_hello->groupName(), m_hello->globalName());
  }
  // Runs the menu entry that the definition stands for and answers what was shown.
  QString RunEntry(short menuEcho)
  {
    MenuEchoVariable::value = menuEcho;
    m_services.frame.commandWindow.output.clear();
    EXPECT_TRUE(CFxUIContextImpl::Run({QStringLiteral("ID_HELLO"), QStringLiteral("^C^C_HELLO"), false, true}));
    return m_services.Shown();
  }

  EngineScope m_engine;
  OdSmartPtr<HelloCommand> m_hello = OdRxObjectImpl<HelloCommand>::createObject();
  MacroServices m_services;
  MenuEchoVariable m_menuEcho;
};

TEST_F(MenuEcho, TheBitOfValue2QuietsWhatAMenuEntryPrints)
{
  const QString loud = RunEntry(0);
  EXPECT_TRUE(loud.contains(QLatin1String("_HELLO"))) << loud.toStdString();
  EXPECT_TRUE(loud.contains(QLatin1String("\nHello from HELLO"))) << loud.toStdString();
  EXPECT_TRUE(loud.endsWith(QLatin1Char('\n'))) << "a fresh line once the drawing is idle";

  // Only the command's name is shown: neither what it prints nor the line break after it.
  EXPECT_EQ(RunEntry(2).toStdString(), "_HELLO");
  EXPECT_EQ(RunEntry(6).toStdString(), "_HELLO");
  EXPECT_EQ(RunEntry(4).toStdString(), loud.toStdString()) << "other bits leave the output alone";
  EXPECT_TRUE(m_services.document.IsIdle());
}

TEST_F(MenuEcho, TypedInputIsNotQuietedByIt)
{
  MenuEchoVariable::value = 2;
  CFxSystemServices::CFxExpressionParserData typed;
  GetFxSystemServices()->SendCommandString(true, CFxString("HELLO"), &typed);
  EXPECT_TRUE(m_services.Shown().contains(QLatin1String("\nHello from HELLO"))) << m_services.Shown().toStdString();
}

} // namespace
