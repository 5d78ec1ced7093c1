/*
 * An empty body, since no texture is kept for reuse.
 */
#include "CFxGLContext.h"

void CFxGLContext::DeleteTextureCache() {}
