/*
 * Carries out the trades on `meso` and `hint` in the shared GameState and shows or hides the
 * popups around them. A control reaches a method through the operation names registered further
 * down. A trade that costs something tests the balance first, then either changes the state and
 * hides an object, or sets `nomoney`. The components keep no balance of their own, so every call
 * works on the current state.
 */
#include "game/economy/trades.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {
namespace {

// The pointer is used without a test, here and in Hide, so an object field must be set before an
// operation that uses it runs.
void Show(engine::Object* object) {
  object->SetActive(true);
}
void Hide(engine::Object* object) {
  object->SetActive(false);
}

void StartNotEnoughCoinsMessage(GameState& state) {
  // A repeated refusal puts the value back to 1 instead of adding to it.
  state.nomoney = 1.0f;
}

void Refuse(GameState& state, engine::Object* popup) {
  Hide(popup);
  StartNotEnoughCoinsMessage(state);
}

// The comparison is signed and equality buys: a negative wallet never affords a positive price.
void BuyOneHintItem(GameState& state, std::int32_t price, SaveNLoad* saver, engine::Object* popup) {
  // With 50 coins and a price of 50 the purchase goes through and leaves 0; with 49 both counters
  // stay as they are.
  if (state.meso >= price) {
    state.meso = WrapSub(state.meso, price);
    state.hint = WrapAdd(state.hint, 1);
    // The save follows both changes, so the stored state has the payment and the item together.
    saver->Save(state);
    Hide(popup);
  } else {
    Refuse(state, popup);
  }
}

}  // namespace

void Buy::BuyAdd() {
  Show(popupadd);
}

void Buy::BuyHint1() {
  // Only reads the count: at 0 the popup to buy opens, from 1 on the popup to use an item.
  Show(State(engine()).hint >= 1 ? popuphintuse : popuphint);
}

void Buy::BuyHintBar1() {
  Show(popuphintbar1);
}
void Buy::BuyHintBar2() {
  Show(popuphintbar2);
}
void Buy::BuyHintBar3() {
  Show(popuphintbar3);
}

void Buy::HintBuyOK() {
  // Closes `popuphint`, the popup that BuyHint1 opens when no hint item is left.
  BuyOneHintItem(State(engine()), price, theSaveNLoad, popuphint);
}

void PopupTrade::BuyHintItem() {
  BuyOneHintItem(State(engine()), price, theSaveNLoad, popup);
}

// A shortfall of hint items gets the same message as a shortfall of coins.
void PopupTrade::SellHintItem() {
  GameState& state = State(engine());
  // The item is the price here, so the test is on `hint`: with 1 item, 70 coins and a price of 30,
  // the sale leaves 0 items and 100 coins.
  if (state.hint > 0) {
    state.hint = WrapSub(state.hint, 1);
    state.meso = WrapAdd(state.meso, price);
    theSaveNLoad->Save(state);
    Hide(popup);
  } else {
    Refuse(state, popup);
  }
}

void ShopBuy::Ansbuy() {
  Show(popupAnsbuy);
}
void ShopBuy::Mesobuy() {
  Show(popupMesobuy);
}

// The control sits on or beside the lock, not on a popup: a refusal closes nothing.
void HintUnlock::Unlock() {
  GameState& state = State(engine());
  // Exactly enough is enough: 200 coins against an `unlock` of 200 lift the lock and leave 0.
  if (state.meso >= unlock) {
    state.meso = WrapSub(state.meso, unlock);
    Hide(lockhintbar);
  } else {
    StartNotEnoughCoinsMessage(state);
  }
}

void BuyHintBar::HintBarBuy() {
  Hide(popup);
  Hide(bar);
}

// `theSaveNLoad` is private, so its member pointer has to be taken inside the class, as here.
void Buy::Reflect(engine::Registry& registry) {
  registry.Add<Buy>("Buy")
      .Field("theSaveNLoad", &Buy::theSaveNLoad)
      .Field("popupadd", &Buy::popupadd)
      .Field("popuphint", &Buy::popuphint)
      .Field("popuphintuse", &Buy::popuphintuse)
      .Field("popuphintbar1", &Buy::popuphintbar1)
      .Field("popuphintbar2", &Buy::popuphintbar2)
      .Field("popuphintbar3", &Buy::popuphintbar3)
      .Field("price", &Buy::price)
      .Op("BuyAdd", &Buy::BuyAdd)
      .Op("BuyHint1", &Buy::BuyHint1)
      .Op("BuyHintBar1", &Buy::BuyHintBar1)
      .Op("BuyHintBar2", &Buy::BuyHintBar2)
      .Op("BuyHintBar3", &Buy::BuyHintBar3)
      .Op("HintBuyOK", &Buy::HintBuyOK);
}

// A friend of the popup trades' base, so that it may name the private reference field.
struct PopupTradeRegistrar {
  template <std::size_t Row>
  static void Add(engine::Registry& registry) {
    constexpr const PopupTradeRule& rule = kPopupTrades[Row];
    // Row is a compile-time constant, so each table row yields a separate component type, while
    // the fields and operations all come from the shared base.
    auto type = registry.Add<PopupTradeFor<Row>>(std::string(rule.type));
    type.Field("theSaveNLoad", &PopupTrade::theSaveNLoad)
        .Field("popup", &PopupTrade::popup)
        .Field("price", &PopupTrade::price)
        .Op(std::string(rule.buy), &PopupTrade::BuyHintItem);
    // An empty name leaves the operation out: "BuyHint" can only buy, "BuyMesoHintCash" gets both.
    if (!rule.sell.empty()) type.Op(std::string(rule.sell), &PopupTrade::SellHintItem);
  }
  template <std::size_t... Rows>
  static void All(engine::Registry& registry, std::index_sequence<Rows...>) {
    (Add<Rows>(registry), ...);
  }
};

void RegisterPopupTrades(engine::Registry& registry) {
  // The sequence is sized by the table, so a row added there is registered without a change here.
  PopupTradeRegistrar::All(registry, std::make_index_sequence<kPopupTrades.size()>{});
}

void ShopBuy::Reflect(engine::Registry& registry) {
  registry.Add<ShopBuy>("ShopBuy")
      .Field("popupAnsbuy", &ShopBuy::popupAnsbuy)
      .Field("popupMesobuy", &ShopBuy::popupMesobuy)
      .Op("Ansbuy", &ShopBuy::Ansbuy)
      .Op("Mesobuy", &ShopBuy::Mesobuy);
}

void HintUnlock::Reflect(engine::Registry& registry) {
  registry.Add<HintUnlock>("HintUnlock")
      .Field("unlock", &HintUnlock::unlock)
      .Field("lockhintbar", &HintUnlock::lockhintbar)
      .Op("Unlock", &HintUnlock::Unlock);
}

void BuyHintBar::Reflect(engine::Registry& registry) {
  registry.Add<BuyHintBar>("BuyHintBar")
      .Field("bar", &BuyHintBar::bar)
      .Field("popup", &BuyHintBar::popup)
      .Op("HintBarBuy", &BuyHintBar::HintBarBuy);
}

}  // namespace game
