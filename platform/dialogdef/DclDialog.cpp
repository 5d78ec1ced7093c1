/*
 * Builds a modal Qt dialog from a tree of tiles and connects its widgets to the program's
 * callbacks. The tiles lie in one flat vector, and a tile's index there is its identity for parent
 * links, signal handlers and handles. What the user does goes from a widget's signal into the
 * tile's stored value and then through Fire to an action. What the program sets goes the other
 * way, through SetValue or SetList to the widget, with m_showing raised so that the change is not
 * heard as the user's. Run blocks until Finish closes the dialog with a status.
 */
#include "DclDialog.h"

#include "KVTText.h"
#include "OdCmEntityColor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

bool IsTrue(const QMap<QString, QString>& attributes, const char* name)
{
  return attributes.value(QLatin1String(name)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A number of the file's; the fallback when it is none or not finite.
double Number(const QMap<QString, QString>& attributes, const char* name, double fallback)
{
  bool ok = false;
  const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
  return ok && std::isfinite(value) ? value : fallback;
}

bool IsCluster(const QString& type)
{
  return type == QLatin1String("dialog") || type.endsWith(QLatin1String("row")) ||
         type.endsWith(QLatin1String("column")) || type == QLatin1String("concatenation") ||
         type == QLatin1String("paragraph");
}

// This also holds for "radio_button" itself. ShowValue handles radio buttons before it asks, and
// in SetValue a radio button that gets this far has no children, so the loop there changes
// nothing.
bool IsRadioCluster(const QString& type)
{
  return type.contains(QLatin1String("radio_"));
}

// An image button: a picture that tells where it was clicked.
class PictureButton : public QLabel
{
public:
  // The reason is 1 for a press and 4 for a double-click, the position is in the widget's own
  // pixels. Qt delivers a double-click as a press first, so the program hears 1 and then 4 unless
  // the first call closed the dialog.
  std::function<void(int reason, QPoint at)> clicked;

protected:
  void mousePressEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton && isEnabled() && clicked)
      clicked(1, event->position().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton && isEnabled() && clicked)
      clicked(4, event->position().toPoint());
  }
};

} // namespace

// Makes the widgets of a tile tree into a dialog.
class DclTileBuilder
{
public:
  explicit DclTileBuilder(DclDialog* dialog) : m_dialog(dialog) {}

  // Widths and heights in the tile attributes count characters; this is the pixel size of one. The
  // minimum of 1 keeps the products from collapsing to zero with an odd font.
  QSize CharacterCell() const
  {
    const QFontMetrics metrics(m_dialog->font());
    return QSize(std::max(1, metrics.averageCharWidth()), std::max(1, metrics.height()));
  }

