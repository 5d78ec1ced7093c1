// Dialog-definition files as the library reads them: a fault is told with the file's name and
// line, and no file makes a dialog out of proportion to it (derivation loops, nesting and
// definitions that multiply their tiles are bounded). Tiles derive their attributes and
// children, the library's own definitions included.
#include "DclDialog.h"
#include "DclFile.h"
#include "DialogDefinition.h"

#include <gtest/gtest.h>

namespace {

// One text to read and what must come of it. The fault is a fragment of the expected message, so a
// case can leave out the file and line where they are not its point.
struct ReadCase
{
  const char* name;
  QString text;
  const char* fault; // empty: the dialog "d" is made
};

// Builds deep or long texts from one piece; a count of 0 gives an empty text.
QString Repeated(const QString& piece, int count)
{
  QString text;
  for (int i = 0; i < count; ++i)
    text += piece;
  return text;
}

// Each level names the next one twice: 2^20 tiles if it were made.
QString Doubling()
{
  QString text = QStringLiteral("d : dialog { l0; }\n");
  // For i = 3 this writes "l3 : row { l4; l4; }". The nesting stays near 22 levels, below
  // kMaxNesting, so it is the number of tiles that must stop this file and not its depth.
  for (int i = 0; i < 20; ++i)
    text += QStringLiteral("l%1 : row { l%2; l%2; }\n").arg(i).arg(i + 1);
  text += QStringLiteral("l20 : text { }\n");
  return text;
}

TEST(DclFile, ReadsGoodFilesAndTellsWhereBadOnesFail)
{
  const ReadCase cases[] = {
    {"good", QStringLiteral("// a door\nd : dialog { label = \"Door\"; : edit_box { key = \"w\"; } ok_cancel; }"), ""},
    {"tile ends with a semicolon", QStringLiteral("d : dialog { : row { }; }"), ""},
    {"unclosed tile", QStringLiteral("d : dialog {\n : button { key = \"a\"; }\n"), "f.dcl, line 3: the file ends inside a tile"},
    {"missing semicolon", QStringLiteral("d : dialog {\n : edit_box { key = \"w\" }\n}"), "f.dcl, line 2: \";\" was expected"},
    {"unclosed string", QStringLiteral("d : dialog {\n label = \"Door;\n}"), "f.dcl, line 2: a string is not closed on its line"},
    {"unclosed comment", QStringLiteral("d : dialog { }\n/* to the end"), "f.dcl, line 2: a comment is not closed"},
    {"directive", QStringLiteral("@include \"base.dcl\"\nd : dialog { }"), "f.dcl, line 1: directives (\"@\") are not supported"},
    {"stray character", QStringLiteral("d : dialog { # }"), "f.dcl, line 1: unexpected character \"#\""},
    {"no value", QStringLiteral("d : dialog { label = ; }"), "f.dcl, line 1: a value was expected for \"label\""},
    {"unknown tile", QStringLiteral("d : dialog {\n : widget { }\n}"), "f.dcl, line 2: \"widget\" is neither a tile type nor a definition"},
    {"derives from itself", QStringLiteral("a : b { }\nb : a { }\nd : dialog { a; }"), "derive from each other too deeply"},
    {"not a dialog", QStringLiteral("d : row { }"), "\"d\" is a row, not a dialog"},
    {"not defined", QStringLiteral("e : dialog { }"), "defines no dialog \"d\""},
    {"nested too deeply", QStringLiteral("d : dialog {") + Repeated(QStringLiteral(" : row {"), 70) +
                            Repeated(QStringLiteral(" }"), 71), "tiles are nested too deeply"},
    {"too many tiles", Doubling(), "the dialog has more than 4000 tiles"},
  };
  for (const ReadCase& c : cases) {
    // Fresh for each case, so a message from an earlier one cannot satisfy or spoil this one.
    QString error;
    std::unique_ptr<DclFile> file = DclFile::Parse(c.text, QStringLiteral("f.dcl"), &error);
    DclTile dialog;
    // Parse gives null for a text it refuses, and there is then nothing to make a dialog from.
    if (file)
      file->MakeDialog(QStringLiteral("d"), &dialog, &error);
    // Success is judged by an error left empty. EXPECT lets the remaining cases run after a
    // failure, and the case's name tells which one it was.
    if (*c.fault == '\0')
      EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
    else
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << c.name << ": " << error.toStdString();
  }
}

// Follows attributes through two levels of derivation. "field;" takes the definition unchanged,
// while ": field { ... }" puts its own label over the derived one and keeps edit_width 8. LABEL is
// written in capitals to show that it replaces label and does not stand beside it.
TEST(DclFile, TilesDeriveAttributesAndChildren)
{
  QString error;
  std::unique_ptr<DclFile> file = DclFile::Parse(QStringLiteral(R"(
    field : edit_box { edit_width = 8; label = "Field"; }
    pair : row { field; : field { key = "second"; LABEL = "Second"; } }
    d : dialog { label = "D"; : pair { key = "both"; } ok_only; }
  )"), QStringLiteral("f.dcl"), &error);
  // ASSERT ends the test here, as the lines below use the pointer; the size checks further down
  // protect the indexing in the same way.
  ASSERT_TRUE(file) << error.toStdString();
  DclTile dialog;
  ASSERT_TRUE(file->MakeDialog(QStringLiteral("d"), &dialog, &error)) << error.toStdString();
  ASSERT_EQ(dialog.children.size(), 2u);
  const DclTile& pair = dialog.children[0];
  // The type is the library's tile type at the end of the chain, not the name "pair" that the file
  // uses.
  EXPECT_EQ(pair.type, QStringLiteral("row"));
  EXPECT_EQ(pair.attributes.value(QStringLiteral("key")), QStringLiteral("both"));
  ASSERT_EQ(pair.children.size(), 2u);
  EXPECT_EQ(pair.children[0].attributes.value(QStringLiteral("label")), QStringLiteral("Field"));
  EXPECT_EQ(pair.children[1].type, QStringLiteral("edit_box"));
  EXPECT_EQ(pair.children[1].attributes.value(QStringLiteral("label")), QStringLiteral("Second"));
  EXPECT_EQ(pair.children[1].attributes.value(QStringLiteral("edit_width")), QStringLiteral("8"));
  // The library's ok_only: a row holding the OK button.
  const DclTile& ok = dialog.children[1];
  ASSERT_EQ(ok.children.size(), 1u);
  EXPECT_EQ(ok.children[0].attributes.value(QStringLiteral("key")), QStringLiteral("accept"));
  EXPECT_EQ(ok.children[0].attributes.value(QStringLiteral("is_default")), QStringLiteral("true"));
}

TEST(DclDialog, PicturesShareABoundedNumberOfPixels)
{
  // 300 images as large as a picture may be: their memory stays bounded all the same.
  QString error;
  std::unique_ptr<DclFile> file = DclFile::Parse(
    QStringLiteral("big : image { width = 100000; height = 100000; }\nd : dialog {") +
      Repeated(QStringLiteral(" big;"), 300) + QStringLiteral(" }"),
    QStringLiteral("f.dcl"), &error);
  ASSERT_TRUE(file) << error.toStdString();
  DclTile tree;
  ASSERT_TRUE(file->MakeDialog(QStringLiteral("d"), &tree, &error)) << error.toStdString();
  // Made directly with a number of its own, without an action or a parent, so the library's table
  // of dialogs is not involved.
  DclDialog dialog(1, tree, nullptr, nullptr);
  qint64 pixels = 0;
  int images = 0;
  for (int i = 0; i < dialog.TileCount(); ++i)
    if (!dialog.TileAt(i).picture.isNull()) {
      ++images;
      // Widened before multiplying, so that the sum over 300 large pictures cannot overflow an
      // int.
      pixels += qint64(dialog.TileAt(i).picture.width()) * dialog.TileAt(i).picture.height();
    }
  // Running out of budget must not take a picture away: each image tile still has one, if only of
  // a single pixel, hence the allowance of one pixel per image in the next check.
  EXPECT_EQ(images, 300);
  // Those beyond the budget have a pixel each.
  EXPECT_LE(pixels, DclDialog::kMaxPicturePixels + images);
  // The budget goes to the first tiles in full and is not spread evenly: tile 1, after the dialog
  // itself at 0, gets the largest size allowed although the file asks for 100000 by 100000.
  EXPECT_EQ(dialog.TileAt(1).picture.size(), QSize(DclDialog::kMaxPictureSide, DclDialog::kMaxPictureSide));
}

// Out values start with recognisable leftovers (77, 5, "stale", 3 and 4), so finding them 0 or
// empty proves that the refused call reset them.
TEST(DialogDefinition, CallsWithoutLoadedFilesOrDialogsRefuseAndSayWhy)
{
  std::intptr_t handle = 77;
  EXPECT_EQ(dlg_load_dialog(u"/nonexistent/door.dcl", &handle), kDialogDefinitionRefused);
  EXPECT_EQ(handle, 0);
  EXPECT_NE(QString::fromUtf16(dlg_last_error()).indexOf(QStringLiteral("door.dcl")), -1);
  handle = 77;
  // The load above failed and used up no number, so file 1 does not exist. This is refused before
  // the window system is asked for.
  EXPECT_EQ(dlg_new_dialogW(u"door", 1, nullptr, &handle), kDialogDefinitionRefused);
  EXPECT_EQ(handle, 0);
  int status = 5;
  EXPECT_EQ(dlg_start_dialog(1, &status), kDialogDefinitionRefused);
  EXPECT_EQ(status, 0);
  char16_t text[8] = u"stale";
  EXPECT_EQ(dlg_get_tile(1, u"width", text, 8), kDialogDefinitionRefused);
  EXPECT_EQ(text[0], u'\0');
  short width = 3, height = 4;
  EXPECT_EQ(dlg_dimensions_tile(1, u"image", &width, &height), kDialogDefinitionRefused);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // With no dialogs there is nothing to close, which counts as success and so clears the reason
  // left by the refusals before it.
  EXPECT_EQ(dlg_term_dialog(), kDialogDefinitionOk);
  EXPECT_EQ(QString::fromUtf16(dlg_last_error()), QString());
}

} // namespace
