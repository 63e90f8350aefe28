#pragma once
// Wisperlane level 6: the bathroom. After the opening story the child drags five dust piles into
// the bin, then takes one tool at a time from the tray: the mop dries two puddles, the brush
// scrubs three mud stains, the toilet cleaner sprays four green stains, the duster wipes four
// tissues and the spider tool takes down two cobwebs. A lamp pop-up follows (the cracked bulb
// knocked out, a new one put in), then the purchase story, the item shop and the payment counter;
// back in the room the bought items stand on the shelf and four things can be restyled from their
// choice panels. The fourth choice brings the coin overlay's Next in.
//
// A touch answers the room's task (`task_`, the rows' state). The tray tool in hand is a
// `common::HeldTool` over `toolState_`, the dust piles a `common::DragGroup`; the cracked bulb and
// the change items keep a state of their own (`crackedBulb_`, `choices_`). Each node's opacity is
// written from its state and never read back (255 ready, 254 held, 253 finished, 250 waiting, 251
// not reached yet; the change items 251 locked, 250 choosable, 249 while a panel is open). A
// binned pile or a cleaned patch is kept in `cleared_`, and its node turned by a degree.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/ActivityLayer.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/HintHand.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/Sounds.h"
#include "wisperlane/ChangePanel.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/ToolTray.h"
#include "wisperlane/WisperlaneRoom.h"

namespace bathroom {
struct RubbingRow;
}

class BathRoomVIew : public common::ActivityLayer {
 public:
  // The tray's stages, in play order (the tool numbers of toolsComes and toolsGoes).
  enum Stage : int {
    DustBin = 1,     // five piles into the bin
    Mop = 2,         // two puddles
    Brush = 3,       // three mud stains
    Cleaner = 4,     // four green stains sprayed
    Duster = 5,      // four tissues
    SpiderTool = 6,  // two cobwebs
    LampRepair = 7,  // the new bulb rises in the lamp pop-up
    Restyle = 8,     // arrows on the four change items
  };
  // What a touch answers, the touch rows' state: a tray stage's work (its task is its stage's
  // number), then the lamp's tap, the cracked bulb, the new bulb, the shop and the restyling.
  enum Task : int {
    Binning = DustBin, Mopping = Mop, Scrubbing = Brush, Spraying = Cleaner, Dusting = Duster,
    Webbing = SpiderTool, LampWaits = 10, CrackedBulbOut, NewBulbIn, Shopping, Restyling,
  };
  // The opacity marks of what the child takes and carries (piles, tools, dirt, the bulbs).
  enum Mark : int { Ready = 255, Held = 254, Finished = 253, NotReached = 251, Waiting = 250 };
  // The tray tool's state (mop to spider tool, then the new bulb), shown by its opacity: waiting Ready, held Held,
  // spraying a stain (the cleaner, out of the finger's reach) and done Finished.
  enum ToolState : int { NoTool, ToolWaits, ToolHeld, ToolSpraying, ToolDone };
  // The opacity marks of the change items and the bought ones, a set of their own.
  enum ChoiceMark : int { Locked = 251, Choosable = 250, PanelOpen = 249 };
  // Node table entries (the families are numbered from a base).
  enum Entry : int {
    PileBase = 0, ArrowBase = 6, BinFront = 17, BinBack = 18, MopTool = 19, PuddleBase = 20,
    BrushTool = 23, MudBase = 24, CleanerTool = 28, GreenBase = 29, SpiderToolEntry = 35,
    CobwebBase = 36, DusterTool = 39, Lamp = 40, TissueBase = 41, Mirror = 46, Dimmer = 47,
    Board = 48, FrontLamp = 49, BackLamp = 50, CrackedBulb = 51, NewBulb = 52, BulbTray = 53,
    LampThumbBase = 54, MirrorThumbBase = 60, HankyThumbBase = 66, FrameThumbBase = 72,
    Hanky = 78, Frame = 79, Buy5 = 80, Shelf = 81, Buy4 = 82, Buy2 = 83, kEntries = 85,
  };
  // The choice panels, in the order a tap tests them for opening.
  enum Panel : int { LampPanel = 0, HankyPanel = 1, MirrorPanel = 2, FramePanel = 3 };
  // progressBar's modes: in on the left, out, in on the right (0 in a pick row: no bar).
  enum BarMode : int { NoBar = 0, BarInLeft = 1, BarOut = 2, BarInRight = 3 };
  // Rub sound slots.
  enum RubSlot : int { MopSound = 0, BrushSound = 1, CleanerSound = 2, ClothSound = 3 };