  // Works depth first and adds a tile before its children, so the root gets index 0 and a parent's
  // index is always lower than its children's. The root has parent -1 and no layout to go into.
  void Build(const DclTile& tile, int parent, QBoxLayout* into, QButtonGroup* radios)
  {
    const int index = int(m_dialog->m_tiles.size());
    m_dialog->m_tiles.push_back(DclDialog::Tile());
    {
      // This reference ends with the block because the recursion below adds to the same vector.
      // Later code fetches the tile again by its index, so it does not depend on the vector
      // staying in place.
      DclDialog::Tile& made = m_dialog->m_tiles.back();
      made.type = tile.type;
      made.attributes = tile.attributes;
      made.key = tile.attributes.value(QStringLiteral("key"));
      made.value = tile.attributes.value(QStringLiteral("value"));
      made.parent = parent;
      const QString list = tile.attributes.value(QStringLiteral("list"));
      if (!list.isEmpty())
        made.list = list.split(u'\n').mid(0, DclDialog::kMaxListItems);
    }
    const QString& type = tile.type;
    const QString label = tile.attributes.value(QStringLiteral("label"));
    const QSize cell = CharacterCell();
    const double width = Number(tile.attributes, "width", 0);
    const double height = Number(tile.attributes, "height", 0);

    if (IsCluster(type)) {
      const bool vertical = type == QLatin1String("dialog") || type.endsWith(QLatin1String("column")) ||
                            type == QLatin1String("paragraph");
      QBoxLayout* layout = nullptr;
      QWidget* box = nullptr;
      if (type == QLatin1String("dialog")) {
        layout = new QVBoxLayout(m_dialog);
        m_dialog->setWindowTitle(label);
        box = m_dialog;
      } else {
        box = type.startsWith(QLatin1String("boxed_")) ? new QGroupBox(label) : new QWidget;
        layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
        if (!type.startsWith(QLatin1String("boxed_")))
          layout->setContentsMargins(0, 0, 0, 0);
        into->addWidget(box);
      }
      // A radio cluster starts a group of its own, while other clusters hand on the one they were
      // given. The explicit group is needed because Qt by itself makes radio buttons exclusive
      // only within one parent widget, and a nested row is a widget of its own.
      QButtonGroup* group = radios;
      if (IsRadioCluster(type)) {
        group = new QButtonGroup(m_dialog);
        group->setExclusive(true);
        m_dialog->m_groups.push_back(group);
      }
      m_dialog->m_tiles[std::size_t(index)].box = box;
      m_dialog->m_tiles[std::size_t(index)].input = box;
      const QString alignment = tile.attributes.value(QStringLiteral("alignment"));
      const bool centred = alignment == QLatin1String("centered");
      // The free space goes before the children for "right", after them for "left" and on both
      // sides for "centered". Without one of these values, or in a vertical cluster, no stretch is
      // added.
      if (!vertical && (centred || alignment == QLatin1String("right")))
        layout->addStretch();
      for (const DclTile& child : tile.children)
        Build(child, index, layout, group);
      if (!vertical && (centred || alignment == QLatin1String("left")))
        layout->addStretch();
      return;
    }

    QWidget* box = nullptr;
    QWidget* input = nullptr;
    // Gives back the bare field when there is no label, else a container with caption and field.
    // That is why a tile has two widgets: box is the outer one, which is placed, sized and
    // disabled, and input is the one that holds the value and takes the focus.
    auto labelled = [&](QWidget* field, bool above) {
      if (label.isEmpty())
        return field;
      auto* container = new QWidget;
      QBoxLayout* layout = above ? static_cast<QBoxLayout*>(new QVBoxLayout(container)) : new QHBoxLayout(container);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* caption = new QLabel(label, container);
      caption->setBuddy(field);
      layout->addWidget(caption);
      layout->addWidget(field, 1);
      return static_cast<QWidget*>(container);
    };

    if (type == QLatin1String("button")) {
      auto* button = new QPushButton(label);
      button->setDefault(IsTrue(tile.attributes, "is_default"));
      // Qt would otherwise make whichever button has the focus the default one, and Enter would
      // press it instead of the button marked is_default.
      button->setAutoDefault(false);
      // The handlers capture the dialog and the index, not this: the builder is a local of the
      // dialog's constructor and is gone before any widget is used.
      QObject::connect(button, &QPushButton::clicked, m_dialog, [dialog = m_dialog, index] { dialog->Fire(index, 1); });
      box = input = button;
    } else if (type == QLatin1String("edit_box")) {
      auto* edit = new QLineEdit;
      const int limit = int(Number(tile.attributes, "edit_limit", 132));
      edit->setMaxLength(std::clamp(limit, 1, 32767));
      // The attribute's presence is enough to hide the text, whatever its value.
      if (IsTrue(tile.attributes, "password_char") || tile.attributes.contains(QStringLiteral("password_char")))
        edit->setEchoMode(QLineEdit::Password);
      // textEdited, unlike textChanged, is not sent for setText, so this needs no m_showing test.
      // It keeps the value current at each keystroke without calling an action.
      QObject::connect(edit, &QLineEdit::textEdited, m_dialog, [dialog = m_dialog, index](const QString& text) {
        dialog->m_tiles[std::size_t(index)].value = text;
      });
      QObject::connect(edit, &QLineEdit::returnPressed, m_dialog, [dialog = m_dialog, index] { dialog->Fire(index, 1); });
      // Qt sends editingFinished for Enter as well as for a lost focus. Enter has already been
      // reported with reason 1 and leaves the focus in place, so the test lets only the loss of
      // focus through as reason 2.
      QObject::connect(edit, &QLineEdit::editingFinished, m_dialog, [dialog = m_dialog, index, edit] {
        if (!edit->hasFocus())
          dialog->Fire(index, 2);
      });
      input = edit;
      box = labelled(edit, false);
    } else if (type == QLatin1String("list_box")) {
      auto* list = new QListWidget;
      if (IsTrue(tile.attributes, "multiple_select"))
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      // The test in Fire would come too late here. ShowValue clears the selection before it reads
      // the stored value, and this handler would by then have overwritten that value with an empty
      // one.
      QObject::connect(list, &QListWidget::itemSelectionChanged, m_dialog, [dialog = m_dialog, index, list] {
        if (dialog->m_showing)
          return;
        QStringList chosen;
        for (int row = 0; row < list->count(); ++row)
          if (list->item(row)->isSelected())
            chosen.append(QString::number(row));
        // Row numbers in list order, whatever the order of the clicks: rows 2 and 0 chosen give "0
        // 2".
        dialog->m_tiles[std::size_t(index)].value = chosen.join(u' ');
        dialog->Fire(index, 1);
      });
      QObject::connect(list, &QListWidget::itemDoubleClicked, m_dialog, [dialog = m_dialog, index] { dialog->Fire(index, 4); });
      input = list;
      box = labelled(list, true);
    } else if (type == QLatin1String("popup_list")) {
      auto* combo = new QComboBox;
      // activated is sent for the user's choice alone, not for setCurrentIndex, and also when the
      // same row is chosen again.
      QObject::connect(combo, &QComboBox::activated, m_dialog, [dialog = m_dialog, index](int row) {
        dialog->m_tiles[std::size_t(index)].value = QString::number(row);
        dialog->Fire(index, 1);
      });
      input = combo;
      box = labelled(combo, false);
    } else if (type == QLatin1String("toggle")) {
      auto* check = new QCheckBox(label);
      // clicked is not sent for setChecked, so a value shown by the program does not return as an
      // event.
      QObject::connect(check, &QCheckBox::clicked, m_dialog, [dialog = m_dialog, index](bool on) {
        dialog->m_tiles[std::size_t(index)].value = on ? QStringLiteral("1") : QStringLiteral("0");
        dialog->Fire(index, 1);
      });
      box = input = check;
    } else if (type == QLatin1String("radio_button")) {
      auto* radio = new QRadioButton(label);
      if (radios)
        radios->addButton(radio);
      // SetValue also updates the cluster's value and the other buttons, so the action that Fire
      // calls already finds the whole cluster consistent.
      QObject::connect(radio, &QRadioButton::clicked, m_dialog, [dialog = m_dialog, index] {
        dialog->SetValue(index, QStringLiteral("1"));
        dialog->Fire(index, 1);
      });
      box = input = radio;
    } else if (type == QLatin1String("slider")) {
      auto* slider = new QSlider(tile.attributes.value(QStringLiteral("layout")) == QLatin1String("vertical")
                                   ? Qt::Vertical
                                   : Qt::Horizontal);
      // The limits are clamped as doubles so that the conversion to int is defined. They may come
      // in either order: 100 and 0 give the range 0 to 100.
      const int low = int(std::clamp(Number(tile.attributes, "min_value", 0), -32768.0, 32767.0));
      const int high = int(std::clamp(Number(tile.attributes, "max_value", 10000), -32768.0, 32767.0));
      slider->setRange(std::min(low, high), std::max(low, high));
      slider->setSingleStep(std::max(1, int(Number(tile.attributes, "small_increment", 1))));
      slider->setPageStep(std::max(1, int(Number(tile.attributes, "big_increment", 10))));
      QObject::connect(slider, &QSlider::valueChanged, m_dialog, [dialog = m_dialog, index, slider](int value) {
        if (dialog->m_showing)
          return;
        dialog->m_tiles[std::size_t(index)].value = QString::number(value);
        // Reason 3 reports a drag still going on, 1 a step by key or by a click beside the handle.
        // Letting the handle go sends 2 below, with the value already stored here.
        dialog->Fire(index, slider->isSliderDown() ? 3 : 1);
      });
      QObject::connect(slider, &QSlider::sliderReleased, m_dialog, [dialog = m_dialog, index] { dialog->Fire(index, 2); });
      box = input = slider;
    } else if (type == QLatin1String("image") || type == QLatin1String("image_button")) {
      // The picture's size: width and height in characters, or one of them and the aspect
      // ratio (height over width).
      double pixelsWide = width * cell.width();
      double pixelsHigh = height * cell.height();
      const double aspect = Number(tile.attributes, "aspect_ratio", 0);
      // With a width of 10, cells 8 pixels wide and an aspect ratio of 0.5 the picture is 80 by
      // 40. The ratio is ignored when both sides are given; a side that stays unknown becomes one
      // pixel.
      if (pixelsHigh <= 0 && aspect > 0)
        pixelsHigh = pixelsWide * aspect;
      if (pixelsWide <= 0 && aspect > 0)
        pixelsWide = pixelsHigh / aspect;
      QSize size(int(std::clamp(pixelsWide, 1.0, double(DclDialog::kMaxPictureSide))),
                 int(std::clamp(pixelsHigh, 1.0, double(DclDialog::kMaxPictureSide))));
      // The pictures of a dialog share a bounded number of pixels; one beyond it gets a pixel.
      const qint64 pixels = qint64(size.width()) * size.height();
      if (m_pixels + pixels > DclDialog::kMaxPicturePixels)
        size = QSize(1, 1);
      // Counts the size really used, so a picture cut down to one pixel takes almost nothing from
      // the budget and a smaller one after it may still fit.
      m_pixels += qint64(size.width()) * size.height();
      QLabel* picture = nullptr;
      if (type == QLatin1String("image_button")) {
        auto* button = new PictureButton;
        button->setFrameShape(QFrame::Panel);
        button->setFrameShadow(QFrame::Raised);
        button->clicked = [dialog = m_dialog, index](int reason, QPoint at) { dialog->Fire(index, reason, at.x(), at.y()); };
        picture = button;
      } else {
        picture = new QLabel;
      }
      picture->setFixedSize(size);
      box = input = picture;
      DclDialog::Tile& made = m_dialog->m_tiles[std::size_t(index)];
      made.picture = QImage(size, QImage::Format_RGB32);
      bool numbered = false;
      const int colour = tile.attributes.value(QStringLiteral("color")).toInt(&numbered);
      // A colour that is absent or not a number becomes the window's background, so the empty
      // picture does not stand out.
      made.picture.fill(m_dialog->Colour(numbered ? colour : -15));
    } else if (type == QLatin1String("spacer")) {
      // A spacer makes no widget and returns before box and input are set, which is why Mode,
      // TileSize and the constructor test these pointers. The larger of its two sizes is used, as
      // spacing runs along the layout whatever its direction.
      into->addSpacing(int(std::clamp(std::max(width * cell.width(), height * cell.height()), 0.0, 4096.0)));
      return;
    } else {
      // text and text_part: the value is the label.
      auto* text = new QLabel(label);
      text->setWordWrap(false);
      // Without this the constructor's ShowValue would replace the label of a text tile with an
      // empty value. Types that match no branch above also end up here as labels.
      m_dialog->m_tiles[std::size_t(index)].value = label;
      box = input = text;
    }
    DclDialog::Tile& made = m_dialog->m_tiles[std::size_t(index)];
    made.box = box;
    made.input = input;
    // Pictures are left out because a minimum width would undo the fixed size set above.
    if (width > 0 && type != QLatin1String("image") && type != QLatin1String("image_button"))
      box->setMinimumWidth(int(std::min(width * cell.width(), 4096.0)));
    // IsTrue is also false for a missing attribute, so the second test is what keeps tiles without
    // is_enabled enabled.
    if (IsTrue(tile.attributes, "is_enabled") == false && tile.attributes.contains(QStringLiteral("is_enabled")))
      box->setEnabled(false);
    into->addWidget(box);
  }

private:
  DclDialog* m_dialog;
  qint64 m_pixels = 0;
};

