#include "game/state/direct_script.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace game {

namespace {
void Advance(std::int32_t& counter) {
  DirectScript::yesanswer = 1.0f;
  counter = WrapAdd(counter, 1);
}
}  // namespace

void DirectScript::AllCount() {
  Advance(count);
}
void DirectScript::AllCount2() {
  Advance(count2);
}
void DirectScript::AllCount34() {
  Advance(count34);
}
void DirectScript::AllCount56() {
  Advance(count56);
}
void DirectScript::AllCount78() {
  Advance(count78);
}
void DirectScript::AllCount9() {
  Advance(count9);
}
void DirectScript::AllCount18() {
  Advance(count18);
}
void DirectScript::AllCount8() {
  Advance(count8);
}
void DirectScript::AllCount0() {
  Advance(count0);
}
void DirectScript::AllCount02() {
  Advance(count02);
}
void DirectScript::AllCount034() {
  Advance(count034);
}
void DirectScript::AllCount056() {
  Advance(count056);
}
void DirectScript::AllCount078() {
  Advance(count078);
}
void DirectScript::AllCount09() {
  Advance(count09);
}
void DirectScript::AllCount018() {
  Advance(count018);
}
void DirectScript::AllCount08() {
  Advance(count08);
}

std::int32_t DirectScript::PlusMeso(std::int32_t plusmeso) {
  meso = WrapAdd(meso, plusmeso);
  return meso;
}

void DirectScript::ResetToInitialValues() {
  yesanswer = noanswer = nomoney = 0;
  meso = 1000;
  hint = 0;
  for (const Category& c : Categories()) *c.counter = 1;
}

void DirectScript::Awake() {
  engine().app().targetFrameRate = kTargetFrameRate;
}

const std::array<Category, 16>& Categories() {
  using D = DirectScript;
  static const std::array<Category, 16> table{{
      {1, &D::count, &D::AllCount, "Level", "count"},
      {8, &D::count8, &D::AllCount8, "Oevel", "count8"},
      {9, &D::count9, &D::AllCount9, "Nevel", "count9"},
      {18, &D::count18, &D::AllCount18, "Aevel", "count18"},
      {34, &D::count34, &D::AllCount34, "Tevel", "count34"},
      {56, &D::count56, &D::AllCount56, "Fevel", "count56"},
      {78, &D::count78, &D::AllCount78, "Gevel", "count78"},
      {101, &D::count0, &D::AllCount0, "0Level", "count0"},
      {108, &D::count08, &D::AllCount08, "0Oevel", "count08"},
      {109, &D::count09, &D::AllCount09, "0Nevel", "count09"},
      {1018, &D::count018, &D::AllCount018, "0Aevel", "count018"},
      {1034, &D::count034, &D::AllCount034, "0Tevel", "count034"},
      {1056, &D::count056, &D::AllCount056, "0Fevel", "count056"},
      {1078, &D::count078, &D::AllCount078, "0Gevel", "count078"},
      {0, &D::count2, &D::AllCount2, "evel", "count2"},
      {0, &D::count02, &D::AllCount02, "", "count02"},
  }};
  return table;
}

const Category& CategoryFor(std::int32_t code) {
  const auto& table = Categories();
  for (std::size_t i = 0; i < 14; ++i)
    if (table[i].code == code) return table[i];
  return table[0];
}

const Category& UncodedCategory() {
  return Categories()[14];
}

void DirectScript::Reflect(engine::Registry& registry) {
  registry.Add<DirectScript>("DirectScript")
      .Field("mycode", &DirectScript::mycode)
      .Op("BackMain", &DirectScript::BackMain)
      .Op("BackMain2", &DirectScript::BackMain2)
      .Op("BackMain34", &DirectScript::BackMain34);
}

}  // namespace game