  static constexpr int kCoinsToGive = 40;
  static constexpr int kRoom = 6;
  static constexpr int kChoicesForNext = 4;
  static constexpr float kToolsFirstAfter = 0.7f;
  static constexpr engine::Vec2 kBinMouth{85.63f, 120.0f};
  static constexpr engine::Vec2 kLampTapAt{485.86f, 662.4f};
  static constexpr engine::Vec2 kSocketAt{527.32f, 486.0f};
  static constexpr engine::Vec2 kTrayUpAt{514.70f, 99.6f};
  static constexpr std::array<engine::Vec2, 5> kPilePlaces{
      {{536.34f, 212.4f}, {314.59f, 207.6f}, {555.27f, 98.4f}, {366.87f, 135.6f},
       {751.77f, 106.8f}}};
  // Working places of the tools (each waits 1000 to the left).
  static constexpr engine::Vec2 kBinAt{86.54f, 70.8f};
  static constexpr engine::Vec2 kMopAt{245.18f, 243.6f};
  static constexpr engine::Vec2 kBrushAt{188.39f, 99.6f};
  static constexpr engine::Vec2 kCleanerAt{380.39f, 91.2f};
  static constexpr engine::Vec2 kSpiderAt{173.97f, 46.8f};
  static constexpr engine::Vec2 kDusterAt{253.30f, 54.0f};

  static engine::Scene* createScene();
  bool init() override;
  void update(float dt) override;

  // ---- the tray ----
  void toolsComes(int n);
  void toolsGoes(int n);
  void progressBar(int mode);
  // The coin from a point (the tray's hand-over gives it).
  void award(engine::Vec2 from);
  void handAction(int direction);
  void handRun();
  void randomSound();
  void ParticleCallTools(int n);

  // ---- what tests read ----
  engine::Sprite* entry(int e) const { return table_[size_t(e)]; }
  engine::Sprite* pile(int k) const { return entry(PileBase + k); }
  engine::Sprite* arrow(int k) const { return entry(ArrowBase + k); }
  engine::Sprite* toolOf(int stage) const;
  engine::Sprite* dirt(int stage, int k) const;
  static int dirtCount(int stage);
  engine::Sprite* changeItem(int panel) const;
  engine::Sprite* thumb(int panel, int n) const;
  static engine::Vec2 slot(int panel, int n);
  engine::Sprite* lampCollider() const { return lampCollider_; }
  engine::Sprite* dragHand() const { return dragHand_; }
  engine::Sprite* tapHand() const { return tapHand_.node(); }
  engine::Node* lampPopUp() const { return popUp_; }
  engine::ProgressTimer* bar() const { return stageBar_.bar(); }
  engine::Sprite* barFrame() const { return stageBar_.panel(); }
  int choiceCount() const { return panel_.choices(); }
  int binnedPiles() const { return binnedPiles_; }
  bool pollsPayment() const { return polling_; }
  const common::LoopSound& rubSound(int slot) const { return rubSounds_[size_t(slot)]; }
  coin_panal* coinOverlay() const { return overlays_.coin; }
  engine::Vec2 pathStart() const { return tray_.pathStart; }

 private:
  static const TouchRow kTouchRows[];
  bool swallowsTouches() const override { return true; }
  // Any released key ends the application: the bathroom has no back-key pop-up of its own.
  void keyReleased() override { engine::Director::instance().end(); }

  // ---- building ----
  void buildRoom();
  void buildPopUp();
  void buildThumbs();
  void buildTrayNodes();
  engine::Sprite* put(int e, const std::string& image, engine::Vec2 at, int opacity = 255,
                      engine::Node* parent = nullptr);
  engine::ParticleSystem* addEffect(const char* plist, engine::Vec2 at);

