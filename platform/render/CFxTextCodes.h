#pragma once
// The control codes of a single-line text: %%c, %%d and %%p give the diameter, degree and
// plus-minus signs, %%% a percent sign and %%nnn the character of that decimal code; %%o and
// %%u, which switch over- and underlining on and off, show nothing.
#include <QString>

namespace CFxTextCodes {
// The text as it shows.
QString Shown(const QString& text);
}
