#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is shaded.
enum class ShaderKind {
  Lit,          // the directional light and the ambient light
  Unlit,        // colour and texture as they are
  VertexColor,  // unlit, tinted per vertex (lines, trails, particles)
};

// How a surface looks: colour, textures by slot and shading. Renderers share one by reference;
// a renderer's own copy is made only when asked for.
class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = colors::White, std::string name = {})
      : shader(shader), color(color), name(std::move(name)) {}

  ShaderKind shader;
  Color color;
  std::string name;
  // Light given off regardless of the light, multiplied with the emission map when there is one.
  Color emissionColor{0, 0, 0, 1};
  // Surfaces with alpha below 1 are blended after the opaque ones.
  bool transparent = false;
  // Drawn slightly towards the camera: coplanar detail (lines on a surface) stays on top.
  float depthOffset = 0.f;

  // "_MainTex", the slot of mainTexture.
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kEmissionMap = "_EmissionMap";

  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  // Texture repeats over the surface (main texture scale).
  Vector2 mainTextureScale{1, 1};
  void SetTexture(const std::string& slot, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(const std::string& slot) const;
  bool HasTexture(const std::string& slot) const { return GetTexture(slot) != nullptr; }

 private:
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
