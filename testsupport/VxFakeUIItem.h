#pragma once
// A customisation item of the given kind as a test needs one: an identifier and flags kept in
// the item itself, as the customisation subsystem's items keep theirs.
#include "CFxUIItems.h"

template <class Kind>
struct VxFakeUIItem : Kind
{
    explicit VxFakeUIItem(QString id = {}) : uid(std::move(id)) {}
    const QString& GetUID() const override { return uid; }
    void SetUID(const QString& id) override { uid = id; }
    bool IsObsolete() const override { return obsolete; }
    void SetObsolete(bool on) override { obsolete = on; }
    bool IsTransient() const override { return false; }
    QString uid;
    bool obsolete = false;
};
