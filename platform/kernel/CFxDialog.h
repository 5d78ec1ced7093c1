#pragma once
// CFxDialog: the base of the program's small dialogs, a QDialog that keeps its geometry in the
// current profile's settings under GetGroupName() + its object name, key "geometry": read when
// it is first shown, written when it ends. exec answers 1 after accept and 0 after reject.
#include <QDialog>

class CFxDialog : public QDialog
{
  Q_OBJECT

public:
  // With keepGeometry false the dialog neither reads nor writes its geometry.
  explicit CFxDialog(QWidget* parent = nullptr, bool keepGeometry = true, Qt::WindowFlags flags = Qt::WindowFlags());

  // The settings group of dialog geometries: "dialog_data/".
  static QString GetGroupName();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool m_keepGeometry;
  bool m_restored = false;
};
