/*
 * Creates the palette's widgets, lays them out in a grid and gives them their texts. The top row
 * holds the class list and three buttons, and the scroll area below spans all four columns.
 * setupUi must run before the members are used: it creates the widgets first, then calls
 * retranslateUi, which needs the buttons, and last connects slots by object name.
 */
#include "PropertiesWindowForm.h"
#include "CFxDeferredIcon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QScrollArea>
#include <QToolButton>

namespace {
QToolButton* toolButton(QWidget* w, const char* name, const char* icon)
{
  auto* button = new QToolButton(w);
  button->setObjectName(QString::fromLatin1(name));
  // The palette is hidden at start: its pictures are read when it is first shown.
  button->setIcon(CFxDeferredIcon::FromFile(QString::fromLatin1(icon)));
  // Tab passes the button by; only a click gives it the focus.
  button->setFocusPolicy(Qt::ClickFocus);
  return button;
}
}  // namespace

void PropertiesWindowForm::setupUi(QWidget* w)
{
  // A name the caller has already set is kept.
  if (w->objectName().isEmpty())
    w->setObjectName(QStringLiteral("CFxPropertiesWindow"));
  w->resize(416, 561);
  gridLayout = new QGridLayout(w);
  gridLayout->setSpacing(6);
  gridLayout->setContentsMargins(11, 11, 11, 11);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));

  comboBox = new QComboBox(w);
  comboBox->setObjectName(QStringLiteral("comboBox"));
  QSizePolicy comboPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  comboPolicy.setHorizontalStretch(0);
  comboPolicy.setVerticalStretch(0);
  // A fresh policy object starts without this flag, so the widget's own setting is carried over.
  comboPolicy.setHeightForWidth(comboBox->sizePolicy().hasHeightForWidth());
  comboBox->setSizePolicy(comboPolicy);
  // The list of selected kinds may hold long names: the palette still narrows in a small window.
  comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Under this adjust policy the width hint comes from these 8 characters and the icon, not from
  // the longest entry.
  comboBox->setMinimumContentsLength(8);
  comboBox->setFocusPolicy(Qt::ClickFocus);
  gridLayout->addWidget(comboBox, 0, 0);

  tbSmartSelect = toolButton(w, "tbSmartSelect", ":/images/QSELECT.png");
  gridLayout->addWidget(tbSmartSelect, 0, 3);

  frame_properties = new QScrollArea(w);
  frame_properties->setObjectName(QStringLiteral("frame_properties"));
  QSizePolicy areaPolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  areaPolicy.setHorizontalStretch(0);
  areaPolicy.setVerticalStretch(0);
  areaPolicy.setHeightForWidth(frame_properties->sizePolicy().hasHeightForWidth());
  frame_properties->setSizePolicy(areaPolicy);
  frame_properties->setBaseSize(QSize(0, 0));
  frame_properties->setFocusPolicy(Qt::ClickFocus);
  gridLayout->addWidget(frame_properties, 1, 0, 1, 4);

  tbSelect = toolButton(w, "tbSelect", ":/images/Select_Entities.png");
  gridLayout->addWidget(tbSelect, 0, 2);
  tbPICKADD = toolButton(w, "tbPICKADD", ":/images/PICKADD_Single.png");
  gridLayout->addWidget(tbPICKADD, 0, 1);

  retranslateUi(w);
  // Qt matches slots named on_objectName_signal with the children of w, so the children must exist
  // and be named by now.
  QMetaObject::connectSlotsByName(w);
}

// Sets texts only, so it can be called again after a change of language.
void PropertiesWindowForm::retranslateUi(QWidget* w)
{
  w->setWindowTitle(QCoreApplication::translate("CFxPropertiesWindow", "Properties window"));
  tbSmartSelect->setToolTip(QCoreApplication::translate("CFxPropertiesWindow", "Smart Select"));
  tbSelect->setToolTip(QCoreApplication::translate("CFxPropertiesWindow", "Select Entities"));
  tbPICKADD->setToolTip(QCoreApplication::translate("CFxPropertiesWindow", "Toggle PickAdd Variable"));
}
