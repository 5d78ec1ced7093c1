#pragma once
// CFxDlgDimStyleUserArrow: the choice of a user arrowhead: one of the drawing's blocks (not a
// layout's, not an anonymous one) by name. Accepted with a block chosen, the name is written
// to the text given at construction; the text is left alone otherwise.
#include <QDialog>

class CFxDatabase;
class QListWidget;

class CFxDlgDimStyleUserArrow : public QDialog
{
  Q_OBJECT
public:
  CFxDlgDimStyleUserArrow(CFxDatabase* db, QString* arrow, QWidget* parent = nullptr);
  // The block names offered, in the drawing's order.
  QStringList Names() const;
  void accept() override;

private:
  QString* m_arrow;
  QListWidget* m_list;
};
