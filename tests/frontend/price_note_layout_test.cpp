// The price note of the bundled pack's buy and unlock popups as the front ends paint it: alone
// (the wallet pays) it reads on one line in the middle of its row; short, it stands left of the
// ad offer that pays, which shows beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/game_content.h"
#include "content/pack_source.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/look.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/scene_view.h"
#include "game/components.h"
#include "game/state/game_state.h"

namespace {

using frontend::canvas::PaintStep;

struct NoteCase {
  const char* name;
  const char* scene;
  const char* open;   // what the player's tap would show first (a level, a popup)
  const char* popup;  // the popup whose Afford row holds the note
  std::int32_t meso;
  bool alone;  // the wallet pays: no ad offer beside the note
};

class PriceNoteLayout : public ::testing::TestWithParam<NoteCase> {
 protected:
  PriceNoteLayout() {
    engine_.SetGameState(&state_);
    game::RegisterGameComponents(engine_.registry());
    content::Diagnostics diagnostics;
    content_ = content::GameContent::Load(content::EmbeddedPackSource(), engine_.registry(),
                                          diagnostics, content::SceneCheck::Skip);
  }

  game::GameState state_;  // before the engine, whose components reach it
  engine::Engine engine_;
  std::unique_ptr<content::GameContent> content_;
};

TEST_P(PriceNoteLayout, TheNoteReadsOnOneLineCentredAloneAndBesideTheAdOfferWhenShort) {
  const NoteCase& c = GetParam();
  ASSERT_TRUE(content_);
  content_->RegisterScenes(engine_);
  ASSERT_TRUE(engine_.LoadSceneNow(c.scene));
  engine_.Step(0.02f);
  state_.meso = c.meso;
  for (const char* path : {c.open, c.popup}) {
    engine::Object* shown = engine_.sceneRoot().Find(path);
    ASSERT_NE(shown, nullptr) << path;
    shown->SetActive(true);
  }
  engine_.Step(0.02f);
  engine::Object* row = engine_.sceneRoot().Find(std::string(c.popup) + "/Box/Afford");
  ASSERT_NE(row, nullptr);
  engine::Object* note = row->Find("Note");
  engine::Object* offer = row->Find("Offer");
  ASSERT_TRUE(note && offer);
  EXPECT_EQ(offer->activeInHierarchy(), !c.alone) << "the ad offer shows only when it is needed";

  // On a 1080 x 1920 screen, two pixels a canvas unit, at the player's smallest and largest
  // text sizes.
  const frontend::canvas::CanvasFit fit =
      frontend::canvas::FitScreen(540, 960, 0, frontend::canvas::Screen{1080, 1920, {}});
  const frontend::canvas::PixelRect rowRect = fit.ToPixels(*row);
  const frontend::canvas::PixelRect offerRect = fit.ToPixels(*offer);
  const std::string text = note->Get<engine::Label>()->text();
  for (float textScale : {1.0f, 1.5f}) {
    SCOPED_TRACE(textScale);
    frontend::canvas::EstimatedMeasure measure;
    frontend::canvas::PaintState state;
    state.textScale = textScale;
    const std::vector<PaintStep> steps =
        frontend::canvas::PaintList(frontend::canvas::VisibleObjects(engine_), fit, state, measure);
    const PaintStep* painted = nullptr;
    for (const PaintStep& step : steps)
      if (step.kind == PaintStep::Kind::Text && step.text == text) painted = &step;
    ASSERT_NE(painted, nullptr) << text;
    // Each line's extent in output pixels, by its top.
    std::map<int, std::pair<float, float>> lines;
    for (const auto& run : painted->layout.runs) {
      const float from = painted->rect.x + static_cast<float>(run.x);
      auto [line, added] = lines.try_emplace(run.y, from, from + static_cast<float>(run.width));
      line->second.first = std::min(line->second.first, from);
      line->second.second = std::max(line->second.second, from + static_cast<float>(run.width));
    }
    ASSERT_FALSE(lines.empty());
    for (const auto& [top, extent] : lines) {
      SCOPED_TRACE(top);
      if (c.alone) {
        EXPECT_NEAR((extent.first + extent.second) / 2, rowRect.x + rowRect.w / 2, 2)
            << text << ": in the middle of its row";
      } else {
        EXPECT_LT(extent.second, offerRect.x) << text << ": left of the ad offer, not under it";
        EXPECT_NEAR(extent.first, rowRect.x + 8 * fit.scale, 2) << "from the row's start";
      }
    }
    if (c.alone && textScale == 1.0f) {
      EXPECT_EQ(lines.size(), 1u) << text << ": on one line";
    }
  }
}

const NoteCase kNoteCases[] = {
    {"ShopBuyPaid", "Shop", "BuyPopup", "BuyPopup", 1000, true},
    {"ShopBuyShort", "Shop", "BuyPopup", "BuyPopup", 100, false},
    {"LevelAnswerPaid", "Level", "Levels/L1", "Levels/L1/HintBuyPopup", 1000, true},
    {"LevelAnswerShort", "Level", "Levels/L1", "Levels/L1/HintBuyPopup", 0, false},
    {"LevelUnlockPaid", "Level", "Levels/L1", "Levels/L1/Unlock2Popup", 1000, true},
    {"LevelUnlockShort", "Level", "Levels/L1", "Levels/L1/Unlock2Popup", 40, false},
};

INSTANTIATE_TEST_SUITE_P(Wallets, PriceNoteLayout, ::testing::ValuesIn(kNoteCases),
                         [](const ::testing::TestParamInfo<NoteCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
