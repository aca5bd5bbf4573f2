// The coin and hint trades: each built, set and pressed through the registry as a scene does.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/economy/trades.h"
#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

// Calls the trade components' operations directly and compares the state in memory, the save file
// and the objects shown in the scene. Scene() provides a started save component, Thing() adds
// popups, locks or covers, Make() builds a component by type name and sets its fields, and Press()
// runs one operation. Where a baseline is saved before the press, the file tells a purchase that
// was written from one that is only in memory. A refused trade shows by nomoney being set to 1.
constexpr std::int32_t kPrice = 800;

// Scene() sets saver_, so it has to run before SaveBaseline() or SetSaver(). The cases of one test
// share a save file, which stays from one case to the next.
class TradesTest : public testing_support::GameFixture {
 protected:
  using Fields = std::initializer_list<std::pair<const char*, engine::FieldValue>>;

  // A fresh level scene with its save component started and the save file read (none yet).
  void Scene() {
    // The step starts the save component before it is asked to load. In a later case of a loop a
    // file may exist, and loading it overwrites the wallet, so the cases set meso and hint after
    // this call.
    LoadScene("Level", [](engine::Object&) {});
    saver_ = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(1 / 30.0f);
    saver_->LoadData();
    TakeLog();
  }

  // A closed popup (or a shown lock or cover), as the scene lays them out.
  engine::Object* Thing(const std::string& name, bool shown = false) {
    auto& object = engine_.sceneRoot().AddChild(name);
    object.SetActive(shown);
    return &object;
  }

  // Goes through the registry and not the C++ class, so a changed type or field name fails the
  // test. The component is given its type info as well, which Press() and SetSaver() use for their
  // lookups by name.
  engine::Component& Make(const char* type, Fields fields) {
    const engine::TypeInfo* info = engine_.registry().Find(type);
    EXPECT_NE(info, nullptr) << type;
    auto& component =
        engine_.sceneRoot().AddChild(type).AddComponent(engine_.registry().Create(*info), info);
    for (const auto& [name, value] : fields) {
      const engine::FieldInfo* field = info->Field(name);
      EXPECT_NE(field, nullptr) << type << "." << name;
      if (field) {
        // A field refuses a value by returning an error text, so the empty string means that the
        // value was accepted.
        EXPECT_EQ(field->set(component, value), "") << type << "." << name;
      }
    }
    return component;
  }

  // The operation runs at once and no frame passes, so a timer such as nomoney still has its full
  // value when the test reads it.
  void Press(engine::Component& component, const char* op) {
    const auto* operation = component.type()->Operation(op);
    ASSERT_NE(operation, nullptr) << component.type()->name << "." << op;
    (*operation)(component);
  }

  // Writes the current wallet, so that a later look at the file tells whether a trade saved.
  void SaveBaseline() {
    saver_->SaveData();
    ASSERT_EQ(TakeLog(), std::vector<std::string>{"저장"});
  }

  game::SaveRecord Saved() {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(SavePath()), record), "");
    return record;
  }

  // The private reference, set the way the scene sets it.
  void SetSaver(engine::Component& component) {
    EXPECT_EQ(component.type()->Field("theSaveNLoad")->set(component, saver_), "");
  }

  game::SaveNLoad* saver_ = nullptr;
};

// The buying operations: each takes `priceField` coins when the wallet holds at least that.
struct BuyingTrade {
  const char* type;
  const char* op;
  const char* priceField;
  const char* closesField;  // the object that a purchase hides
  // Also stands for getting a hint item: in this table the trades that save are the ones that
  // raise hint by one.
  bool saves;
  // What a refusal does with the closesField object: a popup closes, the lock stays shown.
  bool closesOnFailure;
};

// HintUnlock differs from the rest: its object is a lock and not a popup, so it has to stay when
// coins are short, and its purchase remains in memory until something else saves.
const BuyingTrade kBuyingTrades[] = {
    {"Buy", "HintBuyOK", "price", "popuphint", true, true},
    {"BuyHint", "HintBuy", "price", "popup", true, true},
    {"BuyMesoHintCash", "AnsBuy", "price", "popup", true, true},
    {"HintUnlock", "Unlock", "unlock", "lockhintbar", false, false},
};

struct Wallet {
  const char* name;
  std::int32_t meso;
  bool buys;
  std::int32_t mesoAfterPurchase;
};

// At a price of 800, a wallet of 799 is refused and one of 800 is left with 0, which pins the
// comparison to "at least the price".
const Wallet kWallets[] = {
    {"one coin short", 799, false, 799},
    {"exactly the price", 800, true, 0},
    {"one coin more", 801, true, 1},
    {"the most negative wallet", INT32_MIN, false, INT32_MIN},  // unsigned would let it buy
};

