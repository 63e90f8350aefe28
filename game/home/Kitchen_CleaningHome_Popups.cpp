// The wrecked kitchen's close-ups as a chain (each in a file of its own: the burner, the drawer,
// the fridge), their tools let go, the repair panel and the finish. Each close-up is a container
// layer on the scene: scale 0 closed, its full (design) scale open; its children stand in the
// scene's own coordinates while it is open.
#include <algorithm>
#include <span>
#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

const Vec2 Self::kDrawerHole[4] = {{777.9f, 498.0f}, {778.8f, 468.0f}, {773.4f, 213.6f}, {770.7f, 178.8f}};
const Vec2 Self::kTrayHole[4] = {{323.606f, 366.0f}, {323.606f, 340.8f}, {705.803f, 366.0f},
                                 {705.803f, 340.8f}};
const Vec2 Self::kPiecePlace[3] = {{481.352f, 626.4f}, {840.113f, 624.0f}, {708.507f, 439.2f}};
const Vec2 Self::kThumbAt[3] = {{358.76f, 79.2f}, {521.014f, 82.8f}, {703.099f, 86.4f}};

namespace {

// ---- the repair panel ----
const Vec2 kThumbStart[3] = {{358.76f, -200.0f}, {521.014f, -200.0f}, {703.099f, -200.0f}};
const Vec2 kShadowAt[3] = {{482.254f, 627.6f}, {840.113f, 624.0f}, {708.507f, 439.2f}};
// Each piece's window: a 60 by 60 square, its bounds included.
struct Window {
  float x0, x1, y0, y1;
  bool holds(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
const Window kWindow[3] = {{451.0f, 511.0f, 597.6f, 657.6f},
                           {810.113f, 870.113f, 594.0f, 654.0f},
                           {678.507f, 738.507f, 409.2f, 469.2f}};

}  // namespace

// ---- building ----

engine::Layer* Self::addPopup(Vec2 at, const char* panel, Vec2 panelAt) {
  engine::Layer* popup = engine::Layer::create();
  if (!popup) return nullptr;
  popup->setPosition(at);
  popup->setScale(0.0f);
  addChild(popup, 0);
  addSprite(popup, "popup_dark_shadow.png", {512, 384});
  addSprite(popup, panel, panelAt);
  return popup;
}

void Self::buildRepairPanel() {
  Repair_Panel = addSprite(this, "kitchen-panel.png", {541.746f, -200.0f});
  for (int k = 1; k <= 3; ++k) {
    Panel_Thumb[k] = addSprite(this, common::numbered("Thumb_%d.png", k), {2000.0f, 80.4f});
    if (Panel_Thumb[k]) Panel_Thumb[k]->setPosition(kThumbStart[k - 1]);
  }
  for (int k = 1; k <= 3; ++k) {
    Piece_Shadow[k] = addSprite(this, common::numbered("bg_shadhow_%d.png", k), {2000.0f, 80.4f}, 0,
                                {0.5f, 0.5f}, false);
    if (Piece_Shadow[k]) Piece_Shadow[k]->setPosition(kShadowAt[k - 1]);
  }
  for (int k = 1; k <= 3; ++k) {
    Panel_Piece[k] = addSprite(this, common::numbered("bg_use_%d.png", k), kThumbStart[k - 1], 0,
                               {0.5f, 0.5f}, false);
    panelPieces.add(Panel_Piece[k], kThumbAt[k - 1]);
  }
  Panel_Piece_Extra = addSprite(this, "bg_use_3_1.png", {847.324f, 578.4f}, 0, {0.5f, 0.5f}, false);
}

// ---- the pop-up chain ----

void Self::zoomIn(engine::Node* popup, int& closeUp, ActionPtr zoom) {
  closeUp = CloseUpOpening;
  popup->runAction(sequence(std::move(zoom), call([&closeUp] { closeUp = CloseUpOpen; })));
}

ActionPtr Self::zoomOut(int& closeUp, ActionPtr zoom) {
  return sequence(call([&closeUp] {
                    playOnce(kZoomOut);
                    closeUp = CloseUpClosing;
                  }),
                  std::move(zoom), call([&closeUp] { closeUp = CloseUpClosed; }));
}

void Self::raiseTopBarOver(engine::Node* popup) {
  playOnce(kZoomIn);
  Touch_Busy = kTouchBusy;
  const int z = popup->getLocalZOrder() + 1;
  for (engine::Sprite* button : {topBar_.next(), topBar_.home(), topBar_.moreGames()})
    if (button) button->setLocalZOrder(z);
}

// ---- the repair panel and the finish ----

// A piece is taken off its thumb, and each move shows it and puts its thumb, hidden, where it
// waits before the window test; let go, it eases back to the thumb, shown again as it lands.
void Self::pickThumb(Vec2 p) {
  endThisTouch();
  for (size_t i = 0; i < panelPieces.size(); ++i) {
    if (!hits(Panel_Thumb[i + 1], p) || !panelPieces.take(i)) continue;
    pickSound();
    Touch_Busy = kTouchBusy;
    if (Piece_Shadow[i + 1]) Piece_Shadow[i + 1]->setVisible(true);
  }
}

void Self::dragPiece(Vec2 p) {
  const auto inWindow = [this](size_t i) {
    engine::Node* piece = panelPieces[i].node;
    piece->setVisible(true);
    if (engine::Sprite* thumb = Panel_Thumb[i + 1]) {
      thumb->setVisible(false);
      thumb->setPosition(kThumbAt[i]);
    }
    return kWindow[i].holds(piece->getPosition());
  };
  panelPieces.followUntil(p, inWindow, [this](size_t i) {
    const int k = int(i) + 1;
    playOnce(kBubblePop);
    Panel_Piece[k]->runAction(jump(0.5f, kPiecePlace[i]));
    if (Piece_Shadow[k]) Piece_Shadow[k]->runAction(delayed(0.5f, hide()));
    if (k == 2 && Panel_Piece_Extra) Panel_Piece_Extra->runAction(delayed(0.5f, show()));
    if (Hit_Sprite && Piece_Shadow[k]) Hit_Sprite->setPosition(Piece_Shadow[k]->getPosition());
    sparkle(0.5f);
    praise(0.7f);
    unlock(0.5f);
    scheduleOnce(ENGINE_SEL(Self::Panel_Out), 0.5f);
  });
}

void Self::releasePiece(Vec2) {
  panelPieces.releaseHeld([this](size_t i) {
    returnSound();
    engine::Sprite* thumb = Panel_Thumb[i + 1];
    if (Panel_Piece[i + 1] && thumb)
      Panel_Piece[i + 1]->runAction(sequence(eased(0.5f, thumb->getPosition()), hide()));
    if (thumb) thumb->runAction(delayed(0.5f, show()));
    unlock(0.5f);
  });
}

void Self::Panel_Out(float) {
  if (!panelPieces.closeIfAllPlaced()) return;
  common::StageEnd row{.later = {{ENGINE_SEL(Self::Tool_Come_Sound), 0.5f},
                                 {ENGINE_SEL(Self::View_Cmplt_Method), 1.2f}}};
  if (Repair_Panel)
    row.out.push_back({{Repair_Panel}, eased(0.5f, {Repair_Panel->getPositionX(), -200.0f}), 0.5f});
  endStage(row);
}

void Self::View_Cmplt_Method(float) {
  playOnce("Quorvin_cheer.mp3");
  common::spawnParticle(this, "Quorvin_Wobbet_Fullscreen.plist", {512, 384}, 1.0f, 0);
  topBar_.bringNextIn(kNextIn, 0.0f, 0.5f, true);
}
