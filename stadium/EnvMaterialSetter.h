#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"

using MaterialPtr = std::shared_ptr<engine::Material>;

// The side stands' materials, in the order of their renderer's slots.
struct StadiumSeats {
  MaterialPtr BarrierForSeats, seatingStandBaseColor, allChairs, barrierBase, seatingBaseColor, walkingStairs,
      walkingStairsColor, seatStairsWhite, stairsBaseColor;
};

// The end stands' materials, in slot order.
struct StadiumSeatsTopBottom {
  MaterialPtr allChairs, barrierForSeats, barrierBase, walingStairsColor, seatSitingBaseColor, walkingStairs, door,
      seatStairWhite, seatingBaseColor, pickleBillBoard, stairs_baseColor;
};

// The low corner seating's materials, in slot order.
struct BottomSeats {
  MaterialPtr barrierForSeats, seatSitingBaseColor, stands_Panel1, standBase, allChairs, walkingStairsColor,
      pickleBillboard, seatStairsWhite;
};

// The court markings' two materials.
struct CourtColor {
  MaterialPtr outsideMaterial, kitchenMaterial;
};

// A level's stadium material set ("Env_Materials_Scriptables/Env_<n>").
class EnvMaterialSetter {
 public:
  EnvMaterialSetter() = default;

  StadiumSeats seatsLeftRight;
  StadiumSeatsTopBottom seatsTopBottom;
  BottomSeats bottomSeats;
  MaterialPtr flagBase;
  // Carried for the stadium's sport box; nothing applies it.
  MaterialPtr casualSportBoxMat;
  MaterialPtr groundDetail;
  CourtColor courtDetails;

  // Each struct is an object of member names, each material {"color": "#RRGGBB"}; a missing
  // one stays none (its slot then draws with the default material).
  static std::shared_ptr<EnvMaterialSetter> FromJson(const engine::Json& json);
};
