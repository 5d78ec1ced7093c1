// Included after each expansion of KVTSlots.def: takes the row macros back, so that the next
// expansion defines its own. (No include guard: it is meant to be included many times.)
#undef VX_KVT
#undef VX_KVT_A
#undef VX_KVT_VA
#undef VX_KVT_NAMED
#undef VX_KVT_LATER
