/*
 * Finds, orders and opens the layouts of a drawing and sends changes to them as command strings.
 * ByName and InTabOrder both rearrange what All reads from the layout dictionary, and All leaves
 * out what Open cannot give as a layout. Widgets can hold a layout as a plain handle number, made
 * by IdData and resolved by IdOf in the same database.
 */
#include "CFxLayouts.h"

#include "CFxCommandChain.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdError.h"

#include <algorithm>
#include <map>

namespace CFxLayouts {

QVariant IdData(const OdDbObjectId& id)
{
    return QVariant::fromValue<qulonglong>(id.isNull() ? 0 : id.getHandle().value());
}

OdDbObjectId IdOf(OdDbDatabase* database, const QVariant& data)
{
    bool ok = false;
    const qulonglong handle = data.toULongLong(&ok);
    // IdData writes 0 for a null id, so 0 comes back as a null id without a lookup.
    if (!database || !ok || handle == 0)
        return OdDbObjectId();
    return database->getOdDbObjectId(OdDbHandle(handle), false);
}

OdDbLayoutPtr Open(const OdDbObjectId& id)
{
    // Failure is a null pointer, never an OdError, so callers test isNull() instead of catching.
    if (id.isNull() || !id.isValid() || id.isErased())
        return OdDbLayoutPtr();
    try {
        return OdDbLayout::cast(id.openObject());
    } catch (const OdError&) {
        return OdDbLayoutPtr();
    }
}

std::vector<Entry> All(OdDbDatabase* database)
{
    std::vector<Entry> result;
    if (!database)
        return result;
    // An error midway ends the listing, and the entries gathered so far are still returned.
    try {
        OdDbDictionaryPtr dictionary = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject());
        if (dictionary.isNull())
            return result;
        const OdDbObjectId model = database->getModelSpaceId();
        for (const OdDbDictionary::Entry& e : dictionary->entries()) {
            OdDbLayoutPtr layout = Open(e.id);
            if (layout.isNull())
                continue;
            Entry entry;
            entry.id = e.id;
            entry.name = layout->getLayoutName().qstr();
            entry.tabOrder = layout->getTabOrder();
            entry.block = layout->getBlockTableRecordId();
            entry.model = entry.block == model;
            result.push_back(entry);
        }
    } catch (const OdError&) {
    }
    return result;
}

std::vector<Entry> ByName(OdDbDatabase* database)
{
    std::vector<Entry> result = All(database);
    // Names that differ only in case compare equal and keep the order in which All found them.
    std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return result;
}

std::vector<Entry> InTabOrder(OdDbDatabase* database)
{
    std::map<long long, Entry> keyed;
    for (const Entry& e : All(database)) {
        long long key = e.model ? 0 : std::max(1, e.tabOrder);
        if (e.model && keyed.count(0)) {
            // A second model-space layout cannot be; it is listed after the others.
            key = 1;
        }
        // Equal tab orders move up to the next free key so that no layout is lost: orders 2, 2 and
        // 3 get the keys 2, 3 and 4.
        while (keyed.count(key))
            ++key;
        keyed.emplace(key, e);
    }
    std::vector<Entry> result;
    result.reserve(keyed.size());
    for (auto& k : keyed)
        result.push_back(k.second);
    return result;
}

bool SendSheetControl(const QStringList& words, CFxDocument* document)
{
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return false;
    CFxDocumentManager* documents = services->GetDocumentManager();
    // Commands run in the active document; a window of another drawing sends nothing.
    if (document && (!documents || documents->GetActiveDocument() != document))
        return false;
    // The two cancels come before the command, and each word is its own string in the chain, so a
    // sheet name with spaces stays one answer.
    CFxCommandChain chain;
    chain.Cancel().Cancel().String(QStringLiteral("_.SHEET_CONTROL"));
    for (const QString& word : words)
        chain.String(word);
    CFxSystemServices::CFxExpressionParserData options;
    options.m_bIgnoreWhiteSpace = true;
    return chain.Send(&options);
}

bool SendMacro(const QString& macro)
{
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return false;
    // True means the macro was handed over; it says nothing about how the macro ran.
    services->SendCommandString(false, CFxString(macro), nullptr);
    return true;
}

} // namespace CFxLayouts
