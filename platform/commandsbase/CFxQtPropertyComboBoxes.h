#pragma once
// The combo boxes of the properties palette that are controls of their own (CFxUIControl):
// colour, background colour, layer, linetype, lineweight and plot style. Each lists the
// drawing's choices, shows the common value of its entities (the pickfirst set, or the ids the
// palette hands it) with "*VARIES*" when they differ, and applies a choice to all of them as
// one undo step through the property protocol. CFxQtComboBox is the palette's plain combo box
// for values with a list of choices.
//
// On a tool bar a box follows the active drawing (SetFollowsCurrent): with no entities to show
// (no ids override and an empty pickfirst set) it shows the drawing's current value (CLAYER,
// CECOLOR, CELTYPE, CELWEIGHT, CPLOTSTYLE) and a choice makes it current; with a pickfirst set
// it shows and changes those entities. Either change is one undo step, announced to the editor
// as the modeless operation "<PROPERTY>_VALUE" ("LAYER_VALUE"), which the action recorder
// records as the command it stands for.
#include <QComboBox>
#include <vector>

#include "CFxUIControl.h"
#include "CFxVariant.h"

class CFxPropertyDescription;
class OdResBuf;

class CFxQtComboBox : public QComboBox
{
  Q_OBJECT
public:
  explicit CFxQtComboBox(QWidget* parent = nullptr) : QComboBox(parent), m_varies(tr("*VARIES*")) {}
  // The text shown when the entities' values differ ("*VARIES*" unless set; a tool bar's boxes
  // show nothing then).
  void SetVARIESString(const QString& text) { m_varies = text; }
  const QString& GetVARIESString() const { return m_varies; }

private:
  QString m_varies;
};

class CFxQtPropertyComboBoxBase : public CFxQtComboBox, public CFxUIControl
{
  Q_OBJECT
public:
  // guid: the type GUID of the property the box shows (the description, when given, wins).
  CFxQtPropertyComboBoxBase(const QString& guid, const CFxPropertyDescription* description, QWidget* parent,
                            CFxDatabase* db, bool watchIds);

  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  QObject* GetQObject() override { return this; }
  void Update() override;
  void SetDescription(const CFxPropertyDescription* description) { m_description = description; }
  // The description the box applies (its own, or that of its GUID for the first entity).
  const CFxPropertyDescription* Description() const;
  // The values of the items, by index (an empty value for "*VARIES*").
  const std::vector<CFxVariant>& Values() const { return m_values; }
  // Applies the value of the item at the index to the entities (what a user's choice does).
  void Choose(int index);
  void SetFollowsCurrent(bool follows);
  bool FollowsCurrent() const { return m_followsCurrent; }

  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // The object's description of the box's property (the box's own one when it has one).
  virtual const CFxPropertyDescription* DescriptionOf(const OdDbObject* object) const;
  // For a box that follows the drawing: the property's name in the tool-bar operations
  // ("LAYER"), the variable holding the current value ("CLAYER"), that value (empty when it
  // cannot be read), and making a value current (false, with a message, when refused).
  virtual QString ToolbarProperty() const { return QString(); }
  virtual const char16_t* CurrentVariable() const { return nullptr; }
  virtual CFxVariant CurrentValue(CFxDatabase* db) const;
  virtual bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value);
  // Sets the current variable through the drawing's variable dictionary; false (the command
  // window says why) when the drawing refuses it.
  bool SetVariable(CFxDatabase* db, const OdResBuf* value);
  // The choices of the drawing, as (text, value) pairs.
  virtual void FillChoices(CFxDatabase* db) = 0;
  // A value outside the list becomes an item of its own.
  virtual QString TextOf(const CFxVariant& value) const { return value.GetString(); }
  // The value to apply for the item (the colour box asks for a true colour); empty: nothing.
  virtual CFxVariant ValueToApply(int index)
  {
    return index >= 0 && index < int(m_values.size()) ? m_values[size_t(index)] : CFxVariant();
  }
  void AddChoice(const QString& text, const CFxVariant& value);
  // Items after the common value (the colour box's "Select Color...").
  virtual void AppendExtras() {}
  // Whether the box shows and changes the property of entities (the pickfirst set, the ids
  // handed to it); a box that does not always shows the drawing's current value.
  virtual bool ShowsEntities() const { return true; }

