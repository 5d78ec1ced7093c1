// The dialog operations as a C add-on reaches them through kvt.h: a dialog-definition file
// loaded, a dialog made of it, its tiles set and read, lists and pictures filled, actions
// called while it runs (driven here with synthetic events), handles that name nothing refused,
// texts cut to the caller's buffer; the dialog services of the bound document; and the plot
// devices and paper sizes.
#include "AddOnInterfaceFixture.h"
#include "CFxDocumentManager.h"
#include "CFxKVTDialogs.h"
#include "CFxLISPEngine.h"
#include "RecordingLispKernel.h"
#include "KVTText.h"
#include "OdDbHostAppServices.h"
#include "OdDbPlotSettings.h"
#include "OdDbPlotSettingsValidator.h"

#include <kvt.h>

#include <QApplication>
#include <QCheckBox>
#include <QPoint>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QTimer>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// The door dialog of the tests (and of the add-on kvt_dialog).
const QString kDoor = QStringLiteral(VX_TEST_DATA_DIR "/door.dcl");

std::u16string W(const QString& text)
{
  return text.toStdU16String();
}

std::u16string TileW(intptr_t dialog, const char16_t* key)
{
  char16_t text[64] = u"stale";
  if (kvt_GetTileW(dialog, key, text, 64) != kOk)
    return u"(refused)";
  return text;
}

// Runs work on the dialog once start_dialog shows it. A dialog that does not show within ten
// seconds is ended, so that no test waits for a user.
void WhenShown(std::function<void(QDialog*)> work)
{
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, work, waited] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
      timer->stop();
      timer->deleteLater();
      work(dialog);
    } else if (++*waited > 1000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the dialog was not shown";
      kvt_TermDialog();
    }
  });
  timer->start(10);
}

QPushButton* Button(QDialog* dialog, const QString& text)
{
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text)
      return button;
  return nullptr;
}

// A check box takes clicks on its box and label only.
void ClickToggle(QCheckBox* toggle)
{
  QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(4, toggle->height() / 2));
}

// What the actions heard.
struct Heard
{
  std::vector<std::u16string> keys;
  std::vector<std::u16string> values;
  std::vector<std::string> valuesA;
  std::vector<int> reasons;
  std::vector<void*> data;
  intptr_t tile = 0;
  int closeWith = 3;
  int startAgain = 0;
};
Heard g_heard;

void Hear(const kvt_dialog_packet* packet)
{
  char16_t key[32] = u"";
  kvt_GetTileKeyW(packet->tile, key, 32);
  g_heard.keys.push_back(key);
  g_heard.values.push_back(packet->value);
  g_heard.valuesA.push_back(packet->valueA);
  g_heard.reasons.push_back(packet->reason);
  g_heard.data.push_back(packet->client_data);
  g_heard.tile = packet->tile;
}

void HearAndClose(const kvt_dialog_packet* packet)
{
  Hear(packet);
  int status = 0;
  g_heard.startAgain = kvt_StartDialog(packet->dialog, &status);
  kvt_DoneDialog(packet->dialog, g_heard.closeWith);
}

void EndAll(const kvt_dialog_packet* packet)
{
  Hear(packet);
  kvt_TermDialog();
}

class KVTDialogsTest : public AddOnInterfaceTest
{
protected:
  void SetUp() override
  {
    g_heard = Heard();
    ASSERT_TRUE(folder.isValid());
    path = kDoor;
    ASSERT_EQ(kvt_LoadDialogW(reinterpret_cast<const char16_t*>(path.utf16()), &fileHandle), kOk);
    ASSERT_EQ(kvt_NewDialogW(u"door", fileHandle, nullptr, &dialog), kOk);
  }
  void TearDown() override
  {
    kvt_TermDialog();
    kvt_UnloadDialog(fileHandle);
  }
  QDialog* Window()
  {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QLatin1String("DclDialog"))
        return qobject_cast<QDialog*>(widget);
    return nullptr;
  }

  QTemporaryDir folder;
  QString path;
  intptr_t fileHandle = 0;
  intptr_t dialog = 0;
};

