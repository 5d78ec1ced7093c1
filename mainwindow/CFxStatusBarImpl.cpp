#include "CFxStatusBarImpl.h"

#include "CFxRepaint.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxVariables.h"
#include "OdGePoint3d.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <cmath>

namespace {
// The width a label needs to show the text in full.
int widthOf(const QString& text)
{
    QLabel measure(text);
    return measure.sizeHint().width();
}
} // namespace

CFxStatusBarImpl::CFxStatusBarImpl(QWidget* parent)
    : QStatusBar(parent), m_left(new QLabel(this)), m_right(new QLabel(this)), m_progress(new QProgressBar())
{
    setObjectName(QStringLiteral("statusBar"));
    setFocusPolicy(Qt::NoFocus);
    m_left->setObjectName(QStringLiteral("left_label"));
    m_left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_left, 1);
    m_right->setObjectName(QStringLiteral("right_label"));
    m_right->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_right->setMinimumWidth(widthOf(QStringLiteral("10000.0000, 10000.0000, 0.0000")));
    addPermanentWidget(m_right, 1);
    m_progress->setRange(0, 100);
    m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(m_progress, 1);
    m_progress->hide();
}

void CFxStatusBarImpl::BeginProgress(const CFxString& text)
{
    {
        const QSignalBlocker blocker(this);
        m_right->hide();
        m_progress->reset();
        m_progress->show();
    }
    SetMessageText(text, true);
}

void CFxStatusBarImpl::SetProgress(double value)
{
    if (std::isfinite(value) && value >= 0 && value <= 100)
        m_progress->setValue(int(value));
}

void CFxStatusBarImpl::EndProgress()
{
    {
        const QSignalBlocker blocker(this);
        m_progress->hide();
        m_right->show();
        m_left->setText(QStringLiteral(" "));
    }
    SetMessageText(CFxString(QStringLiteral(" ")), false);
}

CFxString CFxStatusBarImpl::GetMessageText(bool message) const
{
    return CFxString((message ? m_left : m_right)->text());
}

void CFxStatusBarImpl::SetMessageText(const CFxString& text, bool message)
{
    const QString shown = text.toQString();
    if (message) {
        m_left->setText(shown);
        return;
    }
    // The coordinate label grows to hold a longer text, and never shrinks.
    const int needed = widthOf(shown);
    if (m_right->minimumWidth() < needed)
        m_right->setMinimumWidth(needed);
    m_right->setText(shown);
    CFxRepaint::Now(m_right);
}

void CFxStatusBarImpl::SetCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* base)
{
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* document = documents ? documents->GetActiveDocument() : nullptr;
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    if (!formatter)
        return;
    // The offset of the point from the base point (where the point lies as seen from the
    // base), when asked for and COORDS shows distances.
    OdGePoint3d value = point;
    if (relative && base && CFxVariables::GetInt(u"COORDS", 1) == 2)
        value = OdGePoint3d(point.x - base->x, point.y - base->y, point.z - base->z);
    QString text;
    if (formatter->PointToString(text, value, QLatin1Char(',')) != 5100)
        return;
    if (relative && base && CFxVariables::GetInt(u"COORDS", 1) == 2)
        text.prepend(QLatin1Char('@'));
    SetMessageText(CFxString(text), false);
}
