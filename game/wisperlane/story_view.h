#pragma once
// The Wisperlane story overlay: the girl tells what to do in the room. The text is typed letter by
// letter (one every 0.1 s from 1 s on, in green) while a voice reads it; the tick after the last
// letter lights Skip up, and Skip closes the overlay. After the purchase story Skip also opens the
// shop: the item shop when is_shoping_screen_open is set, else the payment counter.
// Built only by coin_panal::Story_Call, above everything in the scene.
#include <string>

#include "engine/engine.h"

class story_view : public engine::Layer {
 public:
  static constexpr float kTypeStart = 1.0f;
  static constexpr float kTypeTick = 0.1f;
  static constexpr engine::Vec2 kSkipAt{850.0f, 124.0f};

  // The room's texts and item by Which_Level_Wisperlane (1..7); null texts outside.
  struct StoryRow {
    const char* opening;
    const char* purchase;
    const char* item;
    float itemScale;
  };
  static const StoryRow* storyRow(int room);
  // The text the overlay types for a room and mode ("" for an unknown room).
  static std::string storyText(int room, int moneyStoryVar);
  // When Skip lights up, counted from the overlay's creation.
  static float skipReadyAfter(const std::string& text) {
    return kTypeStart + float(text.size() + 1) * kTypeTick;
  }

  bool init() override;

  void Enter_Girl();
  void Popup_Open(float delay);
  void Enter_Text_panel(float);
  void type(float);
  void change_text(float);
  void EnabledKeyBack(float);

  engine::Node* skipButton() const { return skip_; }
  engine::Label* storyLabel() const { return label_; }
  engine::Sprite* itemPopup() const { return popup_; }
  int textCounter() const { return textCounter_; }

 private:
  void buildBackdropAndGirl();
  void buildItemPopup();
  void buildTextPanel();
  void buildSkip();
  // Skip's state, and its look that shows it; it answers only while Ready, once the text is
  // complete, and a press closes the overlay.
  enum SkipState : int { SkipWaits, SkipReady, SkipPressed };
  void markSkip(int state);
  void onSkip();

  engine::SkeletonNode* girl_ = nullptr;
  engine::Sprite* popup_ = nullptr;
  engine::Sprite* itemPicture_ = nullptr;
  std::string itemName_ = "SS_Use_Toy_1.png";
  engine::Sprite* panel_ = nullptr;
  engine::Label* label_ = nullptr;
  engine::Node* skip_ = nullptr;
  std::string text_;
  int letter_ = 0;
  int textCounter_ = 0;
  int skipState_ = SkipWaits;
};
