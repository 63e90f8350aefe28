#pragma once
// The software renderer: walks the scene graph into a list of quads, then rasterises that list into
// the frame buffer (at the frame size, design resolution stretched to fit) or into a render texture.
// The frame keeps what it showed: from one frame to the next only the boxes whose quads changed are
// drawn again, and a window presents only those.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/ref.h"
#include "engine/render_backend.h"
#include "engine/sprite.h"
#include "engine/visitor.h"
#include "render/card_cache.h"
#include "render/raster.h"

namespace engine::render {

class SoftwareRenderer final : public RenderBackend, private NodeVisitor {
 public:
  // The cards outlive every renderer: one may still hold some as it goes.
  SoftwareRenderer() { CardCache::instance(); }
  ~SoftwareRenderer() override;
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  void drawFrame() override;
  void drawWholeFrame() override;
  std::vector<Region> takeRedrawn() override;
  void drawInto(RenderTexture& target, Node& node) override;
  void finishDrawing(const RenderTexture& target) override;
  void clear(RenderTexture& target, const Color4F& color) override;
  const Image& frame() const override { return frame_; }

  // Draws one scene alone, whole, into an image of the frame size (used by transitions and tests).
  void drawScene(Scene* scene, Image& into);
  // Drops every renderer's placeholder cards (they are rebuilt on demand).
  void forgetCards();

 private:
  // One step of a recorded picture: a quad, or a stencil's begin, its application, its end.
  struct Item {
    enum class Kind : uint8_t { Quad, ClipBegin, ClipApply, ClipEnd };
    Kind kind = Kind::Quad;
    AffineTransform transform;
    Rect rect;
    raster::Source source;
    raster::Paint paint;
    raster::Shape shape;
    raster::PixelBox bounds;  // the pixels it may touch
    raster::PixelBox cover;   // the pixels it surely overwrites with opaque colour
    float threshold = 0.0f;   // ClipBegin
    bool inverted = false;    // ClipApply
    bool name = false;        // a placeholder card's name: left out under a card that hides names
    bool hidesNames = false;  // a card over the whole surface, at least half opaque
    const Card* unnamed = nullptr;  // a card showing its name in its own picture: the card without it

