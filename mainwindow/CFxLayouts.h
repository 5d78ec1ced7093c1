#pragma once
// CFxLayouts: the layouts of a drawing as the windows list and name them, and the layout
// command through which the windows change them. A layout is carried in widgets (tab data,
// menu entries) as its handle, looked up again in the drawing when used.
#include "OdDbLayout.h"

#include <QStringList>
#include <QVariant>
#include <vector>

class CFxDocument;
class OdDbDatabase;

namespace CFxLayouts {

struct Entry
{
    OdDbObjectId id;
    QString name;
    int tabOrder = 0;
    OdDbObjectId block;
    bool model = false;     // the model-space layout
};

QVariant IdData(const OdDbObjectId& id);
// The object of the data in the drawing (null when the data names nothing there).
OdDbObjectId IdOf(OdDbDatabase* database, const QVariant& data);
// The layout the id names; null when it is not a layout.
OdDbLayoutPtr Open(const OdDbObjectId& id);

// Every layout of the drawing's layout dictionary (created when missing), in dictionary order;
// entries that are not layouts are skipped.
std::vector<Entry> All(OdDbDatabase* database);
// The same ordered by name.
std::vector<Entry> ByName(OdDbDatabase* database);
// Model first, then the sheets in tab order: a sheet takes its tab order (1 for 0) as key, and
// while the key is taken the next one, so sheets with equal tab orders are all listed.
std::vector<Entry> InTabOrder(OdDbDatabase* database);

// The layout command "_.SHEET_CONTROL" with its words, each one value, after two cancels, as
// typed input with blanks kept inside values, to the document (the active one when null).
bool SendSheetControl(const QStringList& words, CFxDocument* document = nullptr);
// A menu macro as one text of type 1000 with a default options record, to the active document.
bool SendMacro(const QString& macro);

} // namespace CFxLayouts