TEST_F(KVTDialogsTest, TilesTakeAndGiveTheirValues)
{
  // As made: the file's values, toggles and radio buttons unset being "0", a radio cluster
  // giving its chosen button's key and a text its label.
  EXPECT_EQ(TileW(dialog, u"width"), u"800");
  EXPECT_EQ(TileW(dialog, u"style"), u"0");
  EXPECT_EQ(TileW(dialog, u"glazed"), u"0");
  EXPECT_EQ(TileW(dialog, u"side"), u"left");
  EXPECT_EQ(TileW(dialog, u"note"), u"Ready");

  struct Case { const char16_t* key; const char16_t* value; };
  const Case cases[] = {
    {u"width", u"1200"}, {u"glazed", u"1"}, {u"style", u"2"}, {u"note", u"Done"}, {u"side", u"right"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kvt_SetTileW(dialog, c.key, c.value), kOk) << QString::fromStdU16String(c.key).toStdString();
    EXPECT_EQ(TileW(dialog, c.key), c.value);
  }
  // Choosing a radio cluster's button by the cluster's key sets the buttons, and back.
  EXPECT_EQ(TileW(dialog, u"left"), u"0");
  EXPECT_EQ(TileW(dialog, u"right"), u"1");
  EXPECT_EQ(kvt_SetTileW(dialog, u"left", u"1"), kOk);
  EXPECT_EQ(TileW(dialog, u"side"), u"left");
  EXPECT_EQ(TileW(dialog, u"right"), u"0");
  // The widgets show what was set.
  QDialog* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->findChildren<QLineEdit*>().size(), 1);
  EXPECT_EQ(window->findChildren<QLineEdit*>().front()->text(), QStringLiteral("1200"));
  EXPECT_TRUE(window->findChildren<QCheckBox*>().front()->isChecked());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Door"));

  // Tiles without a value, and keys that name no tile, are refused.
  EXPECT_EQ(kvt_SetTileW(dialog, u"preview", u"1"), kFailed);
  EXPECT_EQ(kvt_SetTileW(dialog, u"accept", u"1"), kFailed);
  EXPECT_EQ(kvt_SetTileW(dialog, u"nothing", u"1"), kFailed);
  EXPECT_EQ(kvt_SetTileW(dialog, nullptr, u"1"), kFailed);
  EXPECT_EQ(TileW(dialog, u"nothing"), u"(refused)");
}

TEST_F(KVTDialogsTest, AttributesAsTheFileGivesThem)
{
  struct Case { const char16_t* key; const char16_t* attribute; int result; const char16_t* text; };
  const Case cases[] = {
    {u"width", u"label", kOk, u"Width:"},
    {u"width", u"EDIT_WIDTH", kOk, u"8"},
    {u"style", u"list", kOk, u"Panel\nGlass\nLouvre"},
    {u"accept", u"is_default", kOk, u"true"},   // of the library's own ok_cancel
    {u"cancel", u"is_cancel", kOk, u"true"},
    {u"side", u"key", kOk, u"side"},
    {u"width", u"mnemonic", kFailed, u""},      // not set
    {u"nothing", u"label", kFailed, u""},       // no such tile
  };
  for (const Case& c : cases) {
    char16_t text[64] = u"stale";
    EXPECT_EQ(kvt_GetAttrW(dialog, c.key, c.attribute, text, 64), c.result);
    EXPECT_EQ(std::u16string(text), c.text) << QString::fromStdU16String(c.attribute).toStdString();
  }
}

TEST_F(KVTDialogsTest, ListsAreStartedFilledAndEnded)
{
  auto item = [&](const char16_t* key, int index) {
    char16_t text[32] = u"stale";
    return kvt_GetListStringW(dialog, key, text, 32, index) == kOk ? std::u16string(text) : u"(refused)";
  };
  // The file's list, then a new one, one appended to, one changed from an index on.
  EXPECT_EQ(item(u"style", 1), u"Glass");
  ASSERT_EQ(kvt_StartListW(dialog, u"hinges", 3, 0), kOk);
  EXPECT_EQ(kvt_AddListW(u"Top"), kOk);
  EXPECT_EQ(kvt_AddListA("Bottom"), kOk);
  ASSERT_EQ(kvt_EndList(), kOk);
  EXPECT_EQ(item(u"hinges", 0), u"Top");
  EXPECT_EQ(item(u"hinges", 1), u"Bottom");
  ASSERT_EQ(kvt_StartListW(dialog, u"hinges", 2, 0), kOk);
  kvt_AddListW(u"Middle");
  ASSERT_EQ(kvt_EndList(), kOk);
  EXPECT_EQ(item(u"hinges", 2), u"Middle");
  ASSERT_EQ(kvt_StartListW(dialog, u"hinges", 1, 1), kOk);
  kvt_AddListW(u"Lower");
  kvt_AddListW(u"Centre");
  kvt_AddListW(u"Extra");
  ASSERT_EQ(kvt_EndList(), kOk);
  EXPECT_EQ(item(u"hinges", 0), u"Top");
  EXPECT_EQ(item(u"hinges", 1), u"Lower");
  EXPECT_EQ(item(u"hinges", 2), u"Centre");
  EXPECT_EQ(item(u"hinges", 3), u"Extra");
  // Several rows chosen at once.
  EXPECT_EQ(kvt_SetTileW(dialog, u"hinges", u"0 2"), kOk);
  EXPECT_EQ(TileW(dialog, u"hinges"), u"0 2");

  // What is refused.
  EXPECT_EQ(item(u"hinges", 4), u"(refused)");
  EXPECT_EQ(item(u"hinges", -1), u"(refused)");
  EXPECT_EQ(kvt_AddListW(u"orphan"), kFailed);                 // no list open
  EXPECT_EQ(kvt_EndList(), kFailed);
  EXPECT_EQ(kvt_StartListW(dialog, u"width", 3, 0), kFailed);  // no list
  EXPECT_EQ(kvt_StartListW(dialog, u"hinges", 4, 0), kFailed); // no such operation
  EXPECT_EQ(kvt_StartListW(dialog, u"hinges", 1, 9), kFailed); // no such item
  // A list whose dialog went before it ended.
  ASSERT_EQ(kvt_StartListW(dialog, u"hinges", 3, 0), kOk);
  kvt_TermDialog();
  EXPECT_EQ(kvt_AddListW(u"late"), kFailed);
}

