#pragma once
// CFxDropRouting: what a dropped file is, by its extension (without regard to case), and the
// command that runs it. Drawings ("dwg", "dxf", the legacy format when it is offered) and "dgn"
// files, LISP files, scripts ("scr", "mcr") and images ("jpeg", "jpg", "png", "bmp", "gif");
// anything else is refused.
#include <QString>

class CFxCommandChain;

class CFxDropRouting
{
public:
    enum Kind { Refused, Drawing, Design, Lisp, Script, Image };

    // By the last dot-separated part of the file name (the whole name without a dot).
    static Kind ClassifyName(const QString& fileName);
    // By the file's suffix (the text after the last dot; empty without a dot).
    static Kind ClassifySuffix(const QString& path);
    // The LISP expression that loads a file: the path as a LISP string, then a line feed.
    static QString LoadExpression(const QString& path);
    // A text as a LISP string literal: in double quotes, with backslash and double quote
    // escaped.
    static QString LispString(const QString& text);

private:
    static Kind ClassifyExtension(const QString& extension);
};
