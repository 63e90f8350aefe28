// The toy repair's second close-up: the phone, wiped, its glass and display changed, two keys and
// two digits changed in pairs, its cracks glued, and a ring to test it.
#include "tollivan/TollivanNames.h"
#include "tollivan/toy_parts.h"
#include "tollivan/toy_repearing.h"

using namespace toy;
using T = toy_repearing;

// One of the phone's pair steps: two items, each picked (either first), dragged to its ring on a
// key or to the plate, and dropped; the step ends when both are in.
struct toy_repearing::PairStep {
  // For the cracked keys phone_state_ runs CrackedKeyWaits, CrackedKeyHeld, CrackedKeyLanding,
  // then back to CrackedKeyWaits after 0.5 s for the second key. pairStepWaiting and pairStepHeld
  // find the row by these values, so no two rows may share one.
  int waits, held, landing;  // an item waiting, held, landing
  int next;                  // the state once both are in
  // Pointers to members, not to sprites, so one constant table serves whichever layer object is
  // running: this->*row.items gives that object's array.
  std::array<Sprite*, 2> T::*items;
  // Goes from 0 to 2 as the items are dropped. endPairStep then overwrites it with PairMoved,
  // which has to differ from 2, or carryPairItem would end the step again.
  int T::*count;
  // Item i belongs to keys[i], so the order here has to match the order of the sprites in items;
  // phone_popup places them the same way, cracked key 0 on key 2 and cracked key 1 on key 4.
  int keys[2];                        // the keys the items go to or come from
  const Vec2* plateSpots = nullptr;   // where the items land on the plate (none: into rings)
  bool newKeys = false;               // a new key jumps in and shows its key's cap (else a
                                      //   sticker shrinks in)
  bool ringsOnKeys = false;           // a pick sets the rings on the step's keys first
  // The broken digits use 1.0: they grow from the close-up's 0.8 when picked, and releasePairItem
  // sets kPhoneScale again if they are let go.
  float heldScale = 0.0f;             // held at this scale, put back at the close-up's (0: kept)
  // Null for the two ring steps: fitIntoRing has hidden their items on the phone, so endPairStep
  // has nothing to send away with the plate.
  std::array<Sprite*, 2> T::*coming = nullptr;  // the items the plate brings once both are out
  bool tubeComes = false;             // the plate brings the glue tube once both are in
  const Vec2* releaseHint;            // a release's path hint (a ring step's: its wiggle)
  const Vec2* endHint;                // the next step's hint, shown 4.5 s after this one ends
  bool endSways = false;              //   as a wiggle (else a path)
  bool intoRing() const { return plateSpots == nullptr; }
};

namespace {
// Where the broken digits land on the plate (the cracked keys land where the new ones wait).
constexpr Vec2 kDigitsOnPlate[2] = {{945.577637f, 70.800171f}, {884.28186f, 68.400154f}};
// Item i of a pair parks at entry i, at the x of 1500 where buildPhone first puts the plate's
// items. dropGlass also parks the glass's slot at entry 0.
constexpr Vec2 kPlateItemParked[2] = {{1500.0f, 72.000175f}, {1500.0f, 66.000191f}};
constexpr float kPhoneScale = 0.8f;  // the phone's close-up
}  // namespace

// Rows stand in playing order: each next is the following row's waits, and the last leads to
// GlueTubeWaits. A row's position also names its drag group, since buildPhone fills pair_items_[k]
// from row k and pairItems finds it again from the row's address.
const toy_repearing::PairStep toy_repearing::kPairSteps[4] = {
    {.waits = CrackedKeyWaits, .held = CrackedKeyHeld, .landing = CrackedKeyLanding,
     .next = NewKeyWaits, .items = &T::phone_cracked_keys, .count = &T::phone_keys_out,
     .keys = {2, 4}, .plateSpots = kPlatePairAt, .coming = &T::phone_new_keys,
     .releaseHint = kCrackedKeyHint, .endHint = kNewKeyWiggle, .endSways = true},
    {.waits = NewKeyWaits, .held = NewKeyHeld, .landing = NewKeyLanding,
     .next = BrokenDigitWaits, .items = &T::phone_new_keys, .count = &T::phone_keys_in,
     .keys = {2, 4}, .newKeys = true, .releaseHint = kNewKeyWiggle, .endHint = kDigitHint},
    {.waits = BrokenDigitWaits, .held = BrokenDigitHeld, .landing = BrokenDigitLanding,
     .next = StickerWaits, .items = &T::phone_broken_digits, .count = &T::phone_digits_out,
     .keys = {3, 8}, .plateSpots = kDigitsOnPlate, .heldScale = 1.0f, .coming = &T::phone_stickers,
     .releaseHint = kDigitHint, .endHint = kStickerWiggle, .endSways = true},
    {.waits = StickerWaits, .held = StickerHeld, .landing = StickerLanding,
     .next = GlueTubeWaits, .items = &T::phone_stickers, .count = &T::phone_stickers_in,
     .keys = {3, 8}, .ringsOnKeys = true, .tubeComes = true, .releaseHint = kStickerWiggle,
     .endHint = kGlueHint},
};

