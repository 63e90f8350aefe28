#pragma once
// TTF labels. Layout comes from the installed FontMetrics (FreeType in the renderer; a fixed-width
// fallback headless), so string length, letters and boxes work without a window.
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct GlyphBox {
  char32_t codepoint = 0;
  Rect rect;  // in the label's own space, origin lower-left
};

struct TextLayout {
  Size size;                    // the label's content size
  std::vector<GlyphBox> glyphs; // one per character of the string, spaces included
};

// Measures text. The renderer installs a FreeType implementation; the default is fixed-width.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual TextLayout layout(const std::string& fontFile, float fontSize, const std::u32string& text,
                            const Size& box, TextHAlignment h, TextVAlignment v) = 0;
};
void setFontMetrics(std::shared_ptr<FontMetrics> metrics);
FontMetrics& fontMetrics();

class Label : public Node {
 public:
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(),
                              TextHAlignment h = TextHAlignment::LEFT,
                              TextVAlignment v = TextVAlignment::TOP);
  bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                   const Size& dimensions, TextHAlignment h, TextVAlignment v);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  int getStringLength() const;  // in characters, spaces included
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  void setAlignment(TextHAlignment h) { hAlign_ = h; relayout(); }
  void setAlignment(TextHAlignment h, TextVAlignment v) { hAlign_ = h; vAlign_ = v; relayout(); }
  void setDimensions(float width, float height);
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }
  void enableOutline(const Color4B& color, int size) { outlineColor_ = color; outline_ = size; }

  // One letter sprite per character, by index; null for a space or an index out of range.
  // Letters show at their own opacity even under a label at opacity 0.
  Sprite* getLetter(int index);
  // A fade on the label re-applies to every letter.
  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;

  const TextLayout& layout() const { return layout_; }
  // The letter sprites made so far, by character index (null for spaces); empty until the first
  // getLetter(). The renderer draws each glyph through its letter once there is one.
  const std::vector<Sprite*>& letters() const { return letters_; }
  void accept(NodeVisitor& visitor) override;

 protected:
  Label();
  ~Label() override;

 private:
  void relayout();

  std::string text_;
  std::u32string text32_;
  std::string fontFile_;
  float fontSize_ = 12.0f;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::LEFT;
  TextVAlignment vAlign_ = TextVAlignment::TOP;
  Color4B textColor_;
  Color4B outlineColor_;
  int outline_ = 0;
  TextLayout layout_;
  std::vector<Sprite*> letters_;  // children, created on first getLetter()
};

}  // namespace engine
