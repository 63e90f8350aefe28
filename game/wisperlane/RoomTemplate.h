#pragma once
// The frame of the Wisperlane rooms that bring tools from the left and restyle four things at the
// end (the kitchen, the bedroom, the living room, the activity room, the laundry): tools that
// slide in from the left and out again, the stage progress bar, the change panel (four change
// items, a fan of five option thumbs, the numbered arrows, Next once all four are chosen), the
// touch lock `Is_Busy` and the tap guard `Guard_Node` (a hidden full-screen sprite: while it runs
// an action, guarded taps are ignored). A room derives from RoomTemplate, hands its RoomRow to the
// constructor, builds its own nodes between beginRoom() and finishRoom() (or its own end), and
// writes its hints and stages. Where the rooms' panels differ, the row says so.
//
// Tools are numbered from 1. A tool's thumb (`Tool_Thumbs`) slides in to its home; its in-use
// sprite (`Tool_Uses`) waits at (2000, 2000) until the child holds the tool.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "common/ActivityLayer.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/StageEnd.h"
#include "wisperlane/ChangePanel.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/WisperlaneRoom.h"

namespace wisperlane {

constexpr engine::Vec2 kRoomBarIn{980.0f, 384.0f};
constexpr engine::Vec2 kRoomBarOut{1200.0f, 384.0f};

// What differs between the template's rooms.
struct RoomRow {
  const char* className = "";
  int coinsToGive = 30;                 // How_Many_Coin_Give
  const char* guardPicture = "BCA_bg.png";
  const char* thumbPicture = "";        // option thumb, "%d_%d" = category, option
  const char* usePicture = "";          // chosen option, "%d_%d" = category, option
  float arrowLift = 30.0f;              // the change arrows stand this far above the anchor
  bool hidesColliderOnEnter = false;    // Enter_Tool first hides Collider_Dot
  int standingTool = 0;                 // a tool that never slides: Enter_Tool only arms it
  // When set, every Show_Change_Item_Hint first writes these four anchors (categories 1..4).
  const engine::Vec2* hintPoints = nullptr;
  // When set, the change arrows stand at these four points (lifted by arrowLift), not at the
  // anchors.
  const engine::Vec2* arrowPoints = nullptr;
  float arrowDelay = 0.1f;              // the change arrows' wait before they show
  bool arrowsVanish = false;            // an opened category hides the arrows, not only fades them
  PanelWay panel;                       // the change panel's sounds and guard times
  bool endsTouch = false;               // a change tap or pick ends the touch
  bool cancelEndsTouch = true;          // a cancelled touch ends as a release does
  engine::Vec2 barIn = kRoomBarIn;
  engine::Vec2 barOut = kRoomBarOut;
  int barZ = 1;
  const char* firstThumbPicture = nullptr;  // the option thumbs' picture before the first fan
  const char* pollLog = "Updaye Callll";  // logged at every frame of the payment poll
};

// The quicker panel of the kitchen and the activity room: its arrows show after 1 s and vanish
// when a category opens, its guards hold 1.5 s and 0.5 s, a chosen item squashes, and the guard
// is "AR_Bg.png".
RoomRow quickPanel(RoomRow row);

// The rooms' rub: one patch a move losing `step`, gone at 5 or less, each rub logged as `log`, its
// sound paced (RoomTemplate::rubStage_.paceBy, the room's picture).
constexpr common::RubRow roomRub(float share, const char* sound, float every, int step = 2,
                                 const char* log = "temp_cnt %d") {
  return {.share = share, .floor = 0, .stepDown = step, .wipedOpacity = 0, .onePatch = true,
          .wipedAt = 5, .countLog = log, .pacedSound = sound, .pacedEvery = every};
}

// A hint's hand, read from the room as it is now: a drag from one place to another, a press at
// `from`, or a blink there.
struct HintWay {
  enum Kind { Move, Press, Blink };
  engine::Vec2 from, to;
  Kind kind = Move;
  int angle = 90;
};

class RoomTemplate : public common::ActivityLayer {
 public:
  static constexpr int kMaxTools = 20;
  static constexpr int kCategories = 4;
  static constexpr int kOptions = 5;
  static constexpr engine::Vec2 kBarIn = kRoomBarIn;
  static constexpr engine::Vec2 kBarOut = kRoomBarOut;
  static constexpr float kToolOutX = -500.0f;
  static constexpr float kFirstToolAfter = 1.0f;
  static constexpr float kReturnFlight = 0.2f;
  // Tags.
  enum Mark : int {
    Free = -1,     // a thumb's state (thumbState) while pickable; the bar's tag while out
    Finished = 10, // a thumb whose stage is done; the bar's tag while it is in
  };
  // changeItems_: the change items take taps once their hint has first shown.
  enum ChangeItems : int { ItemsLocked, ItemsOpen };
  // Is_Busy: a touch holds a thing or tool (or a step runs that takes no new touch).
  enum TouchLock : int { Idle = 0, Busy = 1 };

