#pragma once
// CFxDlgLayoutRename: the dialog that renames a sheet. Its checks refuse an empty name, a name
// of more than 255 characters, the characters <>/\":;?*|,=` and the name of another sheet; an
// accepted new name goes out as "_.SHEET_CONTROL" "_RENAME" old new to the active document.
#include "CFxDialog.h"

class QCheckBox;
class QLineEdit;

class CFxDlgLayoutRename : public CFxDialog
{
    Q_OBJECT
public:
    CFxDlgLayoutRename(const QString& name, QWidget* parent);
    void SetName(const QString& name);
    QString GetName() const;
    // The message that refuses a new name, or an empty text when it may be used.
    static QString CheckName(const QString& newName, const QString& oldName, bool (*exists)(const QString&));

public Q_SLOTS:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    QString m_name;
    QLineEdit* m_edit;
    QCheckBox* m_copyPrintConfiguration;
};
