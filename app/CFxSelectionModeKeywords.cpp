/*
 * Keeps the selection-mode keywords in one fixed array, which At reads by position and IsKeyword
 * turns into a lookup set.
 */
#include "CFxSelectionModeKeywords.h"

#include <QSet>

namespace {

constexpr const char16_t* kKeywords[CFxSelectionModeKeywords::kCount] = {
    u"_BOX", u"_WINDOW", u"_CWINDOW", u"_WPOLYGON", u"_CPOLYGON", u"_FENCE",
    u"_ALL", u"_LAST", u"_GROUP", u"_PREVIOUS", u"_ADD", u"_REMOVE",
};

} // namespace

CFxString CFxSelectionModeKeywords::At(int index)
{
    if (index < 0 || index >= kCount)
        return CFxString();
    return CFxString(kKeywords[index]);
}

bool CFxSelectionModeKeywords::IsKeyword(const CFxString& text)
{
    // Built on the first call and reused afterwards. "_box" matches after upper-casing, "BOX"
    // without the underscore does not.
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char16_t* k : kKeywords)
            s.insert(QString::fromUtf16(k));
        return s;
    }();
    return set.contains(text.toQString().toUpper());
}