  // ---- template operations (scheduled names kept as the trace knows them) ----
  // Slides thumb k to its home after `delay` (the standing tool is only armed); a room whose
  // tools are nodes of its own (the laundry) overrides the pair.
  virtual void Enter_Tool(int k, float delay);
  virtual void Exit_Tool(int k, float delay);
  void Enter_Progress_Bar();
  void Exit_Progress_Bar();
  void Show_Change_Item_Hint(float);
  void Check_View_Done();
  void EnabledKeyBack(float);

  // ---- what tests read ----
  const RoomRow& roomRow() const { return room_; }
  engine::Sprite* toolThumb(int k) const { return Tool_Thumbs[size_t(k)]; }
  engine::Sprite* toolUse(int k) const { return Tool_Uses[size_t(k)]; }
  // Thumb k's state: Free (it answers a pick or tap), Finished, or a room's own value.
  int thumbState(int k) const { return Thumb_States[size_t(k)]; }
  engine::Sprite* changeItem(int c) const { return panel_.item(c).node; }
  engine::Sprite* changeThumb(int o) const { return panel_.item(1).thumbs[size_t(o - 1)]; }
  engine::Vec2 changePoint(int c) const { return panel_.item(c).at; }
  engine::Sprite* guard() const { return Guard_Node; }
  engine::Sprite* collider() const { return Collider_Dot; }
  engine::Sprite* barFrame() const { return stageBar_.panel(); }
  engine::ProgressTimer* bar() const { return Progress_Bar; }
  int currentTool() const { return Current_Tool; }
  bool busy() const { return Is_Busy == Busy; }
  int changeCategory() const { return Change_Category; }
  bool changeItemsOpen() const { return changeItems_ == ItemsOpen; }
  bool changeDone(int c) const { return panel_.done(c); }
  bool nextShown() const { return Next_Shown; }
  bool pollsPayment() const { return Polling_Payment; }
  int pieceState(int i) const { return pieces_[size_t(i - 1)].state; }  // a common::DragGroup state
  // The payment poll: each frame logs the row's line and, once the payment has arrived, runs
  // paymentReceived() and stops.
  void update(float dt) override;
  bool guardIdle() const;
  coin_panal* coinOverlay() const { return overlays_.coin; }
  Hand_Indication* handOverlay() const { return overlays_.hand; }

 protected:
  explicit RoomTemplate(const RoomRow& row) : room_(row) { Thumb_States.fill(Free); }

  // ---- the init-time frame ----
  // Reward listener, class name, MoneyStoryVar, coins, both overlays (kept in the room's
  // globals), the introduction story and the icon-ad corner.
  void beginRoom(Hand_Indication*& handGlobal, coin_panal*& coinGlobal);
  // The same with a scene row of the room's own.
  void beginRoom(const SceneRow& row, Hand_Indication*& handGlobal, coin_panal*& coinGlobal);
  // The guard node: the room's full-screen picture, hidden; it guards the change panel too.
  void buildGuard();
  // Thumb k at (-500, y of home) with its in-use sprite parked; both at the window's scale. A
  // carry sets the in-use sprite `carriedFrom` the finger.
  void buildTool(int k, engine::Vec2 home, const char* thumbPicture, const char* usePicture,
                 engine::Vec2 carriedFrom = {});
  // The two halves, for a room that builds its thumbs and in-use sprites apart.
  engine::Sprite* addToolThumb(int k, engine::Vec2 home, const char* picture, int z = 1);
  engine::Sprite* addToolUse(int k, const char* picture, int z = 10, engine::Vec2 carriedFrom = {});
  // What tool k's carry takes along (once the collider is built): its particles (none: none)
  // `particlesFrom` it, stopped and hidden at the let-go, then the collider `dotFrom` it.
  void carryWith(int k, engine::Vec2 dotFrom, engine::ParticleSystem* particles = nullptr,
                 engine::Vec2 particlesFrom = {});
  // The stage bar at the row's place out of view and z, filling upward from 0 % (Progress_Bar).
  void buildBar();
  // Collider_Dot at (1200, 92), z 1000, hidden.
  void buildCollider();
  // The five option thumbs (parked, z 110) and the four change items (hidden, tag 0, z 2) with
  // the chosen picture of option 1 at the anchors.
  void buildChangePanel(const std::array<engine::Vec2, kCategories>& points,
                        const engine::Vec2 (&spots)[kCategories][kOptions]);
  // The panel's parts one by one, for a room that builds them between its own nodes: the
  // anchors and thumb targets, option thumb o (parked, z 110), and change item c (a node of the
  // room's).
  void setChangeAnchors(const std::array<engine::Vec2, kCategories>& points,
                        const engine::Vec2 (&spots)[kCategories][kOptions]);
  engine::Sprite* addChangeThumb(int o);
  void setChangeItem(int c, engine::Sprite* item) { panel_.item(c).node = item; }
  // The touch listener (a cancelled touch ends like a release), EnabledKeyBack after 1.5 s, the
  // first tool in after 1 s, and the banner squeeze.
  void finishRoom();

