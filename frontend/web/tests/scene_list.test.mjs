// The page's list of the scene is what `tovi drive` lists: the same objects, kinds and texts (as
// a screen reader hears them) in the same order, for the start screen, the categories and a level; and Hangul typed through
// an input method's composition reaches the game committed, before the answer is checked.
import { test } from "node:test";
import assert from "node:assert/strict";
import { withBrowser, phonePage, openGame, state, tap, waitFor, openFirstLevel } from "./browser.mjs";

const env = withBrowser();

const KIND = { BUTTON: "button", INPUT: "input", P: "label", IMG: "picture" };

// The listed elements as the driver's objects.
function listed(page) {
  return page.$$eval("#scene > *", (elements, kinds) => elements.map((element) => {
    const text = { INPUT: element.value, IMG: element.alt }[element.tagName] ?? element.textContent;
    const item = { path: element.dataset.path, kind: kinds[element.tagName], text };
    if (element.tagName === "IMG") item.picture = element.dataset.picture;
    return item;
  }), KIND);
}

async function sameAsDriver(page, scene) {
  // The list follows the reply of the latest frame; wait for the page to settle on it.
  await page.waitForFunction(async () => {
    const reply = await window.tovi.core.command({ cmd: "state" });
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const paths = [...document.querySelectorAll("#scene > *")].map((e) => e.dataset.path);
    return JSON.stringify(paths) === JSON.stringify(reply.objects.map((o) => o.path));
  }, { timeout: 10000 });
  const reply = await state(page);
  assert.equal(reply.scene, scene);
  // An element holds what a screen reader says: the driver's name, where it has one.
  const heard = reply.objects.map(({ name, ...o }) => ({ ...o, text: name ?? o.text }));
  assert.deepEqual(await listed(page), heard);
}

test("the list matches the driver's objects on three scenes", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  await sameAsDriver(page, "Start");
  await tap(page, "Play");
  await waitFor(page, "Categories/C_Level");
  await sameAsDriver(page, "Select");
  await tap(page, "Categories/C_Level");
  await waitFor(page, "Tiles/T1/Open");
  await tap(page, "Tiles/T1/Open");
  await waitFor(page, "Levels/L1/Input");
  await sameAsDriver(page, "Level");
  assert.deepEqual(page.errors, []);
  await page.close();  // the next test's tab plays then: one tab at a time
});

test("Hangul composed by an input method is committed before the check", async () => {
  const page = await phonePage(env.browser);
  await openGame(page, env.server.url);
  const input = await openFirstLevel(page);

  // 서울 as a Korean keyboard composes it: ㅅ 서 성, then ㅜ takes the ㅇ into the next
  // syllable (서 committed), 우 울, committed.
  const cdp = await page.createCDPSession();
  for (const text of ["ㅅ", "서", "성"])
    await cdp.send("Input.imeSetComposition", { text, selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.insertText", { text: "서" });
  for (const text of ["우", "울"])
    await cdp.send("Input.imeSetComposition", { text, selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.insertText", { text: "울" });
  await page.keyboard.press("Enter");

  await waitFor(page, "Feedback", "Think about it again!");
  let reply = await state(page);
  let field = reply.objects.find((o) => o.path === "Levels/L1/Input");
  assert.equal(field.text, "서울", "the game checked the committed text");

  // Enter while the last syllable is still composing: the check waits for the commit.
  await input.click({ clickCount: 3 });
  await page.keyboard.press("Backspace");
  await page.waitForFunction(() => window.tovi.core.command({ cmd: "state" }).then((r) =>
    r.timers.noanswer === 0));
  await cdp.send("Input.insertText", { text: "부" });
  for (const text of ["ㅅ", "산"])
    await cdp.send("Input.imeSetComposition", { text, selectionStart: 1, selectionEnd: 1 });
  await page.keyboard.press("Enter");
  await cdp.send("Input.insertText", { text: "산" });
  await waitFor(page, "Feedback", "Think about it again!");
  reply = await state(page);
  field = reply.objects.find((o) => o.path === "Levels/L1/Input");
  assert.equal(field.text, "부산", "the game checked the committed text");
  assert.deepEqual(page.errors, []);
});
