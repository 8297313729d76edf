#pragma once
// The renderer's GLSL programs, with their uniform locations looked up once when they link.
// Internal to the renderer; epoxy must come before any other GL header.
#include <epoxy/gl.h>

namespace engine::render_gl {

// Lit, unlit and vertex-coloured surfaces, with the sun's shadow.
struct SceneShader {
  GLuint program = 0;
  GLint model = -1, viewProj = -1, normalMat = -1, uvScale = -1, lightViewProj = -1;
  GLint color = -1, mainTex = -1, emissionTex = -1, shadowMap = -1, hasEmissionTex = -1, emission = -1;
  GLint shader = -1, lightDir = -1, lightColor = -1, ambient = -1, shadows = -1, shadowTexel = -1;
  GLint instanced = -1, secondColorFrom = -1, hasMainTex = -1;
};

// Depth only, into the shadow map.
struct DepthShader {
  GLuint program = 0;
  GLint model = -1, lightViewProj = -1;
};

// A full-screen pass: a copy, one axis of the depth-of-field blur, or a black veil.
struct PostShader {
  GLuint program = 0;
  GLint color = -1, sharp = -1, depth = -1, mode = -1, step = -1, taps = -1, veil = -1;
  GLint nearPlane = -1, farPlane = -1, focus = -1, range = -1;
};

struct Shaders {
  // The scene without and with the sun's shadow.
  SceneShader plain, shadowed;
  DepthShader depth;
  PostShader post;
  // Compiles every stage before linking any program, so a driver that compiles on threads
  // works on all of them at once; failures are logged. The shadow's two programs come only with
  // `withShadows` or at the first EnsureShadows: a level without shadows never needs them, and
  // a software renderer keeps every linked program's code in memory.
  void Build(bool withShadows);
  void EnsureShadows();
  bool hasShadows() const { return shadowed.program != 0; }
  void Free();
};

}  // namespace engine::render_gl