  // ---- the room's hints, called by the template ----
  virtual void show_hand_hint(int k) = 0;
  virtual void show_arrow_hint() = 0;

  // ---- the rooms' hints as rows: where each hand hint and each arrow stands, found in the room
  // as it is now (none: not shown) ----
  using HintWay = wisperlane::HintWay;
  using Way = std::optional<HintWay>;
  using Place = std::optional<engine::Vec2>;
  template <class Room>
  struct HandHintRow {
    int hint;
    Way (*way)(const Room&);
  };
  template <class Room>
  struct ArrowRow {
    int state;
    Place (*at)(const Room&);
  };
  template <class Room, size_t N>
  void showHandHint(const HandHintRow<Room> (&rows)[N], int hint) {
    for (const HandHintRow<Room>& row : rows)
      if (row.hint == hint) return showHintWay(row.way(static_cast<const Room&>(*this)));
  }
  template <class Room, size_t N>
  void showArrow(const ArrowRow<Room> (&rows)[N], int state) {
    for (const ArrowRow<Room>& row : rows)
      if (row.state == state) return showArrowAt(row.at(static_cast<const Room&>(*this)));
  }
  void showHintWay(const Way& way);
  void showArrowAt(const Place& at);

  // ---- shared steps of the rooms ----
  void armGuard(float seconds);
  void tapSound() const;
  // Tool k as the finger holds it (its in-use sprite, its thumb): taken at a point, let go home in
  // 0.2 s, hidden there with its thumb shown.
  common::HeldTool& heldTool(int k) { return tools_[size_t(k)]; }
  // The row of a touch that lets the tool in hand go.
  void letGoTool(engine::Vec2) { heldTool(Current_Tool).letGo(); }
  // A stage's tool done: its thumb can no longer be picked, from this moment on.
  void finishTool(int k) { markThumb(k, Finished); }
  void markThumb(int k, int state) { Thumb_States[size_t(k)] = state; }
  int* thumbStateOf(int k) { return &Thumb_States[size_t(k)]; }  // for a StageEnd's writes
  // ---- the rub of the tool in hand (rubStage_, its sound paced by a node of the room's) ----
  // The rub of `row` over `patches`, met by `head` (null: Collider_Dot), filling the stage bar.
  void bindRub(const common::RubRow& row, std::span<engine::Sprite* const> patches,
               engine::Node* head = nullptr);
  // One move of it: the arrow hidden at each rub, `particles` restarted whenever the sound plays,
  // and each patch the move wipes handed to `wiped`.
  void rubWith(engine::ParticleSystem* particles, const std::function<void(size_t)>& wiped);
  // The last row of a touch in the rooms that rub: the lock freed, the arrow hidden, the rub's
  // sound stopped and its pacer stilled, the collider parked.
  void endHold(engine::Vec2);
  // ---- the parts of a tool's stage end (a common::StageEnd row of the room's) ----
  // Tool k's in-use sprite home in 0.2 s and hidden there.
  common::NodeMove useHome(int k) const;
  // Once it is home: its thumb shown again, a coin from `coinFrom` and the bar out.
  void thumbBack(int k, engine::Vec2 coinFrom);
  // Tool k out (after `outAfter`) and `next` in after `after` seconds.
  void handOver(int k, int next, float after, float outAfter = 0.0f);
  // ---- the pieces dropped into the tool that waits at home (the litter, the toys): pieces_, a
  // common::DragGroup the room fills in its order; a piece placed is in the tool ----
  // Piece i (from 1) taken for `task` if it still waits: the task is set, the tap sound, its
  // pulse stopped, at scale 1 over the others (z 10), the hand hidden, the touch held and the
  // task's arrow shown. Returns whether it was taken.
  bool takePiece(int i, int task);
  // The held piece carried to `at` and dropped into tool k once its box meets `mouth`: the guard
  // for `guard` s, the touch freed, the tool squashes, the put sound, the arrow hidden, the piece
  // counted, then falling in from `entry` (up, behind the rim, down turning and shrinking with the
  // catch sound), gone, and `fallen`; the sparkle at `sparkleAt`.
  void carryPiece(engine::Vec2 at, int k, engine::Rect mouth, float guard, engine::Vec2 entry,
                  int& count, engine::Vec2 sparkleAt, std::function<void()> fallen);
  // The held piece let go: waiting again, home in 0.2 s, back at z 1 and pulsing (`pulse`; run
  // as the way's last step when `pulseInWay`, else started once home).
  void sendPieceHome(engine::ActionPtr (*pulse)(), bool pulseInWay);
  // The home of the first piece not yet in the tool, if any.
  std::optional<engine::Vec2> firstPieceLeft() const;
  // The end of a stage whose tool waits at home while the child drops things into it (the bin,
  // the toy box): the drop count back to 0, the thumb finished, a coin from `coinFrom`, the hand
  // hidden, the in-use sprite gone, and the hand-over to `next`.
  common::StageEnd dropStageEnd(int k, int next, int& count, engine::Vec2 coinFrom, float after,
                                float outAfter);
  // The panel's two touch rows: an option thumb picked (its row: while a category stands open;
  // the arrows of the items left and Next follow), a change item tapped (once the items are
  // open: the arrows hidden).
  static constexpr TouchRow pickOptionRow() {
    return on(&RoomTemplate::Change_Category, {1, 2, 3, 4}, Began,
              &RoomTemplate::pickChangeOption);
  }
  static constexpr TouchRow tapChangeItemRow() {
    return on(&RoomTemplate::changeItems_, ItemsOpen, Began, &RoomTemplate::tapChangeItem);
  }
  void pickChangeOption(engine::Vec2 point);
  void tapChangeItem(engine::Vec2 point);
  // The row of a touch that goes no further (while the lock is as the row says).
  void stopTouch(engine::Vec2) { endThisTouch(); }
  // The room's hook when a change option is chosen (hide its furniture node, ...).
  virtual void optionChosen(int /*category*/, int /*option*/) {}
  // The room's hook when the last of the four is chosen, before Next comes in.
  virtual void everythingChosen() {}
  // The poll started (a shop's story opened); the room's hook when the payment arrives.
  void pollPayment();
  virtual void paymentReceived() {}

