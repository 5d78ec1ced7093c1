#pragma once
// The customisation's own group behind a kernel group handle: items and collections are told
// their group through the kernel interface, and only a group of this customisation can own
// them.
class CFxUIGroup;
class CFxUIGroupImpl;

// Null for null and for a group that is not one of this customisation's.
CFxUIGroupImpl* GroupImplOf(CFxUIGroup* group);