DclDialog::DclDialog(std::intptr_t handle, const DclTile& tree, dlg_action defaultAction, QWidget* parent)
    : QDialog(parent), m_handle(handle), m_defaultAction(defaultAction)
{
  setObjectName(QStringLiteral("DclDialog"));
  setModal(true);
  m_tiles.reserve(std::size_t(DclFile::kMaxTiles) + 1);
  DclTileBuilder builder(this);
  builder.Build(tree, -1, nullptr, nullptr);
  // Toggles and radio buttons not set are off; a radio cluster's value is its chosen button's
  // key.
  for (Tile& tile : m_tiles)
    if ((tile.type == QLatin1String("toggle") || tile.type == QLatin1String("radio_button")) && tile.value.isEmpty())
      tile.value = QStringLiteral("0");
  // A value that the tree gives the cluster itself takes precedence. If several buttons are marked
  // "1", the first one with a key wins.
  for (const Tile& tile : m_tiles)
    if (tile.type == QLatin1String("radio_button") && tile.value == QLatin1String("1") && tile.parent >= 0 &&
        IsRadioCluster(m_tiles[std::size_t(tile.parent)].type) && m_tiles[std::size_t(tile.parent)].value.isEmpty())
      m_tiles[std::size_t(tile.parent)].value = tile.key;
  for (int index = 0; index < TileCount(); ++index) {
    // The rows must exist before the value is shown, because ShowValue skips row numbers beyond
    // the list's count.
    ShowList(index);
    ShowValue(index);
    if (!m_tiles[std::size_t(index)].picture.isNull())
      SetPicture(index, m_tiles[std::size_t(index)].picture);
  }
  const int focus = Find(m_tiles.front().attributes.value(QStringLiteral("initial_focus")));
  if (focus >= 0 && m_tiles[std::size_t(focus)].input)
    m_tiles[std::size_t(focus)].input->setFocus();
}

