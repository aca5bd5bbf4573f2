#include "frontend/sdl/window_play.h"

#include "engine/player_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/canvas/scene_view.h"
#include "frontend/sdl/media.h"
#include "frontend/sdl/scene_painter.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/window_icon.h"

namespace frontend::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The game's own pace when it sets none.
constexpr int kDefaultFrameRate = 60;
// Quiet steps after a change before the game counts as idle.
constexpr int kSettleSteps = 2;
// The longest an idle loop sleeps without an event: the game's threads (the start, the ad
// service) finish their work without one, and the next step takes it up.
constexpr int kLongestSleep = 1000;

}  // namespace

WindowPlay::WindowPlay(GameWindow& window, engine::Engine& engine, AdScreen* ads,
                       std::function<double()> clock)
    : window_(window),
      engine_(engine),
      ads_(ads),
      input_(engine, window.text(), [this] { return Now(); }),
      pictures_(engine),
      start_(Clock::now()),
      lastStep_(start_),
      nextFrame_(start_),
      clock_(std::move(clock)) {
  Measure();
}

int WindowPlay::Run() {
  for (;;) {
    WaitForEvents();
    if (ending() || !Iterate()) return 0;
  }
}

bool WindowPlay::Frame() {
  WaitForEvents();
  if (ending()) return false;
  return Iterate();
}

int WindowPlay::MillisecondsUntilDue() const {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(nextFrame_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WindowPlay::Iterate() {
  if (ending()) return false;
  if (Clock::now() < nextFrame_) return true;

  // Step: while the game has something to do, by the time since the previous frame.
  auto now = Clock::now();
  if (StepWanted()) Step(canvas::FrameTime(std::chrono::duration<float>(now - lastStep_).count()));
  lastStep_ = now;
  OpenUrls();
  if (ending()) return false;

  // Draw: only when something on screen changed, and never while nobody can see it.
  if (NeedsDraw()) Draw();

  int rate = engine_.app().targetFrameRate > 0 ? engine_.app().targetFrameRate : kDefaultFrameRate;
  auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  nextFrame_ += period;
  // After a stall the loop starts afresh instead of running frames back to back to catch up.
  if (nextFrame_ < Clock::now()) nextFrame_ = Clock::now() + period;
  return true;
}

int WindowPlay::MillisecondsUntilWanted() const {
  int due = MillisecondsUntilDue();
  if (due > 0 || ending() || StepWanted() || NeedsDraw()) return due;
  std::optional<double> blink = input_.UntilBlink(Now());
  if (!blink) return kLongestSleep;
  return std::clamp(static_cast<int>(std::ceil(*blink * 1000)), 1, kLongestSleep);
}

double WindowPlay::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

void WindowPlay::WaitForEvents() {
  SDL_Event event;
  for (;;) {
    int left = MillisecondsUntilWanted();
    if (left <= 0) break;
    if (!SDL_WaitEventTimeout(&event, left)) continue;
    HandleEvent(event);
    if (ending()) return;
  }
  while (SDL_PollEvent(&event)) {
    HandleEvent(event);
    if (ending()) return;
  }
}

void WindowPlay::HandleEvent(const SDL_Event& event) {
  settle_ = kSettleSteps;
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      SetHidden(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      SetHidden(false);
      return;
    case SDL_WINDOWEVENT:
      TakeWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      shown_.reset();  // its pixels are gone: the next draw paints everything
      dirty_ = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F12) {
        screenshotWanted_ = true;
        return;
      }
      break;
    default:
      break;
  }
  if (ads_ && ads_->Showing()) {
    HandleAdEvent(event);
    return;
  }
  if (input_.Handle(event, Now())) dirty_ = true;
}

void WindowPlay::TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetHidden(true);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetHidden(false);
      dirty_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      dirty_ = true;
      break;
    default:
      break;
  }
}

void WindowPlay::SetHidden(bool hidden) {
  hidden_ = hidden;
  if (audio_) audio_->SetHidden(hidden);
  if (!hidden) dirty_ = true;
}