    Item() = default;
    explicit Item(Kind k) : kind(k) {}
    Item(const AffineTransform& t, const Rect& r, const raster::Source& s, const raster::Paint& p,
         const raster::Shape& sh, const raster::PixelBox& b, const raster::PixelBox& c)
        : transform(t), rect(r), source(s), paint(p), shape(sh), bounds(b), cover(c) {}
  };
  // Where one node drew and a digest of everything its pixels depend on (its quads, their sources,
  // the stencils clipping them). Equal footprints in the same order give equal pixels.
  struct Footprint {
    const Node* node = nullptr;
    raster::PixelBox box;
    uint64_t digest = 0;
  };
  // A node's subtree as recorded: its items and footprints, the records of the subtrees under it
  // (up to `lastSubtree`), and what it was drawn under. Recorded again under the same transform and
  // opacity while nothing in it changed, it gives the same items: they are taken up as they are.
  struct Subtree {
    const Node* node = nullptr;
    uint32_t firstItem = 0, lastItem = 0;
    uint32_t firstFootprint = 0, lastFootprint = 0;
    uint32_t lastSubtree = 0;
    AffineTransform parentToSurface;
    uint32_t place = 0;   // the node's index among its parent's children
    uint8_t opacity = 255;
    bool behind = false;  // drawn before its parent's own quads (a negative z)
    bool reusable = false;  // nothing in it is drawn from anything but itself
  };
  struct Picture {
    std::vector<Item> items;
    std::vector<Footprint> footprints;
    std::vector<Subtree> subtrees;
    // The drawing recording it was recorded in, the cards' and the font names' generations then and
    // the surface's size; whether its subtrees may be taken up (a frame's or a scene's picture).
    uint64_t opened = 0;
    uint64_t cardGeneration = 0;
    uint64_t fontNames = 0;
    int width = 0, height = 0;
    bool keepsSubtrees = false;
    // Per tile of the surface, the last item covering it whole with opaque colour (-1: none):
    // nothing before it shows there. Found for the area being drawn.
    std::vector<int> topCover;
    int tilesWide = 0, tilesHigh = 0;
    // Per band of rows, the items that may touch it, in order (stencil steps in every band):
    // drawing a band looks at those alone. Built as the picture is first drawn.
    std::vector<std::vector<int>> bandItems;
    // Per item, what the bands' walks test first, packed apart from the rest of the item.
    struct Reach {
      raster::PixelBox bounds, cover;
      Item::Kind kind = Item::Kind::Quad;
    };
    std::vector<Reach> reach;
    int clipDepth = 0;  // the most stencils in force at once
    int namesFrom = 0;  // the names of the items before this one are hidden (found as it is drawn)
    bool indexed = false;
    uint64_t recording = 0;  // counts the recordings of any picture
    void clear() {
      items.clear();
      footprints.clear();
      subtrees.clear();
      keepsSubtrees = false;
      indexed = false;
    }
  };
  struct Deferred {
    float globalZ;
    size_t order;
    Node* node;
    AffineTransform parentToSurface;
  };
  // Subtrees taken up one after another from the same run of another picture, copied at once.
  struct TakenUp {
    const Picture* from = nullptr;
    uint32_t firstItem = 0, lastItem = 0;
    uint32_t firstFootprint = 0, lastFootprint = 0;
    uint32_t firstSubtree = 0, lastSubtree = 0;
  };
  // Where the current walk records: the surface, the picture, the stencils in force.
  struct Target {
    TakenUp takenUp;  // copied into the picture before anything else is recorded
    raster::Surface surface;
    Texture2D* texture = nullptr;  // the render texture being drawn, if any
    Picture* picture = nullptr;
    std::vector<Deferred> deferred;
    bool deferring = true;
    std::vector<uint64_t> clipDigests;  // per stencil in force, a digest of its marks
    float nameScale = 1.0f;  // how large a card's name shows on this surface, against a 1024 x 768 frame
    bool rowsUp = false;     // the surface's rows go up the picture (a render texture's)
  };

  void record(Picture& picture, const raster::Surface& surface, Texture2D* texture, Node& root,
              const AffineTransform& parentToSurface);
  // A walk's target on `surface`: a render texture's rows go up, the frame's names scale with it.
  static Target targetFor(const raster::Surface& surface, Texture2D* texture, Picture& picture);
  // What one thread drawing a slice of a band works in.
  struct SliceScratch;
  void indexBands(Picture& picture, const raster::Surface& surface);
  static void findCovers(Picture& picture, const std::vector<int>& band, const raster::Surface& surface,
                         const raster::PixelBox& area, SliceScratch& scratch);
  void replay(Picture& picture, raster::Surface& surface, const raster::PixelBox& area, bool fillBase,
              int64_t work = -1);
  void replayBand(Picture& picture, const std::vector<int>& band, raster::Surface surface,
                  const raster::PixelBox& inside, bool fillBase, SliceScratch& scratch);
  template <class Draw>
  static void forEachShownBox(const Picture& picture, const raster::PixelBox& box, int index, SliceScratch& scratch,
                              Draw&& draw);
  std::vector<raster::PixelBox> changedBoxes(const std::vector<Footprint>& before,
                                             const std::vector<Footprint>& now) const;
  void noteRedrawn(const raster::PixelBox& box);
  // Brings the shown picture up to date in place when only a few subtrees in it changed: each is
  // recorded again and put where it stood, its quads moved between the bands. False when that
  // cannot be (the picture is then recorded afresh); `boxes` gets where it changed either way.
  bool patchShown(const Scene* scene, std::vector<raster::PixelBox>& boxes);
  bool findPatches(const Node& parent, uint32_t record);
  bool patchSubtree(Node& node, uint32_t index, std::vector<raster::PixelBox>& boxes);
  static void moveInBands(Picture& picture, int item, const raster::PixelBox& before, const raster::PixelBox& now);
  void recordScene(Picture& picture, Scene* scene, Image& into);
  // Opens the recording of a picture: drops what the last walks left unused when no walk runs.
  void openRecording(Picture& picture, const raster::Surface& surface, Texture2D* texture);
  void drawSceneInto(Scene* scene, Image& into);
  void drawTransition(const Director::TransitionState& state);