// Keys are not required to be unique: the first tile in tree order wins. An empty key finds
// nothing, though tiles without a key hold just that.
int DclDialog::Find(const QString& key) const
{
  if (key.isEmpty())
    return -1;
  for (int index = 0; index < TileCount(); ++index)
    if (m_tiles[std::size_t(index)].key == key)
      return index;
  return -1;
}

// Copies the stored value to the widget, choosing by the widget's class. Text tiles are told by
// their type instead, since pictures are QLabels too. The index is not checked here or in the
// setters below; the caller must pass a valid one.
void DclDialog::ShowValue(int index)
{
  Tile& tile = m_tiles[std::size_t(index)];
  m_showing = true;
  if (auto* edit = qobject_cast<QLineEdit*>(tile.input)) {
    edit->setText(tile.value);
  } else if (auto* list = qobject_cast<QListWidget*>(tile.input)) {
    list->clearSelection();
    const QStringList rows = tile.value.split(u' ', Qt::SkipEmptyParts);
    for (const QString& row : rows) {
      bool ok = false;
      const int at = row.toInt(&ok);
      if (ok && at >= 0 && at < list->count())
        list->item(at)->setSelected(true);
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(tile.input)) {
    bool ok = false;
    const int at = tile.value.toInt(&ok);
    // A value that is no number or no row of the list shows an empty choice rather than the first
    // row.
    combo->setCurrentIndex(ok && at >= 0 && at < combo->count() ? at : -1);
  } else if (auto* check = qobject_cast<QCheckBox*>(tile.input)) {
    check->setChecked(tile.value == QLatin1String("1"));
  } else if (auto* radio = qobject_cast<QRadioButton*>(tile.input)) {
    radio->setChecked(tile.value == QLatin1String("1"));
  } else if (auto* slider = qobject_cast<QSlider*>(tile.input)) {
    bool ok = false;
    const int value = tile.value.toInt(&ok);
    if (ok)
      slider->setValue(value);
  } else if (tile.type == QLatin1String("text") || tile.type == QLatin1String("text_part")) {
    if (auto* text = qobject_cast<QLabel*>(tile.input))
      text->setText(tile.value);
  } else if (IsRadioCluster(tile.type)) {
    const int chosen = Find(tile.value);
    // The key may belong to a tile elsewhere in the dialog; only a direct child of this cluster is
    // checked.
    if (chosen >= 0 && m_tiles[std::size_t(chosen)].parent == index)
      if (auto* radio = qobject_cast<QRadioButton*>(m_tiles[std::size_t(chosen)].input))
        radio->setChecked(true);
  }
  m_showing = false;
}

// Refilling loses the selection, and Qt makes the first row of a refilled combo box current by
// itself. Callers therefore follow this with ShowValue.
void DclDialog::ShowList(int index)
{
  Tile& tile = m_tiles[std::size_t(index)];
  m_showing = true;
  if (auto* list = qobject_cast<QListWidget*>(tile.input)) {
    list->clear();
    list->addItems(tile.list);
  } else if (auto* combo = qobject_cast<QComboBox*>(tile.input)) {
    combo->clear();
    combo->addItems(tile.list);
  }
  m_showing = false;
}

// Stores and shows a value without calling any action. Pictures, spacers and buttons have no value
// to set and are refused.
bool DclDialog::SetValue(int index, const QString& value)
{
  Tile& tile = m_tiles[std::size_t(index)];
  if (tile.type == QLatin1String("image") || tile.type == QLatin1String("image_button") ||
      tile.type == QLatin1String("spacer") || tile.type == QLatin1String("button"))
    return false;
  tile.value = value;
  ShowValue(index);
  // A radio button chosen is its cluster's value, and its brothers are no longer chosen.
  if (tile.type == QLatin1String("radio_button") && value == QLatin1String("1") && tile.parent >= 0 &&
      IsRadioCluster(m_tiles[std::size_t(tile.parent)].type)) {
    const int cluster = tile.parent;
    m_tiles[std::size_t(cluster)].value = tile.key;
    // Only the stored values need this; on the screen the exclusive group has already unchecked
    // the others.
    for (int other = 0; other < TileCount(); ++other)
      if (other != index && m_tiles[std::size_t(other)].parent == cluster &&
          m_tiles[std::size_t(other)].type == QLatin1String("radio_button"))
        m_tiles[std::size_t(other)].value = QStringLiteral("0");
  } else if (IsRadioCluster(tile.type)) {
    // Choosing by the cluster's value: "b" for buttons with the keys a, b and c stores 0, 1 and 0
    // in them.
    for (int other = 0; other < TileCount(); ++other)
      if (m_tiles[std::size_t(other)].parent == index && m_tiles[std::size_t(other)].type == QLatin1String("radio_button"))
        m_tiles[std::size_t(other)].value = m_tiles[std::size_t(other)].key == value ? QStringLiteral("1") : QStringLiteral("0");
  }
  return true;
}

bool DclDialog::SetList(int index, const QStringList& items)
{
  Tile& tile = m_tiles[std::size_t(index)];
  if (tile.type != QLatin1String("list_box") && tile.type != QLatin1String("popup_list"))
    return false;
  tile.list = items;
  ShowList(index);
  // The value names rows of the new list only.
  QStringList kept;
  for (const QString& row : tile.value.split(u' ', Qt::SkipEmptyParts))
    if (row.toInt() >= 0 && row.toInt() < items.size())
      kept.append(row);
  // With three new rows an old value "0 3" becomes "0", and the call below selects that row again.
  tile.value = kept.join(u' ');
  ShowValue(index);
  return true;
}

// The image is kept besides the label's pixmap because Mode inverts it and TileSize measures it.
// The argument may be the tile's own picture, as the constructor and Mode pass it.
void DclDialog::SetPicture(int index, const QImage& picture)
{
  Tile& tile = m_tiles[std::size_t(index)];
  tile.picture = picture;
  if (auto* label = qobject_cast<QLabel*>(tile.input))
    label->setPixmap(QPixmap::fromImage(picture));
}

QColor DclDialog::Colour(int index) const
{
  // Except for -2, the negative numbers listed follow the palette, so pictures match the user's
  // colour scheme. Numbers that no case or range covers get the text colour.
  switch (index) {
  case -2:
    return QColor(Qt::black);
  case -15:
    return palette().color(QPalette::Window);
  case -16:
    return palette().color(QPalette::WindowText);
  case -18:
    return palette().color(QPalette::Mid);
  default:
    break;
  }
  if (index == 0)
    return QColor(Qt::black);
  if (index > 0 && index < 256)
    return QColor::fromRgb(QRgb(OdCmEntityColor::lookUpRGB(OdUInt8(index))));
  return palette().color(QPalette::WindowText);
}

// Answers whether the mode could be applied to this tile. Enabling works on the box, so that a
// caption is greyed with its field, while the focus goes to the input inside it.
bool DclDialog::Mode(int index, int mode)
{
  Tile& tile = m_tiles[std::size_t(index)];
  if (!tile.box)
    return false;
  switch (mode) {
  case 0:
  case 1:
    tile.box->setEnabled(mode == 0);
    return true;
  case 2:
    tile.input->setFocus();
    return true;
  case 3:
    if (auto* edit = qobject_cast<QLineEdit*>(tile.input)) {
      edit->setFocus();
      edit->selectAll();
      return true;
    }
    return false;
  case 4:
    if (tile.picture.isNull())
      return false;
    // Inverts the stored image itself, so a second call with the same mode restores the picture.
    tile.picture.invertPixels();
    SetPicture(index, tile.picture);
    return true;
  default:
    return false;
  }
}

QSize DclDialog::TileSize(int index) const
{
  const Tile& tile = m_tiles[std::size_t(index)];
  if (!tile.picture.isNull())
    return tile.picture.size();
  if (!tile.box)
    return QSize();
  // Before the dialog is on the screen its layout has not given the widgets their sizes, so the
  // preferred size stands in.
  return tile.box->isVisible() ? tile.box->size() : tile.box->sizeHint();
}

void DclDialog::Fire(int index, int reason, int x, int y)
{
  // Nothing is heard while the program changes a widget, nor once the dialog is closing
  // (hiding it moves the focus out of its edit boxes).
  if (m_showing || m_closing || index < 0 || index >= TileCount())
    return;
  Tile& tile = m_tiles[std::size_t(index)];
  dlg_action action = tile.action;
  // A radio button without an action of its own calls its cluster's.
  int acting = index;
  if (!action && tile.type == QLatin1String("radio_button") && tile.parent >= 0 &&
      m_tiles[std::size_t(tile.parent)].action) {
    // From here on the packet speaks for the cluster: its handle, its client data and its value,
    // which is the key of the chosen button and not "1".
    acting = tile.parent;
    action = m_tiles[std::size_t(acting)].action;
  }
  // The tile's own action comes first, then the cluster's, then the default. The closing by itself
  // below happens only without any of them; otherwise the action has to end the dialog.
  if (!action)
    action = m_defaultAction;
  if (!action) {
    // The buttons that close a dialog by themselves.
    if (tile.type == QLatin1String("button") && IsTrue(tile.attributes, "is_cancel"))
      Finish(0);
    else if (tile.type == QLatin1String("button") && tile.key == QLatin1String("accept"))
      Finish(1);
    return;
  }
  const Tile& chosen = m_tiles[std::size_t(acting)];
  // The packet points into these two locals. They keep the text alive and unchanged if the action
  // sets the tile's value, and they end with this call, so the pointers are good only during the
  // action.
  const QString value = chosen.value;
  const QByteArray valueA = KVTText::ToA(value);
  dlg_callback_packet packet{ m_handle, TileHandle(m_handle, acting), reinterpret_cast<const char16_t*>(value.utf16()),
                              valueA.constData(), chosen.clientData, reason, x, y };
  // The action may close this dialog, open others or end them all; this object lives until
  // its Run returns.
  action(&packet);
}

void DclDialog::reject()
{
  // Escape and the window's close button work the dialog's cancel button (nothing while it is
  // disabled); a dialog without one is closed with 0.
  for (int index = 0; index < TileCount(); ++index)
    if (m_tiles[std::size_t(index)].type == QLatin1String("button") &&
        IsTrue(m_tiles[std::size_t(index)].attributes, "is_cancel")) {
      // Going through Fire lets an action on the cancel button decide whether the dialog closes at
      // all. The first such button settles it, even when it is disabled.
      if (m_tiles[std::size_t(index)].box->isEnabled())
        Fire(index, 1);
      return;
    }
  Finish(0);
}

int DclDialog::Run()
{
  if (m_positioned)
    move(m_position);
  // Finish refuses to work unless this is set, so it must come before exec(). Clearing m_closing
  // makes Fire listen again when a dialog that was closed is run once more.
  m_running = true;
  m_closing = false;
  const int status = exec();
  m_running = false;
  return status;
}

bool DclDialog::Finish(int status)
{
  if (!m_running)
    return false;
  // The position is read while the window is still shown, and m_closing is set before done()
  // because done() hides the window, and that already sends focus events.
  m_position = pos();
  m_closing = true;
  done(status);
  return true;
}
