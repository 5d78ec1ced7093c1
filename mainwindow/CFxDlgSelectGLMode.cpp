/*
 * Builds a dialog with two radio buttons and a single OK button, and leaves the choice in the
 * buttons themselves. The constructor sets up everything; after the dialog has closed, the caller
 * asks IsOptimalSelected, which reads the state of the first button.
 */
#include "CFxDlgSelectGLMode.h"

#include "CFxQtDialogButtonBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CFxDlgSelectGLModeClass", text); }
} // namespace

CFxDlgSelectGLMode::CFxDlgSelectGLMode(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
  setObjectName(QStringLiteral("CFxDlgSelectGLModeClass"));
  setWindowTitle(tr("Graphic card settings"));
  setModal(true);
  resize(305, 164);
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(6);
  grid->setContentsMargins(11, 11, 11, 11);
  auto* label = new QLabel(tr("You have to select the proper settings for your graphic card to avoid unexpected "
                              "results that could appear using normal graphic cards."),
                           this);
  label->setObjectName(QStringLiteral("label"));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, 1);
  m_optimal = new QRadioButton(tr("Optimal settings (recommended)"), this);
  m_optimal->setObjectName(QStringLiteral("rbOptimalSettings"));
  // One button is checked from the start, so there is an answer even if the user touches nothing.
  m_optimal->setChecked(true);
  grid->addWidget(m_optimal, 1, 0, 1, 1);
  // Both buttons have the dialog as parent, and Qt makes radio buttons with the same parent
  // exclusive, so no button group is needed.
  m_expert = new QRadioButton(tr("Expert settings (professional graphic cards)"), this);
  m_expert->setObjectName(QStringLiteral("rbExpertCards"));
  grid->addWidget(m_expert, 2, 0, 1, 1);
  auto* note = new QLabel(tr("You can change these settings using Options command."), this);
  note->setObjectName(QStringLiteral("label_2"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(note, 4, 0, 1, 1);
  auto* buttons = new CFxQtDialogButtonBox(this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  buttons->setStandardButtons(QDialogButtonBox::Ok);
  grid->addWidget(buttons, 5, 0, 1, 1);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

// False means the expert button is checked, as one of the two always is.
bool CFxDlgSelectGLMode::IsOptimalSelected() const { return m_optimal->isChecked(); }