  void walk(Target& target, Node& root, const AffineTransform& parentToSurface);
  void drawTree(Node& node, const AffineTransform& parentToSurface);
  // Whether the subtrees being recorded are kept, and may be taken up from an earlier picture.
  bool keepingSubtrees() const;
  // Takes up the node's subtree from the picture it was last recorded into, if that still holds.
  bool takeUpSubtree(const Node& node, const AffineTransform& parentToSurface);
  void copyTakenUp();
  // Something drawn from more than the node's own state: the subtrees around it are not kept.
  void noteUnkept() { ++unkept_; }

  // NodeVisitor: each kind draws itself between its negative-z and other children.
  void visit(Node& node) override;
  void visit(Layer& node) override;
  void visit(LayerColor& node) override;
  void visit(Scene& node) override;
  void visit(Sprite& node) override;
  void visit(Label& node) override;
  void visit(Button& node) override;
  void visit(ProgressTimer& node) override;
  void visit(DrawNode& node) override;
  void visit(ClippingNode& node) override;
  void visit(RenderTexture& node) override;
  void visit(ParticleSystem& node) override;
  void visit(SkeletonNode& node) override;

  template <class DrawOwn>
  void withChildren(Node& node, DrawOwn&& drawOwn);

  // Records one quad for the node being visited; `sourceId` names the source's pixels (0 for a
  // solid colour) so that a change of picture shows in the footprint.
  void emit(const AffineTransform& toSurface, const Rect& rect, const raster::Source& source,
            const raster::Paint& paint, uint64_t sourceId, const raster::Shape& shape = raster::Shape());
  // What a sprite drew last, and from what: the same inputs give the same quad, so an unchanged
  // sprite is recorded again from the picture it was last recorded into, while that still holds it.
  struct SpriteMemo {
    struct Key {
      const Node* node = nullptr;
      const Texture2D* texture = nullptr;
      uint64_t revision = 0;
      uint64_t cardGeneration = 0;
      uint64_t looks = 0;  // paint, flips, whether a stencil clips it, the surface's size
      std::array<uint32_t, 8> shape{};  // the transform to the surface and the content size, bit for bit
      bool operator==(const Key&) const = default;
    } key;
    uint64_t recording = 0;  // the picture recording holding its quads (its card's and name's), and where
    uint32_t index = 0;
    uint32_t count = 0;
    std::array<uint64_t, 2> digests{};
  };
  // The memo of the sprite, found or made room for (its key still to be set then).
  SpriteMemo& spriteMemo(const SpriteMemo::Key& key, bool& found);
  void sizeSpriteMemos();
  // A glyph's coverage as sampled where it lands, kept while it is drawn there.
  struct GlyphSamples {
    std::array<uint32_t, 14> key{};  // the coverage, its size, the transform, the rectangle, the surface
    raster::SampledCoverage samples;
    uint64_t lastWalk = 0;
  };
  GlyphSamples& glyphSamples(const AffineTransform& toSurface, const Rect& rect, const raster::Source& source);
  // A label's glyph samples merged into one, so that the label blends as one quad; found by the
  // glyphs' keys, kept while drawn or held by a picture (with the glyph samples it came from).
  struct LabelSamples {
    std::vector<std::array<uint32_t, 14>> keys;
    std::vector<GlyphSamples*> glyphs;
    raster::SampledCoverage samples;
    uint64_t lastWalk = 0;
  };
  LabelSamples& labelSamples(const std::vector<GlyphSamples*>& glyphs);
  void dropUnused();
  // What a label without letter sprites drew last, and from what: the quad of its merged glyphs
  // (or of its one glyph), and the digest of each glyph for its footprint.
  struct LabelMemo {
    AffineTransform toSurface;
    uint64_t looks = 0;  // paint, whether a stencil clips it, the surface's size
    uint64_t generation = 0;  // of the glyph samples and the font names
    std::string font;
    float fontSize = 0;
    std::vector<GlyphBox> glyphs;
    std::vector<Item> items;
    std::vector<uint64_t> digests;
    std::vector<GlyphSamples*> samples;
    LabelSamples* merged = nullptr;
    uint64_t lastWalk = 0;
  };
  bool recordLabelAgain(LabelMemo& memo, const Label& label, uint64_t looks, uint64_t generation);
  void drawGlyphs(const Label& label, const raster::Paint& paint);
  // The footprint of a quad recorded before with this digest (its stencil's left out).
  void footprintAgain(const raster::PixelBox& bounds, uint64_t digest);
  void recordAgain(const Item& item, uint64_t digest);
  const Item* recordedItem(uint64_t recording, uint32_t index, uint32_t count) const;
  void drawTexture(Texture2D* texture, const AffineTransform& nodeToSurface, const Size& content,
                   bool flipX, bool flipY, const raster::Paint& paint, const Rect* uvBar = nullptr,
                   const raster::Shape* shape = nullptr);
  void drawGlyph(const Label& label, size_t index, const AffineTransform& toSurface, const Rect& cell,
                 const raster::Paint& paint);
  void drawCardText(const std::string& key, const std::string& text, const AffineTransform& toSurface,
                    const Rect& rect, uint8_t opacity);
  // The name of the card recorded last, upright over the top of the part of it on the surface,
  // unless that card hides names and is a see-through backdrop. `shown`: the part of the card a
  // bar shows (the name shows only there).
  void drawCardName(const std::string& text, bool lightInk, const AffineTransform& texelsToSurface,
                    const Rect& whole, const Rect* shown, uint8_t alpha);
  int nameLineHeight(float size);  // kept for the last size asked
  // The name fitted to the part `box` of a card on the surface, and the transform placing its
  // coverage there; null where no name fits.
  const CardNamePicture* fittedName(const std::string& text, const Rect& box, AffineTransform& place);
  // Whether a card just recorded, covering `box` of the surface, hides the names drawn before it.
  bool hidesNames(const Item& card, const Rect& box, bool shown, uint8_t alpha) const;
  // The card `plain` with its name set into its own picture, where it shows texel for pixel on the
  // frame under `texelsToSurface` untinted and opaque and its name lies all on it: that one quad
  // gives the pixels of the card and its name drawn over it. Null elsewhere; `digest` tells the
  // name and its place.
  const Card* cardWithName(const std::string& text, const Card& plain, const AffineTransform& texelsToSurface,
                           const raster::Paint& paint, uint64_t& digest);
  static const raster::Source& shownSource(const Item& item, bool namesHidden, raster::Source& unnamed);
  // What a texture shows: its own pixels or its placeholder card; false when that is empty.
  // `card`: set to a placeholder's card.
  bool sourceFor(Texture2D* texture, raster::Source& source, const Card** card = nullptr);
  void pushClip(ClippingNode& node);
  void popClip();
  // The paint for a colour and opacity; while a stencil is drawn every paint marks the mask.
  raster::Paint paint(Color3B color, uint8_t alpha, raster::Blend blend = raster::Blend::Over) const;

