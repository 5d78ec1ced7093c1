#pragma once
// Storage object of a profile; it gives no meaning to its operations (each answers 0).
class CFxProfileStorage
{
public:
    virtual ~CFxProfileStorage() = default;
    virtual int Op1(void* a, void* b) = 0;
    virtual int Op2(void* a, void* b) = 0;
    virtual int Op3(void* a, void* b) = 0;
    virtual int Op4(void* a) = 0;
    virtual int Op5(void* a) = 0;
    virtual int Op6() = 0;
};
