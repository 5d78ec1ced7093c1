#pragma once
#include "CFxProfileStorage.h"

// The profile's storage object; its operations have no meaning here and answer 0.
class CFxProfileStorageImpl : public CFxProfileStorage
{
public:
    int Op1(void*, void*) override { return 0; }
    int Op2(void*, void*) override { return 0; }
    int Op3(void*, void*) override { return 0; }
    int Op4(void*) override { return 0; }
    int Op5(void*) override { return 0; }
    int Op6() override { return 0; }
};
