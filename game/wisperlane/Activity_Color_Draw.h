#pragma once
// The activity room's colouring page: eight pencils, a brush that stamps dots into a drawing
// surface shown only inside the picture's colour mask, and Done, which saves three snapshots (the
// page, its cut-out, the cut-out drawn again) and pops back to the room.
#include <array>
#include <vector>

#include "wisperlane/KitchenCloseUp.h"

class Activity_Color_Draw : public wisperlane::CloseUp {
 public:
  static constexpr int kPencils = 8;
  // Whether a pencil is chosen: the brush paints only with one.
  enum BrushState : int {
    NoPencil,
    PencilChosen,
  };
  enum DoneState : int {
    DoneWaits,
    DoneTapped,  // the snapshots taken, the page on its way out
  };
  static constexpr engine::Vec2 kSurfaceSize{1024.0f, 768.0f};
  static constexpr float kStencilThreshold = 0.2f;
  static constexpr float kPencilGuard = 2.0f;
  static constexpr float kPaintSoundEvery = 0.86f;
  static constexpr std::array<engine::Vec2, kPencils> kPencilHomes{
      {{107.0f, 610.3f}, {107.0f, 542.72f}, {107.0f, 479.23f}, {107.0f, 409.6f},
       {107.0f, 342.02f}, {107.0f, 273.41f}, {107.0f, 206.85f}, {107.0f, 146.43f}}};
  static constexpr std::array<engine::Color3B, kPencils> kPencilColours{
      {{144, 6, 255}, {253, 7, 166}, {5, 63, 255}, {255, 0, 0}, {8, 159, 254}, {254, 150, 7},
       {18, 250, 7}, {5, 63, 255}}};
  static constexpr engine::Vec2 kDoneAt{827.0f, 592.0f};
  static constexpr engine::Vec2 kCutMaskAt{550.0f, 363.0f};

  static engine::Scene* createScene();
  bool init() override;
  ~Activity_Color_Draw() override;

  void Click_Photo();
  engine::Sprite* maskedSpriteWithSprite(engine::Sprite* picture, engine::Sprite* mask, float dx,
                                         float dy);

  engine::Sprite* pencil(int k) const { return pencils_[size_t(k - 1)]; }
  engine::Sprite* done() const { return done_; }
  engine::Sprite* outline() const { return outline_; }
  engine::Sprite* colourMask() const { return mask_; }
  engine::RenderTexture* surface() const { return surface_; }
  engine::ClippingNode* clip() const { return clip_; }
  size_t dotCount() const { return dots_.size(); }
  const std::vector<engine::Sprite*>& dots() const { return dots_; }

 private:
  static const TouchRow kTouchRows[];

  void buildPage();
  void buildPencils();
  void choosePencil(engine::Vec2 point);
  void tapDone(engine::Vec2 point);
  void paint(engine::Vec2 point);
  void liftFinger(engine::Vec2 point);
  void stampDots(engine::Vec2 from, engine::Vec2 to);
  void releaseDots();
  void paintSound(engine::Vec2 point);

  engine::Sprite* background_ = nullptr;
  engine::Sprite* panel_ = nullptr;
  engine::Sprite* mask_ = nullptr;
  engine::ClippingNode* clip_ = nullptr;
  engine::RenderTexture* surface_ = nullptr;
  engine::Sprite* outline_ = nullptr;
  std::array<engine::Sprite*, kPencils> pencils_{};
  engine::Sprite* done_ = nullptr;
  std::vector<engine::Sprite*> dots_;
  engine::Vec2 previous_;
  int selected_ = 0;
  int brush_ = NoPencil;
  int doneState_ = DoneWaits;
  int paintSound_ = -1;
};
