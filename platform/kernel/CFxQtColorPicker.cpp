/*
 * Builds a dialog in which every way of choosing a colour ends as text in one line edit. Swatches
 * and the logical buttons go through Choose, which only replaces that text, so the dialog stays
 * open until OK or Cancel. SetColorIndex writes the starting text and ColorText reads the result,
 * which the caller has to interpret.
 */
#include "CFxQtColorPicker.h"

#include "OdCmEntityColor.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxQtColorPicker", text);
}

// The palette as a grid of this many columns.
constexpr int kColumns = 24;
// Side of a swatch in pixels: with the spacing of 1, a full row is 24 * 14 + 23 = 359 wide.
constexpr int kSwatch = 14;

} // namespace

CFxQtColorPicker::CFxQtColorPicker(QWidget* parent, bool offerLogical) : QDialog(parent)
{
  setWindowTitle(tr("Select Color"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  for (int index = 1; index <= 255; ++index) {
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(OdUInt8(index));
    auto* swatch = new QToolButton(this);
    swatch->setObjectName(QStringLiteral("colour%1").arg(index));
    swatch->setFixedSize(kSwatch, kSwatch);
    swatch->setToolTip(tr("Color %1").arg(index));
    // The mask keeps the three colour bytes, and zero padding keeps six digits: 0xFF becomes
    // #0000ff.
    swatch->setStyleSheet(QStringLiteral("background-color: #%1; border: 1px solid gray;")
                              .arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    connect(swatch, &QToolButton::clicked, this, [this, index] { Choose(QString::number(index)); });
    // Index 24 ends row 0, 25 starts row 1, and 255 lands in row 10, column 14.
    grid->addWidget(swatch, (index - 1) / kColumns, (index - 1) % kColumns);
  }
  layout->addLayout(grid);
  if (offerLogical) {
    auto* row = new QHBoxLayout;
    auto* byLayer = new QPushButton(tr("ByLayer"), this);
    auto* byBlock = new QPushButton(tr("ByBlock"), this);
    // Push buttons in a dialog are auto-default; left so, Enter in the text field could press
    // ByLayer and replace what was typed.
    byLayer->setAutoDefault(false);
    byBlock->setAutoDefault(false);
    connect(byLayer, &QPushButton::clicked, this, [this] { Choose(QStringLiteral("ByLayer")); });
    connect(byBlock, &QPushButton::clicked, this, [this] { Choose(QStringLiteral("ByBlock")); });
    row->addWidget(byLayer);
    row->addWidget(byBlock);
    row->addStretch();
    layout->addLayout(row);
  }
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(new QLabel(tr("Color:"), this));
  m_text = new QLineEdit(this);
  m_text->setObjectName(QStringLiteral("colourText"));
  m_text->setMaxLength(32);
  textRow->addWidget(m_text);
  layout->addLayout(textRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

CFxQtColorPicker::~CFxQtColorPicker() = default;

void CFxQtColorPicker::SetColorIndex(int index)
{
  // These are the same fixed words the buttons store, so a caller compares one spelling however
  // the colour was set.
  if (index == 256)
    m_text->setText(QStringLiteral("ByLayer"));
  else if (index == 0)
    m_text->setText(QStringLiteral("ByBlock"));
  else if (index >= 1 && index <= 255)
    m_text->setText(QString::number(index));
  else
    m_text->clear();
}

QString CFxQtColorPicker::ColorText() const
{
  return m_text->text().trimmed();
}

void CFxQtColorPicker::Choose(const QString& text)
{
  m_text->setText(text);
}
