// The dinner table laid: the chairs pulled out, the boy and his father seated, the cloth chosen,
// and the seven families of two things set from the side panel.
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"
#include "tollivan/dinner_time.h"

using namespace dinner;

void dinner_time::pullChair(Vec2 p) {
  for (int k = 0; k < kChairs; ++k) {
    Sprite* chair = chairs[k];
    if (!hits(chair, p) || chair_pulled[k]) continue;
    endStage({.next = ChairJustPulled,
              .state = &chair_phase,
              .writes = {{&chairs_pulled, chairs_pulled + 1}, {&chair_pulled[k], 1}},
              .marks = {{common::nodes(chair), kTaken}},
              .own =
                  [this, chair, k] {
                    chair->setPosition(kChairPulledAt[k]);
                    chair_hands[k].hide();
                    lockTouches();
                    writeLater(&chair_phase, ChairsWait, 0.4f);
                  },
              .sounds = {"chair_slide.mp3"},
              .later = {praiseLater(0.1f),
                        unlockLater(0.5f),
                        {ENGINE_SEL(dinner_time::character_come), 1.0f}}});
    return;
  }
}

void dinner_time::seatCharacters(Vec2 p) {
  auto seat = [this, p](int who, Sprite* standing, common::HintHand& hand,
                        engine::SkeletonNode* seated) {
    if (!hits(standing, p) || character_seated[who]) return;
    endStage({.writes = {{&seated_count, seated_count + 1}, {&character_seated[who], 1}},
              .marks = {{common::nodes(standing), kTaken}},
              .hide = {standing},
              .own =
                  [&hand, seated] {
                    hand.hide();
                    hand.placeAt(kParked);
                    seated->setVisible(true);
                  },
              .later = {praiseLater(0.1f), {ENGINE_SEL(dinner_time::table_panel_cloth), 1.0f}}});
  };
  seat(0, boy_standing, character_hands[0], boy_skeleton);
  seat(1, dad_standing, character_hands[1], dad_skeleton);
}

void dinner_time::chooseCloth(Vec2 p) {
  for (int k = 0; k < int(cloth_thumbs.size()); ++k) {
    if (!hits(cloth_thumbs[k], p)) continue;
    endStage(
        {.next = Dragging,
         .state = &cloth_state,
         .writes = {{&cloth_choice, k + 1}},
         .marks = {{common::nodes(cloth_thumbs[k]), kTaken}},
         .own =
             [this] {
               hideHint();
               lockTouches();
               cloth_done_button->setVisible(true);
               flashCloth();
               writeLater(&cloth_state, Chosen, 1.0f);
             },
         .sounds = {"starTouch.mp3"},
         .later = {
             unlockLater(1.1f), praiseLater(0.8f), {ENGINE_SEL(dinner_time::cloth_change), 1.0f}}});
    return;
  }
}

// The chosen cloth grows on the table from nothing, then goes (cloth_change lays it).
void dinner_time::flashCloth() {
  cloth_flash->setPosition(table_cloth->getPosition());
  cloth_flash->setVisible(true);
  cloth_flash->setScale(0.0f);
  cloth_flash->setLocalZOrder(kClothFlashZ);
  cloth_flash->setTexture(numbered("use_cloth_%d.png", cloth_choice));
  cloth_flash->runAction(sequence(scaleTo(1.0f, 1.0f), hide()));
}

// The cloth is laid: the panel takes the cloths out and brings the candles.
void dinner_time::tapClothDone(Vec2 p) {
  if (!hits(cloth_done_button, p)) return;
  endStage({.next = Open,
            .state = &candles_state,
            .writes = {{&cloth_state, Closed}},
            .hide = {cloth_done_button},
            .out = panelWithCloths(false, 0.5f),
            .own =
                [this] {
                  armHint(kFamilyRows[Candles].hint, 2.5f);
                  lockTouches();
                },
            .in = panelWithThumbs(Candles, 1.5f),
            .later = {unlockLater(2.6f)}});
}