void WindowPlay::HandleAdEvent(const SDL_Event& event) {
  // The ad covers the game: only its close control takes the pointer.
  input_.Blur();
  auto at = [&](int x, int y, Uint32 which) {
    adPointer_.over = true;
    adPointer_.mouse = which != SDL_TOUCH_MOUSEID;
    adPointer_.x = static_cast<float>(x) * window_.PixelsPerPoint();
    adPointer_.y = static_cast<float>(y) * window_.PixelsPerPoint();
    return canvas::AdCloseRect(fit()).Contains(adPointer_.x, adPointer_.y);
  };
  canvas::CloseLook before = canvas::CloseLookOf(fit(), adPointer_);
  if (event.type == SDL_MOUSEMOTION) {
    at(event.motion.x, event.motion.y, event.motion.which);
  } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
    adPointer_.downOnClose = at(event.button.x, event.button.y, event.button.which);
  } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
    bool close = at(event.button.x, event.button.y, event.button.which) && adPointer_.downOnClose;
    adPointer_.downOnClose = false;
    adPointer_.over = adPointer_.mouse;
    if (close) ads_->CloseEarly();
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
    adPointer_.over = false;
  }
  if (canvas::CloseLookOf(fit(), adPointer_) != before) dirty_ = true;
}

void WindowPlay::Measure() {
  window_.OutputSize(outputWidth_, outputHeight_);
  // The game sees the drawable's pixels, as a phone reports its screen.
  engine_.app().screenWidth = outputWidth_;
  engine_.app().screenHeight = outputHeight_;
}

bool WindowPlay::StepWanted() const {
  return settle_ > 0 || engine_.revision() != steppedRevision_ || engine_.WantsFrames() ||
         composer_.Fading() || composer_.Bursting() || composer_.Refitting() ||
         (ads_ && ads_->Showing());
}

void WindowPlay::Step(float seconds) {
  Measure();
  engine_.Step(seconds);
  composer_.Advance(engine_.sceneLoads(), seconds,
                    engine::PlayerSettings::Read(engine_.prefs()).reducedMotion,
                    engine_.celebration());
  // A change since the previous step, made by the step or by an event before it.
  settle_ = engine_.revision() != steppedRevision_ ? kSettleSteps : std::max(0, settle_ - 1);
  steppedRevision_ = engine_.revision();
  if (ads_) {
    // Watched to the end, the game pays the reward and tells the player (game/ads/g_admob.h).
    ads_->Advance(seconds);
  }
  if (audio_) audio_->Sync(engine_);
  visible_ = canvas::VisibleObjects(engine_);
  input_.SetFrame(visible_, composer_.Fit(visible_, canvas::ScreenOf(engine_.app())),
                  window_.PixelsPerPoint());
}

bool WindowPlay::NeedsDraw() const {
  if (screenshotWanted_) return true;
  if (hidden_) return false;
  std::optional<canvas::AdCountdown> ad = ads_ ? ads_->Showing() : std::nullopt;
  bool adChanged =
      ad.has_value() != drawnAd_.has_value() ||
      (ad && (ad->secondsLeft != drawnAd_->secondsLeft || ad->seconds != drawnAd_->seconds));
  return dirty_ || adChanged || engine_.revision() != drawnRevision_ ||
         !(composer_.fit() == composer_.frame().fit) || input_.CaretOn(Now()) != drawnCaret_ ||
         composer_.Cover() != drawnCover_ || composer_.BurstPhase() != drawnBurst_ ||
         pictures_.waiting();
}

