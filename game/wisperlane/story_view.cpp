/*
 * Plays a room's story over the scene and, after a purchase story, leads on to a shop. init()
 * builds the parts, mostly hidden or outside the window, and starts the timers and actions that
 * bring them in. Enter_Text_panel starts the voice and the repeating type() tick, whose last run
 * makes Skip ready; onSkip then removes the overlay and pushes the shop scene that the flags ask
 * for. Text, voice and item are picked by the globals Which_Level_Wisperlane and MoneyStoryVar,
 * the pop-up and shop by the two screen flags.
 */
#include "wisperlane/story_view.h"

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Money_Give.h"
#include "wisperlane/Purchase_Screen.h"
#include "wisperlane/WisperlaneRoom.h"

using namespace engine::actions;
using common::addSprite;

namespace {
// The rows stand in room order, so a row's place in the table is its room number less 1; moving
// one changes the room it belongs to.
constexpr story_view::StoryRow kStories[] = {
    {"Oh! The kitchen is all messed up! Lets sort everything.", "I want to buy oven.",
     "KV_Ovan_Popup.png", 0.7f},
    {"Oh no! What a messy room? Need to clean it.", "I want to buy night lamp.",
     "BCA_lamp_table_obj_purchase.png", 0.6f},
    {"My living room is so dirty! Start dusting.", "I want to buy TV.", "tv-new-off.png", 0.7f},
    {"Kids are so naughty. They have ruined activity room. Lets rearrange it.",
     "I want to buy toys.", "SS_Use_Toy_1.png", 0.7f},
    {"All clothes are dirty. Wash out and dry.", "I want to buy washing machine.",
     "washing-machine-shop-screen.png", 0.4f},
    {"Let us keep bathroom neat and hygiene.", "I want to buy shampoo.", "J_BATH_buy_5.png", 0.6f},
    {"My pool is full of dry leaves and dirt. Clean it all and refill pool with water.",
     "I want to buy umbrella.", "J_umbrella.png", 0.6f},
};
constexpr engine::Color3B kTyped{106, 165, 65};
// Skip's two looks: dim while it waits or once pressed, fully shown while it answers.
constexpr uint8_t kSkipDim = 150;
constexpr uint8_t kSkipReady = 255;
}  // namespace

const story_view::StoryRow* story_view::storyRow(int room) {
  // Room 7 gives kStories[6], while 0 and 8 give null, so callers check the result.
  return room >= 1 && room <= int(std::size(kStories)) ? &kStories[room - 1] : nullptr;
}

std::string story_view::storyText(int room, int moneyStoryVar) {
  const StoryRow* row = storyRow(room);
  if (!row) return "";
  return moneyStoryVar == 0 ? row->opening : row->purchase;
}

bool story_view::init() {
  if (!Layer::init()) return false;
  StoreiconadX = StoreiconadY = 0.0f;
  Velmora::removeVelmoraRewardListener();
  is_story_skip_click = 0;
  textCounter_ = 1;

  buildBackdropAndGirl();
  buildItemPopup();
  buildTextPanel();
  buildSkip();
  wisperlane::listenTouches(this, false, nullptr, nullptr, nullptr);
  scheduleOnce(ENGINE_SEL(story_view::EnabledKeyBack), wisperlane::kKeyBackAfter);
  scheduleOnce(ENGINE_SEL(story_view::Enter_Text_panel), kTypeStart);
  Enter_Girl();
  // The pop-up is built for every story at scale 0 and opened here just for a purchase. The text
  // goes by MoneyStoryVar but the pop-up and the shop go by is_purchse_screen_open, so the two
  // have to be set to match.
  if (is_purchse_screen_open) Popup_Open(1.0f);
  return true;
}

void story_view::EnabledKeyBack(float) {}

// A button without a handler over the whole window (the room below gets no touch), and the girl.
void story_view::buildBackdropAndGirl() {
  if (engine::Button* backdrop = engine::Button::create("black_bg.png")) {
    backdrop->setPressedActionEnabled(false);
    backdrop->setPosition({512.0f, 384.0f});
    addChild(backdrop);
  }
  girl_ = engine::SkeletonNode::createWithJsonFile("girl.json", "girl.atlas", 1.0f);
  if (girl_) {
    girl_->setPosition({-500.0f, 530.0f});
    girl_->setScale(0.5f);
    girl_->setTimeScale(0.4f);
    addChild(girl_);
  }
}

// The pop-up with the level's item in it.
void story_view::buildItemPopup() {
  popup_ = addSprite(this, "SS_Ch_Popup.png", {330.0f, 478.0f}, 3, 0.0f);
  float itemScale = 0.7f;
  if (const StoryRow* row = storyRow(Which_Level_Wisperlane)) {
    itemName_ = row->item;
    itemScale = row->itemScale;
  }
  if (popup_) {
    popup_->setAnchorPoint({0.2f, 0.1f});
    const engine::Size box = popup_->getContentSize();
    itemPicture_ = addSprite(popup_, "SS_Use_Toy_1.png",
                             {box.width * 0.5f, box.height * 0.5f + 20.0f}, 1, itemScale);
  }
}

