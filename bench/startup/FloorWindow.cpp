// The floor of a start: a bare Qt main window, made and shown, then the program ends. The
// start-up's instruction count (instructions.sh) is given beside this one's, to the same point.
#include <QApplication>
#include <QMainWindow>

// Where the count stops, as the program's CFxMainWindowImpl::SetShown.
__attribute__((noinline)) void FloorWindowShown(QMainWindow& window)
{
  window.show();
}

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));
  FloorWindowShown(window);
  return 0;
}