private:
  void OnActivated(int index);
  // A choice on a tool bar: the current value, or the pickfirst set's entities.
  void ApplyAsToolbar(const CFxVariant& value, std::vector<OdDbObjectId> ids);
  QString m_guid;
  const CFxPropertyDescription* m_description;
  std::vector<CFxVariant> m_values;
  bool m_updatePosted = false;
  bool m_followsCurrent = false;
};

class CFxQtPropertyColorComboBox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtPropertyColorComboBox(const CFxPropertyDescription* description, QWidget* parent, CFxDatabase* db, bool watchIds);

protected:
  void FillChoices(CFxDatabase* db) override;
  QString TextOf(const CFxVariant& value) const override;
  CFxVariant ValueToApply(int index) override;
  void AppendExtras() override;
  // The colour row has no type GUID: the first ordinary row of colour values.
  const CFxPropertyDescription* DescriptionOf(const OdDbObject* object) const override;
  QString ToolbarProperty() const override { return QStringLiteral("COLOR"); }
  const char16_t* CurrentVariable() const override { return u"CECOLOR"; }
  CFxVariant CurrentValue(CFxDatabase* db) const override;
  // CECOLOR takes ByLayer, ByBlock and the index colours.
  bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value) override;

private:
  int m_pickIndex = -1;
};

class CFxQtPropertyBackgroundColorComboBox : public CFxQtPropertyColorComboBox
{
  Q_OBJECT
public:
  CFxQtPropertyBackgroundColorComboBox(const CFxPropertyDescription* description, QWidget* parent, CFxDatabase* db,
                                       bool watchIds);
};

class CFxQtLayerComboBox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtLayerComboBox(QWidget* parent, CFxDatabase* db, bool watchIds);

protected:
  void FillChoices(CFxDatabase* db) override;
  QString ToolbarProperty() const override { return QStringLiteral("LAYER"); }
  const char16_t* CurrentVariable() const override { return u"CLAYER"; }
  // Through the drawing's own setter, which refuses a frozen layer.
  bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value) override;
};

class CFxQtLineTypeComboBox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtLineTypeComboBox(QWidget* parent, CFxDatabase* db, bool watchIds);

protected:
  void FillChoices(CFxDatabase* db) override;
  QString ToolbarProperty() const override { return QStringLiteral("LINETYPE"); }
  const char16_t* CurrentVariable() const override { return u"CELTYPE"; }
  bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value) override;
};

class CFxQtStandardLineWeightCombobox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtStandardLineWeightCombobox(QWidget* parent, CFxDatabase* db);

protected:
  void FillChoices(CFxDatabase* db) override;
  QString TextOf(const CFxVariant& value) const override;
  QString ToolbarProperty() const override { return QStringLiteral("LINEWEIGHT"); }
  const char16_t* CurrentVariable() const override { return u"CELWEIGHT"; }
  CFxVariant CurrentValue(CFxDatabase* db) const override;
  bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value) override;
};

// Enabled only while the drawing uses named plot styles (PSTYLEMODE 0).
class CFxQtPlotStylePropertiesComboBox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtPlotStylePropertiesComboBox(bool byLayer, bool byBlock, QWidget* parent, CFxDatabase* db, bool watchIds);
  void SetEnabled(bool enabled) override;

protected:
  void FillChoices(CFxDatabase* db) override;
  QString ToolbarProperty() const override { return QStringLiteral("PLOTSTYLE"); }
  const char16_t* CurrentVariable() const override { return u"CPLOTSTYLE"; }

