/*
 * Builds a test item in two layers: VxFakeUIKind supplies the overrides special to a kind, and
 * VxFakeUIItem derives from it and adds the identifier and obsolete flag that all kinds share.
 * Values set through the interface are kept in plain public members, so a test can also read or
 * write them directly. Definitions are linked by bare pointer and never deleted here, so they must
 * outlive the items that refer to them. Nested collections stay empty whatever is added.
 */
#pragma once
// A customisation item of the given kind as a test needs one: an identifier and flags kept in
// the item itself, as the customisation subsystem's items keep theirs (and no group), or as a
// module outside the program could hand one in. The operations of the kinds tests use keep
// what they are given; a fake menu has no entries and takes none.
#include "CFxUIItems.h"

// A kind without a specialisation below gets no overrides from this layer, so VxFakeUIItem can be
// created for it only if the overrides there cover all of its pure virtual functions.
template <class Kind>
struct VxFakeUIKind : Kind
{
};

// The definition kind: its texts are returned by reference to the members, so a reference obtained
// earlier shows a later change and lasts only as long as the item.
template <>
struct VxFakeUIKind<CFxUIItemDefinition> : CFxUIItemDefinition
{
    // The id and the UID are one value: both calls go through the virtual UID functions, which
    // VxFakeUIItem overrides to use its uid member.
    void SetId(const QString& id) override { SetUID(id); }
    const QString& GetId() const override { return GetUID(); }
    CFxUIContext* GetContext() const override { return nullptr; }
    const QString& GetName() const override { return name; }
    void SetName(const QString& text) override { name = text; }
    const QString& GetCommand() const override { return command; }
    void SetCommand(const QString& macro) override { command = macro; }
    QIcon GetSmallIcon() override { return {}; }
    QIcon GetLargeIcon() override { return {}; }
    // The resource is cleared because SetSmallIcon drops the one it is given; the caller's string
    // then holds no leftover text. The large icon works the same way.
    const QString& GetSmallIconName(QString& resource) const override { resource.clear(); return smallIcon; }
    void SetSmallIcon(const QString& icon, const QString&) override { smallIcon = icon; }
    const QString& GetLargeIconName(QString& resource) const override { resource.clear(); return largeIcon; }
    void SetLargeIcon(const QString& icon, const QString&) override { largeIcon = icon; }
    const QString& GetDescription() const override { return description; }
    void SetDescription(const QString& text) override { description = text; }
    QString name, command, smallIcon, largeIcon, description;
};

// The entries of a fake menu: none, and none taken.
struct VxFakeUIMenuEntries : CFxUIMenuItemCollection
{
    // False tells the caller that the item was not taken, so this collection never holds or owns
    // it.
    bool Add(CFxUIMenuItem*) override { return false; }
    bool Remove(CFxUIMenuItem*) override { return false; }
    int GetCount() const override { return 0; }
    CFxUIMenuItem* GetAt(int) const override { return nullptr; }
    void SetGroup(CFxUIGroup*) override {}
    CFxString GetPrefix() const override { return {}; }
    bool Insert(CFxUIMenuItem*, CFxUIMenuItem*) override { return false; }
    void Clear(bool) override {}
    bool Contains(const CFxUIMenuItem*) const override { return false; }
};

// The menu item kind: a top-level entry without children, whose definition is only referred to,
// not owned.
template <>
struct VxFakeUIKind<CFxUIMenuItem> : CFxUIMenuItem
{
    const QString& GetName() const override { return name; }
    void SetName(const QString& text) override { name = text; }
    const QStringList& GetAliases() const override { return aliases; }
    void AddAlias(const QString& alias) override { aliases << alias; }
    void SetDefinition(CFxUIItemDefinition* d) override { definition = d; }
    CFxUIItemDefinition* GetDefinition() const override { return definition; }
    CFxUIMenuItem* GetParent() const override { return nullptr; }
    CFxUIMenuItemCollection& GetItems() override { return entries; }
    bool HasNoItems() const override { return true; }
    // Being a separator is derived from the content, not stored: a new item counts as one, and
    // giving it a name such as "Open" or a definition ends that.
    bool IsSeparator() const override { return !definition && name.isEmpty(); }
    // Clears exactly the two things IsSeparator tests; aliases and type stay as they were.
    void MakeSeparator() override { definition = nullptr; name.clear(); }
    int GetType() const override { return type; }
    void SetType(int t) override { type = t; }
    QString name;
    QStringList aliases;
    CFxUIItemDefinition* definition = nullptr;
    int type = 0;
    VxFakeUIMenuEntries entries;
};

