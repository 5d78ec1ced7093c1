#pragma once

// Splits an 8-bit command-line text into a fresh argument vector. Element 0 is a copy of
// firstArg (the program path); the following elements are the tokens of the text:
// blanks separate tokens outside double quotes, a double quote toggles quoting and a
// backslash makes the next quote or blank literal. The vector and its strings are allocated
// once and live as long as the process.
void SplitCommandLine(const char* text, const char* firstArg, int& argc, char**& argv);
