/*
 * Makes, reuses and deletes the OpenGL objects the renderer draws with. Render targets and the
 * shadow map are rebuilt only when the wanted size or kind differs from what they hold. Meshes and
 * textures sit in two maps under their GPU key, with the version they were uploaded from, so a
 * request either returns at once or sends the data again. Keys of released resources are taken in
 * one sweep and their entries freed. The GL calls need a current context, and several of them
 * leave bindings changed.
 */
#include "engine/render/RenderResources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::render_gl {

// Names still at zero were never made and are skipped. Going back to a default Target zeroes them
// all, so a second Free does nothing and the next Ensure builds afresh.
void Target::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteTextures(1, &depth);
  if (msFbo) glDeleteFramebuffers(1, &msFbo);
  if (msColor) glDeleteRenderbuffers(1, &msColor);
  if (msDepth) glDeleteRenderbuffers(1, &msDepth);
  *this = Target{};
}

void Target::Ensure(int w, int h, int s, bool wantDepth, int maxSamples) {
  // The clamped count is what gets stored and compared: 8 samples with a limit of 4 become 4, and
  // asking for 8 again still matches. A count of 1 is the same as none and becomes 0, so no
  // multisampled twin is made.
  s = std::min(s, maxSamples);
  if (s <= 1) s = 0;
  if (w == width && h == height && s == samples && wantDepth == withDepth && fbo) return;
  Free();
  width = w;
  height = h;
  samples = s;
  withDepth = wantDepth;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  // Laid out as the window's own pixels are (blue first): Mesa's software renderer then copies
  // the picture into the window by its quicker path, about a tenth of a frame's work at the
  // lowest level. Nothing is uploaded, so only the storage's order follows the hint.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (wantDepth) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // Depth is a texture rather than a renderbuffer so that a later pass can sample it. Nearest
    // filtering keeps depths from being averaged across an edge.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  if (s > 1) {
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    // The size and the 24-bit depth format match the textures above; a blit that includes depth
    // needs equal formats on both sides.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error(fmt::format("The {}x{} render target with {} samples is incomplete.", w, h, s));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Without a twin the scene was drawn straight into the textures and there is nothing to do.
// Otherwise the twin stays bound for reading and the plain framebuffer for drawing, so callers
// bind their own next.
void Target::Resolve(bool depthToo) const {
  if (!msFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  const GLbitfield what = GL_COLOR_BUFFER_BIT | (depthToo && depth ? GL_DEPTH_BUFFER_BIT : 0);
  // Resolving samples needs source and destination rectangles of the same size, and GL allows only
  // nearest filtering once depth is part of the blit.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, what, GL_NEAREST);
}

void ShadowMap::Ensure(int s) {
  if (s == size && fbo) return;
  Free();
  glGenFramebuffers(1, &fbo);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  // There is no colour attachment, so both colour buffers are switched off; otherwise GL may count
  // the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size = s;
}

void ShadowMap::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  *this = ShadowMap{};
}

// Has to run before the first texture request, because the white texture made here is what a
// missing texture falls back to. The extension check decides whether the anisotropy parameter is
// ever set.
void GpuCache::Init() {
  hasAnisotropy_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                   epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  // Multiplying by white changes nothing, so a surface without a picture keeps its own colour.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Locations 0 to 3 match the inputs of the scene's vertex shader. Each pointer call records the
// vertex buffer bound at that moment. The index buffer is not bound here: callers do that
// themselves while the vertex array is bound.
void GpuCache::SetupVertexLayout(GLuint vao, GLuint vbo) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// The mesh must have been uploaded first, since its buffers are recorded here. The instance buffer
// is recorded too, on the first call only, so later calls must pass the same one; refilling that
// buffer needs no new vertex array.
GLuint GpuCache::InstancedVao(GpuMesh& m, GLuint instanceVbo) {
  if (m.instancedVao) return m.instancedVao;
  glGenVertexArrays(1, &m.instancedVao);
  SetupVertexLayout(m.instancedVao, m.vbo);
  glBindVertexArray(m.instancedVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // A mat4 input takes four locations, one column each: column 2 is location 6 and starts 2 * 4 *
  // 4 = 32 bytes into the matrix. A divisor of 1 moves on once per copy instead of once per
  // vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    glVertexAttribDivisor(4 + c, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InstanceData, color)));
  glVertexAttribDivisor(8, 1);
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InstanceData, secondColor)));
  glVertexAttribDivisor(9, 1);
  glBindVertexArray(0);
  return m.instancedVao;
}

// The names are not zeroed, so callers must drop the entry straight afterwards.
void GpuCache::FreeMesh(GpuMesh& m) {
  if (m.instancedVao) glDeleteVertexArrays(1, &m.instancedVao);
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
}

void GpuCache::FreeTexture(GpuTexture& t) {
  if (t.texture) glDeleteTextures(1, &t.texture);
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = GpuTexture{};
}