// Runs each of the four trades against each of the four wallets, with 2 hint items in hand and a
// baseline on file.
TEST_F(TradesTest, BuyingTableAtAndAroundThePrice) {
  for (const auto& trade : kBuyingTrades) {
    for (const auto& wallet : kWallets) {
      SCOPED_TRACE(std::string(trade.type) + "." + trade.op + ", " + wallet.name);
      state_ = game::GameState();
      Scene();
      // Set after Scene(), whose load would otherwise replace the value with the one saved by the
      // case before.
      state_.meso = wallet.meso;
      state_.hint = 2;
      SaveBaseline();
      // Starts shown, so that a close is visible as a change.
      engine::Object* closes = Thing("Closes", true);
      auto& component = Make(trade.type, {{trade.priceField, kPrice}, {trade.closesField, closes}});
      // HintUnlock has no theSaveNLoad field to set.
      if (trade.saves) SetSaver(component);

      Press(component, trade.op);

      const bool buys = wallet.buys;
      const std::int32_t meso = wallet.mesoAfterPurchase;
      // The three saving trades hand over an item, so their purchase ends with 3; an unlock or a
      // refusal stays at 2.
      const std::int32_t hint = buys && trade.saves ? 3 : 2;
      EXPECT_EQ(state_.meso, meso);
      EXPECT_EQ(state_.hint, hint);
      // With 801 coins, BuyHint leaves 1 in memory and in the file, while HintUnlock leaves 1 in
      // memory and the file keeps 801.
      EXPECT_EQ(Saved().meso, buys && trade.saves ? meso : wallet.meso);
      EXPECT_EQ(Saved().hint, hint);
      EXPECT_EQ(TakeLog(), buys && trade.saves ? std::vector<std::string>{"저장"}
                                               : std::vector<std::string>{});
      // A purchase hides the object in every row; a refusal hides it only where closesOnFailure is
      // set.
      EXPECT_EQ(closes->activeSelf(), buys ? false : !trade.closesOnFailure);
      EXPECT_EQ(state_.nomoney, buys ? 0.0f : 1.0f);
    }
  }
}

struct SellCase {
  const char* name;
  std::int32_t hint;
  std::int32_t meso;
  std::int32_t price;
  bool sells;
  std::int32_t mesoAfter;
};

