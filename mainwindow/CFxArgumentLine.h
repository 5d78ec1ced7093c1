#pragma once
// CFxArgumentLine: a list of arguments as one command-line text and back, by the rules that
// programs on Windows use (CommandLineToArgvW): blanks and tabs separate arguments outside
// double quotes; 2n backslashes before a double quote stand for n backslashes and the quote
// opens or closes quoting; 2n+1 backslashes before it stand for n backslashes and a literal
// quote; other backslashes are literal. Join quotes so that Split gives the list back.
#include <QString>
#include <QStringList>

class CFxArgumentLine
{
public:
    static QStringList Split(const QString& text);
    static QString Join(const QStringList& arguments);
    static QString Quote(const QString& argument);
};
