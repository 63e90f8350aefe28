/*
 * Turns UTF-8 text into code points, lays them out as glyph boxes and hands out a child sprite per
 * glyph on request. Changes to the text or the dimensions go through relayout, which stores the
 * new layout, sets the content size and then brings the sprites in line with it. Sprites are
 * matched to glyphs by index, so letters_ and layout_ must be kept in step.
 */
#include "engine/label.h"

#include "engine/visitor.h"

namespace engine {

namespace {
// UTF-8 to code points; a malformed byte stands for itself so lengths stay defined.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow. For C3 A9, extra is 1, the lead
    // leaves 0x03, and (0x03 << 6) | 0x29 gives U+00E9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && c < 0xC0) extra = 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + size_t(k) >= s.size()) { ok = false; break; }
      const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      // Just the lead byte is consumed, so the bytes after it are decoded afresh: C3 41 yields
      // 0xC3 and then 'A'.
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\n' || c == U'\t'; }
}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  auto* label = new Label();
  label->initWithTTF(text, fontFile, fontSize, dimensions, h, v);
  label->autorelease();
  return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  hAlign_ = h;
  vAlign_ = v;
  // Comes last because it runs the layout, which reads the font, dimensions and alignments set
  // above.
  setString(text);
  return true;
}

void Label::setString(const std::string& text) {
  text_ = text;
  text32_ = decodeUtf8(text);
  relayout();
}

// Counts code points, not bytes, and includes blanks.
int Label::getStringLength() const { return int(text32_.size()); }

void Label::setTextColor(const Color4B& color) {
  textColor_ = color;
  noteDrawingChange(this);
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(width, height);
  relayout();
}

void Label::relayout() {
  layout_ = fontMetrics().layout(fontFile_, fontSize_, text32_, dimensions_, hAlign_, vAlign_);
  // The glyphs may change where the size stays: the label is marked changed for them too.
  noteDrawingChange(this);
  setContentSize(layout_.size);
  // letters_ stays empty until getLetter is first used, so plain labels skip the sprite work.
  if (letters_.empty()) return;
  // Letter sprites already handed out stay valid: they move to their new glyphs, extras go.
  for (size_t i = 0; i < letters_.size(); ++i) {
    Sprite* letter = letters_[i];
    if (!letter) continue;
    if (i < layout_.glyphs.size() && !isBlank(layout_.glyphs[i].codepoint)) {
      const Rect& r = layout_.glyphs[i].rect;
      letter->setContentSize(r.size);
      letter->setPosition(Vec2(r.getMidX(), r.getMidY()));
    } else {
      removeChild(letter, true);
      // The slot is cleared because removeChild drops the tree's reference; a later getLetter can
      // then create a fresh sprite here.
      letters_[i] = nullptr;
    }
  }
  letters_.resize(layout_.glyphs.size(), nullptr);
}

// Creates the sprite on first request and returns the same one afterwards. An index outside the
// layout, or one that falls on a blank, gives null.
Sprite* Label::getLetter(int index) {
  if (index < 0 || size_t(index) >= layout_.glyphs.size()) return nullptr;
  const GlyphBox& glyph = layout_.glyphs[size_t(index)];
  if (isBlank(glyph.codepoint)) return nullptr;
  if (letters_.size() < layout_.glyphs.size()) letters_.resize(layout_.glyphs.size(), nullptr);
  Sprite*& letter = letters_[size_t(index)];
  if (!letter) {
    letter = Sprite::create();
    letter->setContentSize(glyph.rect.size);
    letter->setPosition(Vec2(glyph.rect.getMidX(), glyph.rect.getMidY()));
    // A new letter copies the label's present opacity and color; later changes reach it through
    // setOpacity and setColor.
    letter->setOpacity(getOpacity());
    letter->setColor(getColor());
    addChild(letter);
  }
  return letter;
}

void Label::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  for (Sprite* letter : letters_)
    if (letter) letter->setOpacity(opacity);
}

void Label::setColor(const Color3B& color) {
  Node::setColor(color);
  for (Sprite* letter : letters_)
    if (letter) letter->setColor(color);
}

void Label::accept(NodeVisitor& visitor) { visitor.visit(*this); }

}  // namespace engine
