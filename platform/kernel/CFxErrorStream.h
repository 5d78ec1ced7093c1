#pragma once
// CFxErrorStream: the program's log on the standard error stream. The console command window
// writes there what the command line shows, as it shows it: a line break before each line, so
// that the stream is mostly left in the middle of a line. Every other message (the program's
// own and Qt's, through the handler installed here) is written as a line of its own: the open
// line is ended first, so that no two messages run together.
#include <QByteArray>
#include <QString>

namespace CFxErrorStream {

// Writes the bytes as they are (the command line's text).
void Write(const QByteArray& bytes);
// Writes the text as one message on a line of its own: output held back for the stream (see
// SetHeldOutputWriter) goes first, then the open line is ended, then the text and a line end.
void WriteLine(const QString& text);
// Ends the open line, if the stream has one.
void EndLine();
// Whether what was written last left a line open.
bool IsLineOpen();
// The function that writes output held back for the stream (the console command window's
// pieces of a running script), called before each message so that the order stays as written.
void SetHeldOutputWriter(void (*writer)());
// Makes Qt's messages go through WriteLine, formatted as Qt formats them.
void InstallMessageHandler();

} // namespace CFxErrorStream
