#pragma once
// CFxTranscriptText: a command window's lines as shown and as kept. Laying out a line costs time
// that grows faster than its length, so a long line shows folded: its first kShownCharacters
// and a note of how many more there are. The whole line stays in the block (a property of its
// format), and the transcript's text, its copies and the history files give it whole.
// Bidirectional controls are left out of what shows, so that no line can reorder its
// neighbours or what follows it on the line.
#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;

class CFxTranscriptText
{
public:
  static constexpr int kShownCharacters = 4096;
  static constexpr int kWholeTextProperty = QTextFormat::UserProperty + 0x7e1;

  // True for the bidirectional controls (embeddings, overrides, isolates and marks).
  static bool IsBidiControl(char16_t c);
  // The text a plain line shows (bidirectional controls out, folded past kShownCharacters).
  static QString Shown(const QString& text);
  // Takes the whole-line property off the cursor's block (a new block inherits it).
  static void ForgetWhole(QTextCursor& cursor);
  // Inserts a plain line at the cursor as it shows, keeping the whole line when it differs.
  static void InsertPlain(QTextCursor& cursor, const QString& text);
  // The document's text, one line per block, every folded line whole.
  static QString PlainText(const QTextDocument* document);
  // The text of the blocks from the position from to the position to, folded lines whole
  // (a folded line touched by the range is given whole).
  static QString PlainText(const QTextDocument* document, int from, int to);
};
