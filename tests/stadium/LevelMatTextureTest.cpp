/*
 * Checks how a level's set of material and texture pairs becomes usable: flattened into plain
 * material lists, written into the materials, and read from JSON or from the saved assets. The
 * early tests build their sets by hand from small helper pairs, and the later ones go through
 * Resources, FromJson or a live CourtShaders component. Gaps and bad values do not stop the work
 * but are reported, so the captured log is checked for the exact text as well as the result.
 */
#include <gtest/gtest.h>

#include "stadium/CourtGenerator.h"
#include "stadium/CourtShaders.h"
#include "stadium/LevelMatTexture.h"
#include "stadium/StadiumTextures.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

using LevelMatTextureTest = RunTest;

// Each call allocates a new material and a new 2x2 texture, so comparing pointers tells entries
// apart. Copies of the returned pair share both objects, which lets a test put a pair into a row
// and then inspect its own copy.
MatAndTexture Entry(const char* name, bool withTexture = true) {
  return {std::make_shared<Material>(ShaderKind::Lit, colors::White, name),
          withTexture ? std::make_shared<Texture2D>(2, 2) : nullptr};
}
// Fills in the optional list. Row({}) therefore has an empty list, while a default MeshMaterial
// has none, and the tests treat these as two separate cases.
MeshMaterial Row(std::vector<MatAndTexture> entries) {
  MeshMaterial r;
  r.matAndTexture = std::move(entries);
  return r;
}