TEST_F(KVTDialogsTest, PicturesAreDrawnInImagesOnly)
{
  int16_t width = 0;
  int16_t height = 0;
  ASSERT_EQ(kvt_DimensionsTileW(dialog, u"preview", &width, &height), kOk);
  const QFontMetrics metrics(Window()->font());
  EXPECT_EQ(width, 10 * metrics.averageCharWidth());
  EXPECT_EQ(height, 4 * metrics.height());

  // Nothing is drawn without an image started, nor in a tile that is no image.
  EXPECT_EQ(kvt_FillImage(0, 0, 4, 4, 1), kFailed);
  EXPECT_EQ(kvt_VectorImage(0, 0, 4, 4, 1), kFailed);
  EXPECT_EQ(kvt_EndImage(), kFailed);
  EXPECT_EQ(kvt_StartImageW(dialog, u"width"), kFailed);

  ASSERT_EQ(kvt_StartImageW(dialog, u"preview"), kOk);
  EXPECT_EQ(kvt_FillImage(0, 0, width, height, 1), kOk);     // red
  EXPECT_EQ(kvt_VectorImage(0, 0, width, 0, 5), kOk);        // blue, along the top
  EXPECT_EQ(kvt_FillImage(-100000, 50, 1 << 30, -3, 3), kOk); // nothing, and no fault
  EXPECT_EQ(kvt_SlideImageW(0, 0, width, height, u"door.sld"), kFailed);
  ASSERT_EQ(kvt_EndImage(), kOk);

  QLabel* picture = nullptr;
  for (QLabel* label : Window()->findChildren<QLabel*>())
    if (label->size() == QSize(width, height))
      picture = label;
  ASSERT_NE(picture, nullptr);
  const QImage shown = picture->pixmap().toImage();
  EXPECT_EQ(shown.pixelColor(width / 2, height / 2), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(width / 2, 0), QColor(Qt::blue));
  // Mode 4 flips the picture's highlight.
  ASSERT_EQ(kvt_ModeTileW(dialog, u"preview", 4), kOk);
  EXPECT_EQ(picture->pixmap().toImage().pixelColor(width / 2, height / 2), QColor(Qt::cyan));
}

