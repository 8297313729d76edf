#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/PlayerStats.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/ProfileRow.h"

// The profile: the player's name and a table of eight statistics, rebuilt at every showing,
// whose time-played row counts on while it is open. It only shows: the stats change when a
// match ends. Close goes back and saves the profile.
class ProfilePanel : public engine::Behaviour {
 public:
  ProfilePanel() = default;

  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Button> closeBtn;
  // The rows' parent; it gets a vertical layout and a size fitter when the panel is made.
  engine::Ref<engine::Transform> statsTableContainer;
  // One row; its root carries a ProfileRow.
  std::shared_ptr<engine::Template> statRowPrefab;
  // Backgrounds of the even and the odd rows, the first row even.
  engine::Color primaryRowColor{0.2f, 0.2f, 0.2f, 0.7f};
  engine::Color alternateRowColor{0.25f, 0.25f, 0.25f, 0.9f};

  static constexpr float kRowHeight = 80.f;
  static constexpr float kRowSpacing = 2.f;

  // The (heading, value) pairs of the table for the stats, in row order.
  static std::vector<std::pair<std::string, std::string>> StatsRows(const PlayerStats& stats);

  // Shows the current profile's name and rebuilds the table from its stats; without a profile
  // it warns and leaves everything as it is.
  void RefreshUI();
  void ClearTable();
  void BuildStatsTable(const PlayerStats& stats);
  void CloseBtnReference();
  // Recolours the rows built, even rows primary, odd rows alternate, and keeps both colours.
  void SetTableColors(const engine::Color& primary, const engine::Color& alternate);

  const std::vector<engine::Ref<ProfileRow>>& rows() const { return tableRows; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<engine::Ref<ProfileRow>> tableRows;
  int timePlayedRowIndex = 0;
};
