// The two sheet dialogs of the layout tab bar: rename, and move or copy.
#include "CFxDlgLayoutMoveCopy.h"
#include "CFxDlgLayoutRename.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLayout.h"
#include "CFxLayouts.h"
#include "CFxMessageBox.h"
#include "CFxPlotSettingsBase.h"
#include "CFxQtDialogButtonBox.h"
#include "CFxSystemServices.h"

#include "OdDbHostAppServices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Null when no document is active or the document has no database.
OdDbDatabase* activeDatabase()
{
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

// Without a database no name counts as taken, so CheckName raises no duplicate and CommandFor
// settles on its first candidate.
bool layoutExists(const QString& name)
{
    OdDbDatabase* db = activeDatabase();
    return db && !db->findLayoutNamed(OdString(name)).isNull();
}

QString productTitle()
{
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->product().qstr() : QCoreApplication::applicationName();
}

// The object name is part of the wiring: connectSlotsByName matches it with the on_buttonBox_...
// slots of both dialogs. Under another name, OK and Cancel would do nothing.
CFxQtDialogButtonBox* makeButtons(QWidget* parent)
{
    auto* box = new CFxQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, parent);
    box->setObjectName(QStringLiteral("buttonBox"));
    return box;
}

void setUpGrid(QGridLayout* grid)
{
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
}

} // namespace

// ---- Rename ---------------------------------------------------------------------------------------

CFxDlgLayoutRename::CFxDlgLayoutRename(const QString& name, QWidget* parent)
    : CFxDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_name(name)
{
    // Closing this dialog must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("CFxDlgLayoutRename"));
    resize(510, 75);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);
    setWindowTitle(tr("Rename Sheet"));
    auto* grid = new QGridLayout(this);
    setUpGrid(grid);
    auto* label = new QLabel(tr("Name:"), this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0, 1, 1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("layoutName"));
    grid->addWidget(m_edit, 0, 1, 1, 1);
    CFxQtDialogButtonBox* box = makeButtons(this);
    grid->addWidget(box, 0, 2, 2, 1);
    m_copyPrintConfiguration = new QCheckBox(tr("Copy active print configuration"), this);
    m_copyPrintConfiguration->setObjectName(QStringLiteral("cbCopyActivePrintCfg"));
    m_copyPrintConfiguration->setChecked(true);
    grid->addWidget(m_copyPrintConfiguration, 1, 0, 1, 2);
    // Shown only for a sheet that carries a print configuration of its own.
    m_copyPrintConfiguration->setVisible(CFxPlotSettingsBase::defaultStorageType() == 4
                                         && !CFxLayout(CFxString(name)).getPlotSettings().isEmpty());
    // Has to come after the children are created and named, because it connects only those it
    // finds at this moment.
    QMetaObject::connectSlotsByName(this);
}

// The constructor keeps its name only as the old one to compare with and leaves the field empty,
// so the caller fills the field through here.
void CFxDlgLayoutRename::SetName(const QString& name)
{
    m_edit->setText(name);
}

QString CFxDlgLayoutRename::GetName() const
{
    return m_edit->text();
}

// Returns the message to show, or an empty string when the name is acceptable. Only leading blanks
// are dropped before the tests, so "  A " is judged as "A ". A name of 255 characters passes and
// one of 256 is refused, as is one made of blanks alone. The message may hold HTML entities, so it
// must be shown as rich text.
QString CFxDlgLayoutRename::CheckName(const QString& typed, const QString& oldName, bool (*exists)(const QString&))
{
    const QString name = QString(typed).remove(QRegularExpression(QStringLiteral("^ +")));
    if (name.isEmpty() || name.size() > 255)
        return tr("Invalid name.");
    static const QString refused = QStringLiteral("<>/\\\":;?*|,=`");
    for (QChar c : name)
        if (refused.contains(c)) {
            // A translation may name the refused name; the text itself does not.
            const QString text = tr("The following characters are not valid in Sheet names: &lt;&gt;/\\&quot;:;?*|,=`");
            return text.contains(QLatin1String("%1")) ? text.arg(name.toHtmlEscaped()) : text;
        }
    // The unchanged name is let through before the lookup, which would otherwise find the sheet
    // being renamed. A null exists leaves the duplicate test out.
    if (name != oldName && exists && exists(name))
        return tr("Name already exists.");
    return QString();
}

