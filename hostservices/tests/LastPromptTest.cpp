// LASTPROMPT, kept from the command window's last line: the text is the line as shown, worked
// out when read; listeners hear of each change as of any other variable's.
#include "HostServicesFixture.h"
#include "OdEditorImpl.h"
#include "OdRxDictionary.h"

namespace
{
// Records each notice of LASTPROMPT with the value a listener reads at it.
class PromptListener : public OdEditorReactor
{
public:
  explicit PromptListener(CFxHostAppServicesImpl& hs) : m_hs(hs) {}
  void sysVarWillChange(OdDbDatabase*, const OdString& name) override { note("will", name); }
  void sysVarChanged(OdDbDatabase*, const OdString& name) override { note("changed", name); }
  QStringList log;

private:
  void note(const char* when, const OdString& name)
  {
    if (name.qstr() == QLatin1String("LASTPROMPT"))
      log << QLatin1String(when) + QLatin1Char(':') + m_hs.getLASTPROMPT().qstr();
  }
  CFxHostAppServicesImpl& m_hs;
};

class LastPromptTest : public HostServicesTest
{
protected:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    m_editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    odrxSysRegistry()->putAt(ODED_EDITOR_KEY, m_editor.get());
    m_listener = std::make_unique<OdStaticRxObject<PromptListener>>(hs());
    m_editor->addReactor(m_listener.get());
  }
  void TearDown() override
  {
    m_editor->removeReactor(m_listener.get());
    odrxSysRegistry()->remove(ODED_EDITOR_KEY);
  }
  QStringList& log() { return m_listener->log; }

  OdSmartPtr<OdEditorImpl> m_editor;
  std::unique_ptr<OdStaticRxObject<PromptListener>> m_listener;
};
} // namespace

TEST_F(LastPromptTest, TheLineAsShownWithOneNoticeEachChange)
{
  hs().SetLastPromptLine(QStringLiteral("Command: LINE"));
  hs().SetLastPromptLine(QStringLiteral("New value for LTSCALE &lt;1&gt;:  2"));
  EXPECT_EQ(hs().getLASTPROMPT().qstr(), QStringLiteral("New value for LTSCALE <1>: 2"));
  // A listener reads the text before the change at its will-change notice, the new one after.
  EXPECT_EQ(log(), QStringList({ "will:", "changed:Command: LINE", "will:Command: LINE",
                                 "changed:New value for LTSCALE <1>: 2" }));
  // The same line again is no change.
  hs().SetLastPromptLine(QStringLiteral("New value for LTSCALE &lt;1&gt;:  2"));
  EXPECT_EQ(log().size(), 4);
}

TEST_F(LastPromptTest, AtMostTheLimitAndReplacedByTheSetter)
{
  hs().SetLastPromptLine(QString(40000, QLatin1Char('x')));
  EXPECT_EQ(hs().getLASTPROMPT().getLength(), CFxHostAppServices::kLastPromptLimit);
  // A line waiting to be read gives way to a text set as it is.
  hs().SetLastPromptLine(QStringLiteral("Specify first point:"));
  hs().SetLastPrompt(CFxString(QStringLiteral("set")));
  EXPECT_EQ(hs().getLASTPROMPT().qstr(), QStringLiteral("set"));
  // The line shown before counts as new once the value was set otherwise.
  hs().SetLastPromptLine(QStringLiteral("Specify first point:"));
  EXPECT_EQ(hs().getLASTPROMPT().qstr(), QStringLiteral("Specify first point:"));
}
