#pragma once
// The kitchen cake's dressing: the baked cake on its plate, three category buttons on the left,
// five change thumbs flying out of the one tapped. A choice in every category brings the finish
// burst and the scene's own Next, whose tap pops back to the kitchen (cake making replaced itself
// with this scene).
#include <array>

#include "wisperlane/ChangePanel.h"
#include "wisperlane/KitchenCloseUp.h"

class Kitchen_Cake_Decoration : public wisperlane::CloseUp {
 public:
  static constexpr int kCategories = 3;
  static constexpr int kOptions = 5;
  // The category whose change thumbs are open.
  enum Category : int {
    NoCategory,
    FirstCategory,
    SecondCategory,
    ThirdCategory,
  };
  static constexpr std::array<engine::Vec2, kCategories> kCategoryAt{
      {{145.0f, 388.0f}, {145.0f, 263.0f}, {145.0f, 138.0f}}};
  static constexpr engine::Vec2 kThumbTargets[kCategories][kOptions] = {
      {{362.31f, 154.62f}, {485.13f, 67.58f}, {604.11f, 45.06f}, {723.09f, 67.58f},
       {845.91f, 156.67f}},
      {{431.4f, 436.22f}, {335.45f, 359.42f}, {296.3f, 251.9f}, {336.22f, 140.29f},
       {431.4f, 62.46f}},
      {{343.89f, 355.33f}, {465.18f, 375.81f}, {584.16f, 386.05f}, {704.67f, 377.86f},
       {825.96f, 356.35f}},
  };
  static constexpr engine::Vec2 kPlateAt{609.49f, 156.67f};
  static constexpr engine::Vec2 kNextAt{950.0f, 126.0f};

  static engine::Scene* createScene();
  bool init() override;

  int changeCategory() const { return category_; }
  bool restyled(int category) const { return panel_.done(category); }
  engine::Sprite* cakeLayer(int category) const { return layers_[size_t(category - 1)]; }
  engine::Sprite* nextButton() const { return next_; }

 private:
  static const TouchRow kTouchRows[];

  void bindPanel();
  void chooseOption(engine::Vec2 point);
  void chooseCategory(engine::Vec2 point);
  void tapNext(engine::Vec2 point);
  void Enter_Kitchen_Next_Btn(float delay);

  engine::Sprite* background_ = nullptr;  // also the pick guard
  engine::Sprite* oven_ = nullptr;
  engine::Sprite* cake_ = nullptr;
  std::array<engine::Sprite*, kCategories> layers_{};
  std::array<engine::Sprite*, kCategories> buttons_{};
  std::array<engine::Sprite*, kOptions> thumbs_{};
  wisperlane::ChangePanel panel_;  // the buttons its items, the background its guard
  engine::Sprite* next_ = nullptr;
  int category_ = NoCategory;
  int nextState_ = wisperlane::NextWaits;  // the scene's Next, also its tag
  bool finished_ = false;
};
