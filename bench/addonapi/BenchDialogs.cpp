// The dialogs of add-ons: the door dialog of the tests' file made and ended through the C
// entries beside the same widgets made by hand with Qt (the peer), and its file read and its
// tile tree made without widgets (the reader's share); a tile read through kvt_GetTileW beside
// the library's dlg_get_tile called directly.
#include "AddOnInterfaceFixture.h"
#include "DclFile.h"
#include "DialogDefinition.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// VX_TEST_DATA_DIR has to be a string literal, because the compiler joins it to the file name.
const QString kDoor = QStringLiteral(VX_TEST_DATA_DIR "/door.dcl");
// The pointer leads into kDoor's own zero-terminated buffer. It stays good for the whole run
// because kDoor is constant and lives as long as the program, so callers must not free it.
const char16_t* Path()
{
  return reinterpret_cast<const char16_t*>(kDoor.utf16());
}

// The file is loaded once before the loop and unloaded after it, so a pass times the making and
// ending of the dialog without the reading of the file.
void DoorDialogMadeAndEndedThroughTheEntries(benchmark::State& state)
{
  AddOnDrawing drawing;
  intptr_t file = 0;
  kvt_LoadDialogW(Path(), &file);
  for (auto _ : state) {
    intptr_t dialog = 0;
    kvt_NewDialogW(u"door", file, nullptr, &dialog);
    benchmark::DoNotOptimize(dialog);
    // Ending the dialog inside the loop keeps the passes alike: no dialog of an earlier pass is
    // left open when the next one is made.
    kvt_TermDialog();
  }
  kvt_UnloadDialog(file);
}
BENCHMARK(DoorDialogMadeAndEndedThroughTheEntries);

// The dialog is built and deleted but never shown, so no painting is timed.
void DoorWidgetsMadeByHand(benchmark::State& state)
{
  for (auto _ : state) {
    auto* dialog = new QDialog;
    auto* layout = new QVBoxLayout(dialog);
    auto* size = new QGroupBox(QStringLiteral("Size"));
    auto* column = new QVBoxLayout(size);
    auto* width = new QWidget;
    auto* row = new QHBoxLayout(width);
    row->addWidget(new QLabel(QStringLiteral("Width:")));
    row->addWidget(new QLineEdit(QStringLiteral("800")));
    column->addWidget(width);
    auto* style = new QComboBox;
    style->addItems({ QStringLiteral("Panel"), QStringLiteral("Glass"), QStringLiteral("Louvre") });
    column->addWidget(style);
    column->addWidget(new QListWidget);
    column->addWidget(new QCheckBox(QStringLiteral("Glazed")));
    layout->addWidget(size);
    auto* side = new QWidget;
    auto* sides = new QHBoxLayout(side);
    // A button group is no widget and no layout adopts it, so it gets the dialog as its parent to
    // be deleted with it.
    auto* group = new QButtonGroup(dialog);
    for (const char* label : { "Left", "Right" }) {
      auto* radio = new QRadioButton(QString::fromLatin1(label));
      group->addButton(radio);
      sides->addWidget(radio);
    }
    layout->addWidget(side);
    auto* picture = new QLabel;
    QImage image(80, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    picture->setPixmap(QPixmap::fromImage(image));
    layout->addWidget(picture);
    layout->addWidget(new QLabel(QStringLiteral("Ready")));
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->addWidget(new QPushButton(QStringLiteral("OK")));
    line->addWidget(new QPushButton(QStringLiteral("Cancel")));
    layout->addWidget(buttons);
    benchmark::DoNotOptimize(dialog);
    // Widgets made without a parent got one when their layout was installed on or added to a
    // parented widget, so this one delete frees the whole tree.
    delete dialog;
  }
}
BENCHMARK(DoorWidgetsMadeByHand);

void DoorFileReadAndItsTilesMade(benchmark::State& state)
{
  for (auto _ : state) {
    QString error;
    std::unique_ptr<DclFile> file = DclFile::Read(kDoor, &error);
    DclTile dialog;
    file->MakeDialog(QStringLiteral("door"), &dialog, &error);
    benchmark::DoNotOptimize(dialog);
  }
}
BENCHMARK(DoorFileReadAndItsTilesMade);

// The floor for DoorFileReadAndItsTilesMade: opening, reading and decoding the same file, with no
// parsing.
void DoorFileReadOnly(benchmark::State& state)
{
  for (auto _ : state) {
    QFile file(kDoor);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(DoorFileReadOnly);

// One dialog stays open for the whole loop, so only the read of the tile is timed. The 32 passed
// is the length of text in char16_t units, not its 64 bytes.
void TileReadThroughTheEntry(benchmark::State& state)
{
  AddOnDrawing drawing;
  intptr_t file = 0;
  intptr_t dialog = 0;
  kvt_LoadDialogW(Path(), &file);
  kvt_NewDialogW(u"door", file, nullptr, &dialog);
  char16_t text[32];
  for (auto _ : state) {
    kvt_GetTileW(dialog, u"width", text, 32);
    benchmark::DoNotOptimize(text);
  }
  kvt_TermDialog();
  kvt_UnloadDialog(file);
}
BENCHMARK(TileReadThroughTheEntry);

// Same dialog, tile and buffer size as TileReadThroughTheEntry, but without an AddOnDrawing, so
// the difference between the two is what the entry adds.
void TileReadFromTheLibrary(benchmark::State& state)
{
  std::intptr_t file = 0;
  std::intptr_t dialog = 0;
  dlg_load_dialog(Path(), &file);
  dlg_new_dialogW(u"door", file, nullptr, &dialog);
  char16_t text[32];
  for (auto _ : state) {
    dlg_get_tile(dialog, u"width", text, 32);
    benchmark::DoNotOptimize(text);
  }
  dlg_term_dialog();
  dlg_unload_dialog(file);
}
BENCHMARK(TileReadFromTheLibrary);

} // namespace
