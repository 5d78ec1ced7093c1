/*
 * Forwards construction to QDialogButtonBox unchanged, with or without standard buttons and an
 * orientation.
 */
#include "CFxQtDialogButtonBox.h"

CFxQtDialogButtonBox::CFxQtDialogButtonBox(QWidget* parent) : QDialogButtonBox(parent) {}

CFxQtDialogButtonBox::CFxQtDialogButtonBox(StandardButtons buttons, Qt::Orientation orientation, QWidget* parent)
  : QDialogButtonBox(buttons, orientation, parent)
{
}