// Leaves the cache empty and without its white texture, so Init has to run again before it is
// used.
void GpuCache::FreeAll() {
  for (auto& [k, m] : meshes_) FreeMesh(m);
  meshes_.clear();
  for (auto& [k, t] : textures_) FreeTexture(t);
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// A key does not say what kind of resource it named, so both maps are tried; one that was never
// uploaded is in neither and is passed over.
void GpuCache::DrainReleased() {
  for (std::uint64_t key : GpuResource::TakeReleased()) {
    if (auto it = meshes_.find(key); it != meshes_.end()) {
      FreeMesh(it->second);
      meshes_.erase(it);
    }
    if (auto it = textures_.find(key); it != textures_.end()) {
      FreeTexture(it->second);
      textures_.erase(it);
    }
  }
}

// The reference stays good while other meshes are added, because unordered_map does not move its
// elements, but ends when the entry is freed.
GpuMesh& GpuCache::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.gpuKey()];
  if (g.vao && g.version == mesh.gpuVersion()) return g;
  // Names are made once and kept when the mesh changes. Only the buffers' contents are replaced
  // below, so both the plain and the instanced vertex arrays stay valid.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    SetupVertexLayout(g.vao, g.vbo);
  }
  std::vector<std::uint32_t> indices;
  g.ranges.clear();
  for (const auto& sub : mesh.submeshes) {
    g.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.size()));
    for (std::uint32_t i : sub)
      if (i < mesh.vertices.size()) indices.push_back(i);
  }
  // Bounds are kept as centre and half size: corners (-1, 0, -1) and (1, 2, 1) give centre (0, 1,
  // 0) and extents (1, 1, 1). A mesh without vertices gets zero for both and Bounds is not called.
  const auto [lo, hi] = mesh.vertices.empty() ? std::pair<Vector3, Vector3>{Vector3(0), Vector3(0)} : mesh.Bounds();
  g.centre = (lo + hi) * 0.5f;
  g.extents = (hi - lo) * 0.5f;
  // The vertex array is bound first because it remembers the index buffer binding; it is unbound
  // again so that later index buffer bindings cannot alter it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.version = mesh.gpuVersion();
  return g;
}

// Only looks: it neither uploads nor adds an entry, so a texture not yet requested through
// TextureId gives null.
GpuTexture* GpuCache::Find(std::uint64_t key) {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : &it->second;
}

// Works on whichever texture is bound, so callers bind it first. Textures without mipmaps keep the
// filter they were made with.
void GpuCache::ApplyFiltering(const GpuTexture& t) const {
  if (!t.mipmapped) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  if (hasAnisotropy_) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
}

// Amounts below 1 are raised to 1, the least GL accepts. A change is applied to existing mipmapped
// textures here; later uploads pick up the stored values.
void GpuCache::SetFiltering(bool trilinear, float amount) {
  amount = std::max(1.f, amount);
  if (amount == anisotropy_ && trilinear == trilinear_) return;
  anisotropy_ = amount;
  trilinear_ = trilinear;
  for (auto& [k, t] : textures_) {
    if (!t.mipmapped || !t.texture) continue;
    glBindTexture(GL_TEXTURE_2D, t.texture);
    ApplyFiltering(t);
  }
}

// Falls back to white for no texture, for an unknown kind and for a picture with no pixels that
// was never uploaded.
GLuint GpuCache::TextureId(const Texture* t) {
  if (!t) return white_;
  GpuTexture& g = textures_[t->gpuKey()];
  if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
    // A changed render texture is made anew from nothing, so what was drawn in it is lost and its
    // old handle is no longer valid.
    if (!g.fbo || g.version != rt->gpuVersion()) {
      FreeTexture(g);
      glGenFramebuffers(1, &g.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      glGenTextures(1, &g.texture);
      glBindTexture(GL_TEXTURE_2D, g.texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
      if (rt->depth() > 0) {
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
      }
      // Making one leaves the window's framebuffer bound, so request render textures before
      // binding the target to draw into.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      g.version = rt->gpuVersion();
      g.width = rt->width();
      g.height = rt->height();
    }
    return g.texture;
  }
  auto* t2 = dynamic_cast<const Texture2D*>(t);
  if (!t2) return white_;
  if (g.texture && g.version == t2->gpuVersion()) return g.texture;
  if (t2->pixels().empty()) {
    // A picture that gave up its pixels to an earlier card copy has nothing to send again.
    if (!g.texture) return white_;
    // Taking over the version lets the next request return at the check above.
    g.version = t2->gpuVersion();
    return g.texture;
  }
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2->pixels().data());
  const bool point = t2->filterMode == FilterMode::Point;
  // Point filtering shows the picture's own pixels, so mipmaps are not built even when asked for.
  const bool mips = t2->mipmaps && !point;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t2->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Set before ApplyFiltering, which reads it and replaces the trilinear filter above with the
  // current setting.
  g.mipmapped = mips;
  ApplyFiltering(g);
  g.version = t2->gpuVersion();
  g.width = t2->width();
  g.height = t2->height();
  // Told last, once the pixels are sent and the size and version noted.
  t2->Uploaded();
  return g.texture;
}

}  // namespace engine::render_gl