// Builds the phone as it is before the repair. Its parts start at scale 0 on the table phone until
// phone_popup grows them, and what the plate will bring starts at x 1500. Parts that a later step
// reveals are created hidden here and shown by that step.
void toy_repearing::buildPhone() {
  auto onPhone = [this](const std::string& image, bool visible = true) {
    return add(image.c_str(), kPhoneAt, 0.0f, visible);
  };
  phone_body = onPhone("phone_body.png");
  for (int k = 0; k < 2; ++k) phone_cracks[k] = onPhone(numbered("body_crack_%d.png", k));
  for (int k = 0; k < 3; ++k) phone_top_buttons[k] = onPhone(numbered("button_%d.png", k + 2));
  // The caps of keys 2 and 4 start hidden because the cracked keys stand in their place;
  // fitIntoRing shows them when the new keys land.
  for (int k = 0; k < 9; ++k) phone_key_backs[k] = onPhone("button_1.png", k != 2 && k != 4);
  // Digits 2 and 4 come back with their new keys, 3 and 8 with the stickers; until then the
  // cracked keys and broken digits hold those places.
  for (int k = 0; k < 9; ++k)
    phone_key_digits[k] = onPhone(numbered("no_%d.png", k), k != 2 && k != 3 && k != 4 && k != 8);
  for (int k = 0; k < 3; ++k) phone_top_symbols[k] = onPhone(numbered("no_other_%d.png", k));
  phone_display_crack = onPhone("pnone_display_crack.png");
  phone_crack_slot = add("pnone_display_crack_thum.png", {1500.0f, 72.000175f}, 1.0f, false);
  // Hidden, but it already marks where the new display goes: displayAtPhone tests against it, and
  // fitDisplay shows it once phone_new_display has jumped there and shrunk to nothing.
  phone_display = onPhone("pnone_display.png", false);
  phone_new_display = add("pnone_display_thum.png", {1500.0f, 72.000175f});
  for (int k = 0; k < 4; ++k) phone_dust[k] = onPhone(numbered("phene_dust_%d.png", k));
  for (int k = 0; k < 2; ++k) phone_cracked_keys[k] = onPhone(numbered("thum_crack_button_%d.png", k));
  for (int k = 0; k < 2; ++k) {
    // The rings start on keys 2 and 4, where the new keys go, so that step needs no ringsOnKeys;
    // the stickers' step moves them to 3 and 8 on a pick.
    phone_rings[k] = add("white_ring.png", key(k == 0 ? 2 : 4), 0.6f, false);
    phone_rings[k]->runAction(repeatForever(rotateTo(3.0f, 720.0f)));
  }
  for (int k = 0; k < 2; ++k)
    phone_new_keys[k] = add(numbered("thum_new_button_%d.png", k + 1).c_str(), {1500.0f, 66.000191f}, 0.8f);
  for (int k = 0; k < 2; ++k) phone_broken_digits[k] = onPhone(numbered("crash_no_%d.png", k));
  for (int k = 0; k < 2; ++k)
    phone_stickers[k] = add(numbered("no_steeker_%d.png", k).c_str(), {1500.0f, 66.000191f}, 0.8f);
  phone_glue_marks[0] = add("solution_tube_cream.png", {644.50708f, 463.200348f}, 0.0f);
  phone_glue_marks[1] = add("solution_tube_cream.png", {371.380219f, 330.000305f}, 0.0f);
  // With the anchor near the left edge, a mark scaled up from 0 spreads to the right, as the
  // tube's stroke does, instead of swelling about its middle.
  for (Sprite* mark : phone_glue_marks) mark->setAnchorPoint({0.1f, 0.5f});
  // Has to run after the sprites are made. Items are added in array order, so the index a drag
  // group reports also serves for the row's items, rings, keys and plate spots.
  for (size_t k = 0; k < 4; ++k)
    for (Sprite* item : this->*kPairSteps[k].items) pair_items_[k].addCarried(item, {});
  phone_tube_thumb = add("phone_solution_tube_thum.png", {1500.0f, 74.400154f});
  phone_tube = add("phone_solution_tube.png", {1500.0f, 92.400154f}, 1.0f, false);
}

