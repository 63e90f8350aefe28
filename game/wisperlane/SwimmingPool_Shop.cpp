// The swimming pool's in-room shop, open from the umbrella's payment for as long as the child
// likes: a tap on the table, the chair, the pool tube or the toy fans its five looks out, a tap on
// one gives the piece that look and folds the fan back in. It has no end.
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPool.h"
#include "wisperlane/SwimmingPoolRows.h"

using P = SwimmingPool;
using pool::kPieces;

namespace {
// Each piece's own options grown out of where they wait, the third and those before it sounding
// once landed, the fold's last two as they leave; a chosen option held until the fan has folded,
// its sparkle flying to the piece's point, where the fan folds back.
constexpr wisperlane::PanelWay kShopWay{
    .tapSound = "button_touch.mp3", .flySound = "bandageout.mp3", .shared = false,
    .leaves = 0.0f, .flight = 0.3f, .soundsOnLandingUpTo = 3, .sparkle = "doneParticles.plist",
    .heldOpacity = P::Held, .foldSoundsFirstUpTo = 2, .sparklesToFold = true};
}  // namespace

void P::bindShop() {
  for (int p = Table; p <= Toy; ++p) {
    const pool::PieceRow& row = kPieces[p];
    shop_.item(p + 1) = {.node = piece(p), .targets = kOptionSpots[size_t(p)],
                         .at = row.fixedPoint ? row.point : piece(p)->getPosition(),
                         .usePicture = row.newImage, .firstFlight = row.firstFlight,
                         .sparkleFlight = row.sparkleFlight};
    for (int k = 1; k <= 5; ++k) shop_.item(p + 1).thumbs[size_t(k - 1)] = option(p, k);
  }
  shop_.bind(kShopWay, this, fanOpen_, nullptr,
             {.opened = [this](int c) {
                markPieces(FanOut);
                n_.itemArrow[size_t(c)]->setVisible(false);
                hideOverlay();
              },
              .ready = [this](int c) {
                if (shopHinted_[size_t(c - 1)]) return;
                n_.tapHand.pointAt(kPieces[c - 1].hint);
                shopHinted_[size_t(c - 1)] = true;
              },
              .restyled = [this](int c) { sparkleAt(shop_.item(c).at); },
              .folded = [this](int) { markPieces(Choosable); },
              .chosen = [this](int, int) {
                n_.tapHand.conceal();
                hideOverlay();
              }});
}

// A piece opened, else an option of the open piece chosen.
void P::shopTaps(Vec2 point) {
  if (!shop_.openAt(point)) shop_.chooseAt(point);
}

void P::markPieces(int mark) {
  pieces_ = mark;
  for (int p = Table; p <= Toy; ++p) piece(p)->setOpacity(uint8_t(mark));
}