TEST_F(KVTDialogsTest, ModesApplyToTheirTiles)
{
  struct Case { const char16_t* key; int mode; int result; };
  const Case cases[] = {
    {u"width", 1, kOk}, {u"width", 0, kOk}, {u"width", 2, kOk}, {u"width", 3, kOk},
    {u"glazed", 3, kFailed}, {u"glazed", 4, kFailed}, {u"glazed", 5, kFailed}, {u"glazed", -1, kFailed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kvt_ModeTileW(dialog, c.key, c.mode), c.result) << c.mode;
  ASSERT_EQ(kvt_ModeTileW(dialog, u"glazed", 1), kOk);
  EXPECT_FALSE(Window()->findChildren<QCheckBox*>().front()->isEnabled());
}

TEST_F(KVTDialogsTest, TextsAreCutToTheCallersBuffer)
{
  kvt_SetTileW(dialog, u"width", u"12345");
  char narrow[4] = "xyz";
  EXPECT_EQ(kvt_GetTileA(dialog, "width", narrow, 4), kOk);
  EXPECT_STREQ(narrow, "123");
  char16_t wide[2] = u"x";
  EXPECT_EQ(kvt_GetTileW(dialog, u"width", wide, 1), kOk);
  EXPECT_EQ(wide[0], u'\0');
  // No buffer, or none to write in: refused, and nothing written.
  wide[0] = u'x';
  EXPECT_EQ(kvt_GetTileW(dialog, u"width", wide, 0), kFailed);
  EXPECT_EQ(wide[0], u'x');
  EXPECT_EQ(kvt_GetTileW(dialog, u"width", nullptr, 8), kFailed);
  EXPECT_EQ(kvt_GetTileA(dialog, "width", nullptr, 8), kFailed);
  // A caller's size far beyond any text costs nothing in proportion to it.
  char large[8] = "";
  EXPECT_EQ(kvt_GetTileA(dialog, "width", large, 0x7fffffff), kOk);
  EXPECT_STREQ(large, "12345");

  // 8-bit texts go through the locale's code page both ways.
  KVTText::SetCodec(QTextCodec::codecForName("ISO-8859-1"));
  EXPECT_EQ(kvt_SetTileA(dialog, "note", "Gr\xF6\xDF" "e"), kOk);
  EXPECT_EQ(TileW(dialog, u"note"), u"Größe");
  char latin[8] = "";
  EXPECT_EQ(kvt_GetTileA(dialog, "note", latin, 8), kOk);
  EXPECT_STREQ(latin, "Gr\xF6\xDF" "e");
  KVTText::SetCodec(nullptr);
}

TEST_F(KVTDialogsTest, HandlesThatNameNothingAreRefused)
{
  // A dialog that was shown is gone, with its tiles.
  kvt_ActionTileW(dialog, u"accept", HearAndClose);
  WhenShown([](QDialog* shown) { Button(shown, QStringLiteral("OK"))->click(); });
  int status = -1;
  ASSERT_EQ(kvt_StartDialog(dialog, &status), kOk);
  ASSERT_NE(g_heard.tile, 0);
  const intptr_t staleTile = g_heard.tile;

  const intptr_t dialogs[] = {0, -1, 7777777, dialog, INTPTR_MAX, INTPTR_MIN};
  for (intptr_t handle : dialogs) {
    char16_t text[8] = u"stale";
    EXPECT_EQ(kvt_GetTileW(handle, u"width", text, 8), kFailed) << handle;
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(kvt_SetTileW(handle, u"width", u"1"), kFailed);
    EXPECT_EQ(kvt_ModeTileW(handle, u"width", 1), kFailed);
    EXPECT_EQ(kvt_DoneDialog(handle, 1), kFailed);
    status = 9;
    EXPECT_EQ(kvt_StartDialog(handle, &status), kFailed);
    EXPECT_EQ(status, 0);
  }
  const intptr_t tiles[] = {0, -5, 1, staleTile, staleTile + 8192 * 1000, INTPTR_MAX, INTPTR_MIN};
  for (intptr_t tile : tiles) {
    char16_t text[8] = u"stale";
    EXPECT_EQ(kvt_GetTileKeyW(tile, text, 8), kFailed) << tile;
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(kvt_GetAttrStringW(tile, u"key", text, 8), kFailed);
  }
  // Files: a handle not handed out, one unloaded.
  intptr_t made = 0;
  EXPECT_EQ(kvt_NewDialogW(u"door", 4242, nullptr, &made), kFailed);
  EXPECT_EQ(made, 0);
  intptr_t other = 0;
  ASSERT_EQ(kvt_LoadDialogW(reinterpret_cast<const char16_t*>(path.utf16()), &other), kOk);
  ASSERT_EQ(kvt_UnloadDialog(other), kOk);
  EXPECT_EQ(kvt_UnloadDialog(other), kFailed);
  EXPECT_EQ(kvt_NewDialogW(u"door", other, nullptr, &made), kFailed);
}

TEST_F(KVTDialogsTest, FilesAndDialogsThatCannotBeMadeAreToldOf)
{
  intptr_t file = 0;
  EXPECT_EQ(kvt_LoadDialogW(u"/nonexistent/door.dcl", &file), kFailed);
  EXPECT_EQ(file, 0);
  ASSERT_FALSE(services.printed.isEmpty());
  EXPECT_TRUE(services.printed.back().contains(QStringLiteral("door.dcl"))) << services.printed.back().toStdString();

  const QString bad = folder.filePath(QStringLiteral("bad.dcl"));
  QFile badFile(bad);
  ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
  badFile.write("door : dialog {\n  : edit_box { key = \"width\" }\n}\n");
  badFile.close();
  EXPECT_EQ(kvt_LoadDialogA(bad.toLocal8Bit().constData(), &file), kFailed);
  EXPECT_TRUE(services.printed.back().contains(QStringLiteral("bad.dcl, line 2"))) << services.printed.back().toStdString();

  // A FIFO is refused before anything waits for a writer to open it.
  const QString fifo = folder.filePath(QStringLiteral("fifo.dcl"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(kvt_LoadDialogA(fifo.toLocal8Bit().constData(), &file), kFailed);
  EXPECT_TRUE(services.printed.back().contains(QStringLiteral("fifo.dcl"))) << services.printed.back().toStdString();

  // The name without its suffix finds the file.
  const QString bare = path.chopped(4);
  EXPECT_EQ(kvt_LoadDialogA(bare.toLocal8Bit().constData(), &file), kOk);
  kvt_UnloadDialog(file);

  intptr_t made = 0;
  EXPECT_EQ(kvt_NewDialogW(u"window", fileHandle, nullptr, &made), kFailed); // not defined
  EXPECT_EQ(kvt_NewDialogW(u"broken", fileHandle, nullptr, &made), kFailed); // not a dialog
  EXPECT_EQ(kvt_NewDialogW(u"door", fileHandle, nullptr, nullptr), kFailed);
}

TEST_F(KVTDialogsTest, ButtonsCloseTheDialogWithTheirStatus)
{
  // OK and Cancel without actions of their own close with 1 and 0; Escape works Cancel.
  struct Case { const char* how; int status; };
  // With Cancel disabled, Escape does nothing (OK is then pressed to end the dialog).
  const Case cases[] = {{"OK", 1}, {"Cancel", 0}, {"Escape", 0}, {"Escape with Cancel disabled", 1}};
  for (const Case& c : cases) {
    intptr_t shown = 0;
    ASSERT_EQ(kvt_NewDialogW(u"door", fileHandle, nullptr, &shown), kOk);
    const QString how = QString::fromLatin1(c.how);
    if (how.endsWith(QLatin1String("disabled")))
      ASSERT_EQ(kvt_ModeTileW(shown, u"cancel", 1), kOk);
    WhenShown([how](QDialog* window) {
      if (how.startsWith(QLatin1String("Escape")))
        QTest::keyClick(window, Qt::Key_Escape);
      if (how.endsWith(QLatin1String("disabled")) && window->isVisible())
        QTest::mouseClick(Button(window, QStringLiteral("OK")), Qt::LeftButton);
      else if (!how.startsWith(QLatin1String("Escape")))
        QTest::mouseClick(Button(window, how), Qt::LeftButton);
    });
    int status = -1;
    ASSERT_EQ(kvt_StartDialog(shown, &status), kOk) << c.how;
    EXPECT_EQ(status, c.status) << c.how;
  }
}

TEST_F(KVTDialogsTest, ActionsHearTheTileAndMayCloseTheDialog)
{
  // An action of the tile's own, with the tile's client data, closes with its own status; it
  // cannot show the dialog a second time. The dialog's default action hears the other tiles.
  intptr_t shown = 0;
  ASSERT_EQ(kvt_NewDialogW(u"door", fileHandle, Hear, &shown), kOk);
  int data = 0;
  ASSERT_EQ(kvt_ActionTileW(shown, u"accept", HearAndClose), kOk);
  ASSERT_EQ(kvt_ClientDataTileW(shown, u"accept", &data), kOk);
  ASSERT_EQ(kvt_ClientDataTileA(shown, "glazed", &shown), kOk);
  g_heard.closeWith = 7;
  WhenShown([](QDialog* window) {
    ClickToggle(window->findChildren<QCheckBox*>().front());
    QLineEdit* edit = window->findChildren<QLineEdit*>().front();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1500"));
    QTest::mouseClick(Button(window, QStringLiteral("OK")), Qt::LeftButton);
  });
  int status = -1;
  ASSERT_EQ(kvt_StartDialog(shown, &status), kOk);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(g_heard.startAgain, kFailed);
  // The toggle; the edit box (which had the focus first) each time it lost the focus, with
  // its value then; OK last.
  ASSERT_GE(g_heard.keys.size(), 2u);
  int toggles = 0;
  for (std::size_t i = 0; i + 1 < g_heard.keys.size(); ++i) {
    if (g_heard.keys[i] == u"glazed") {
      ++toggles;
      EXPECT_EQ(g_heard.values[i], u"1");
      EXPECT_EQ(g_heard.valuesA[i], "1");
      EXPECT_EQ(g_heard.reasons[i], 1);
      EXPECT_EQ(g_heard.data[i], &shown);
    } else {
      EXPECT_EQ(g_heard.keys[i], u"width");
      EXPECT_TRUE(g_heard.values[i] == u"800" || g_heard.values[i] == u"1500");
      EXPECT_EQ(g_heard.reasons[i], 2);
    }
  }
  EXPECT_EQ(toggles, 1) << [] {
    std::string keys;
    for (std::size_t i = 0; i < g_heard.keys.size(); ++i)
      keys += QString::fromStdU16String(g_heard.keys[i] + u"=" + g_heard.values[i]).toStdString() + " ";
    return keys;
  }();
  EXPECT_EQ(g_heard.keys.back(), u"accept");
  EXPECT_EQ(g_heard.data.back(), &data);
  EXPECT_EQ(TileW(shown, u"width"), u"(refused)"); // gone once shown
}

TEST_F(KVTDialogsTest, EndingAllDialogsFromAnActionEndsTheShownOneAndForgetsTheOthers)
{
  intptr_t waiting = 0;
  ASSERT_EQ(kvt_NewPositionedDialogW(u"door", fileHandle, nullptr, 20, 30, &waiting), kOk);
  ASSERT_EQ(kvt_ActionTileW(dialog, u"glazed", EndAll), kOk);
  WhenShown([](QDialog* window) { ClickToggle(window->findChildren<QCheckBox*>().front()); });
  int status = -1;
  ASSERT_EQ(kvt_StartDialog(dialog, &status), kOk);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kvt_StartDialog(waiting, &status), kFailed);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(KVTDialogsTest, APositionedDialogGivesWhereItWasWhenClosed)
{
  intptr_t shown = 0;
  ASSERT_EQ(kvt_NewPositionedDialogA("door", fileHandle, nullptr, 40, 50, &shown), kOk);
  static intptr_t s_shown;
  static int s_x, s_y, s_result;
  s_shown = shown;
  WhenShown([](QDialog*) { s_result = kvt_DonePositionedDialog(s_shown, 4, &s_x, &s_y); });
  int status = -1;
  ASSERT_EQ(kvt_StartDialog(shown, &status), kOk);
  EXPECT_EQ(s_result, kOk);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(s_x, 40);
  EXPECT_EQ(s_y, 50);
  // Closing a dialog that is not shown is refused.
  EXPECT_EQ(kvt_DoneDialog(dialog, 1), kFailed);
  int x = 5, y = 5;
  EXPECT_EQ(kvt_DonePositionedDialog(dialog, 1, &x, &y), kFailed);
  EXPECT_EQ(x, 0);
}

// A C add-on built by gcc against kvt.h runs a dialog; the test plays the user.
TEST_F(KVTDialogsTest, ACAddOnRunsADialog)
{
  void* library = dlopen(VX_ADDON_DIR "/kvt_dialog.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<int (*)(int, int)>(dlsym(library, "kvt_entry"));
  ASSERT_NE(entry, nullptr);
  qputenv("KVT_DIALOG_FILE", QFile::encodeName(path));
  WhenShown([](QDialog* window) {
    QLineEdit* edit = window->findChildren<QLineEdit*>().front();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1200"));
    QTest::mouseClick(Button(window, QStringLiteral("OK")), Qt::LeftButton);
  });
  EXPECT_EQ(entry(KVT_ENTRY_INVOKE, 1), kOk);
  qunsetenv("KVT_DIALOG_FILE");
  const QString printed = services.printed.join(QString());
  EXPECT_TRUE(printed.contains(QStringLiteral("DOOR status=2 width=1200 style=Glass key=accept data=door")))
    << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("stale=-5001"))) << printed.toStdString();
  dlclose(library);
}

// --- Dialog services and the LISP engine --------------------------------------------------------

class CountingEngine : public CFxLISPEngine
{
public:
  std::vector<int> operations;
  std::vector<int> values;
  void SetKernel(CFxLISPKernel*) override {}
  void Evaluate(const CFxString&, OdResBufPtr&, bool) override {}
  void OnStartupFilesLoading() override {}
  void OnDocumentDestroyed() override {}
  bool LoadFile(const CFxString&) override { return false; }
  int Operation(int number, const OperationArguments& arguments) override
  {
    operations.push_back(number);
    values.push_back(arguments.value);
    return number == 17 ? 99 : kFailed;
  }
};

TEST(KVTDialogServices, LiveWhileTheDocumentIsBoundAndRefuseWhatThisBuildLacks)
{
  AddOnEngineScope engine;
  RecordingServices services;
  CountingEngine lisp;
  RecordingKernel kernel;
  kernel.engine = &lisp;
  LispDocument document;
  document.kernel = &kernel;
  document.database = EngineDatabaseScope::newDatabase();
  CKVTWrapper api;
  EXPECT_EQ(api.DialogServices(), nullptr);
  api.SetDocument(&document);
  CFxAPI::SetActive(&api);

  CFxKVTDialogs* dialogs = api.DialogServices();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(dialogs->Document(), &document);
  EXPECT_EQ(dialogs->Interface(), &api);
  EXPECT_EQ(dialogs->LispDialogHandle(), 99); // the engine's operation 17
  // Binding again keeps the object.
  api.SetDocument(&document);
  EXPECT_EQ(api.DialogServices(), dialogs);

  // The further dialogs are not in this build: refused, texts left empty.
  EXPECT_EQ(kvt_DialogService06(1), kFailed);
  EXPECT_EQ(kvt_DialogService05A("name", 2), kFailed);
  EXPECT_EQ(kvt_DialogService07A("name", 1, 2, 3), kFailed);
  char text[8] = "stale";
  EXPECT_EQ(kvt_DialogService18A(1, "key", text, 8), kFailed);
  EXPECT_STREQ(text, "");
  char16_t wide[8] = u"stale";
  EXPECT_EQ(kvt_DialogService25(1, wide, 8), kFailed);
  EXPECT_EQ(wide[0], u'\0');

  // The engine hears of dialog-definition dialogs made, ended and all ended.
  lisp.operations.clear();
  const QString path = kDoor;
  intptr_t loaded = 0;
  intptr_t made = 0;
  ASSERT_EQ(kvt_LoadDialogA(path.toLocal8Bit().constData(), &loaded), kOk);
  EXPECT_EQ(kvt_NewDialogW(u"nothing", loaded, nullptr, &made), kFailed);
  EXPECT_TRUE(lisp.operations.empty());
  ASSERT_EQ(kvt_NewDialogW(u"door", loaded, nullptr, &made), kOk);
  WhenShown([](QDialog* window) { QTest::keyClick(window, Qt::Key_Escape); });
  int status = -1;
  ASSERT_EQ(kvt_StartDialog(made, &status), kOk);
  EXPECT_EQ(kvt_TermDialog(), kOk);
  EXPECT_EQ(lisp.operations, (std::vector<int>{18, 19, 20}));
  // The dialog made is told with its handle.
  ASSERT_NE(made, 0);
  EXPECT_EQ(lisp.values.at(lisp.values.size() - 3), int(made));
  kvt_UnloadDialog(loaded);

  // Unbound, the object is gone and the operations refuse.
  CFxAPI::SetActive(nullptr);
  api.SetDocument(nullptr);
  EXPECT_EQ(api.DialogServices(), nullptr);
  EXPECT_EQ(api.DialogService06(1), kFailed);
}

// --- Plot devices and paper sizes -----------------------------------------------------------------

class ActiveDocument : public CFxDocumentManager
{
public:
  CFxDocument* document = nullptr;
  CFxDocument* GetActiveDocument() override { return document; }
};

class KVTPlotTest : public AddOnInterfaceTest
{
protected:
  KVTPlotTest()
  {
    documents.document = &document;
    services.documents = &documents;
    services.hostServices = &host;
  }
  static QStringList Names(const kvt_resbufW* chain)
  {
    QStringList names;
    for (; chain; chain = chain->next) {
      EXPECT_EQ(chain->restype, KVT_RT_STRING);
      names << KVTChain::Text(chain);
    }
    return names;
  }

  ActiveDocument documents;
  OdStaticRxObject<OdDbHostAppServices> host;
};

TEST_F(KVTPlotTest, DevicesAreThePdfWriterAndThePrinters)
{
  kvt_resbufW* devices = nullptr;
  ASSERT_EQ(kvt_GetPlotDevicesW(&devices), kOk);
  Chain owned(devices);
  const QStringList names = Names(devices);
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.front(), QStringLiteral("PDF"));

  kvt_resbufA* narrow = reinterpret_cast<kvt_resbufA*>(0x1); // an out-parameter only
  ASSERT_EQ(kvt_GetPlotDevicesA(&narrow), kOk);
  ChainA ownedA(narrow);
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow->value.string, "PDF");

  // No drawing, or no host services: refused.
  documents.document = nullptr;
  kvt_resbufW* none = nullptr;
  EXPECT_EQ(kvt_GetPlotDevicesW(&none), kFailed);
  EXPECT_EQ(none, nullptr);
  documents.document = &document;
  services.hostServices = nullptr;
  EXPECT_EQ(kvt_GetPlotDevicesW(&none), kFailed);
  EXPECT_EQ(kvt_GetPlotDevicesW(nullptr), kFailed);
}