// The item count decides here and not the wallet: zero and below are refused, so -1 stays -1.
// Selling one item at 500 takes 1000 coins to 1500, and at the 32-bit limit the balance wraps and
// does not stop at the maximum.
TEST_F(TradesTest, SellingOneHintItem) {
  const SellCase cases[] = {
      {"no hint items", 0, 1000, 500, false, 1000},
      {"a negative count", -1, 1000, 500, false, 1000},
      {"one hint item", 1, 1000, 500, true, 1500},
      {"the wallet wraps at the 32-bit limit", 1, INT32_MAX, 1, true, INT32_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    Scene();
    state_.hint = c.hint;
    state_.meso = c.meso;
    SaveBaseline();
    engine::Object* popup = Thing("Mesobuy", true);
    // For MesoBuy the price is what one item brings in, while AnsBuy takes the same field as the
    // cost.
    auto& sell = Make("BuyMesoHintCash", {{"price", c.price}, {"popup", popup}});
    SetSaver(sell);

    Press(sell, "MesoBuy");

    const std::int32_t hintAfter = c.sells ? c.hint - 1 : c.hint;
    EXPECT_EQ(state_.hint, hintAfter);
    EXPECT_EQ(state_.meso, c.mesoAfter);
    EXPECT_EQ(Saved().hint, hintAfter);
    // After a refusal the file still has the baseline, which equals the expected values, so only
    // the log count below shows that there was no second write.
    EXPECT_EQ(Saved().meso, c.mesoAfter);
    EXPECT_EQ(TakeLog().size(), c.sells ? 1u : 0u);
    EXPECT_FALSE(popup->activeSelf()) << "the popup closes either way";
    EXPECT_EQ(state_.nomoney, c.sells ? 0.0f : 1.0f);
  }
}

// The press only opens a popup and spends nothing: with one item or more it is the one for using
// an item, with zero or fewer the one for buying.
TEST_F(TradesTest, BuyHint1OffersToUseAnItemInHandOtherwiseToBuyOne) {
  const struct {
    std::int32_t hint;
    bool offersUse;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    state_ = game::GameState();
    Scene();
    state_.hint = c.hint;
    engine::Object* buyPopup = Thing("Hint");
    engine::Object* usePopup = Thing("HintUse");
    auto& buy = Make("Buy", {{"popuphint", buyPopup}, {"popuphintuse", usePopup}});
    Press(buy, "BuyHint1");
    EXPECT_EQ(usePopup->activeSelf(), c.offersUse);
    EXPECT_EQ(buyPopup->activeSelf(), !c.offersUse);
    EXPECT_EQ(state_.hint, c.hint);
    EXPECT_EQ(state_.meso, 1000);
    EXPECT_EQ(state_.nomoney, 0.0f);
    EXPECT_TRUE(TakeLog().empty());
  }
}

TEST_F(TradesTest, OpenersShowTheirPopupOnly) {
  const struct {
    const char* type;
    const char* op;
    const char* shows;
    std::vector<const char*> popups;
  } cases[] = {
      {"Buy",
       "BuyAdd",
       "popupadd",
       {"popupadd", "popuphint", "popuphintuse", "popuphintbar1", "popuphintbar2",
        "popuphintbar3"}},
      {"Buy",
       "BuyHintBar1",
       "popuphintbar1",
       {"popupadd", "popuphintbar1", "popuphintbar2", "popuphintbar3"}},
      {"Buy",
       "BuyHintBar2",
       "popuphintbar2",
       {"popupadd", "popuphintbar1", "popuphintbar2", "popuphintbar3"}},
      {"Buy",
       "BuyHintBar3",
       "popuphintbar3",
       {"popupadd", "popuphintbar1", "popuphintbar2", "popuphintbar3"}},
      {"ShopBuy", "Ansbuy", "popupAnsbuy", {"popupAnsbuy", "popupMesobuy"}},
      {"ShopBuy", "Mesobuy", "popupMesobuy", {"popupAnsbuy", "popupMesobuy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.op);
    state_ = game::GameState();
    Scene();
    state_.meso = 0;  // openers never look at the wallet
    std::vector<std::pair<std::string, engine::Object*>> popups;
    // Every popup starts closed, so an active one other than the expected one means that the
    // opener showed the wrong object.
    for (const char* name : c.popups) popups.emplace_back(name, Thing(name));
    auto& opener = Make(c.type, {});
    for (auto& [name, object] : popups)
      EXPECT_EQ(opener.type()->Field(name)->set(opener, object), "");
    Press(opener, c.op);
    for (auto& [name, object] : popups) EXPECT_EQ(object->activeSelf(), name == c.shows) << name;
    EXPECT_EQ(state_.meso, 0);
    EXPECT_EQ(state_.nomoney, 0.0f);
    EXPECT_TRUE(TakeLog().empty());
  }
}

TEST_F(TradesTest, UnlockIsNotSavedAndALoadBeforeTheNextSaveRestoresTheBalance) {
  Scene();
  SaveBaseline();  // 1000 coins on file
  engine::Object* lock = Thing("Lock", true);
  auto& unlock = Make("HintUnlock", {{"unlock", 300}, {"lockhintbar", lock}});

  Press(unlock, "Unlock");
  // 1000 - 300 leaves 700 in memory, while the file checked below still has 1000.
  EXPECT_EQ(state_.meso, 700);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(state_.nomoney, 0.0f);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(Saved().meso, 1000);

  // The load puts the file's 1000 over the 700 in memory, so the coins spent on the unlock come
  // back.
  saver_->LoadData();
  EXPECT_EQ(state_.meso, 1000);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"로드"});
}

// A save writes the whole current wallet and not just its own trade's change: 1000 - 300 - 100
// puts 600 coins in the file, along with the one item bought.
TEST_F(TradesTest, UnlockReachesTheFileWithTheNextSaveOfAnotherTrade) {
  Scene();
  auto& unlock = Make("HintUnlock", {{"unlock", 300}, {"lockhintbar", Thing("Lock", true)}});
  auto& buy = Make("BuyHint", {{"price", 100}, {"popup", Thing("Popup", true)}});
  SetSaver(buy);
  Press(unlock, "Unlock");
  Press(buy, "HintBuy");
  EXPECT_EQ(Saved().meso, 600);
  EXPECT_EQ(Saved().hint, 1);
}

TEST_F(TradesTest, UnlockWithoutEnoughCoinsKeepsTheLockAndClosesNothing) {
  Scene();
  // One coin short of the unlock price.
  state_.meso = 299;
  engine::Object* lock = Thing("Lock", true);
  engine::Object* popup = Thing("Popup", true);  // whatever else is open stays open
  auto& unlock = Make("HintUnlock", {{"unlock", 300}, {"lockhintbar", lock}});
  Press(unlock, "Unlock");
  EXPECT_EQ(state_.meso, 299);
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(state_.nomoney, 1.0f);
}

// The reveal has no price, so even a wallet of 0 does not start the message about missing coins.
TEST_F(TradesTest, HintBarRevealIsFreeWithAnEmptyWallet) {
  Scene();
  state_.meso = 0;
  state_.hint = 0;
  engine::Object* popup = Thing("BarPopup", true);
  engine::Object* bar = Thing("Cover", true);
  auto& reveal = Make("BuyHintBar", {{"bar", bar}, {"popup", popup}});
  Press(reveal, "HintBarBuy");
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(state_.meso, 0);
  EXPECT_EQ(state_.hint, 0);
  EXPECT_EQ(state_.nomoney, 0.0f);
  EXPECT_TRUE(TakeLog().empty()) << "nothing saved";
}

TEST_F(TradesTest, AFailedTradeWhileTheMessageRunsRestartsIt) {
  const struct {
    const char* type;
    const char* op;
    const char* priceField;
    const char* closesField;
  } cases[] = {
      {"Buy", "HintBuyOK", "price", "popuphint"},
      {"BuyHint", "HintBuy", "price", "popup"},
      {"BuyMesoHintCash", "AnsBuy", "price", "popup"},
      {"BuyMesoHintCash", "MesoBuy", "price", "popup"},
      {"HintUnlock", "Unlock", "unlock", "lockhintbar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.op);
    state_ = game::GameState();
    Scene();
    state_.meso = 10;
    // MesoBuy is refused for want of an item and not of coins, so hint has to be 0 as well as the
    // wallet being below 800.
    state_.hint = 0;
    // A message that has partly run down has to go back to 1.0, not up to 1.4.
    state_.nomoney = 0.4f;
    // The save component is left unset, since a refused trade writes nothing.
    auto& trade = Make(c.type, {{c.priceField, kPrice}, {c.closesField, Thing("Popup", true)}});
    Press(trade, c.op);
    EXPECT_EQ(state_.nomoney, 1.0f);
    EXPECT_EQ(state_.meso, 10);
  }
}

// A scene reaches these by their text, so close spellings such as BuyHint1 and BuyHintBar1 must
// each be registered exactly.
TEST_F(TradesTest, ScenesSeeTheFieldsAndOperationsByName) {
  const testing_support::RegisteredAs cases[] = {
      {"Buy",
       {"theSaveNLoad", "popupadd", "popuphint", "popuphintuse", "popuphintbar1", "popuphintbar2",
        "popuphintbar3", "price"},
       {"BuyAdd", "BuyHint1", "BuyHintBar1", "BuyHintBar2", "BuyHintBar3", "HintBuyOK"}},
      {"BuyHint", {"theSaveNLoad", "popup", "price"}, {"HintBuy"}},
      {"BuyMesoHintCash", {"theSaveNLoad", "popup", "price"}, {"AnsBuy", "MesoBuy"}},
      {"ShopBuy", {"popupAnsbuy", "popupMesobuy"}, {"Ansbuy", "Mesobuy"}},
      {"HintUnlock", {"unlock", "lockhintbar"}, {"Unlock"}},
      {"BuyHintBar", {"bar", "popup"}, {"HintBarBuy"}},
  };
  for (const auto& c : cases) testing_support::ExpectRegistered(engine_.registry(), c);
}

TEST_F(TradesTest, NewComponentsHoldNoPricesOrReferences) {
  // Built without Make(), so no field is set from outside and the checks see only the defaults of
  // the classes.
  game::Buy buy;
  game::HintUnlock unlock;
  EXPECT_EQ(buy.price, 0);
  EXPECT_EQ(buy.popuphint, nullptr);
  EXPECT_EQ(unlock.unlock, 0);
  EXPECT_EQ(unlock.lockhintbar, nullptr);
  for (const char* name : {"BuyHint", "BuyMesoHintCash"}) {
    SCOPED_TRACE(name);
    auto made = engine_.registry().Create(*engine_.registry().Find(name));
    // Casting to a reference throws std::bad_cast if the created type does not derive from
    // PopupTrade, through which both types offer price and popup.
    auto& trade = dynamic_cast<game::PopupTrade&>(*made);
    EXPECT_EQ(trade.price, 0);
    EXPECT_EQ(trade.popup, nullptr);
  }
}

}  // namespace