  Hand_Indication* hand() const { return overlays_.hand; }

  void keyReleased() override {}  // the back key does nothing in these rooms

  RoomRow room_;
  Overlays overlays_;
  std::array<engine::Sprite*, kMaxTools + 1> Tool_Thumbs{};
  std::array<engine::Sprite*, kMaxTools + 1> Tool_Uses{};
  std::array<engine::Vec2, kMaxTools + 1> Tool_Homes{};
  std::array<int, kMaxTools + 1> Thumb_States{};
  std::array<common::HeldTool, kMaxTools + 1> tools_{};  // bound as each in-use sprite is made
  engine::Vec2 Tool_Use_Start{};
  int Current_Tool = 0;
  engine::Sprite* Collider_Dot = nullptr;
  int Is_Busy = Idle;
  engine::Sprite* Guard_Node = nullptr;
  common::RubStage rubStage_;
  common::StageBarPanel stageBar_;
  engine::ProgressTimer* Progress_Bar = nullptr;  // the stage bar's fill
  ChangePanel panel_;  // one set of thumbs for the four items, guarded by Guard_Node
  int Change_Category = 0;
  int changeItems_ = ItemsLocked;
  bool Next_Shown = false;
  bool Polling_Payment = false;
  common::DragGroup pieces_;
};

}  // namespace wisperlane