  // Stamps: childless sprites visited one after another into one render texture (a brush's dots),
  // recorded as they come and drawn together, as one picture, when anything else is drawn or the
  // texture is read. Each pixel sees the same quads in the same order as drawn one by one; what
  // they sample is held until then.
  struct Stamps {
    RefPtr<Texture2D> target;
    std::vector<RefPtr<Texture2D>> sources;
    Picture picture;
    raster::PixelBox area;  // where they may draw
    int64_t work = 0;       // the pixels they may touch, overlaps counted again
  };
  static bool isStamp(const Node& node);
  void addStamp(Texture2D& target, Sprite& sprite);
  void drawStamps();
  Stamps stamps_;

  Image frame_;
  Image scratch_;
  Target* target_ = nullptr;
  AffineTransform current_;  // the node being visited: its space to the surface
  const Node* owner_ = nullptr;  // the node whose own quads are being recorded
  bool marking_ = false;     // drawing a clipping node's stencil

  // What the frame shows, and what it was drawn from.
  Picture shown_;
  Picture next_;
  Picture spare_;  // for whole pictures drawn aside (transitions, render textures)
  Picture patch_;  // a subtree of the shown picture recorded again
  // The subtrees of the shown picture changed since it was recorded: their nodes and records.
  struct Patch {
    Node* node;
    uint32_t record;
  };
  std::vector<Patch> patches_;
  uint32_t place_ = 0;  // the index among its parent's children of the node drawTree is given
  // The scene drawn aside last, into spare_, and the picture of it before that: a scene drawn
  // aside again is recorded beside its last picture, whose quads its unchanged sprites take up.
  const Scene* spareScene_ = nullptr;
  Picture spareBefore_;
  bool frameCurrent_ = false;
  const Scene* shownScene_ = nullptr;
  Size shownDesign_;
  uint64_t shownRevision_ = 0;
  std::vector<raster::PixelBox> redrawn_;
  // Runs of tiles in which an item shows (scratch for forEachShownBox).
  struct TileRun {
    int tx0, tx1, y0;
  };
  // Sized before the threads start, so that drawing allocates nothing.
  struct SliceScratch {
    std::vector<TileRun> runs[2];
    std::vector<const uint8_t*> outerClips;  // the masks of the stencils around the one in force
    bool anyCover = false;  // whether some cover meets the slice
    raster::Source unnamed;  // a card's source without its name (see shownSource)
  };
  std::vector<SliceScratch> sliceScratch_;  // one per thread of the pool
  // Stencil masks, one per depth, kept from frame to frame.
  std::vector<std::vector<uint8_t>> masks_;

