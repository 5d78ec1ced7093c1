/*
 * A modal form over a copy of the plot settings. The constructor fills the controls from the
 * settings, CheckScale keeps OK disabled while the scale text cannot be read, and GetSettings
 * builds a new settings value from the controls. The caller's settings are not written to, so the
 * caller has to fetch the result.
 */
#include "PageLayoutDialog.h"
#include "CFxPlPlotEngine.h"
#include "CFxPrinterModule.h"

#include "PrintCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Writes a scale so that the larger side stands against 1: 2 gives "2:1", 0.02 gives "1:50". Zero,
// a negative value and NaN all read "Fit", which is why the test is written as a negated
// comparison.
QString ScaleText(double scale)
{
  if (!(scale > 0))
    return PageLayoutDialog::tr("Fit");
  if (scale >= 1)
    return QStringLiteral("%1:1").arg(scale, 0, 'g', 10);
  return QStringLiteral("1:%1").arg(1.0 / scale, 0, 'g', 10);
}
} // namespace

PageLayoutDialog::PageLayoutDialog(const CFxPlotterPreview::Settings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
  setObjectName(QStringLiteral("PageLayoutDialog"));
  setWindowTitle(tr("Page Setup"));
  setModal(true);
  auto* form = new QFormLayout;

  m_device = new QComboBox(this);
  m_device->addItem(tr("PDF file"), QStringLiteral("PDF"));
  for (const QString& printer : CFxPrinterModule::PrinterNames())
    m_device->addItem(printer, printer);
  // The match ignores case. A device that is no longer listed falls back to the first entry, the
  // PDF file.
  const int device = m_device->findData(settings.device, Qt::UserRole, Qt::MatchFixedString);
  m_device->setCurrentIndex(device >= 0 ? device : 0);
  form->addRow(tr("&Output device:"), m_device);

  m_paper = new QComboBox(this);
  for (QPageSize::PageSizeId id : CFxPlPlotConfigManager::StandardPapers())
    m_paper->addItem(QPageSize::name(id), QPageSize::key(id));
  // A paper outside the standard list gets an entry of its own; otherwise the first entry would be
  // selected and GetSettings would replace the paper.
  if (settings.paper.isValid() && m_paper->findData(settings.paper.key()) < 0)
    m_paper->addItem(settings.paper.name(), settings.paper.key());
  // Without a valid paper A4 is preselected, or the first entry if the list has no A4.
  m_paper->setCurrentIndex(std::max(0, m_paper->findData(settings.paper.isValid() ? settings.paper.key() : QStringLiteral("A4"))));
  form->addRow(tr("&Paper:"), m_paper);

  auto* orientation = new QHBoxLayout;
  // The two buttons share a parent, so Qt makes them exclude each other. Anything but Portrait
  // shows as landscape.
  m_portrait = new QRadioButton(tr("P&ortrait"), this);
  m_landscape = new QRadioButton(tr("&Landscape"), this);
  (settings.orientation == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);
  orientation->addWidget(m_portrait);
  orientation->addWidget(m_landscape);
  form->addRow(tr("Orientation:"), orientation);

  m_area = new QComboBox(this);
  // The order must follow the values of CFxPlotterPreview::Area, since the index is cast to that
  // type in GetSettings; Window has to stay at 4.
  m_area->addItems({ tr("Display"), tr("Extents"), tr("Limits"), tr("Layout"), tr("Window") });
  m_area->setCurrentIndex(std::clamp(int(settings.area), 0, 4));
  // A window is picked on the command line (-PAGELAYOUT); one already set is kept here.
  if (settings.window.width() <= 0 || settings.window.height() <= 0)
    if (auto* model = qobject_cast<QStandardItemModel*>(m_area->model()); model && model->item(4))
      model->item(4)->setEnabled(false);
  form->addRow(tr("Plot &area:"), m_area);

  m_scale = new QLineEdit(ScaleText(settings.scale), this);
  m_scale->setToolTip(tr("Fit, or 1:n (millimetres of paper to drawing units)"));
  form->addRow(tr("&Scale:"), m_scale);
  m_scaleError = new QLabel(this);
  form->addRow(QString(), m_scaleError);

  m_centred = new QCheckBox(tr("&Centre the plot on the paper"), this);
  m_centred->setChecked(settings.centred);
  form->addRow(QString(), m_centred);

  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_scale, &QLineEdit::textChanged, this, &PageLayoutDialog::CheckScale);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(m_buttons);
  // Setting the text in the constructor sent no signal, so the first check is made by hand. It
  // needs the error label and the buttons, which exist by now.
  CheckScale();
}

void PageLayoutDialog::CheckScale()
{
  const QString text = m_scale->text();
  // A negative result from ParseScale means unreadable text; zero passes, as it stands for Fit.
  const bool ok = text.compare(tr("Fit"), Qt::CaseInsensitive) == 0 || PrintCommand::ParseScale(text) >= 0;
  m_scaleError->setText(ok ? QString() : tr("Answer Fit or 1:n."));
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

CFxPlotterPreview::Settings PageLayoutDialog::GetSettings() const
{
  // Starting from the stored copy keeps what the form does not edit, such as the plot window.
  CFxPlotterPreview::Settings s = m_settings;
  s.device = m_device->currentData().toString();
  const QPageSize paper = PrintCommand::PaperByName(m_paper->currentData().toString());
  if (paper.isValid())
    s.paper = paper;
  s.orientation = m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
  s.area = CFxPlotterPreview::Area(m_area->currentIndex());
  const QString text = m_scale->text();
  const double scale = text.compare(tr("Fit"), Qt::CaseInsensitive) == 0 ? 0.0 : PrintCommand::ParseScale(text);
  // Unreadable text leaves the former scale in place, which matters if the settings are read
  // without OK having been pressed.
  if (scale >= 0)
    s.scale = scale;
  s.centred = m_centred->isChecked();
  return s;
}
