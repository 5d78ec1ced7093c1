// The graphics-card settings dialog: optimal settings unless the user picks expert ones; the
// two choices exclude each other.
#include "CFxDlgSelectGLMode.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CFxDlgSelectGLMode, OkAtOnceReportsTheOptimalSettingsAndTheChoicesExcludeEachOther)
{
  CFxDlgSelectGLMode dialog(nullptr);
  auto* optimal = dialog.findChild<QRadioButton*>(QStringLiteral("rbOptimalSettings"));
  auto* expert = dialog.findChild<QRadioButton*>(QStringLiteral("rbExpertCards"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_TRUE(optimal && expert && buttons);
  EXPECT_EQ(buttons->buttons().size(), 1) << "OK alone: the dialog has no Cancel";
  // exec() blocks, so the click on OK is queued beforehand; the zero timer fires once the dialog's
  // own event loop runs. Neither radio button is touched by then, so the result shows the choice
  // the dialog starts with.
  QTimer::singleShot(0, &dialog, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(dialog.IsOptimalSelected());

  // The dialog object outlives exec(), so its radio buttons still answer clicks while it is
  // hidden.
  expert->click();
  EXPECT_FALSE(optimal->isChecked());
  EXPECT_FALSE(dialog.IsOptimalSelected());
  optimal->click();
  EXPECT_FALSE(expert->isChecked());
  EXPECT_TRUE(dialog.IsOptimalSelected());
}
