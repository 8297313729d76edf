#pragma once
// What the renderer keeps on the graphics card: meshes, textures and render targets. Internal to
// the renderer; epoxy must come before any other GL header.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::render_gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  // The same vertices with per-copy placements and colours from the instance buffer, made on
  // the first instanced draw.
  GLuint instancedVao = 0;
  std::uint32_t version = 0;
  std::vector<std::pair<GLsizei, GLsizei>> ranges;  // first index, count per submesh
  // Local bounds of the vertices, for culling.
  Vector3 centre{0}, extents{0};
};

struct GpuTexture {
  GLuint texture = 0;
  GLuint fbo = 0;
  GLuint depth = 0;
  std::uint32_t version = 0;
  int width = 0, height = 0;
  bool mipmapped = false;
};

// One copy of an instanced mesh as the vertex shader reads it (locations 4 to 9).
struct InstanceData {
  float model[16];
  float color[4];
  float secondColor[4];
};

// One render target: colour (and depth) textures, optionally with a multisampled twin.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int width = 0, height = 0, samples = 0;
  bool withDepth = false;
  void Free();
  // Samples above maxSamples are clamped; nothing is made again while nothing changed.
  void Ensure(int w, int h, int samples, bool withDepth, int maxSamples);
  GLuint drawFbo() const { return msFbo ? msFbo : fbo; }
  // Resolves the multisampled twin into the textures: colour, and depth only when asked.
  void Resolve(bool depthToo) const;
};

// The sun's depth map.
struct ShadowMap {
  GLuint fbo = 0, texture = 0;
  int size = 0;
  void Ensure(int size);
  void Free();
};

// Meshes and textures uploaded on first use and again when they change.
class GpuCache {
 public:
  void Init();
  void FreeAll();
  // Frees what was released since the last frame.
  void DrainReleased();
  GpuMesh& Upload(const Mesh& mesh);
  // A texture's card handle (a 1x1 white one for none).
  GLuint TextureId(const Texture* texture);
  GpuTexture* Find(std::uint64_t key);
  // How mipmapped textures are filtered: blending two mip levels or not, and anisotropic
  // filtering (1 for none); applied to every texture.
  void SetFiltering(bool trilinear, float anisotropy);
  GLuint whiteTexture() const { return white_; }
  static void SetupVertexLayout(GLuint vao, GLuint vbo);
  // The mesh's vertex array for drawing copies placed by `instanceVbo` (InstanceData each).
  static GLuint InstancedVao(GpuMesh& mesh, GLuint instanceVbo);

 private:
  static void FreeMesh(GpuMesh& m);
  static void FreeTexture(GpuTexture& t);
  void ApplyFiltering(const GpuTexture& t) const;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  bool hasAnisotropy_ = false;
  float anisotropy_ = 1.f;
  bool trilinear_ = true;
};

}  // namespace engine::render_gl
