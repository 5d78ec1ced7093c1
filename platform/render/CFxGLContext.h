#pragma once
// CFxGLContext: what the OpenGL views share across contexts. This render library uploads no
// textures of its own (its views paint with QPainter, in OpenGL widgets too), so there is no
// texture cache to give back.
class CFxGLContext
{
public:
  // Gives back the memory of the textures kept for reuse: none are kept here.
  static void DeleteTextureCache();
};
