/*
 * Turns a line into what the command window shows and gives the whole line back later. InsertPlain
 * keeps the original in the block's format only when Shown changed it, and PlainText prefers that
 * kept text to the visible one. ForgetWhole runs before each insertion, so an inherited property
 * cannot pass for the new line's text.
 */
#include "CFxTranscriptText.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

bool CFxTranscriptText::IsBidiControl(char16_t c)
{
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString CFxTranscriptText::Shown(const QString& text)
{
  QString shown;
  shown.reserve(qMin(text.size(), qsizetype(kShownCharacters)));
  qsizetype i = 0;
  // The limit counts characters kept, so dropped controls do not use it up. 5000 ordinary
  // characters stop at i = 4096, and the note then says 904 more.
  for (; i < text.size() && shown.size() < kShownCharacters; ++i)
    if (!IsBidiControl(text.at(i).unicode()))
      shown += text.at(i);
  if (i < text.size())
    shown += QCoreApplication::translate("CFxTranscriptText", " \u2026 (%1 more characters)").arg(text.size() - i);
  return shown;
}

void CFxTranscriptText::ForgetWhole(QTextCursor& cursor)
{
  // A new block takes the format of the one before it: a folded line's text must not follow.
  QTextBlockFormat format = cursor.blockFormat();
  if (format.hasProperty(kWholeTextProperty)) {
    format.clearProperty(kWholeTextProperty);
    cursor.setBlockFormat(format);
  }
}

void CFxTranscriptText::InsertPlain(QTextCursor& cursor, const QString& text)
{
  ForgetWhole(cursor);
  const QString shown = Shown(text);
  if (shown == text) {
    cursor.insertText(text, QTextCharFormat());
    return;
  }
  QTextBlockFormat format = cursor.blockFormat();
  format.setProperty(kWholeTextProperty, text);
  cursor.setBlockFormat(format);
  cursor.insertText(shown, QTextCharFormat());
}

QString CFxTranscriptText::PlainText(const QTextDocument* document)
{
  return document ? PlainText(document, 0, document->characterCount()) : QString();
}

QString CFxTranscriptText::PlainText(const QTextDocument* document, int from, int to)
{
  if (!document)
    return {};
  if (from > to)
    std::swap(from, to);
  QString out;
  bool first = true;
  // The range's end is inclusive: an unfolded block starting exactly at it adds a line break and
  // no text.
  for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
    if (!first)
      out += QLatin1Char('\n');
    first = false;
    const QVariant whole = block.blockFormat().property(kWholeTextProperty);
    if (whole.isValid()) {
      out += whole.toString();
      continue;
    }
    const int start = qMax(from - block.position(), 0);
    // A block's length counts its separator, hence the - 1. Positions 3 to 8 of a first block
    // "abcdefghij" give "defgh".
    const int end = qMin(to - block.position(), block.length() - 1);
    QString text = block.text().mid(start, qMax(end - start, 0));
    // As QTextDocument::toPlainText gives it.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out += text;
  }
  return out;
}