  // ---- the tray ----
  struct Comes {
    int stage;
    void (BathRoomVIew::*comes)(int stage);
  };
  static const Comes kComes[];
  std::array<engine::Node*, 2> trayParts(int stage) const;
  void trayToolComes(int stage);
  void newBulbComes(int stage);
  void restyleArrowsCome(int stage);

  // ---- touch began ----
  void takeDustPile(engine::Vec2 point);
  void bindTrayTool(int stage);
  void setToolState(int state);  // the state, and the tool's opacity that shows it
  void trayToolTaken(int stage);
  void openLampPopUp(engine::Vec2 point);
  void markCrackedBulb(int mark);  // its state, and its opacity that shows it
  void knockOutCrackedBulb(engine::Vec2 point);
  void bindNewBulb();
  void bindPanel();
  void openOrChoosePanel(engine::Vec2 point);
  void showChoices(int mark);  // the change items' state, and their opacity that shows it

  // ---- touch moved and ended ----
  void dragPile(engine::Vec2 point);
  void rub(engine::Vec2);  // with the tool of the task's stage
  void sprayWithCleaner(engine::Vec2 point);
  void sprayStain(int k);
  void fitNewBulb(engine::Vec2 point);
  void finishRubStage(int stage);
  void bindRub(const bathroom::RubbingRow& row);
  std::vector<engine::Node*> dirtsOf(int stage) const;
  void finishMopStage(engine::Sprite* mop);
  void finishCleanerStage();
  common::StageEnd cleanerGoesHome(engine::Sprite* cleaner);
  engine::ActionPtr lampPopUpCloses();
  void releasePile(engine::Vec2);
  void binPile(int k);
  void showPile(size_t i);  // its opacity from its state in the group
  void trayToolLetGo(int stage);
  engine::ParticleSystem* effectOf(int effect) const;  // a rubbing tool's particles
  // Whether a dust pile (stage 1) or a patch of a stage's dirt is binned or cleaned.
  bool cleared(int stage, int k) const;
  void markCleared(int stage, int k);
  void showUnfinishedArrows(int stage);
  void stageBurst(const char* plist, engine::Vec2 at);
  void praiseAt(engine::Vec2 at);
  engine::ActionPtr flyHome(std::function<void()> arrived);  // the way home, tagged

  wisperlane::Overlays overlays_;
  wisperlane::ToolTray tray_;
  std::array<engine::Sprite*, kEntries> table_{};
  engine::Sprite* background_ = nullptr;
  common::StageBarPanel stageBar_;
  engine::Sprite* toolCollider_ = nullptr;
  engine::Sprite* lampCollider_ = nullptr;
  engine::Sprite* dragHand_ = nullptr;
  common::HintHand tapHand_;
  engine::Node* popUp_ = nullptr;
  engine::ParticleSystem* dustCloud_ = nullptr;
  engine::ParticleSystem* perfumeMist_ = nullptr;
  engine::ParticleSystem* netSparkle_ = nullptr;
  engine::ParticleSystem* toolSparkle2_ = nullptr;
  engine::ParticleSystem* stageBurst_ = nullptr;

  int task_ = Binning;
  common::HeldTool trayTool_;  // the tool of the stage under way (or the new bulb), bound as it comes
  int toolState_ = NoTool;
  common::DragGroup piles_;  // the dust piles, each added as the bin comes in
  int binnedPiles_ = 0;
  int crackedBulb_ = NotReached;  // Ready once the pop-up is open, Held once knocked out
  int choices_ = Locked;          // the change items: Choosable after the payment, PanelOpen
  wisperlane::ChangePanel panel_;  // its items numbered from 1: a Panel + 1
  int panelOpen_ = 0;              // the item whose panel stands open (0: none)
  std::array<bool, 4> panelHinted_{};
  std::array<bool, 9> barShown_{};
  std::array<common::LoopSound, 4> rubSounds_{};
  common::RubStage rubStage_;
  std::array<int, 9> doneCounts_{};
  std::array<bool, kEntries> cleared_{};  // by entry: the piles binned, the dirt cleaned
  bool polling_ = false;
};
