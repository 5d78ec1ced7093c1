#pragma once
// The program's open command record, kept by a test in place of the command history: the
// answers prompts add to it are read back as their texts.
#include "CFxCommandHistoryProvider.h"
#include "CFxHistoryArg.h"
#include "CFxHistoryCommand.h"

#include <QStringList>
#include <memory>

struct CommandRecordDouble : CFxCommandHistoryProvider
{
  explicit CommandRecordDouble(const char* command)
    : open(CFxHistoryCommand::Create(CFxString(command), CFxString("_") + CFxString(command), 0))
  {
  }
  std::unique_ptr<CFxHistoryCommand> open;
  CFxString GetLastCommand(CFxDocument*) override { return CFxString(); }
  CFxHistoryCommand* GetCurrentHistoryCommand() override { return open.get(); }
  // Each answer's text, led by its result type when `withTypes` ("5005 1,2").
  QStringList Texts(bool withTypes = false) const
  {
    QStringList texts;
    for (int i = 0; i < open->GetItemCount(); ++i) {
      const auto* arg = dynamic_cast<const CFxHistoryArg*>(open->GetItem(i));
      if (!arg)
        texts << QStringLiteral("?");
      else if (withTypes)
        texts << QStringLiteral("%1 %2").arg(arg->GetValue()->restype()).arg(CFxHistoryArg::AnswerText(arg->GetValue(), nullptr));
      else
        texts << CFxHistoryArg::AnswerText(arg->GetValue(), nullptr);
    }
    return texts;
  }
};
