// tovi_floor_window: the least a window of this game can cost, to measure the game's window
// against. Plain SDL2 and SDL2_ttf, no engine and no game: it opens the game's 540 x 960
// window, draws the texts of an open level once in the game's font (NanumGothic, found through
// fontconfig's configuration, caches and match, as the game finds it), says "first frame
// presented" on standard output and then only waits for events. It does the work one step after
// another; the game finds its font on a thread beside SDL's start.
// With --caret it blinks an answer field's caret as the game does, two phases a second: the level
// is drawn once into a texture it keeps, and each blink shows that with the caret over it (what
// a window may show after a present is undefined, so each present gives the whole frame): the
// least an open level can cost.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace {

struct Text {
  int x, y, size;
  const char* text;
};

// Level 1 of "Level" as its panel shows it, at the level prefab's places and sizes.
constexpr Text kLevelTexts[] = {
    {20, 14, 30, "Level 1"},
    {280, 10, 24, "x 1000"},
    {280, 54, 24, "x 0"},
    {20, 60, 18, "coins  /  hint items"},
    {470, 20, 34, "?"},
    {30, 120, 30, "What is the capital of France?"},
    {42, 300, 24, "Hint 1: tap to reveal"},
    {42, 372, 22, "Hint 2 is locked: tap to pay coins"},
    {42, 444, 22, "Hint 3 is locked: tap to pay coins"},
    {60, 600, 28, "Check answer"},
    {45, 684, 18, "Not solved yet"},
    {45, 730, 22, "Answer it"},
    {200, 730, 22, "+1000"},
    {355, 730, 22, "Guide"},
    {45, 850, 28, "Back"},
    {300, 850, 28, "Next level"},
};

std::string FontFile(const char* family) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

bool Draw(SDL_Renderer* renderer, const std::string& font) {
  SDL_SetRenderDrawColor(renderer, 0x1e, 0x2a, 0x44, 0xff);
  SDL_RenderClear(renderer);
  for (const Text& t : kLevelTexts) {
    TTF_Font* face = TTF_OpenFont(font.c_str(), t.size);
    if (!face) {
      std::fprintf(stderr, "tovi_floor_window: %s: %s\n", font.c_str(), TTF_GetError());
      return false;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, t.text, SDL_Color{0xff, 0xff, 0xff, 0xff});
    if (surface) {
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
      SDL_Rect to{t.x, t.y, surface->w, surface->h};
      SDL_RenderCopy(renderer, texture, nullptr, &to);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(surface);
    }
    TTF_CloseFont(face);
  }
  return true;
}

// The kept level with the caret of its answer field (the level prefab's field, at its text's
// start), on or off.
void ShowCaret(SDL_Renderer* renderer, SDL_Texture* level, bool on) {
  SDL_RenderCopy(renderer, level, nullptr, nullptr);
  if (on) {
    SDL_Rect caret{45, 524, 2, 28};
    SDL_SetRenderDrawColor(renderer, 0xff, 0xff, 0xff, 0xff);
    SDL_RenderFillRect(renderer, &caret);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  const bool blinking = argc > 1 && std::string(argv[1]) == "--caret";
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "tovi_floor_window: %s\n", SDL_GetError());
    return 1;
  }
  const std::string font = FontFile("NanumGothic");
  if (font.empty()) {
    std::fprintf(stderr, "tovi_floor_window: fontconfig finds no NanumGothic (fonts-nanum)\n");
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Tovi Quiz", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 540, 960, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "tovi_floor_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* level = blinking ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_TARGET, 540, 960)
                                : nullptr;
  if (blinking && (!level || SDL_SetRenderTarget(renderer, level) != 0)) {
    std::fprintf(stderr, "tovi_floor_window: %s\n", SDL_GetError());
    return 1;
  }
  if (!Draw(renderer, font)) return 1;
  bool caretOn = true;
  if (blinking) {
    SDL_SetRenderTarget(renderer, nullptr);
    ShowCaret(renderer, level, caretOn);
  } else {
    SDL_RenderPresent(renderer);
  }
  std::printf("first frame presented\n");
  std::fflush(stdout);

  SDL_Event event;
  Uint32 nextBlink = SDL_GetTicks() + 500;
  for (;;) {
    int wait = static_cast<int>(nextBlink - SDL_GetTicks());
    if (!blinking) {
      if (!SDL_WaitEvent(&event)) break;
    } else if (wait <= 0 || !SDL_WaitEventTimeout(&event, wait)) {
      caretOn = !caretOn;
      ShowCaret(renderer, level, caretOn);
      nextBlink += 500;
      continue;
    }
    if (event.type == SDL_QUIT) break;
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_EXPOSED) continue;
    if (level) {
      ShowCaret(renderer, level, caretOn);
    } else {
      Draw(renderer, font);
      SDL_RenderPresent(renderer);
    }
  }
  if (level) SDL_DestroyTexture(level);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