// The buttons of a fake tool bar: none, and none taken.
struct VxFakeUIToolbarButtons : CFxUIToolbarItemCollection
{
    // Refuses in the same way as the menu entries, so a button passed in remains the caller's.
    bool Add(CFxUIToolbarItem*) override { return false; }
    bool Remove(CFxUIToolbarItem*) override { return false; }
    int GetCount() const override { return 0; }
    CFxUIToolbarItem* GetAt(int) const override { return nullptr; }
    void SetGroup(CFxUIGroup*) override {}
    CFxString GetPrefix() const override { return {}; }
    bool Insert(CFxUIToolbarItem*, CFxUIToolbarItem*) override { return false; }
    void Clear(bool) override {}
    bool Contains(const CFxUIToolbarItem*) const override { return false; }
};

// The tool bar item kind: its many switches and numbers share two small arrays, and each getter
// and setter pair must use the same index.
template <>
struct VxFakeUIKind<CFxUIToolbarItem> : CFxUIToolbarItem
{
    const QString& GetName() const override { return name; }
    void SetName(const QString& text) override { name = text; }
    void SetDefinition(CFxUIItemDefinition* d) override { definition = d; }
    CFxUIItemDefinition* GetDefinition() const override { return definition; }
    CFxUIToolbarItem* GetParent() const override { return nullptr; }
    CFxUIToolbarItemCollection& GetItems() override { return buttons; }
    int GetType() const override { return 0; }
    bool HasNoItems() const override { return true; }
    // A definition reference counts as content too, so an item with neither name nor definition
    // but with a reference is not a separator.
    bool IsSeparator() const override { return !definition && name.isEmpty() && reference.isEmpty(); }
    void MakeSeparator() override { definition = nullptr; name.clear(); }
    bool IsVisible() const override { return flags[0]; }
    void SetVisible(bool on) override { flags[0] = on; }
    bool IsOnByDefault() const override { return flags[1]; }
    void SetOnByDefault(bool on) override { flags[1] = on; }
    int GetOrientation() const override { return numbers[0]; }
    void SetOrientation(int v) override { numbers[0] = v; }
    bool IsMovable() const override { return flags[2]; }
    void SetMovable(bool on) override { flags[2] = on; }
    int GetDefaultX() const override { return numbers[1]; }
    void SetDefaultX(int v) override { numbers[1] = v; }
    int GetDefaultY() const override { return numbers[2]; }
    void SetDefaultY(int v) override { numbers[2] = v; }
    bool IsInMatrixToolbar() const override { return flags[3]; }
    void SetInMatrixToolbar(bool on) override { flags[3] = on; }
    int GetMatrixIndex() const override { return numbers[3]; }
    void SetMatrixIndex(int v) override { numbers[3] = v; }
    bool IsExpandedInMatrix() const override { return flags[4]; }
    void SetExpandedInMatrix(bool on) override { flags[4] = on; }
    int GetRows() const override { return numbers[4]; }
    void SetRows(int v) override { numbers[4] = v; }
    const QString& GetDefinitionRef() const override { return reference; }
    void SetDefinitionRef(const QString& ref) override { reference = ref; }
    int GetDockRow() const override { return numbers[5]; }
    void SetDockRow(int v) override { numbers[5] = v; }
    int GetDockColumn() const override { return numbers[6]; }
    void SetDockColumn(int v) override { numbers[6] = v; }
    bool IsVisibleInMatrix() const override { return flags[5]; }
    void SetVisibleInMatrix(bool on) override { flags[5] = on; }
    // Fixed at false, independent of the matrix flags that the setters above store.
    bool IsShownInMatrixToolbar() override { return false; }
    QString name, reference;
    CFxUIItemDefinition* definition = nullptr;
    // By index: visible, on by default, movable, in the matrix tool bar, expanded in it, visible
    // in it. All start false.
    bool flags[6] = {};
    // By index: orientation, default x, default y, matrix index, rows, dock row, dock column. All
    // start at 0.
    int numbers[7] = {};
    VxFakeUIToolbarButtons buttons;
};

// The complete item, for example VxFakeUIItem<CFxUIMenuItem>. Its UID overrides sit in the most
// derived class, so calls made from the kind layer reach them by virtual dispatch.
template <class Kind>
struct VxFakeUIItem : VxFakeUIKind<Kind>
{
    // Without an argument the identifier is empty. The constructor is explicit, so a string does
    // not silently turn into an item.
    explicit VxFakeUIItem(QString id = {}) : uid(std::move(id)) {}
    const QString& GetUID() const override { return uid; }
    void SetUID(const QString& id) override { uid = id; }
    bool IsObsolete() const override { return obsolete; }
    void SetObsolete(bool on) override { obsolete = on; }
    bool IsTransient() const override { return false; }
    // The group is dropped, so adding the item to one leaves no trace in it.
    void SetGroup(CFxUIGroup*) override {}
    QString uid;
    bool obsolete = false;
};