private:
  bool m_byLayer;
  bool m_byBlock;
};

// The tool-bar box of the drawing's text styles (TEXTSTYLE), and the same for dimension styles
// (DIMSTYLE), table styles (CTABLESTYLE) and multiline styles (CMLSTYLE). Each lists the
// drawing's styles, shows the current one and makes a choice current (one undo step). The
// style of selected entities is the properties palette's to change: with a pickfirst set the
// box goes on showing the current style.
class CFxQtStyleComboBoxBase : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  struct Style
  {
    QString name;
    OdDbObjectId id;
  };
  // What tells the kinds of style apart: the property's name in the tool-bar operations, what
  // the styles are called in messages, where they are and how one becomes current.
  struct Kind
  {
    const char* property;
    const char* what;
    std::vector<Style> (*styles)(CFxDatabase* db);
    OdDbObjectId (*current)(CFxDatabase* db);
    void (*makeCurrent)(CFxDatabase* db, const OdDbObjectId& id);
  };
  CFxQtStyleComboBoxBase(const Kind& kind, QWidget* parent, CFxDatabase* db, bool watchIds);

protected:
  bool ShowsEntities() const override { return false; }
  QString ToolbarProperty() const override { return QString::fromLatin1(m_kind.property); }
  void FillChoices(CFxDatabase* db) override;
  CFxVariant CurrentValue(CFxDatabase* db) const override;
  bool SetCurrentValue(CFxDatabase* db, const CFxVariant& value) override;

private:
  const Kind& m_kind;
};

class CFxQtTextStyleCombobox : public CFxQtStyleComboBoxBase
{
  Q_OBJECT
public:
  CFxQtTextStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds);
};

class CFxQtDimStyleCombobox : public CFxQtStyleComboBoxBase
{
  Q_OBJECT
public:
  CFxQtDimStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds);
};

class CFxQtTableStyleCombobox : public CFxQtStyleComboBoxBase
{
  Q_OBJECT
public:
  CFxQtTableStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds);
};

// Multiline styles (the "ACAD_MLINESTYLE" dictionary).
class CFxQtRichLineStyleCombobox : public CFxQtStyleComboBoxBase
{
  Q_OBJECT
public:
  CFxQtRichLineStyleCombobox(QWidget* parent, CFxDatabase* db, bool watchIds);
};

// The tool bar's colour box: the palette's colour box on the drawing's current colour.
class CFxQtStandardColorComboBox : public CFxQtPropertyColorComboBox
{
  Q_OBJECT
public:
  CFxQtStandardColorComboBox(QWidget* parent, CFxDatabase* db, bool watchIds)
      : CFxQtPropertyColorComboBox(nullptr, parent, db, watchIds)
  {
  }
};

// The tool bar's layer box: each layer of its list shows three icons before its name, on or
// off, thawed or frozen, unlocked or locked. A click on an icon switches that state of the layer
// (one undo step; the current layer is not frozen) and leaves the list open; a click on the
// name makes the layer current.
class CFxQtDetailedLayerComboBox : public CFxQtLayerComboBox
{
  Q_OBJECT
public:
  CFxQtDetailedLayerComboBox(QWidget* parent, CFxDatabase* db, bool watchIds);

  enum StateIcon { kOnIcon = 0, kFreezeIcon = 1, kLockIcon = 2, kNoIcon = -1 };
  // Width of one icon column of the list, in pixels.
  static constexpr int kIconWidth = 20;
  // The icon under a point of a list row whose left edge is at left (kNoIcon: the name).
  static StateIcon IconAt(int x, int left);
  // Switches the state the icon stands for of the layer of that name (what a click on the
  // icon does); false, with a message, when the drawing refused it.
  bool SwitchState(const QString& layer, StateIcon icon);

protected:
  void FillChoices(CFxDatabase* db) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