void WindowPlay::Draw() {
  SDL_Renderer* renderer = window_.renderer();
  double now = Now();
  canvas::FrameInput frame;
  frame.screen = canvas::ScreenOf(engine_.app());
  frame.sceneLoads = engine_.sceneLoads();
  input_.Describe(frame, now);
  frame.textScale = engine::PlayerSettings::Read(engine_.prefs()).textScale();
  frame.ad = ads_ ? ads_->Showing() : std::nullopt;
  if (frame.ad) frame.pointer = adPointer_;
  frame.notice = engine_.notice();
  frame.noticeGood = engine_.noticeIsGood();
  const canvas::Frame& composed = composer_.Compose(visible_, frame, window_.text());
  // The frame is painted into the one on screen where it changed (its damage), or whole when
  // there is none to start from or a picture has been decoded since. The frame on screen is kept
  // from the first draw that changes only part of it: a screen that only ever changes whole (a
  // Start screen left alone, a fade) holds no second copy of itself.
  bool sized = shown_ && shownWidth_ == outputWidth_ && shownHeight_ == outputHeight_;
  if (!sized) shown_.reset();
  bool whole = !sized || drewWaiting_;
  if (!shown_ && !composed.damage.empty() && !CoversOutput(composed.damage)) {
    shown_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   std::max(1, outputWidth_), std::max(1, outputHeight_)));
    shownWidth_ = outputWidth_;
    shownHeight_ = outputHeight_;
  }
  // A renderer without targets paints the whole output every time.
  bool kept = shown_ && SDL_SetRenderTarget(renderer, shown_.get()) == 0;
  std::vector<canvas::Damage> all{{0, 0, std::max(1, outputWidth_), std::max(1, outputHeight_)}};
  const std::vector<canvas::Damage>& boxes = whole || !kept ? all : composed.damage;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (const canvas::Damage& box : boxes) {
    FillRect(renderer,
             {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
              static_cast<float>(box.h)},
             canvas::kBackdrop | 0xff);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    PaintSteps(renderer, window_.text(), corners_, composed.steps, &pictures_, &box);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (kept) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, shown_.get(), nullptr, nullptr);
  }
  window_.text().EndDraw();
  pictures_.EndDraw();
  drewWaiting_ = pictures_.waiting();
  TellFonts();
  if (screenshotWanted_) SaveScreenshot();
  SDL_RenderPresent(renderer);
  if (!presented_) {
    presented_ = true;
    // bench/run times the start up to this moment.
    if (const char* report = std::getenv("TOVI_REPORT_FIRST_FRAME"); report && *report)
      std::fprintf(stderr, "first frame presented\n");
    SetWindowIcon(window_.window());
    OpenAudio();
  }

  drawnRevision_ = engine_.revision();
  drawnCaret_ = input_.CaretOn(now);
  drawnAd_ = frame.ad;
  drawnCover_ = composer_.Cover();
  drawnBurst_ = composer_.BurstPhase();
  dirty_ = false;
}

bool WindowPlay::CoversOutput(const std::vector<canvas::Damage>& damage) const {
  return std::any_of(damage.begin(), damage.end(), [&](const canvas::Damage& box) {
    return box.x <= 0 && box.y <= 0 && box.x + box.w >= outputWidth_ &&
           box.y + box.h >= outputHeight_;
  });
}

void WindowPlay::OpenAudio() {
  // Opening the device can take a tenth of a second (ALSA looking for a card that is not
  // there), so it waits until the player sees the first frame. The sources count from zero
  // when first seen: what the first steps started plays now.
  audio_ = OpenAudioOutput(engine_.log());
  if (!audio_) return;
  audio_->SetHidden(hidden_);
  audio_->Sync(engine_);
}

void WindowPlay::OpenUrls() {
  for (const std::string& url : engine_.app().urlsToOpen)
    if (SDL_OpenURL(url.c_str()) != 0)
      engine_.log().Write("Cannot open " + url + ": " + SDL_GetError());
  engine_.app().urlsToOpen.clear();
}

// Once each: a font opened for letters NanumGothic lacks, and a letter that no font draws (it
// shows as a box), so that a player's report of one can be told from the log.
void WindowPlay::TellFonts() {
  const TextRenderer& text = window_.text();
  for (; toldFallbacks_ < text.FallbackFiles().size(); ++toldFallbacks_)
    engine_.log().Write("Letters that NanumGothic lacks are drawn with " +
                        text.FallbackFiles()[toldFallbacks_]);
  for (; toldMissed_ < text.Missed().size(); ++toldMissed_) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text.Missed()[toldMissed_]));
    engine_.log().Write(std::string("No font of the game draws ") + code + "; it shows as a box");
  }
}

void WindowPlay::SaveScreenshot() {
  screenshotWanted_ = false;
  std::string directory = engine_.app().dataDirectory + "/Screenshots";
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  std::string path = directory + "/tovi-" + std::to_string(++screenshots_) + ".png";
  Surface picture = ReadOutput(window_.renderer());
  std::string error = picture ? "" : SDL_GetError();
  // Written aside and renamed, so that a picture appears only whole.
  std::string partial = path + ".part";
  if (picture && SavePng(picture.get(), partial, error)) {
    std::filesystem::rename(partial, path, ec);
    if (!ec) {
      engine_.log().Write("Screenshot: " + path);
      return;
    }
    error = ec.message();
  }
  engine_.log().Write("Cannot save a screenshot to " + path + ": " + error);
}

}  // namespace frontend::sdl
