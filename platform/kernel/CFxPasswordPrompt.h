#pragma once
// CFxPasswordPrompt: whether a prompt asks for a password ("password" in English or in the
// user's language). The answers to such prompts are never kept in a history nor written to a
// history file.
#include <QString>

namespace CFxPasswordPrompt {
bool Asks(const QString& prompt);
}
