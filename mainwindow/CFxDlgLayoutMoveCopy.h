#pragma once
// CFxDlgLayoutMoveCopy: the dialog that moves a sheet before another one (or to the end) or
// copies it there under a new name ("Sheet1(1)"). The list shows every sheet in tab order, by
// the tab bar's rule, so sheets with equal tab orders are all there. Accepting sends
// "_.SHEET_CONTROL" "_TABORDER" or "_COPY" to the active document.
#include "CFxDialog.h"

class QCheckBox;
class QListWidget;

class CFxDlgLayoutMoveCopy : public CFxDialog
{
    Q_OBJECT
public:
    CFxDlgLayoutMoveCopy(const QString& name, QWidget* parent);
    QListWidget* GetList() const { return m_list; }
    QCheckBox* GetCopyBox() const { return m_copy; }
    // The words after "_.SHEET_CONTROL" that accepting with this row selected sends.
    QStringList CommandFor(int row, bool copy) const;

public Q_SLOTS:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    QString m_name;
    QListWidget* m_list;
    QCheckBox* m_copy;
};
