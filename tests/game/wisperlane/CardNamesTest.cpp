// Where the game writes on a placeholder card (the coin count on its panel, the story on its text
// panel), the card's own name keeps clear of the text: on screen their pixels are apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/wisperlane/WisperlanePlay.h"
#include "render/placeholder_card.h"
#include "render/software_renderer.h"
#include "engine/render/frame_diff.h"

namespace {

using engine::Image;
using wisperplay::StandInRoom;

using enginetest::changed;
using enginetest::PixelBox;

struct CardNamesTest : wisperplay::WisperlanePlay {
  Image shot() {
    Image frame;
    renderer.drawScene(engine::Director::instance().getRunningScene(), frame);
    return frame;
  }
  // Where the text shows (the frame against the same without the label), and where the card's
  // name shows (against the same card without its name, drawn as a picture of its own).
  void expectApart(engine::Sprite* card, engine::Label* text) {
    ASSERT_NE(card, nullptr);
    ASSERT_NE(text, nullptr);
    const Image withText = shot();
    text->setVisible(false);
    const Image withName = shot();
    engine::Texture2D* placeholder = card->getTexture();
    const int w = placeholder->getPixelsWide(), h = placeholder->getPixelsHigh();
    const std::string& name = placeholder->getName();
    engine::Texture2D* nameless =
        engine::Texture2D::create(name, w, h, engine::render::makeCard(name, w, h));
    nameless->setAliasTexParameters();  // sampled as cards are
    card->setTexture(nameless);
    const Image bare = shot();

    const PixelBox textBox = changed(withText, withName), nameBox = changed(withName, bare);
    ASSERT_TRUE(textBox.any());
    ASSERT_TRUE(nameBox.any()) << "the name of " << name << " shows";
    EXPECT_FALSE(textBox.meets(nameBox))
        << name << ": text " << textBox.text() << ", name " << nameBox.text();
  }
  engine::render::SoftwareRenderer renderer;
};

TEST_F(CardNamesTest, TheCoinCountAndTheStoryTextStayClearOfTheirCardsNames) {
  Which_Game = 5;
  Which_Level_Wisperlane = 1;
  shelltest::run(StandInRoom::createScene());
  ASSERT_TRUE(
      d.runUntil([&] { return story() && story()->skipButton()->getOpacity() == 255; }, 12.0f));
  d.seconds(0.5f);  // the text faded fully in
  {
    SCOPED_TRACE("the story");
    expectApart(dynamic_cast<engine::Sprite*>(d.findByImage("SV_Txt_Panal.png")),
                story()->storyLabel());
  }
  {
    // Under the story's backdrop the room's names do not show: the coins are read once it is gone.
    SCOPED_TRACE("the coins");
    d.tap(centre(story()->skipButton()));
    ASSERT_TRUE(d.runUntil([&] { return !story(); }, 5.0f));
    expectApart(dynamic_cast<engine::Sprite*>(d.findByImage("XV_coin_panel.png")),
                StandInRoom::coin->counterLabel());
  }
}

}  // namespace
