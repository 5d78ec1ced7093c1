/*
 * Supplies the build's version text, splits such a text into numbers and formats it for display.
 * DisplayText relies on Parse and keeps its preset text when Parse refuses the input.
 */
#include "CFxProductVersion.h"

#include <QStringList>

#ifndef VEXIL_PRODUCT_VERSION
#error "VEXIL_PRODUCT_VERSION must come from the build"
#endif

CFxString CFxProductVersion::BuildVersion()
{
    return CFxString(QStringLiteral(VEXIL_PRODUCT_VERSION));
}

bool CFxProductVersion::Parse(const CFxString& version, int* major, int* minor, int* build)
{
    const QStringList parts = version.toQString().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;
    bool ok[3] = {};
    // Two characters of the first part are enough: "2024.3.7" gives 24, 3 and 7, which DisplayText
    // shows as "24.3.007".
    const int values[3] = { parts[0].right(2).toInt(&ok[0], 10), parts[1].toInt(&ok[1], 10),
                            parts[2].toInt(&ok[2], 10) };
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    if (major)
        *major = values[0];
    if (minor)
        *minor = values[1];
    if (build)
        *build = values[2];
    return true;
}

CFxString CFxProductVersion::DisplayText(const CFxString& version)
{
    int major = 0, minor = 0, build = 0;
    QString text = QStringLiteral("2012.8.87");
    if (Parse(version, &major, &minor, &build))
        text = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build, 3, 10, QLatin1Char('0'));
    QStringList parts = text.split(QLatin1Char('.'));
    // Only the preset is shortened here, from "2012.8.87" to "12.8.87"; a parsed major has at most
    // two characters already.
    if (parts.size() == 3 && parts[0].size() > 2) {
        parts[0] = parts[0].right(2);
        text = parts.join(QLatin1Char('.'));
    }
    return CFxString(text);
}