TEST_F(KVTPlotTest, PaperSizesOfTheProgramsDevicesAreSortedByShownName)
{
  kvt_resbufW* papers = nullptr;
  ASSERT_EQ(kvt_GetPaperSizesW(u"pdf", &papers), kOk);
  Chain owned(papers);
  const QStringList names = Names(papers);
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(names, sorted);
  EXPECT_TRUE(names.contains(QStringLiteral("A4"))) << names.join(u',').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("A0")));

  kvt_resbufA* narrow = nullptr;
  ASSERT_EQ(kvt_GetPaperSizesA("PDF", &narrow), kOk);
  ChainA ownedA(narrow);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(QString::fromLocal8Bit(narrow->value.string), names.front());

  kvt_resbufW* none = nullptr;
  EXPECT_EQ(kvt_GetPaperSizesW(u"No such device", &none), kFailed);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(kvt_GetPaperSizesW(nullptr, &none), kFailed);
  EXPECT_EQ(kvt_GetPaperSizesW(u"PDF", nullptr), kFailed);
}

// A device whose papers are out of order, one shown name twice (in two cases) and one paper
// without a shown name.
std::vector<OdDbPlotDevice> TestPlotter()
{
  OdDbPlotDevice device{ OdString(u"Test plotter"), {} };
  device.papers = { { OdString(u"ISO_A4"), OdString(u"a4"), 210, 297 },
                    { OdString(u"LETTER"), OdString(u"Letter"), 216, 279 },
                    { OdString(u"ISO_A3"), OdString(u"A3"), 297, 420 },
                    { OdString(u"ISO_A4_BIS"), OdString(u"A4"), 210, 297 },
                    { OdString(u"CUSTOM"), OdString(), 100, 100 } };
  return { device };
}

