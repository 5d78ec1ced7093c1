#pragma once
// A customisation item of the given kind as a test needs one: an identifier and flags kept in
// the item itself, as the customisation subsystem's items keep theirs (and no group), or as a
// module outside the program could hand one in.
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
    void SetGroup(CFxUIGroup*) override {}
    QString uid;
    bool obsolete = false;
};
