// The dinner table laid: the chairs pulled out, the boy and his father seated, the cloth chosen,
// and the seven families of two things set from the side panel.
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"
#include "tollivan/dinner_time.h"

using namespace dinner;

void dinner_time::pullChair(Vec2 p) {
  for (int k = 0; k < 4; ++k) {
    Sprite* chair = chairs[k];
    if (!hits(chair, p) || chair->getOpacity() != kWaiting) continue;
    ++chairs_pulled;
    playOnce("chair_slide.mp3");
    appreciateAfter(0.1f);
    chair->setPosition(kChairPulledAt[k]);
    chair->setOpacity(kTaken);
    chair_hands[k]->stopAllActions();
    chair_hands[k]->setVisible(false);
    chair_phase = ChairJustPulled;
    lockTouches();
    writeLater(&chair_phase, ChairsWait, 0.4f);
    touchManageAfter(0.5f);
    scheduleOnce(ENGINE_SEL(dinner_time::character_come), 1.0f);
    return;
  }
}

void dinner_time::seatCharacters(Vec2 p) {
  auto seat = [this, p](Sprite* standing, Sprite* hand, engine::SkeletonNode* seated) {
    if (!hits(standing, p) || standing->getOpacity() != kWaiting) return;
    hand->stopAllActions();
    hand->setVisible(false);
    hand->setPosition(kParked);
    appreciateAfter(0.1f);
    ++seated_count;
    standing->setVisible(false);
    standing->setOpacity(kTaken);
    seated->setVisible(true);
    scheduleOnce(ENGINE_SEL(dinner_time::table_panel_cloth), 1.0f);
  };
  seat(boy_standing, character_hands[0], boy_skeleton);
  seat(dad_standing, character_hands[1], dad_skeleton);
}

void dinner_time::chooseCloth(Vec2 p) {
  for (int k = 0; k < 5; ++k) {
    if (!hits(cloth_thumbs[k], p)) continue;
    hideHint();
    cloth_thumbs[k]->setOpacity(kTaken);
    lockTouches();
    cloth_choice = k + 1;
    cloth_done_button->setVisible(true);
    playOnce("starTouch.mp3");
    cloth_flash->setPosition(table_cloth->getPosition());
    cloth_flash->setVisible(true);
    cloth_flash->setScale(0.0f);
    cloth_flash->setLocalZOrder(2);
    cloth_flash->setTexture(numbered("use_cloth_%d.png", cloth_choice));
    cloth_flash->runAction(sequence(scaleTo(1.0f, 1.0f), hide()));
    touchManageAfter(1.1f);
    appreciateAfter(0.8f);
    scheduleOnce(ENGINE_SEL(dinner_time::cloth_change), 1.0f);
    writeLater(&cloth_state, Open, 1.0f);
    cloth_state = Dragging;
    return;
  }
}

