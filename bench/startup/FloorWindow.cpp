// The floor of a start: a bare Qt main window, made and shown. By default the program ends as
// soon as the window is shown (instructions.sh counts the start-up's instructions to that point
// beside the program's). With --stay it stays running, its window titled "Floor", until it is
// killed: measure.sh times process start to that window visible beside the program's and the
// peer's.
#include <QApplication>
#include <QMainWindow>

#include <cstring>

// Where the count stops, as the program's CFxMainWindowImpl::SetShown.
__attribute__((noinline)) void FloorWindowShown(QMainWindow& window)
{
  window.show();
}

int main(int argc, char** argv)
{
  bool stay = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stay") == 0) {
      stay = true;
    }
  }
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));
  FloorWindowShown(window);
  return stay ? app.exec() : 0;
}
