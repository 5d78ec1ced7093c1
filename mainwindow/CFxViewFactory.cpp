#include "CFxViewFactory.h"

#include <QPalette>
#include <QWidget>

QWidget* CFxViewFactory::Create(QWidget* parent, CFxDocument* document, int renderEngine)
{
    (void)document;
    (void)renderEngine;
    // Until the render library gives its views, the window shows an empty drawing area.
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("view"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view->setPalette(palette);
    return view;
}
