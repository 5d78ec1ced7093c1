// KVTOverrides.h: the override declarations of the slots that one class of the program
// implements, generated from the operation table. Include it inside the class, after defining
// which class it is (one of the two), e.g.
//   #define VX_KVT_OVERRIDES_OF_CKVTWrapper
//   #include "KVTOverrides.h"
// (No include guard: each class expands it once. The choice is taken back at its end.)
#if defined(VX_KVT_OVERRIDES_OF_CKVTWrapper) == defined(VX_KVT_OVERRIDES_OF_CFxAPIImpl)
#error "KVTOverrides.h: define exactly one of VX_KVT_OVERRIDES_OF_CKVTWrapper and VX_KVT_OVERRIDES_OF_CFxAPIImpl"
#endif
#ifdef VX_KVT_OVERRIDES_OF_CKVTWrapper
#define VX_KVT_OWNER_CKVTWrapper(...) __VA_ARGS__
#define VX_KVT_OWNER_CFxAPIImpl(...)
#else
#define VX_KVT_OWNER_CKVTWrapper(...)
#define VX_KVT_OWNER_CFxAPIImpl(...) __VA_ARGS__
#endif
#define VX_KVT_OWNER_CFxAPI(...)
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) VX_KVT_OWNER_##owner(ret name params override;)
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) VX_KVT_OWNER_##owner(ret name params override;)
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) VX_KVT_OWNER_##owner(ret name params override;)
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail)
#define VX_KVT_LATER(slot, owner, name)
#include "KVTSlots.def"
#include "KVTSlotsEnd.h"
#undef VX_KVT_OWNER_CFxAPIImpl
#undef VX_KVT_OWNER_CKVTWrapper
#undef VX_KVT_OWNER_CFxAPI
#undef VX_KVT_OVERRIDES_OF_CKVTWrapper
#undef VX_KVT_OVERRIDES_OF_CFxAPIImpl