  // Each texture's card (from the cards every renderer shares), remembered in a set of two slots
  // picked by its address; the revision is the texture's own (unique to it), so a slot taken by
  // another texture, or an address reused, misses. The look is the
  // catalogue's for the texture's name. The slots hold for one generation of the shared cards.
  struct CardMemo {
    uint64_t revision = 0;
    const Card* card = nullptr;
  };
  static constexpr int kMemoBits = 11;
  std::vector<CardMemo> cardByTexture_ = std::vector<CardMemo>(size_t(2) << kMemoBits);
  std::unordered_map<uint64_t, GlyphSamples> glyphSamples_;
  std::unordered_map<uint64_t, LabelSamples> labelSamples_;
  uint64_t samplesDropped_ = 0;  // counts the times some glyph samples were dropped
  GlyphSamples* lastSamples_ = nullptr;  // those of the last glyph drawn
  std::unordered_map<const Node*, LabelMemo> labelMemos_;
  uint64_t walks_ = 0;  // walks begun from outside any walk
  // The card cache's generation these memos were made in: sprite memos hold pictures that point
  // into the cards, so they are dropped whenever the cache starts over.
  uint64_t cardGeneration_ = 0;
  std::vector<SpriteMemo> spriteMemos_;  // two ways per set of sprites, the set picked by address
  int memoBits_ = 0;
  size_t spritesWalked_ = 0;  // sprites drawn since the last walk from outside began
  uint64_t quadDigest_ = 0;  // the last emitted quad's digest, before its stencil's
  uint64_t quadDigestBefore_ = 0;  // the one before it
  float nameLineSize_ = 0;  // the name size whose line height is kept
  int nameLineHeight_ = 0;
  uint64_t unkept_ = 0;  // counts what made the subtrees around it unfit to take up
};

SoftwareRenderer& softwareRenderer();

}  // namespace engine::render