void dinner_time::tapClothDone(Vec2 p) {
  if (!cloth_done_button->isVisible() || !hits(cloth_done_button, p)) return;
  armFamilyHint(Candles, 2.5f);
  panel->runAction(common::slideWithSound(kPanelOut, 0.5f, "tool_fly_back.mp3"));
  for (int k = 0; k < 5; ++k)
    cloth_thumbs[k]->runAction(moveTo(0.5f, {kClothX - kOff, kClothY[k]}));
  cloth_done_button->setVisible(false);
  panel->runAction(common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3", 1.5f));
  for (int i = 1; i <= 2; ++i)
    families_[Candles].thumbs[i]->runAction(
        delayed(1.5f, moveTo(1.0f, slotOf(kFamilyRows[Candles], i, true))));
  touchManageAfter(2.6f);
  families_[Candles].state = Open;
  lockTouches();
}

void dinner_time::pickTableThing(Vec2 p) {
  for (int f = Candles; f < kFamilies; ++f) {
    if (families_[f].state != Open) continue;
    for (int i = 1; i <= kFamilyRows[f].things; ++i) {
      Sprite* thumb = families_[f].thumbs[i];
      if (!hits(thumb, p) || thumb->getOpacity() != kWaiting) continue;
      pickThing(Family(f), i);
      break;
    }
  }
}

void dinner_time::pickThing(Family f, int i) {
  FamilyNodes& fam = families_[f];
  Sprite* thumb = fam.thumbs[i];
  hideHint();
  playOnce("button_touch.mp3");
  fam.pickPos = thumb->getPosition();
  fam.index = i;
  lockTouches();
  fam.state = Dragging;
  thumb->setOpacity(kTaken);
  switch (f) {
    case Plates:
      fam.drag->setVisible(true);
      fam.drag->setTexture(numbered("dinner_use_plate_%d.png", i));
      thumb->setVisible(false);
      fam.drag->setPosition(thumb->getPosition());
      fam.drag->setLocalZOrder(2);
      break;
    case Jugs:
      fam.drag->setPosition(thumb->getPosition());
      fam.drag->setTexture(numbered("jug_use_%d.png", i));
      fam.drag->setVisible(true);
      thumb->setVisible(false);
      fam.places[i]->setVisible(true);
      break;
    case Food:
      thumb->setVisible(false);
      fam.places[i]->setVisible(true);
      food_drags[i]->setPosition(thumb->getPosition());
      food_drags[i]->setVisible(true);
      if (i == 2) pizza_plate->setVisible(true);
      food_drags[i]->setTexture(numbered("ready_use_%d.png", i));
      break;
    case Bowls:
      fam.places[i]->setVisible(true);
      spoons[i]->setVisible(true);
      break;
    default:  // candles, knife-and-spoon sets, glasses
      fam.places[i]->setVisible(true);
      break;
  }
}

Sprite* dinner_time::draggedThing(Family f) const {
  const FamilyNodes& fam = families_[f];
  if (f == Food) return food_drags[fam.index];
  return kFamilyRows[f].carry == Carry::Copy ? fam.drag : fam.thumbs[fam.index];
}

void dinner_time::dragTableThing(Vec2 p) {
  for (int f = Candles; f < kFamilies; ++f) {
    FamilyNodes& fam = families_[f];
    if (fam.state != Dragging) continue;
    Sprite* dragged = draggedThing(Family(f));
    dragged->setPosition(p);
    if (f == Plates) {
      // Both places are tested in the same move: one wide drag may fill both.
      for (int slot = 1; slot <= 2; ++slot)
        if (!fam.places[slot]->isVisible() && common::meets(dragged, fam.places[slot]))
          placeThing(Plates, slot);
    } else if (common::meets(dragged, fam.places[fam.index])) {
      placeThing(Family(f), fam.index);
    }
    if (fam.count == 2) closeFamily(Family(f));
  }
}

void dinner_time::placeThing(Family f, int slot) {
  FamilyNodes& fam = families_[f];
  Sprite* place = fam.places[slot];
  Sprite* thumb = fam.thumbs[fam.index];
  ++fam.count;
  switch (f) {
    case Plates:
      fam.drag->setVisible(false);
      place->setTexture(numbered("dinner_use_plate_%d.png", fam.index));
      place->setVisible(true);
      break;
    case Jugs:
      fam.drag->setPosition(place->getPosition());
      fam.drag->setVisible(false);
      thumb->setOpacity(kSetDown);
      place->setOpacity(255);
      place->setVisible(true);
      break;
    case Bowls:
      thumb->setVisible(false);
      thumb->setOpacity(kSetDown);
      spoons[slot]->setOpacity(255);
      place->setOpacity(255);
      spoons[slot]->setVisible(true);
      place->setVisible(true);
      break;
    case Food:
      food_drags[slot]->setVisible(false);
      place->setOpacity(255);
      place->setVisible(true);
      if (slot == 2) {
        pizza_plate->setOpacity(255);
        pizza_plate->setVisible(true);
      }
      break;
    default:  // the thumb itself stands in its place
      thumb->setPosition(place->getPosition());
      thumb->setOpacity(kSetDown);
      place->setVisible(false);
      break;
  }
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  if (auto* sparkle = addSparkle(kFamilyRows[f].sparkle, place->getPosition(), 1.0f, 10))
    sparkle->setDuration(0.5f);
  writeLater(&fam.state, Open, 0.5f);
  touchManageAfter(0.6f);
  fam.state = Placed;
}

// The closing's state write is queued after the placement's reset to 0, so when both fall due in
// the same frame the family ends closed.
void dinner_time::closeFamily(Family f) {
  FamilyNodes& fam = families_[f];
  fam.count = 3;
  writeLater(&fam.state, Closed, 0.5f);
  hideHint();
  panel->runAction(common::slideWithSound(kPanelOut, 0.5f, "tool_fly_back.mp3", 0.5f));
  if (f == Food) {
    hintFrom_ = kPotHint.from;
    hintTo_ = kPotHint.to;
    handPointerAfter(0.5f);
    touchManageAfter(1.1f);
    return;
  }
  const Family next = Family(f + 1);
  armFamilyHint(next, 2.5f);
  panel->runAction(common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3", 1.5f));
  if (f == Plates)
    for (int i = 1; i <= 5; ++i)
      fam.thumbs[i]->runAction(delayed(0.5f, moveTo(0.5f, slotOf(kFamilyRows[f], i, false))));
  for (int i = 1; i <= kFamilyRows[next].things; ++i)
    families_[next].thumbs[i]->runAction(
        delayed(1.5f, moveTo(1.0f, slotOf(kFamilyRows[next], i, true))));
  families_[next].state = Open;
  touchManageAfter(2.6f);
}

// A family's own hint: the path hint scheduled, or the sway, shown after `showAfter` (negative:
// armed and left hidden).
void dinner_time::armFamilyHint(Family f, float showAfter) {
  const FamilyHint& hint = kFamilyRows[f].hint;
  if (!hint.path) {
    swayHint(hint.from, hint.to, showAfter);
    return;
  }
  hintFrom_ = hint.from;
  hintTo_ = hint.to;
  if (showAfter >= 0.0f) handPointerAfter(showAfter);
}

void dinner_time::returnTableThing(Vec2) {
  for (int f = Candles; f < kFamilies; ++f) {
    FamilyNodes& fam = families_[f];
    if (fam.state != Dragging) continue;
    const int i = fam.index;
    Sprite* thumb = fam.thumbs[i];
    hideHint();
    armFamilyHint(Family(f), fam.count == 0 ? 0.5f : -1.0f);
    playOnce("return_tool.mp3");
    thumb->setOpacity(kWaiting);
    switch (f) {
      case Plates:
      case Jugs:
        fam.drag->runAction(sequence(easedHome(thumb->getPosition()), hide()));
        thumb->runAction(delayed(0.5f, show()));
        if (f == Jugs) fam.places[i]->setVisible(false);
        break;
      case Food:
        food_drags[i]->runAction(sequence(easedHome(fam.pickPos), hide()));
        thumb->runAction(delayed(0.5f, show()));
        if (i == 2) pizza_plate->setVisible(false);
        fam.places[i]->setVisible(false);
        break;
      default:
        thumb->runAction(easedHome(fam.pickPos));
        fam.places[i]->setVisible(false);
        if (f == Bowls) spoons[i]->setVisible(false);
        break;
    }
    touchManageAfter(0.6f);
    fam.state = Open;
  }
}
