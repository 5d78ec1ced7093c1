#pragma once
// The combo boxes of the properties palette that are controls of their own (CFxUIControl):
// colour, background colour, layer, linetype, lineweight and plot style. Each lists the
// drawing's choices, shows the common value of its entities (the pickfirst set, or the ids the
// palette hands it) with "*VARIES*" when they differ, and applies a choice to all of them as
// one undo step through the property protocol. CFxQtComboBox is the palette's plain combo box
// for values with a list of choices.
#include <QComboBox>
#include <vector>

#include "CFxUIControl.h"
#include "CFxVariant.h"

class CFxPropertyDescription;

class CFxQtComboBox : public QComboBox
{
  Q_OBJECT
public:
  explicit CFxQtComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
};

class CFxQtPropertyComboBoxBase : public QComboBox, public CFxUIControl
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

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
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

private:
  void OnActivated(int index);
  QString m_guid;
  const CFxPropertyDescription* m_description;
  std::vector<CFxVariant> m_values;
  bool m_updatePosted = false;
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
};

class CFxQtLineTypeComboBox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtLineTypeComboBox(QWidget* parent, CFxDatabase* db, bool watchIds);

protected:
  void FillChoices(CFxDatabase* db) override;
};

class CFxQtStandardLineWeightCombobox : public CFxQtPropertyComboBoxBase
{
  Q_OBJECT
public:
  CFxQtStandardLineWeightCombobox(QWidget* parent, CFxDatabase* db);

protected:
  void FillChoices(CFxDatabase* db) override;
  QString TextOf(const CFxVariant& value) const override;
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

private:
  bool m_byLayer;
  bool m_byBlock;
};