// The panel coming back after `after` with a family's thumbs.
std::vector<common::NodeMove> dinner_time::panelWithThumbs(Family f, float after) {
  std::vector<common::NodeMove> moves{
      {{panel}, common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3", after)}};
  const FamilyRow& row = kFamilyRows[f];
  for (int i = 1; i <= row.things; ++i)
    moves.push_back({{families_[f].thumbs[i]}, moveTo(1.0f, slotOf(row, i, true)), after});
  return moves;
}

// The thing's ghost shows in its place while it is carried (with what comes with it); a copy,
// where one is carried, takes the thumb's place and picture.
void dinner_time::pickTableThing(Family f, Vec2 p) {
  const FamilyRow& row = kFamilyRows[f];
  FamilyNodes& fam = families_[f];
  const int k = fam.things.pickCarried(p);
  if (k < 0) return;
  hideHint();
  playOnce("button_touch.mp3");
  lockTouches();
  stateOf(f) = Dragging;
  fam.thumbs[k + 1]->setOpacity(kTaken);
  if (!row.copy) return;
  Sprite* copy = fam.copies[k + 1];
  copy->setTexture(numbered(row.copy, k + 1));
  if (row.copyAbove) copy->setLocalZOrder(kCopyAboveZ);
}

// A plate may go to either place that is still free, and both are tested in the same move: one
// wide drag may fill both. Any other thing goes to its own place.
void dinner_time::dragTableThing(Family f, Vec2 p) {
  FamilyNodes& fam = families_[f];
  engine::Node* const places[kPair] = {fam.places[1], fam.places[2]};
  auto takes = [&fam, f](size_t k, size_t slot) {
    return kFamilyRows[f].anyPlace ? !fam.full[slot + 1] : k == slot;
  };
  fam.things.carryToTargets(p, places, takes,
                            [this, f](size_t k, size_t slot) { placeThing(f, k, int(slot) + 1); });
  if (fam.count == kPair) closeFamily(f);
}

// A thing placed: set down with its family's sparkle; the family open again 0.5 s on. Set down,
// the carried thumb stands in its place (its ghost gone), or the carried thing goes and its place
// shows full.
void dinner_time::placeThing(Family f, size_t k, int slot) {
  FamilyNodes& fam = families_[f];
  Sprite* place = fam.places[slot];
  endStage({.next = Placed,
            .state = &stateOf(f),
            .writes = {{&fam.count, fam.count + 1}},
            .own =
                [this, f, k, slot, place] {
                  if (kFamilyRows[f].setDown == SetDown::ThumbStands) {
                    families_[f].thumbs[k + 1]->setPosition(place->getPosition());
                    families_[f].thumbs[k + 1]->setOpacity(kSetDown);
                    place->setVisible(false);
                  } else {
                    fillPlace(f, k, slot);
                  }
                  sparkle(kFamilyRows[f].sparkle, place->getPosition(), 0.5f);
                  writeLater(&stateOf(f), Open, 0.5f);
                },
            .sounds = {"coloring_selected.mp3"},
            .later = {praiseLater(0.1f), unlockLater(0.6f)}});
}

// The carried thing goes, and its place shows full (with what comes with it).
void dinner_time::fillPlace(Family f, size_t k, int slot) {
  const FamilyRow& row = kFamilyRows[f];
  FamilyNodes& fam = families_[f];
  Sprite* place = fam.places[slot];
  engine::Node* carried = fam.things.carriedNode(k);
  if (row.copyLands) carried->setPosition(place->getPosition());
  carried->setVisible(false);
  if (row.thumbSetDown) fam.thumbs[k + 1]->setOpacity(kSetDown);
  if (row.anyPlace) place->setTexture(numbered(row.copy, int(k) + 1));
  place->setOpacity(kFull);
  place->setVisible(fam.full[size_t(slot)] = true);
  if (Sprite* with = fam.with[slot]) {
    with->setOpacity(kFull);
    with->setVisible(true);
  }
}

// The closing's state write is queued after the placement's reset to 0, so when both fall due in
// the same frame the family ends closed.
void dinner_time::closeFamily(Family f) {
  writeLater(&stateOf(f), Closed, 0.5f);
  endStage(familyEnd(f));
}

// A family's end: the panel out (with the plates' spare thumbs), then back with the next family,
// whose hint is armed; the ready food's end leaves the panel out and arms the pot's hint.
common::StageEnd dinner_time::familyEnd(Family f) {
  common::StageEnd end{
      .writes = {{&families_[f].count, pastLast(kPair)}},
      .out = {{{panel}, common::slideWithSound(kPanelOut, 0.5f, "tool_fly_back.mp3", 0.5f)}}};
  if (f == Food) {
    end.own = [this] {
      hideHint();
      armHint(kPotHint, 0.5f);
    };
    end.later = {unlockLater(1.1f)};
    return end;
  }
  const Family next = Family(f + 1);
  end.next = Open;
  end.state = &stateOf(next);
  if (kFamilyRows[f].things > kPair)  // its spare thumbs go with the panel
    for (int i = 1; i <= kFamilyRows[f].things; ++i)
      end.out.push_back(
          {{families_[f].thumbs[i]}, moveTo(0.5f, slotOf(kFamilyRows[f], i, false)), 0.5f});
  end.own = [this, next] {
    hideHint();
    armHint(kFamilyRows[next].hint, 2.5f);
  };
  end.in = panelWithThumbs(next, 1.5f);
  end.later = {unlockLater(2.6f)};
  return end;
}

// A hint of the table's: the path hint scheduled, or the sway, shown after `showAfter`
// (kArmedHidden: armed and left hidden).
void dinner_time::armHint(const TableHint& hint, float showAfter) {
  if (!hint.path) {
    swayHint(hint.from, hint.to, showAfter);
    return;
  }
  hintFrom_ = hint.from;
  hintTo_ = hint.to;
  if (showAfter >= 0.0f) handPointerAfter(showAfter);
}

// The thing goes home (a copy eased home and hidden, its thumb shown as it lands), its ghost goes.
void dinner_time::returnTableThing(Family f, Vec2) {
  FamilyNodes& fam = families_[f];
  hideHint();
  armHint(kFamilyRows[f].hint, fam.count == 0 ? 0.5f : kArmedHidden);
  fam.things.returnCarried([&fam](size_t k) { fam.thumbs[k + 1]->setOpacity(kWaiting); });
  toolReturned(&stateOf(f), Open);
}
