#pragma once
// What the three bread-and-jam scenes share of their frame: home and More Games slide in from the
// left after 1 s and pulse for ever, More Games plays "particals sound 2_FINAL.mp3", home (on the
// table and the sandwich) pauses every sound, clicks and opens the go-home pop-up, the icon image
// is parked far off screen, the touches are not swallowed and the praise voice has eleven clips.
#include <functional>
#include <span>
#include <vector>

#include "common/RubStage.h"
#include "common/Sounds.h"
#include "common/StageBars.h"
#include "common/StageEnd.h"
#include "rumplebee/RumplebeeStory.h"

class BreadJamScene : public RumplebeeStory {
 public:
  static constexpr int kRubStep = 2;         // a rub move's change of the layer's opacity
  static constexpr float kBarPerRub = 0.9f;  // and of the bar (a RubRow's share)

  // ---- scheduled members (the trace names them) ----
  // The clip of the scene's sound code, the code read when the call runs: a later code changes
  // what a pending call plays. Code 0 and codes without a clip play nothing.
  void sound_manage(float);

  float barPercent() const { return bar() ? bar()->getPercentage() : 0.0f; }
  const common::LoopSound& rubSound() const { return rub_sound; }

 protected:
  static constexpr const char* kButtonSound = "particals sound 2_FINAL.mp3";

  // A stage of a scene's sequencer: the step the sequencer finds, and the stage's end it runs
  // (the step it writes in `next`; its own work and clip in `own`; what comes or goes in `out`
  // and `in`).
  struct Stage {
    int stage;
    common::StageEnd end;
  };
  // The end of the stage found begun, from the scene's `stages_`; none at a step that waits for
  // the child. The rows are built the first time it runs (buildStages), not with the scene.
  void runStage();
  virtual void buildStages() {}  // a scene without a sequencer (the story) has none
  // A stage's own part: the scene's work (none: null), then the clip of `code` after a while
  // (code 0: none).
  template <class Scene>
  std::function<void()> stagePart(void (Scene::*work)(), int code = 0, float after = 0.0f) {
    Scene* scene = static_cast<Scene*>(this);
    return [scene, work, code, after] {
      if (work) (scene->*work)();
      if (code != 0) scene->soundAfter(code, after);
    };
  }
  std::function<void()> clipPart(int code, float after) {
    return stagePart<BreadJamScene>(nullptr, code, after);
  }
  // The star burst, then the clip.
  std::function<void()> burstPart(int code, float after);
  // The bar emptied, then the clip.
  std::function<void()> emptiedPart(int code, float after);

  // The code set now, its clip played after `seconds` by an action on this layer.
  void soundAfter(int code, float seconds);
  // The praise voice at once.
  void praise();
  void praiseWithBurst();
  // The star burst at the centre, emitting for `emission` s.
  engine::ParticleSystem* starBurst(float emission = 0.6f);
  // A waiting thing's wiggle: tilted about its x axis to 5 and -5 degrees, 0.2 s each, for ever.
  static void wiggle(engine::Sprite* thing);

  // The frame row with the scene's icon corner, and its preloads (no sound is stopped).
  void beginBreadJam(std::span<const char* const> preloads, engine::Vec2 iconAt, int iconZ);
  // More Games, then home, made at (-200, y): after 1 s each moves to its place in 0.8 s
  // (back-out); both pulse from the build on (to 1 in 0.5 s, to 0.9 in 0.5 s).
  void buildTopButtons(float y);
  // The icon image, parked where no one sees it.
  void parkIconImage(engine::Vec2 at);
  // The stage bar: "down.png" over "up.png" and its "center.png" bar filling upward from the
  // bottom, coming in (back-out) and going out in 0.5 s to the parking place.
  void buildBarPanel(engine::Vec2 builtAt, engine::Vec2 parked, engine::Vec2 shown,
                     float inSeconds, common::BarEase outEase);
  engine::ProgressTimer* bar() const { return bar_panel_.bar(); }

  // ---- touch rows ----
  // While no pop-up is open: every sound paused, the click, the director paused and the go-home
  // pop-up. A home touch never reaches the rows after it.
  void tapHome(engine::Vec2 point);
  void tapMoreGames(engine::Vec2 point);

  std::span<const char* const> soundCodes_{};  // the clips by sound code
  std::vector<Stage> stages_;                  // the sequencer's stages, built on first use
  int sound_code = 0;
  common::LoopSound rub_sound;
  common::StageBarPanel bar_panel_;
  engine::Sprite* more_games = nullptr;
  engine::Sprite* home = nullptr;
};