void CFxDlgLayoutRename::on_buttonBox_accepted()
{
    // CheckName strips only its own copy, so the blanks are removed here too; the name sent is
    // then the one that was checked.
    const QString name = GetName().remove(QRegularExpression(QStringLiteral("^ +")));
    const QString message = CheckName(name, m_name, &layoutExists);
    if (!message.isEmpty()) {
        CFxMessageBox box(QMessageBox::Warning, productTitle(), message, QMessageBox::Ok, this,
                          Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // Without this the entities in the message, such as &lt;, could appear literally.
        box.setTextFormat(Qt::RichText);
        box.exec();
        // Leaves the dialog open with the typed text, so the user can correct it.
        return;
    }
    // OK on an unchanged name still accepts the dialog but sends no command.
    if (name != m_name)
        CFxLayouts::SendSheetControl({ QStringLiteral("_RENAME"), m_name, name });
    // After acceptance GetName returns the stripped name, the same one the command carried.
    m_edit->setText(name);
    accept();
}

void CFxDlgLayoutRename::on_buttonBox_rejected()
{
    reject();
}

// ---- Move or copy ----------------------------------------------------------------------------------

CFxDlgLayoutMoveCopy::CFxDlgLayoutMoveCopy(const QString& name, QWidget* parent)
    : CFxDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_name(name)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("CFxDlgLayoutMoveCopyUI"));
    resize(357, 280);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(QCoreApplication::translate("CFxDlgLayoutMoveCopyUI", "Move/Copy"));
    auto* grid = new QGridLayout(this);
    setUpGrid(grid);
    grid->addWidget(makeButtons(this), 0, 1, 3, 1);
    auto* label2 = new QLabel(QCoreApplication::translate("CFxDlgLayoutMoveCopyUI", "Move or copy sheets before this sheet:"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(label2, 1, 0, 1, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    grid->addWidget(m_list, 2, 0, 1, 1);
    m_copy = new QCheckBox(QCoreApplication::translate("CFxDlgLayoutMoveCopyUI", "Copy sheet"), this);
    m_copy->setObjectName(QStringLiteral("checkBox"));
    grid->addWidget(m_copy, 3, 0, 1, 1);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 4, 0, 1, 1);
    // The model entry is left out, so row 0 is the first sheet and row numbers run one below the
    // positions that CommandFor sends.
    for (const CFxLayouts::Entry& e : CFxLayouts::InTabOrder(activeDatabase()))
        if (!e.model)
            m_list->addItem(e.name);
    // Must stay the last item, since CommandFor recognises the move to the end by its row alone.
    m_list->addItem(tr("(move to end)"));
    m_list->setCurrentRow(0);
    QMetaObject::connectSlotsByName(this);
}

// Builds the argument list for SendSheetControl, with positions counted from 1. Three sheets make
// n = 4 with the end entry: row 0 gives position 1, and row 3 gives 3 for a move but 4 for a copy,
// because a copy adds a sheet.
QStringList CFxDlgLayoutMoveCopy::CommandFor(int row, bool copy) const
{
    const int n = m_list->count();
    const bool last = row == n - 1;
    if (!copy)
        return { QStringLiteral("_TABORDER"), m_name, QString::asprintf("%i", last ? n - 1 : row + 1) };
    QString copyName;
    // Takes the first free number: when "A(1)" exists, a copy of "A" becomes "A(2)". The suffix is
    // added to the whole name, so copying "A(1)" tries "A(1)(1)" first.
    for (int k = 1; k < 100000; ++k) {
        copyName = m_name + QStringLiteral("(%1)").arg(k);
        if (!layoutExists(copyName))
            break;
    }
    return { QStringLiteral("_COPY"), m_name, copyName, QString::asprintf("%i", last ? n : row + 1) };
}

void CFxDlgLayoutMoveCopy::on_buttonBox_accepted()
{
    // A list with no current item reports row -1, which is treated as the first entry.
    const int row = std::max(0, m_list->currentRow());
    CFxLayouts::SendSheetControl(CommandFor(row, m_copy->isChecked()));
    accept();
}

void CFxDlgLayoutMoveCopy::on_buttonBox_rejected()
{
    reject();
}
