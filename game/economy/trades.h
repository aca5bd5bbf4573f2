// The coin and hint trades of the level scenes and the shop: the popups that offer them, buying
// and selling hint items, paying to lift a hint bar's lock, and the free reveal of a hint bar.
// A refused trade starts the not-enough-coins message; the wallet is then untouched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

// The level scene's offers: the ad, a hint item to use or to buy, and the three hint bars.
class Buy : public engine::Component {
 public:
  engine::Object* popupadd = nullptr;
  engine::Object* popuphint = nullptr;
  engine::Object* popuphintuse = nullptr;
  engine::Object* popuphintbar1 = nullptr;
  engine::Object* popuphintbar2 = nullptr;
  engine::Object* popuphintbar3 = nullptr;
  std::int32_t price = 0;

  void BuyAdd();
  void BuyHint1();
  void BuyHintBar1();
  void BuyHintBar2();
  void BuyHintBar3();
  void HintBuyOK();

  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

// The trades of a popup of their own: a hint item for `price` coins, or, in the shop, `price`
// coins for a hint item. Each is one row here and one component type carries them all,
// registered under each row's name. The shop holds one instance for its buy popup and one for
// its sell popup, each with that popup and that trade's price.
struct PopupTradeRule {
  std::string_view type;  // the registered component name
  std::string_view buy;   // the operation that buys a hint item
  std::string_view sell;  // the operation that sells one; empty: none
};
inline constexpr std::array<PopupTradeRule, 2> kPopupTrades{{
    {"BuyHint", "HintBuy", ""},  // from a hint-buy popup of its own
    {"BuyMesoHintCash", "AnsBuy", "MesoBuy"},
}};

class PopupTrade : public engine::Component {
 public:
  engine::Object* popup = nullptr;
  std::int32_t price = 0;  // coins taken by a buy, or paid out by a sell

  void BuyHintItem();
  void SellHintItem();

 private:
  friend struct PopupTradeRegistrar;
  SaveNLoad* theSaveNLoad = nullptr;
};

// Each name has a C++ type of its own: the registry knows a type by one name.
template <std::size_t Row>
class PopupTradeFor final : public PopupTrade {};

// Registers each popup trade under its name, with its fields and operations.
void RegisterPopupTrades(engine::Registry& registry);

// Opens the shop's buy and sell popups.
class ShopBuy : public engine::Component {
 public:
  engine::Object* popupAnsbuy = nullptr;
  engine::Object* popupMesobuy = nullptr;

  void Ansbuy();
  void Mesobuy();

  static void Reflect(engine::Registry& registry);
};

// Lifts a hint bar's lock for coins. It does not save: the next save by another trade or a
// level clear takes the new balance up, and a load before that puts the old one back.
class HintUnlock : public engine::Component {
 public:
  std::int32_t unlock = 0;
  engine::Object* lockhintbar = nullptr;

  void Unlock();

  static void Reflect(engine::Registry& registry);
};

// Uncovers a hint bar for free.
class BuyHintBar : public engine::Component {
 public:
  engine::Object* bar = nullptr;
  engine::Object* popup = nullptr;

  void HintBarBuy();

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
