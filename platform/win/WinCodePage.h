#pragma once
// The ANSI code page of the system, the Linux way: the Windows number of the locale's 8-bit
// encoding (65001 for UTF-8, 1252 for Latin-1 locales and plain "C").
constexpr unsigned int CP_ACP = 0;
constexpr unsigned int CP_UTF8 = 65001;

unsigned int GetACP();