// The text panel opening and the label the story types into.
void story_view::buildTextPanel() {
  panel_ = addSprite(this, "SV_Txt_Panal.png", {492.0f, 70.0f});
  if (panel_) {
    panel_->setScale(0.0f, 1.0f);
    panel_->runAction(scaleTo(0.5f, 1.0f, 1.0f));
  }
  text_ = storyText(Which_Level_Wisperlane, MoneyStoryVar);
  // The label holds the whole text from the start, invisible, so the line breaks in the 670-wide
  // box stay put while type() uncovers the letters.
  label_ = engine::Label::createWithTTF(text_, "GROBOLD.ttf", 36, engine::Size(670.0f, 160.0f),
                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  if (label_) {
    label_->setPosition({507.0f, 25.0f});
    label_->setColor(engine::Color3B{177, 60, 19});
    label_->setOpacity(0);
    addChild(label_);
  }
}

// Skip, dimmed, coming up after 0.5 s.
void story_view::buildSkip() {
  if (engine::Button* skip = engine::Button::create("SV_Skip.png")) {
    // Set before markSkip, which uses skip_ without a null check.
    skip_ = skip;
    skip->setPosition({850.0f, -500.0f});
    markSkip(SkipWaits);
    skip->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
      if (type == engine::Button::TouchEventType::ENDED) onSkip();
    });
    addChild(skip);
    skip->runAction(sequence(delay(0.5f), moveTo(0.5f, kSkipAt)));
  }
}

void story_view::markSkip(int state) {
  skipState_ = state;
  skip_->setOpacity(state == SkipReady ? kSkipReady : kSkipDim);
}

void story_view::Enter_Girl() {
  if (!girl_) return;
  girl_->runAction(sequence(spawn(moveTo(0.5f, {16.0f, 530.0f}),
                                  call([] { common::playOnce("Entry_SFX.mp3"); })),
                            call([this] {
                              // Both animations go on track 0, so they queue: the happy one once,
                              // then the normal one in a loop.
                              girl_->addAnimation(0, "happy_animation", false);
                              girl_->addAnimation(0, "normal_animation", true);
                            })));
}

void story_view::Popup_Open(float wait) {
  if (!popup_) return;
  popup_->runAction(sequence(delay(wait), spawn(scaleTo(0.5f, 1.0f),
                                                call([] { common::playOnce("Entry_SFX.mp3"); }))));
  // Swapped at once, not after the wait: the pop-up is still at scale 0, so the picture it was
  // built with is not seen.
  if (itemPicture_) itemPicture_->setTexture(itemName_);
}

void story_view::Enter_Text_panel(float) {
  schedule(ENGINE_SEL(story_view::type), kTypeTick);
  // MoneyStoryVar and the room number are read again here, 1 s after the text was chosen; if they
  // changed in between, the voice would read another text. Room 3 plays instruction_sound_3.mp3,
  // or Minstruction_sound_3.mp3 for a purchase.
  const char* format = MoneyStoryVar == 0 ? "instruction_sound_%d.mp3" : "Minstruction_sound_%d.mp3";
  common::playOnce(common::numbered(format, Which_Level_Wisperlane));
}

// Finishing takes a tick of its own: a text of 2 letters shows them on ticks 1 and 2, and tick 3
// makes Skip ready, resets letter_ and stops the timer. Without a label the length is 0, so the
// first tick makes Skip ready and the overlay can still be closed.
void story_view::type(float) {
  engine::log("label_count %d", letter_);
  const int length = label_ ? label_->getStringLength() : 0;
  if (letter_ >= length) {
    textCounter_ = 2;
    engine::log("string complete");
    if (skip_) markSkip(SkipReady);
  }
  if (letter_ < length) {
    // A position with no letter sprite is passed over but still takes its tick.
    if (engine::Sprite* letter = label_->getLetter(letter_)) {
      letter->setColor(kTyped);
      letter->setOpacity(255);
    }
    ++letter_;
  } else {
    letter_ = 0;
    unschedule(ENGINE_SEL(story_view::type));
  }
}

void story_view::change_text(float) {
  engine::log("counter %d", textCounter_);
  engine::log("Done All");
  removeFromParent();
}

void story_view::onSkip() {
  // The button takes touches while dimmed too, so this check is what turns away a press before the
  // text is complete, and a second press.
  if (skipState_ != SkipReady) return;
  markSkip(SkipPressed);
  common::playOnce("tapbutton.mp3");
  skip_->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)));
  is_story_skip_click = 1;
  // The flags are read before the overlay goes; this object ends with change_text.
  const bool purchase = is_purchse_screen_open;
  const bool itemShop = is_shoping_screen_open;
  // Cleared so that a later story opens no pop-up or shop unless the flags are set again for it.
  is_purchse_screen_open = false;
  is_shoping_screen_open = false;
  // Removed inside its own button's handler: kept alive until the frame ends.
  retain();
  autorelease();
  change_text(0.0f);
  // The item shop needs both flags; is_shoping_screen_open alone opens nothing. pushScene keeps
  // the room's scene on the stack below the shop, ready to return to.
  if (purchase && itemShop) {
    engine::log("A1Purchase_Screen");
    engine::Director::instance().pushScene(Purchase_Screen::createScene());
  } else if (purchase) {
    engine::log("A1Money_Give");
    engine::Director::instance().pushScene(Money_Give::createScene());
  }
}
