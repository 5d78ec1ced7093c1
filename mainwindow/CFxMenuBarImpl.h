#pragma once

#include <QMenuBar>

// The class of the main window's menu bar.
class CFxMenuBarImpl : public QMenuBar
{
    Q_OBJECT
public:
    explicit CFxMenuBarImpl(QWidget* parent = nullptr) : QMenuBar(parent) {}
};