TEST_F(LevelMatTextureTest, ExtractMaterialsSkipsEmptyRowsAndEntries) {
  const MatAndTexture a = Entry("a"), b = Entry("b"), c = Entry("c");
  const MatAndTexture noMat{nullptr, std::make_shared<Texture2D>(1, 1)};
  struct Case {
    const char* name;
    std::vector<MeshMaterial> rows;
    std::vector<std::shared_ptr<Material>> expect;
  };
  // In the mixed case the entry without a material, the row without a list and the empty row each
  // add nothing, so four rows give just a, b, c. No null is left as a placeholder.
  const Case cases[] = {
      {"no rows", {}, {}},
      {"a row without its list", {MeshMaterial{}}, {}},
      {"a row whose entries lack materials", {Row({noMat, noMat})}, {}},
      {"rows then entries in order", {Row({a, b}), Row({c})}, {a.mat, b.mat, c.mat}},
      {"mixed", {Row({noMat, a}), MeshMaterial{}, Row({}), Row({b, noMat, c})}, {a.mat, b.mat, c.mat}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // This compares shared pointers, so the result must hold the very same materials in the same
    // order, not equal copies.
    EXPECT_EQ(CourtGenerator::ExtractMaterials(k.rows), k.expect);
  }
}

TEST_F(LevelMatTextureTest, PicturesGoIntoTheirMaterialsAndGapsAreNamed) {
  LevelMatTexture level;
  const MatAndTexture good = Entry("good"), noTexture = Entry("bare", false);
  const MatAndTexture noMat{nullptr, std::make_shared<Texture2D>(1, 1)};
  // Row 0 has a full entry and one without a texture, row 1 has no list, and row 2 has an entry
  // without a material and one with neither part. The warnings below count rows and indices from
  // 0.
  level.frontSeating = std::vector<MeshMaterial>{Row({good, noTexture}), MeshMaterial{}, Row({noMat, MatAndTexture{}})};
  level.banner = Entry("banner");
  level.AssignTexturesToMaterials();
  EXPECT_EQ(good.mat->mainTexture(), good.texture);
  // The one picture fills two slots, the main texture and the emission map.
  EXPECT_EQ(good.mat->GetTexture(Material::kEmissionMap), good.texture);
  EXPECT_EQ(noTexture.mat->mainTexture(), nullptr);
  EXPECT_EQ(level.banner.mat->mainTexture(), level.banner.texture);
  EXPECT_TRUE(log->Has(LogType::Warning, "Texture is null at Row 0, Index 1"));
  EXPECT_TRUE(log->Has(LogType::Warning, "Row 1 has null matAndTexture array!"));
  EXPECT_TRUE(log->Has(LogType::Warning, "Material is null at Row 2, Index 0"));
  // An entry missing both gives both warnings.
  EXPECT_TRUE(log->Has(LogType::Warning, "Material is null at Row 2, Index 1"));
  EXPECT_TRUE(log->Has(LogType::Warning, "Texture is null at Row 2, Index 1"));
  // Without the front seating list nothing is assigned at all.
  LevelMatTexture empty;
  // This banner has both its parts, so its empty main texture at the end shows that the missing
  // seating list stops the whole call, not just the seating.
  empty.banner = Entry("other");
  empty.AssignTexturesToMaterials();
  EXPECT_TRUE(log->Has(LogType::Warning, "Front seating array is null!"));
  EXPECT_EQ(empty.banner.mat->mainTexture(), nullptr);
}

TEST_F(LevelMatTextureTest, AssetsShareMaterialsAcrossLevelsAndDrawTheirOwnPictures) {
  auto one = Resources::Load<LevelMatTexture>("Level_Mat_Textures/Level_1");
  auto two = Resources::Load<LevelMatTexture>("Level_Mat_Textures/Level_2");
  ASSERT_TRUE(one && two && one->frontSeating && two->frontSeating);
  EXPECT_EQ(one->banner.mat, two->banner.mat) << "one banner material for every level";
  EXPECT_NE(one->banner.texture, two->banner.texture);
  EXPECT_NE(one->outerCourtColor, two->outerCourtColor);
  ASSERT_NE(one->banner.texture, nullptr);
  EXPECT_EQ(one->banner.texture->width(), 512);
  EXPECT_EQ(one->banner.texture->height(), 128);
  // Loading the second level's pictures puts them into the shared materials.
  two->AssignTexturesToMaterials();
  // Level 1's material now shows level 2's picture: with shared materials, the level assigned last
  // wins.
  EXPECT_EQ(one->banner.mat->mainTexture(), two->banner.texture);
  EXPECT_EQ(log->Count(LogType::Warning), 0);
}

TEST_F(LevelMatTextureTest, BadAssetValuesFallBackWithAWarning) {
  // Each value tests one fallback: an unknown pattern, a size outside the range on both ends, a
  // row without its list, a colour that is not in hex form, and a hex colour with alpha digits.
  const Json json = Json::parse(R"({
    "banner": {"mat": "Banner", "texture": {"pattern": "plaid"}},
    "frontSeating": [{"matAndTexture": [{"mat": "A", "texture": {"pattern": "solid", "size": [99999, -4], "color": "#00FF00"}}]},
                     {"nothing": 1}],
    "outerCourtColor": "blue",
    "kitchenCourtColor": "#11223344"
  })");
  auto level = LevelMatTexture::FromJson(json);
  EXPECT_EQ(level->banner.texture, nullptr);
  ASSERT_TRUE(level->frontSeating);
  ASSERT_EQ(level->frontSeating->size(), 2u);
  EXPECT_FALSE((*level->frontSeating)[1].matAndTexture.has_value());
  auto picture = std::static_pointer_cast<Texture2D>((*(*level->frontSeating)[0].matAndTexture)[0].texture);
  // The size is clamped per axis: 99999 comes down to 2048 and -4 goes up to 1.
  EXPECT_EQ(picture->width(), 2048);
  EXPECT_EQ(picture->height(), 1);
  // Six hex digits leave the alpha at 1.
  EXPECT_EQ(picture->GetPixel(0, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(level->outerCourtColor, Color(1, 1, 1, 1));
  // The last two of eight hex digits are the alpha: 0x44 is 68, and 68 / 255 is about 0.267.
  EXPECT_NEAR(level->kitchenCourtColor.a, 0x44 / 255.f, 1e-6f);
  EXPECT_TRUE(log->Has(LogType::Warning, "Stadium texture: the pattern \"plaid\" is unknown; none is drawn."));
  EXPECT_GE(log->Count(LogType::Warning), 2);
}

TEST_F(LevelMatTextureTest, StadiumWithoutASetStillGetsTheSavedOne) {
  SceneManager::CreateScene("Test");
  GameObject* go = GameObject::Create("Stadium");
  auto* shaders = go->AddComponent<CourtShaders>();
  // Three frames of 1/64 s, about 0.047 s. The missing set is logged as an error, yet a set is in
  // place by the end.
  Step(3);
  EXPECT_TRUE(log->Has(LogType::Error, "EnvMaterialSetter is not assigned!"));
  EXPECT_NE(shaders->currentEnvMat, nullptr);
}

}  // namespace
