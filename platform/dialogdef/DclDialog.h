#pragma once
// A dialog of a dialog-definition file, made as Qt widgets: one tile per element of the file's
// tree, each with its key, attributes, value, list, picture, action and client data. Values
// set by the program change the widgets without calling any action; what the user does
// changes the values and calls the tile's action (or the dialog's), which may set tiles and
// close the dialog.
#include "DclFile.h"
#include "DialogDefinition.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <vector>

class QButtonGroup;

class DclDialog : public QDialog
{
public:
  struct Tile
  {
    QString type;
    QMap<QString, QString> attributes;
    QString key;
    QString value;
    QStringList list;
    QImage picture;          // images and image buttons
    void* clientData = nullptr;
    dlg_action action = nullptr;
    int parent = -1;
    QWidget* box = nullptr;  // what is enabled, disabled and measured
    QWidget* input = nullptr; // what the user works (the box itself for most tiles)
  };

  // Tile handles name a dialog's tile: the dialog's handle and the tile's index.
  static constexpr std::intptr_t kTilesPerDialog = 8192;
  static std::intptr_t TileHandle(std::intptr_t dialog, int index) { return dialog * kTilesPerDialog + index + 1; }

  static constexpr int kMaxListItems = 1 << 16;
  static constexpr int kMaxPictureSide = 2048;
  // The pixels the pictures of a dialog share; a picture beyond them has one pixel.
  static constexpr qint64 kMaxPicturePixels = 8 << 20;

  DclDialog(std::intptr_t handle, const DclTile& tree, dlg_action defaultAction, QWidget* parent);

  std::intptr_t Handle() const { return m_handle; }
  int TileCount() const { return int(m_tiles.size()); }
  Tile& TileAt(int index) { return m_tiles[std::size_t(index)]; }
  // The first tile with that key; -1 when none (the empty key names no tile).
  int Find(const QString& key) const;

  bool SetValue(int index, const QString& value);
  bool SetList(int index, const QStringList& items);
  void SetPicture(int index, const QImage& picture);
  bool Mode(int index, int mode);
  QSize TileSize(int index) const;
  // A colour of the pictures: a palette index or one of the dialog's own (-2, -15, -16, -18).
  QColor Colour(int index) const;

  // Where the dialog is (where it was when it was closed).
  QPoint Position() const { return m_running ? pos() : m_position; }
  void SetPosition(int x, int y) { m_position = QPoint(x, y); m_positioned = x != -1 || y != -1; }
  bool IsRunning() const { return m_running; }
  // Shows the dialog until it is closed: the status it was closed with.
  int Run();
  // Closes the running dialog with that status; false when it does not run.
  bool Finish(int status);

protected:
  void reject() override;

private:
  friend class DclTileBuilder;
  void Fire(int index, int reason, int x = 0, int y = 0);
  void ShowValue(int index);
  void ShowList(int index);

  std::intptr_t m_handle;
  dlg_action m_defaultAction;
  std::vector<Tile> m_tiles;
  std::vector<QButtonGroup*> m_groups;
  bool m_running = false;
  bool m_closing = false;
  bool m_showing = false; // the program is changing a widget: no action
  bool m_positioned = false;
  QPoint m_position;
};
