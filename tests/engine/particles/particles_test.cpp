/*
 * Checks particle effects from the property-list text to the moving particles. Lists are written
 * into a temporary directory, parsed into flat key and value strings, and turned into a particle
 * system whose getters, live count and particle fields are compared with worked numbers. The
 * timing tests advance a system by hand in fixed frames; the last test lets the director drive it
 * in a scene. Events, the asset catalogue, search paths, textures and the random source are shared
 * between tests, so the fixture resets them around each one.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"
#include "engine/testing.h"
#include "particles/plist.h"

using engine::EventStream;
using engine::ParticleSystem;

namespace {

// One sixtieth of a second, so 0.25 s is 15 frames and 1 s is 60.
constexpr float kFrame = 0.016666668f;

// The entries go inside the single top-level dictionary that the parser insists on.
std::string plist(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" + entries + "</dict>\n</plist>\n";
}

// Key and value are inserted unescaped, so callers must pass text that is already valid XML. The
// type becomes the element name.
std::string key(const std::string& k, const std::string& v, const char* type = "real") {
  return "<key>" + k + "</key><" + type + ">" + v + "</" + type + ">\n";
}

// 10 particles living 1 s each: one every 0.1 s for 0.45 s; speed 0 so gravity alone moves them.
const std::string kSparkle = plist(
    key("maxParticles", "10", "integer") + key("duration", "0.45") + key("emitterType", "0") +
    key("particleLifespan", "1") + key("angle", "90") + key("speed", "0") +
    key("gravityx", "0") + key("gravityy", "-100") + key("startColorRed", "1") +
    key("startColorGreen", "0.5") + key("startColorBlue", "0") + key("startColorAlpha", "1") +
    key("finishColorRed", "0") + key("finishColorGreen", "0") + key("finishColorBlue", "1") +
    key("finishColorAlpha", "0") + key("startParticleSize", "20") + key("finishParticleSize", "4") +
    key("textureFileName", "spark.png", "string") + key("blendFuncSource", "770", "integer") +
    key("blendFuncDestination", "1", "integer"));

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests count asset events, so leftovers from an earlier test would spoil their totals.
    EventStream::instance().reset();
    engine::AssetCatalogue::instance().reset();
    // Has to be on disk before load() reads the directory. It declares spark.png, the texture the
    // lists below refer to.
    dir.write("catalogue/p.tsv", "image\tspark.png\t16\t16\n");
    engine::AssetCatalogue::instance().load(dir.path() + "catalogue");
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    dir.write("sparkle.plist", kSparkle);
    // Starts the particles' random draws from the same point in each test, whatever ran before.
    ParticleSystem::resetRandom();
  }
  void TearDown() override {
    // These singletons outlive the fixture. Without the resets, textures, catalogue entries and a
    // search path into this test's temporary directory would reach later tests.
    engine::TextureCache::instance().removeAllTextures();
    engine::drainAutoreleasePool();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().reset();
  }
  static void step(ParticleSystem* ps, float seconds) {
    // Rounds up to whole frames. The 1e-4 absorbs float error, so a quotient of 15.00001 gives 15
    // frames and not 16.
    for (int i = 0, n = int(std::ceil(seconds / kFrame - 1e-4)); i < n; ++i) ps->update(kFrame);
  }
  enginetest::TempDir dir;
};

// Written the way designer tools write their lists: a doctype, tabs, comments between and inside
// elements, entities, CDATA, numbers on lines of their own, nested arrays and dictionaries.
const std::string kDesignerList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- exported by a particle designer -->
<plist version="1.0">
<dict>
	<key>configName</key>
	<string>Stars &amp; &#x201C;sparks&#x201D; &lt;big&gt;</string>
	<key>keyframes</key>
	<array>
		<dict>
			<key>time</key><real>0</real>
			<key>sizes</key><array><real>1</real><dict/><array/></array>
		</dict>
		<string>maxParticles</string>
	</array>
	<key>maxParticles</key>
	<integer>
		25
	</integer>
	<key>duration<!-- seconds --></key> <!-- forever --> <real>-1</real>
	<key>particleLifespan</key><real>2.5</real>
	<key>startColorGreen</key><real>0.25</real>
	<key>blendAdditive</key><true/>
	<key>padding</key><string> </string>
	<key>textureFileName</key>
	<string><![CDATA[spark.png]]></string>
</dict>
</plist>
)";

TEST_F(ParticlesTest, ADesignersListLoadsWithItsValues) {
  std::string error;
  auto dict = engine::parsePlistDict(kDesignerList, error);
  // Stops the test on failure, because the next check dereferences the result.
  ASSERT_TRUE(dict) << error;
  // Values arrive as plain strings: entities and CDATA are decoded, the line breaks around 25 are
  // trimmed while the string of one space is kept, and true becomes 1. An array leaves an empty
  // value, so the time key and the maxParticles string inside keyframes do not reach the top
  // level.
  EXPECT_EQ(*dict, (engine::PlistDict{{"configName", "Stars & \u201Csparks\u201D <big>"},
                                      {"keyframes", ""},
                                      {"maxParticles", "25"},
                                      {"duration", "-1"},
                                      {"particleLifespan", "2.5"},
                                      {"startColorGreen", "0.25"},
                                      {"blendAdditive", "1"},
                                      {"padding", " "},
                                      {"textureFileName", "spark.png"}}));

  dir.write("designer.plist", kDesignerList);
  ParticleSystem* ps = ParticleSystem::create("designer.plist");
  EXPECT_EQ(ps->getTotalParticles(), 25);
  EXPECT_EQ(ps->getDuration(), ParticleSystem::kDurationInfinity);
  // 25 particles / 2.5 s lifespan = 10 per second.
  EXPECT_EQ(ps->getEmissionRate(), 10.0f);
  EXPECT_EQ(ps->getStartColor().g, 0.25f);
  EXPECT_EQ(ps->getTexture(), engine::TextureCache::instance().addImage("spark.png"));
  EXPECT_EQ(EventStream::instance().count("asset"), 0u);
}

TEST_F(ParticlesTest, TheReaderRefusesWhatIsNoPropertyListDictionary) {
  std::string error;
  // In turn: empty text, plain text, elements left open, a value without a key, a key without a
  // value, an array at the top, an unknown element, and a second dictionary after the first.
  for (const char* bad : {"", "not xml", "<plist><dict><key>a</key>", "<plist><dict><real>1</real></dict></plist>",
                          "<plist><dict><key>a</key></dict></plist>", "<plist><array/></plist>",
                          "<plist><dict><key>a</key><weird>1</weird></dict></plist>",
                          "<plist><dict><key>a</key><real>1</real></dict>\n<dict>"}) {
    EXPECT_FALSE(engine::parsePlistDict(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  engine::parsePlistDict("<plist>\n<dict>\n<key>a</key><real>1</real>\n</plist>", error);
  EXPECT_EQ(error, "Start-end tags mismatch at line 4");
}

TEST_F(ParticlesTest, ReadsTheUsualKeys) {
  ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
  EXPECT_EQ(ps->getTotalParticles(), 10);
  EXPECT_EQ(ps->getDuration(), 0.45f);
  EXPECT_EQ(ps->getEmissionRate(), 10.0f);  // max particles / lifespan
  EXPECT_EQ(ps->getStartColor(), (engine::Color4F{1, 0.5f, 0, 1}));
  EXPECT_EQ(ps->getEndColor(), (engine::Color4F{0, 0, 1, 0}));
  EXPECT_EQ(ps->getBlendSource(), 770);
  EXPECT_EQ(ps->getBlendDestination(), 1);
  ASSERT_NE(ps->getTexture(), nullptr);
  // Asking the cache for the same name must give the same pointer, which shows that the system
  // shares the cached texture instead of holding its own.
  EXPECT_EQ(ps->getTexture(), engine::TextureCache::instance().addImage("spark.png"));
  EXPECT_EQ(EventStream::instance().count("asset"), 0u);
}

TEST_F(ParticlesTest, MissingOrDamagedFilesGiveASystemThatEmitsNothing) {
  dir.write("broken.plist", "<plist><dict><key>maxParticles</key>");
  ParticleSystem* missing = ParticleSystem::create("nowhere.plist");
  ParticleSystem* broken = ParticleSystem::create("broken.plist");
  // A failed load still returns an object, and a full second of updates leaves it without
  // particles.
  for (ParticleSystem* ps : {missing, broken}) {
    ASSERT_NE(ps, nullptr);
    step(ps, 1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0);
  }
  ParticleSystem::create("broken.plist");  // reported once
  EXPECT_EQ(EventStream::instance().count("asset", R"(missing "nowhere.plist")"), 1u);
  const auto unreadable = EventStream::instance().find("asset", R"(unreadable "broken.plist")");
  // Guards the index into unreadable on the next line.
  ASSERT_EQ(unreadable.size(), 1u);
  EXPECT_EQ(unreadable[0].text, R"(unreadable "broken.plist": not a property list with a dictionary )"
                                R"((Start-end tags mismatch at line 1))");

  // Wild numbers are held to sane bounds instead of overflowing a conversion.
  dir.write("wild.plist", plist(key("maxParticles", "1e30") + key("emitterType", "-7") +
                                key("blendFuncSource", "nan") + key("duration", "-1")));
  ParticleSystem* wild = ParticleSystem::create("wild.plist");
  // 1e30 is far beyond what an int holds; the count stops at 10000.
  EXPECT_EQ(wild->getTotalParticles(), 10000);
  EXPECT_EQ(wild->getBlendSource(), 1);  // not a number: the default stays
}

TEST_F(ParticlesTest, EmitsAtItsRateUntilTheDurationAndLetsLiveParticlesFinish) {
  ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
  // Fifteen frames pass the emission times 0.1 s and 0.2 s but not 0.3 s.
  step(ps, 0.25f);
  EXPECT_EQ(ps->getParticleCount(), 2);  // one every 0.1 s
  // Two more come out at about 0.3 s and 0.4 s, then the 0.45 s duration ends before a fifth is
  // due.
  step(ps, 0.25f);
  EXPECT_FALSE(ps->isActive());
  const int emitted = ps->getParticleCount();
  EXPECT_EQ(emitted, 4);
  // The clock is now near 0.8 s, and the oldest particle, out at about 0.1 s, lives until 1.1 s.
  step(ps, 0.3f);
  EXPECT_EQ(ps->getParticleCount(), emitted);  // no new ones, the old ones still live
  // Near 1.8 s even the last particle, out at about 0.4 s, is past its one second of life.
  step(ps, 1.0f);
  EXPECT_EQ(ps->getParticleCount(), 0);

  ps->resetSystem();  // starts over
  EXPECT_TRUE(ps->isActive());
  step(ps, 0.25f);
  EXPECT_EQ(ps->getParticleCount(), 2);
}

TEST_F(ParticlesTest, AnEndlessSystemKeepsEmittingUntilStopped) {
  ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
  ps->setDuration(ParticleSystem::kDurationInfinity);
  ps->setTotalParticles(3);
  step(ps, 5.0f);
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->getParticleCount(), 3);  // capped: the rate alone would keep about 10 alive
  ps->stopSystem();
  // Longer than the 1 s lifespan, so particles emitted just before the stop have ended too.
  step(ps, 1.1f);
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticlesTest, ParticlesFollowGravityAndBlendTowardsTheirEndColourAndSize) {
  ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
  step(ps, 0.1f + kFrame);  // the first particle is out
  ASSERT_EQ(ps->getParticleCount(), 1);
  step(ps, 0.5f);
  const ParticleSystem::Particle& p = ps->particles()[0];
  // The age comes from the particle's own remaining life, so the checks below do not depend on the
  // exact frame it was emitted in.
  const float age = 1.0f - p.timeToLive;
  // At age 0.5 this expects a speed of -50, red and blue at 0.5 and size 12. The tolerances here
  // and below leave room for one frame of drift but not two: a frame adds 100 / 60 = 1.67 to the
  // speed, 0.017 to a colour and 0.27 to the size.
  EXPECT_NEAR(p.dir.y, -100.0f * age, 2.0f);
  EXPECT_LT(p.pos.y, 0.0f);
  EXPECT_NEAR(p.pos.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.color.r, 1.0f - age, 0.03f);
  EXPECT_NEAR(p.color.b, age, 0.03f);
  EXPECT_NEAR(p.size, 20.0f - 16.0f * age, 0.5f);
}

TEST_F(ParticlesTest, RadiusModeSpiralsFromTheOuterToTheInnerRadius) {
  dir.write("ring.plist",
            plist(key("maxParticles", "1", "integer") + key("duration", "-1") + key("emitterType", "1") +
                  key("particleLifespan", "2") + key("angle", "0") + key("maxRadius", "100") +
                  key("minRadius", "20") + key("rotatePerSecond", "90")));
  ParticleSystem* ps = ParticleSystem::create("ring.plist");
  step(ps, 2.0f + kFrame);  // the one particle came out after 2 s (rate 0.5 per s)
  ASSERT_EQ(ps->getParticleCount(), 1);
  step(ps, 1.0f);  // half its life
  const ParticleSystem::Particle& p = ps->particles()[0];
  // The radius shrinks evenly over the 2 s life: 100 - 80 * 0.5 = 60 at the halfway point. One
  // frame is worth 0.67, which 1.5 allows for.
  EXPECT_NEAR(p.radius, 60.0f, 1.5f);
  // The particle circles the origin, so its distance from there must equal the radius whatever the
  // angle has become.
  EXPECT_NEAR(p.pos.length(), p.radius, 1e-3f);
}

TEST_F(ParticlesTest, InASceneItEmitsWhileHiddenStopsWhilePausedAndIsNeverRemovedByItself) {
  engine::testing::Driver driver;
  engine::FileUtils::instance().setSearchPaths({dir.path()});
  engine::Scene* scene = engine::Scene::create();
  ParticleSystem* ps = ParticleSystem::create("sparkle.plist");
  ps->setVisible(false);
  scene->addChild(ps);
  engine::Director::instance().runWithScene(scene);

  driver.seconds(0.3f);
  EXPECT_GT(ps->getParticleCount(), 0);
  engine::Director::instance().pause();
  const int frozen = ps->getParticleCount();
  // Three seconds is well past the 1 s lifespan, so a system that kept running would be empty by
  // now.
  driver.seconds(3.0f);
  EXPECT_EQ(ps->getParticleCount(), frozen);
  engine::Director::instance().resume();
  driver.seconds(3.0f);
  // Resuming lets the 0.45 s emission and the last lives run out, yet the empty system stays a
  // child of the scene.
  EXPECT_EQ(ps->getParticleCount(), 0);
  EXPECT_EQ(ps->getParent(), scene);
}

}  // namespace
