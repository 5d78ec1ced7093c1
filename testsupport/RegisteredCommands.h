#pragma once
// Commands of the given names registered for as long as the object lives (a group of the
// object's own), doing nothing when run: what a window entry or a drop looks for before it
// offers itself. The engine must be started (EngineDatabaseScope).
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RegisteredCommands
{
public:
  explicit RegisteredCommands(const QStringList& names)
  {
    static int made = 0;
    m_group = QStringLiteral("VX_TEST_REGISTERED_%1").arg(++made);
    for (const QString& name : names) {
      m_commands.push_back(std::make_unique<OdStaticRxObject<Named>>());
      m_commands.back()->group = m_group;
      m_commands.back()->name = name;
      odedRegCmds()->addCommand(m_commands.back().get());
    }
  }
  ~RegisteredCommands()
  {
    if (!m_commands.empty())
      odedRegCmds()->removeGroup(OdString(m_group));
  }
  RegisteredCommands(const RegisteredCommands&) = delete;
  RegisteredCommands& operator=(const RegisteredCommands&) = delete;

private:
  class Named : public OdEdCommand
  {
  public:
    QString group;
    QString name;
    const OdString groupName() const override { return OdString(group); }
    const OdString globalName() const override { return OdString(name); }
    void execute(OdEdCommandContext*) override {}
  };
  QString m_group;
  std::vector<std::unique_ptr<OdStaticRxObject<Named>>> m_commands;
};
