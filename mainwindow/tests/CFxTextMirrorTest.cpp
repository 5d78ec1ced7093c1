// A copy that follows its source through every kind of edit the command window makes to a
// history: paragraphs appended, the last ones taken back and replaced in one edit, the oldest
// dropped by the history's limit, the whole cleared; formats travel with the text.
#include "CFxTextMirror.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Edits a source document and checks that a mirror's copy matches it after each edit, counting how
// often the whole text was copied. The first test runs a table of edits in order on one source, so
// each step starts from the text the previous one left. The second checks what the copy holds once
// its source is destroyed, replaced or set to null. Lines are added through a helper that starts a
// new block only when the document has text, so the first line fills the block an empty document
// already has.
void append(QTextDocument& d, const QString& line)
{
    QTextCursor c(&d);
    c.movePosition(QTextCursor::End);
    if (!d.isEmpty())
        c.insertBlock();
    c.insertText(line);
}

TEST(CFxTextMirror, TheCopyFollowsEachEditOfItsSourceWithoutBeingMadeAgain)
{
    QTextDocument source;
    source.setMaximumBlockCount(5);
    append(source, QStringLiteral("before"));
    CFxTextMirror mirror;
    mirror.Follow(&source);
    EXPECT_EQ(mirror.Copy()->toPlainText(), QStringLiteral("before"));
    struct Step {
        const char* label;
        std::function<void()> edit;
        bool copiedWhole = false;   // nothing is left to copy
    };
    const Step steps[] = {
        { "a line appended", [&] { append(source, QStringLiteral("one")); } },
        { "lines appended in one edit", [&] {
              QTextCursor block(&source);
              block.beginEditBlock();
              // The helper makes its own cursor, but edit blocks nest per document, so both lines
              // still belong to the one open edit.
              append(source, QStringLiteral("two"));
              append(source, QStringLiteral("three"));
              block.endEditBlock();
          } },
        { "the last line taken back and replaced in one edit", [&] {
              QTextCursor c(&source);
              c.beginEditBlock();
              const QTextBlock last = source.lastBlock();
              // A block's length counts its separator, so this is the end of "two" (11 + 4 - 1 =
              // 14); the removal takes the separator along with "three".
              c.setPosition(last.previous().position() + last.previous().length() - 1);
              c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
              c.removeSelectedText();
              append(source, QStringLiteral("three again"));
              c.endEditBlock();
          } },
        { "the oldest dropped by the limit", [&] {
              // Four blocks stand here, so the first line reaches the limit of 5 and the other
              // three push out "before", "one" and "two".
              for (int i = 0; i < 4; ++i)
                  append(source, QStringLiteral("more %1").arg(i));
          } },
        { "a formatted line", [&] {
              QTextCursor c(&source);
              c.movePosition(QTextCursor::End);
              c.insertBlock();
              QTextCharFormat bold;
              bold.setFontWeight(QFont::Bold);
              c.insertText(QStringLiteral("bold"), bold);
          } },
        { "cleared", [&] { source.clear(); }, true },
        { "a line after clearing", [&] { append(source, QStringLiteral("again")); } },
    };
    // Following the non-empty source counts as the first whole copy.
    int wholeCopies = 1;
    for (const Step& step : steps) {
        step.edit();
        // Clearing may or may not cost a whole copy; the count is taken afresh, and the next step
        // must not raise it.
        if (step.copiedWhole)
            wholeCopies = mirror.WholeCopies();
        EXPECT_EQ(mirror.Copy()->toPlainText(), source.toPlainText()) << step.label;
        EXPECT_EQ(mirror.Copy()->blockCount(), source.blockCount()) << step.label;
        EXPECT_EQ(mirror.WholeCopies(), wholeCopies) << step.label << ": a copy made again costs the whole history";
        if (source.lastBlock().text() == QStringLiteral("bold")) {
            QTextCursor c(mirror.Copy()->lastBlock());
            // charFormat() reads the character before the cursor, so step past the "b".
            c.movePosition(QTextCursor::NextCharacter);
            EXPECT_EQ(c.charFormat().fontWeight(), int(QFont::Bold)) << step.label;
        }
    }
}

TEST(CFxTextMirror, ASourceThatGoesAwayLeavesTheCopyAsItWasAndANewOneIsCopiedWhole)
{
    CFxTextMirror mirror;
    {
        // The inner scope destroys this document while the mirror still follows it.
        QTextDocument gone;
        append(gone, QStringLiteral("kept"));
        mirror.Follow(&gone);
    }
    EXPECT_EQ(mirror.Source(), nullptr);
    EXPECT_EQ(mirror.Copy()->toPlainText(), QStringLiteral("kept"));
    QTextDocument next;
    append(next, QStringLiteral("next"));
    mirror.Follow(&next);
    EXPECT_EQ(mirror.Copy()->toPlainText(), QStringLiteral("next"));
    // Unlike a source's destruction, following null empties the copy.
    mirror.Follow(nullptr);
    EXPECT_TRUE(mirror.Copy()->isEmpty());
}

} // namespace
