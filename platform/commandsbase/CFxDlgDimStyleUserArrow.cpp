/*
 * Fills a list with the drawing's named blocks and hands the chosen name back through the caller's
 * pointer. That pointer is kept until accept writes to it, so the text must outlive the dialog's
 * use; it may be null. A null database gives an empty list.
 */
#include "CFxDlgDimStyleUserArrow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "CFxDatabase.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbSymbolTable.h"

CFxDlgDimStyleUserArrow::CFxDlgDimStyleUserArrow(CFxDatabase* db, QString* arrow, QWidget* parent)
    : QDialog(parent), m_arrow(arrow), m_list(new QListWidget)
{
  setWindowTitle(tr("Select Custom Arrow Block"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Select from drawing blocks:")));
  layout->addWidget(m_list);
  if (db) {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject().get());
    if (!blocks.isNull())
      for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
        if (block.isNull() || block->isLayout() || block->isAnonymous())
          continue;
        m_list->addItem(block->getName().qstr());
      }
  }
  // Selecting the first row lets OK work at once, without a click.
  if (m_list->count() > 0)
    m_list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // accept is virtual, so this connection reaches the override below, which stores the name before
  // closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QStringList CFxDlgDimStyleUserArrow::Names() const
{
  QStringList names;
  for (int i = 0; i < m_list->count(); ++i)
    names << m_list->item(i)->text();
  return names;
}

void CFxDlgDimStyleUserArrow::accept()
{
  // Without a block there is nothing to accept.
  if (!m_list->currentItem())
    return;
  // Written before the base call, so whoever reacts to the dialog's acceptance already finds the
  // name.
  if (m_arrow)
    *m_arrow = m_list->currentItem()->text();
  QDialog::accept();
}