// ---- taps ----

void toy_repearing::openPhone(Vec2 p) {
  if (!hits(phone_table_sprite, p)) return;
  hideHint();
  popup_backdrop->setPosition(kCentre);
  // The teddy's close-up uses the same panel, so it is put on the phone first; phone_popup then
  // brings it to the centre from there.
  popup_panel->setPosition(phone_table_sprite->getPosition());
  popup_backdrop->setVisible(true);
  popup_panel->setVisible(true);
  lockTouches();
  endStage({.next = PhoneTowelWaits,
            .state = &phone_state_,
            .later = {{ENGINE_SEL(toy_repearing::phone_popup), 0.1f}}});
  endThisTouch();
}

// Brings the panel and the phone's parts from the table to their close-up places. The bar slides
// in at 1.5 s, the hint is set for 2.5 s and touch_manage for 2.6 s, so play starts after the
// moves.
void toy_repearing::phone_popup(float) {
  pathHintAfter(kPhoneTowelHint[0], kPhoneTowelHint[1], 2.5f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  constexpr float k = kPhoneScale;
  bringCloseUp(phone_body, kCentre, k);
  for (int i = 0; i < 2; ++i) bringCloseUp(phone_cracks[i], kCrackAt[i], k);
  // Buttons and symbols share these spots. The third is the call button, which is why ringPhone
  // tests phone_top_buttons[2].
  constexpr Vec2 kTopButtons[3] = {
      {429.070404f, 354.000305f}, {597.63385f, 354.000305f}, kCallButtonAt};
  for (int i = 0; i < 3; ++i) bringCloseUp(phone_top_buttons[i], kTopButtons[i], k);
  // Hidden caps and digits are brought up along with the others, so they already have their place
  // and size when fitIntoRing shows them.
  for (int i = 0; i < 9; ++i) bringCloseUp(phone_key_backs[i], key(i), k);
  for (int i = 0; i < 9; ++i) bringCloseUp(phone_key_digits[i], key(i), k);
  for (int i = 0; i < 3; ++i) bringCloseUp(phone_top_symbols[i], kTopButtons[i], k);
  bringCloseUp(phone_display_crack, kDisplayAt, k);
  bringCloseUp(phone_display, kDisplayAt, k);
  for (int i = 0; i < 4; ++i) bringCloseUp(phone_dust[i], kPhoneDust[i], k);
  bringCloseUp(phone_cracked_keys[0], key(2), k);
  bringCloseUp(phone_cracked_keys[1], key(4), k);
  bringCloseUp(phone_broken_digits[0], key(3), k);
  bringCloseUp(phone_broken_digits[1], key(8), k);
  stage_bar.slideIn(1.5f);
  endStage({.in = towelOntoPlate(908.619812f),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

void toy_repearing::ringPhone(Vec2 p) {
  if (!hits(phone_top_buttons[2], p)) return;
  hideHint();
  playOnce("phonering.mp3");
  // Two actions side by side on one button: it appears 5 s after the ring sound starts, while the
  // pulse is already running.
  done_button->runAction(delayed(5.0f, show()));
  done_button->runAction(common::pulse(0.9f, 1.0f));
  lockTouches();
  endStage({.next = PhoneDoneWaits,
            .state = &phone_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.0f}}});
  endThisTouch();
}

void toy_repearing::tapPhoneDone(Vec2 p) {
  if (!hits(done_button, p)) return;
  playOnce("button_touch.mp3");
  // The teddy's close-up uses this button too and starts a pulse of its own, so the phone's must
  // not be left running on it.
  done_button->stopAllActions();
  done_button->setVisible(false);
  lockTouches();
  endStage({.next = PhoneMended,
            .state = &phone_state_,
            .later = {{ENGINE_SEL(toy_repearing::phone_popup_close), 0.1f}}});
}

// Shrinks just the parts that still show: the cracks and their glue have faded, the carried glass
// and new display are at scale 0, and the pair items are hidden or parked. The stage end writes
// teddy_state_, not phone_state_, which stays at PhoneMended.
void toy_repearing::phone_popup_close(float) {
  playLater("cheer.mp3", 1.0f);
  phone_clean_sprite->setVisible(true);
  phone_table_sprite->setVisible(false);
  swayHint({802.253662f, 156.000229f}, {790.535339f, 156.000229f}, 3.0f);
  playOnce("close_popup_2.mp3");
  popup_backdrop->setVisible(false);
  const Vec2 table = phone_table_sprite->getPosition();
  shrinkOnto(popup_panel, table);
  shrinkOnto(phone_body, table);
  for (Sprite* s : phone_top_buttons) shrinkOnto(s, table);
  for (Sprite* s : phone_key_backs) shrinkOnto(s, table);
  for (Sprite* s : phone_key_digits) shrinkOnto(s, table);
  for (Sprite* s : phone_top_symbols) shrinkOnto(s, table);
  shrinkOnto(phone_display, table);
  // The teddy's turn.
  endStage({.next = TeddyOnTable,
            .state = &teddy_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

// ---- the towel, the glass, the display ----

void toy_repearing::wipePhone(Vec2) {
  ball_towel->setLocalZOrder(5);
  // While wipeDust returns false the wiping goes on and nothing else happens; the lines below run
  // at the end, sending the towel off and bringing the glass's slot onto the plate at 3.0 s.
  if (!wipeDust(phone_dust, 0.085f, phone_dust_count, phone_towel_.loop())) return;
  pathHintAfter(kGlassHint[0], kGlassHint[1], 4.0f);
  endStage({.next = GlassWaits,
            .state = &phone_state_,
            .tool = &phone_towel_,
            .out = towelLeaves(),
            .in = {{{phone_crack_slot}, common::ontoPlate(kPlateSlotAt), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void toy_repearing::glassAtSlot(Vec2) {
  if (meets(phone_display_crack, phone_crack_slot)) dropGlass();
}

void toy_repearing::displayAtPhone(Vec2) {
  if (meets(phone_new_display, phone_display)) fitDisplay();
}

// The glass and the display: a jump onto their place with the sound 0.2 s in.
void toy_repearing::dropGlass() {
  // The glass starts its jump at 0.2 s and lands, shrunk to nothing, at 0.7 s, when the slot's own
  // picture, the flash and the sound take over. The plate leaves with the slot at 2.0 s and is
  // back with the new display at 3.5 s; touch_manage follows at 4.6 s.
  hideHint();
  pathHintAfter(kDisplayHint[0], kDisplayHint[1], 4.5f);
  playLater("panel_come.mp3", 0.2f);
  phone_display_crack->runAction(delayed(
      0.2f, spawn(jumpTo(0.5f, phone_crack_slot->getPosition(), 100.0f, 1), scaleTo(0.5f, 0.0f))));
  phone_crack_slot->runAction(delayed(0.7f, show()));
  flash(phone_crack_slot->getPosition(), 0.7f);
  playLater("coloring_selected.mp3", 0.7f);
  appreciateAfter(0.6f);
  endStage({.next = DisplayWaits,
            .state = &phone_state_,
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 3.5f},
                   {{phone_crack_slot}, easeTo(0.5f, kPlateItemParked[0]), 2.0f},
                   {{phone_new_display}, common::ontoPlate(kPlateSlotAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// Same timing as dropGlass, but the landing is on the phone, so nothing rides away with the plate.
// It comes back empty, because the cracked keys of the next step are carried from the phone onto
// it.
void toy_repearing::fitDisplay() {
  hideHint();
  pathHintAfter(kCrackedKeyHint[0], kCrackedKeyHint[1], 4.5f);
  playLater("panel_come.mp3", 0.2f);
  phone_new_display->runAction(delayed(
      0.2f, spawn(jumpTo(0.5f, phone_display->getPosition(), 100.0f, 1), scaleTo(0.5f, 0.0f))));
  phone_display->runAction(delayed(0.7f, show()));
  flash(phone_display->getPosition(), 0.7f, "Back_Level_Button.plist");
  playLater("coloring_selected.mp3", 0.7f);
  appreciateAfter(0.6f);
  endStage({.next = CrackedKeyWaits,
            .state = &phone_state_,
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// ---- the pair steps ----

const toy_repearing::PairStep& toy_repearing::pairStepWaiting() const {
  for (const PairStep& row : kPairSteps)
    if (row.waits == phone_state_) return row;
  // The fallback keeps the reference valid but is no real match: a call in a state that is not
  // some row's waits would work on the cracked keys.
  return kPairSteps[0];
}

const toy_repearing::PairStep& toy_repearing::pairStepHeld() const {
  for (const PairStep& row : kPairSteps)
    if (row.held == phone_state_) return row;
  return kPairSteps[0];
}

common::DragGroup& toy_repearing::pairItems(const PairStep& row) {
  // Works by address, so row has to be an element of kPairSteps and not a copy: &kPairSteps[2] -
  // kPairSteps gives 2, the broken digits' group.
  return pair_items_[size_t(&row - kPairSteps)];
}

void toy_repearing::pickPairItem(Vec2 p) {
  const PairStep& row = pairStepWaiting();
  const int i = pairItems(row).pickCarried(p);
  if (i < 0) return;
  Sprite* item = (this->*row.items)[i];
  hideHint();
  playOnce("button_touch.mp3");
  // Needed on each sticker pick, because the rings were last used for the new keys and fitIntoRing
  // parks a used ring at kFarAway.
  if (row.ringsOnKeys)
    for (int k = 0; k < 2; ++k) phone_rings[k]->setPosition(key(row.keys[k]));
  if (row.intoRing()) phone_rings[i]->setVisible(true);
  if (row.heldScale > 0.0f) item->setScale(row.heldScale);
  item->setOpacity(ItemHeld);
  lockTouches();
  phone_state_ = row.held;
}

void toy_repearing::carryPairItem(Vec2 p) {
  const PairStep& row = pairStepHeld();
  auto target = [this, &row](size_t i) -> const engine::Node* {
    return row.intoRing() ? phone_rings[i] : tool_plate;
  };
  // An item has its own ring as target, so new key 0 fits on key 2 and not on key 4; in the plate
  // steps both items share the plate. dropPairItem is called from in here, and raises the count
  // tested below.
  pairItems(row).followToOwnTarget(p, target,
                                   [this, &row](size_t i) { dropPairItem(row, int(i)); });
  // row was looked up before the drop changed phone_state_ to the landing value; looking it up
  // again here would no longer find it.
  if (this->*row.count == 2) endPairStep(row);
}

void toy_repearing::releasePairItem(Vec2) {
  const PairStep& row = pairStepHeld();
  const bool untouched = this->*row.count == 0;
  if (row.intoRing()) {
    swayHint(row.releaseHint[0], row.releaseHint[1], untouched ? 0.5f : -1.0f);
    // held() is asked before returnCarried lets the item go.
    phone_rings[pairItems(row).held()]->setVisible(false);
  } else {
    releaseHint(row.releaseHint[0], row.releaseHint[1], untouched);
  }
  pairItems(row).returnCarried([this, &row](size_t i) {
    Sprite* item = (this->*row.items)[i];
    item->setOpacity(ItemWaits);
    if (row.heldScale > 0.0f) item->setScale(kPhoneScale);
  });
  toolReturned(&phone_state_, row.waits);
}

void toy_repearing::dropPairItem(const PairStep& row, int i) {
  Sprite* item = (this->*row.items)[i];
  ++(this->*row.count);
  playOnce("panel_come.mp3");
  // fitIntoRing starts the item's move itself, so the jump below is for plate items alone.
  const Vec2 burstAt = row.intoRing() ? fitIntoRing(row, i) : row.plateSpots[i];
  if (!row.intoRing()) item->runAction(jumpTo(0.5f, burstAt, 100.0f, 1));
  item->setOpacity(ItemPlaced);
  // Queued for the end of the 0.5 s jump, while the landing value set below holds until then;
  // touch_manage comes at 0.6 s, after the state is back to waiting.
  writeLater(&phone_state_, row.waits, 0.5f);
  flash(burstAt, 0.5f);
  playLater("coloring_selected.mp3", 0.5f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  phone_state_ = row.landing;
}

// A new key jumps onto its key and shows the key's cap and digit; a sticker shrinks onto its key
// and shows the digit. The rings go; this item's is parked away. Returns the key's place.
Vec2 toy_repearing::fitIntoRing(const PairStep& row, int i) {
  Sprite* item = (this->*row.items)[i];
  const int k = row.keys[i];
  for (Sprite* ring : phone_rings) ring->setVisible(false);
  if (row.newKeys) {
    item->runAction(sequence(jumpTo(0.5f, key(k), 100.0f, 1), hide()));
    Sprite* digit = phone_key_digits[k];
    Sprite* cap = phone_key_backs[k];
    // One delayed call shows digit and cap together as the key lands at 0.5 s. The pointers are
    // captured by value because the locals are gone by then.
    runAction(delayed(0.5f, call([digit, cap] {
                        digit->setVisible(true);
                        cap->setVisible(true);
                      })));
  } else {
    // The sticker takes 1.0 s to shrink onto its key, and the printed digit appears under it
    // halfway, at 0.5 s.
    item->runAction(sequence(spawn(jumpTo(1.0f, key(k), 100.0f, 1), scaleTo(1.0f, 0.0f)), hide()));
    phone_key_digits[k]->runAction(delayed(0.5f, show()));
  }
  // The ring is moved off its key, so the key's own place is returned for the flash.
  phone_rings[i]->setPosition(kFarAway);
  return key(k);
}

// The plate goes out and comes back, taking the items taken out away and bringing the next
// step's (or the glue tube). Its state write is queued after the last drop's, so both falling due
// in one frame end on the next step's waiting value.
void toy_repearing::endPairStep(const PairStep& row) {
  hideHint();
  if (row.endSways)
    swayHint(row.endHint[0], row.endHint[1], 4.5f);
  else
    pathHintAfter(row.endHint[0], row.endHint[1], 4.5f);
  common::StageEnd end{.writes = {{&(this->*row.count), PairMoved}},
                       .laterWrites = {{&phone_state_, row.next, 0.5f}},
                       .out = {{{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
                       .in = {{{tool_plate}, common::plateIn(kPlateAt), 3.5f}},
                       .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}};
  // Without coming the loop does not run, and the plate goes out and back with no items. With it,
  // cracked key 0 leaves for x 1500 at 2.0 s and new key 0 comes to kPlatePairAt[0] at 3.5 s.
  for (int i = 0; row.coming && i < 2; ++i) {
    end.out.push_back({{(this->*row.items)[i]}, easeTo(0.5f, kPlateItemParked[i]), 2.0f});
    end.in.push_back({{(this->*row.coming)[i]}, common::ontoPlate(kPlatePairAt[i]), 3.5f});
  }
  if (row.tubeComes)
    end.in.push_back({{phone_tube_thumb, phone_tube}, common::ontoPlate(kPhoneTubeAt), 3.5f});
  endStage(end);
}

// ---- the glue ----

void toy_repearing::tubeAtCracks(Vec2) {
  hit_sprite->setScale(0.7f);
  glueing_.takeEach([this](size_t k) { glueCrack(int(k)); });
  // endGlueing replaces the count with CracksGlued, so the end is not reached twice.
  if (phone_glue_count == 2) endGlueing();
}

void toy_repearing::glueCrack(int k) {
  // Indexed like phone_glue_marks. A start lies about 93 to the right of its mark and 49 above it,
  // and the first stroke then goes about 21 right and 26 down.
  static constexpr Vec2 kTubeFrom[2] = {{738.253662f, 513.600403f}, {463.323914f, 378.000305f}};
  static constexpr Vec2 kTubeTo[2] = {{758.986023f, 487.200348f}, {489.464783f, 355.200317f}};
  playOnce("cream.mp3");
  ++phone_glue_count;
  phone_tube->setPosition(kTubeFrom[k]);
  phone_glue_marks[k]->runAction(delayed(0.3f, scaleTo(1.0f, 1.0f)));
  phone_tube->runAction(delayed(0.2f, moveTo(1.0f, kTubeTo[k])));
  plate_.show();
  phone_tube->runAction(delayed(1.4f, moveTo(0.5f, phone_tube_thumb->getPosition()), hide()));
  phone_tube_thumb->runAction(delayed(1.9f, show()));
  writeLater(&phone_state_, GlueTubeWaits, 1.9f);
  appreciateAfter(1.4f);
  touchManageAfter(2.1f);
  phone_state_ = Glueing;
}

// Its write of RingTestWaits falls due at 1.9 s like the GlueTubeWaits of the last glueCrack and
// is queued after it, so the ring test wins. The fade runs from 2.0 to 4.0 s, before the plate and
// tube leave at 4.2 s.
void toy_repearing::endGlueing() {
  hideHint();
  swayHint({450.704193f, 326.400299f}, {438.98587f, 328.800262f}, 4.8f);
  // The cracks fade with their glue; the tube leaves with the plate.
  endStage({.writes = {{&phone_glue_count, CracksGlued}},
            .laterWrites = {{&phone_state_, RingTestWaits, 1.9f}},
            .out = {{common::nodes(phone_cracks, phone_glue_marks), fadeTo(2.0f, 0), 2.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 4.2f},
                    {{phone_tube_thumb, phone_tube}, easeTo(0.5f, {1500.0f, 73.200211f}), 4.2f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 5.0f}}});
}
