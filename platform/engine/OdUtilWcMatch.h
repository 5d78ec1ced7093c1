#pragma once
// odutWcMatch: matches a text against a wildcard pattern, case-sensitively. The pattern
// language: '#' a digit, '@' a letter, '.' a character that is neither, '*' any run of
// characters, '?' any one character, '~' first in the pattern negates it, '[...]' one of the
// characters (ranges a-z, '~' first negates), '`' takes the next character literally, ','
// separates alternatives.
#include "OdString.h"

bool odutWcMatch(const OdString& text, const OdString& pattern);