class KVTPlotterTest : public KVTPlotTest
{
protected:
  void SetUp() override { OdDbPlotSettingsValidator::SetDeviceSource(&TestPlotter); }
  // The program's manager installs its own source again at the next refresh.
  void TearDown() override { OdDbPlotSettingsValidator::SetDeviceSource(nullptr); }
};

TEST_F(KVTPlotterTest, EachShownPaperNameComesOnceInOrder)
{
  kvt_resbufW* papers = nullptr;
  ASSERT_EQ(kvt_GetPaperSizesW(u"test PLOTTER", &papers), kOk);
  Chain owned(papers);
  EXPECT_EQ(Names(papers), (QStringList{ QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("Letter") }));
}

TEST_F(KVTPlotterTest, TheValidatorSetsOnlyDevicesAndPapersItKnows)
{
  OdDbPlotSettingsValidator* validator = host.plotSettingsValidator();
  const OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
  ASSERT_EQ(validator->refreshLists(settings.get()), eOk);
  ASSERT_EQ(validator->setPlotCfgName(settings.get(), OdString(u"test PLOTTER"), OdString(u"a3")), eOk);
  EXPECT_EQ(settings->getPlotCfgName(), OdString(u"Test plotter"));
  EXPECT_EQ(settings->getCanonicalMediaName(), OdString(u"ISO_A3"));
  double width = 0, height = 0;
  settings->getPlotPaperSize(width, height);
  EXPECT_EQ(width, 297);
  EXPECT_EQ(validator->setPlotCfgName(settings.get(), OdString(u"Test plotter"), OdString(u"B0")), eInvalidInput);
  EXPECT_EQ(validator->setPlotCfgName(settings.get(), OdString(u"Other"), OdString()), eInvalidInput);
  EXPECT_EQ(settings->getCanonicalMediaName(), OdString(u"ISO_A3"));
  EXPECT_EQ(validator->setPlotCfgName(nullptr, OdString(u"Test plotter"), OdString()), eNullObjectPointer);
  EXPECT_EQ(validator->getLocaleMediaName(settings.get(), OdString(u"CUSTOM")), OdString());
  EXPECT_EQ(validator->getLocaleMediaName(settings.get(), OdString(u"ISO_A4")), OdString(u"a4"));
}

TEST_F(KVTPlotTest, NodesAreLinkedAfterTheCallersNodeAndKeepWhatFollowedIt)
{
  Chain mine(kvt_BuildList(KVT_RT_STRING, u"first", KVT_RT_STRING, u"last", 0));
  ASSERT_NE(mine, nullptr);
  kvt_resbufW* at = mine.get();
  ASSERT_EQ(kvt_GetPlotDevicesW(&at), kOk);
  EXPECT_EQ(at, mine.get());
  const QStringList names = Names(mine.get());
  ASSERT_GE(names.size(), 3);
  EXPECT_EQ(names.front(), QStringLiteral("first"));
  EXPECT_EQ(names.at(1), QStringLiteral("PDF"));
  EXPECT_EQ(names.back(), QStringLiteral("last"));
}

} // namespace
